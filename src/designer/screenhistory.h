#pragma once
// The undo history of a screen window. Every change of the screen is kept as what it did to the
// records: the object records it added, removed or changed (with the records of their variants'
// databases), their order, which is the z-order, the selection, and the screen record's own
// parameters. Recording the records rather than the command means no kind of change can leave a
// byte out, and the records a change took out of the database live on in its step, so that
// putting them back restores them whole, sub-databases and all.

#include "framework/records/dbrecord.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace panolcd {

class TDataBase;

// What a change did, as the history names it.
enum class ChangeKind {
    Insert,
    Delete,
    Move, // by the mouse, alone or in a group
    Align,
    Size,
    Lock,
    Unlock,
    Paste,
    Properties,
    Order,     // sent to the back or brought to the front
    Screen,    // the screen record's parameters and bitmaps
    Construct, // a command or variant window applied its record
    Nudge,     // by the keyboard
    Resize,    // by the keyboard
    Duplicate,
};

// A record's bytes and the bytes of the records of its sub-databases, in order.
struct RecordImage {
    struct SubRecord {
        std::string typeName;
        std::int16_t typeIx = -1;
        std::int16_t tag = 0;
        std::vector<std::uint8_t> data;
        bool operator==(const SubRecord&) const = default;
    };
    struct SubDatabase {
        std::uint16_t typeId = 0;
        std::vector<SubRecord> records;
        bool operator==(const SubDatabase&) const = default;
    };
    std::vector<std::uint8_t> data;
    std::vector<SubDatabase> subs;
    bool operator==(const RecordImage&) const = default;
};
RecordImage ImageOf(const TDBRecordObj& record);
// Gives a record the bytes of an image, and its sub-databases (those it still has) their records.
void RestoreImage(TDBRecordObj& record, const RecordImage& image);

// Brings the database's records into `order` by exchanging them, never taking one out: the
// windows open on them stay. Records not in `order` end up after those that are.
void PutInOrder(TDataBase& database, const std::vector<TDBRecordObj*>& order);

// The screen as the history sees it at one moment.
struct ScreenSnapshot {
    TDataBase* objects = nullptr;
    // Back to front: the record order is the z-order.
    std::vector<TDBRecordObj*> order;
    std::vector<RecordImage> images; // of `order`
    std::vector<TDBRecordObj*> selected;
    // The screen record's parameters: number, identifier, name and both bitmaps.
    std::vector<std::uint8_t> screen;
};
ScreenSnapshot TakeSnapshot(TDataBase* objects, std::vector<TDBRecordObj*> selected,
                            std::vector<std::uint8_t> screen);

// A record an undo or a redo takes out of its database: the windows open on it close.
struct LeavingRecord {
    TDataBase* database = nullptr;
    TDBRecordObj* record = nullptr;
};

// What a screen is given back by an undo or a redo, beyond its records.
struct RestoredState {
    std::vector<TDBRecordObj*> selected;
    std::vector<std::uint8_t> screen;
};

// One undoable step.
class ScreenEdit {
public:
    // Nullptr when the step would change nothing. `removed` holds the records the change took
    // out of the database; a record of `before` that is neither in `after` nor among them was
    // freed elsewhere and makes the step impossible: `lost` is set then.
    static std::unique_ptr<ScreenEdit> Between(ChangeKind kind, const ScreenSnapshot& before,
                                               const ScreenSnapshot& after,
                                               std::vector<std::unique_ptr<TDBRecordObj>> removed,
                                               bool& lost);
    ~ScreenEdit();
    ScreenEdit(const ScreenEdit&) = delete;
    ScreenEdit& operator=(const ScreenEdit&) = delete;

    ChangeKind Kind() const { return kind_; }
    // Puts the records as they were before the step (`undo`) or after it. False, and the
    // database untouched, when the records it needs are no longer there.
    bool Apply(TDataBase& objects, bool undo, RestoredState& state);
    // The records Apply would take out: object records, and records of the sub-databases it
    // cuts short.
    std::vector<LeavingRecord> Leaving(bool undo) const;
    // Takes a later step of the same records into this one: both become one step. False when
    // it added or removed records or reordered them.
    bool Absorb(ScreenEdit& later);

private:
    struct Side {
        std::vector<TDBRecordObj*> order;
        std::vector<TDBRecordObj*> selected;
        std::vector<std::uint8_t> screen;
    };
    struct Changed {
        TDBRecordObj* record;
        RecordImage before;
        RecordImage after;
    };

    explicit ScreenEdit(ChangeKind kind) : kind_(kind) {}

    ChangeKind kind_;
    TDataBase* objects_ = nullptr;
    Side before_;
    Side after_;
    std::vector<Changed> changed_;
    // The step's records that are out of the database on the side it stands at now: removed
    // ones after a do or redo, added ones after an undo.
    std::vector<std::unique_ptr<TDBRecordObj>> parked_;
};

class ScreenHistory {
public:
    static constexpr std::size_t kDepth = 1000;

    // Keeps the step from `before` to `after` and forgets what could be redone. With
    // `continuesLast` a step of the same kind as the last one joins it. Nothing is kept when
    // nothing changed. False when the step could not be kept because records were freed
    // elsewhere: the history is empty then.
    bool Record(ChangeKind kind, const ScreenSnapshot& before, const ScreenSnapshot& after,
                std::vector<std::unique_ptr<TDBRecordObj>> removed, bool continuesLast);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Nothing when there was nothing to take back or the step could not be restored (the
    // history is empty then and the database as it was).
    enum class Outcome { Done, Nothing, Lost };
    Outcome Undo(TDataBase* objects, RestoredState& state);
    Outcome Redo(TDataBase* objects, RestoredState& state);
    // The records the next undo or redo would take out of their databases.
    std::vector<LeavingRecord> Leaving(bool undo) const;
    void Clear();
    std::size_t UndoCount() const { return done_; }
    std::size_t RedoCount() const { return steps_.size() - done_; }

private:
    std::deque<std::unique_ptr<ScreenEdit>> steps_;
    std::size_t done_ = 0; // steps_[0, done_) can be undone, the rest redone
};

} // namespace panolcd
