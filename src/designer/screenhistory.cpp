/*
 * Snapshots a screen's object database (record order, each record's bytes and its sub-database
 * records, the selection and the screen bytes) and turns a before/after pair of snapshots into a
 * ScreenEdit that holds only the differences. Steps are kept in a bounded history with a cursor.
 * Each ScreenEdit owns, in parked_, the records that are out of the database on the side it
 * currently stands at. Apply swaps them with the records it takes out, so one step can be applied
 * alternately in either direction. An undo or redo that cannot match the database exactly clears
 * the whole history and does not apply part of a step.
 */
#include "designer/screenhistory.h"

#include "framework/records/database.h"
#include "framework/records/dbcoll.h"
#include "framework/records/dbrecord.h"

#include <algorithm>

namespace panolcd {
namespace {

bool Holds(const std::vector<TDBRecordObj*>& records, const TDBRecordObj* record) {
    return std::ranges::find(records, record) != records.end();
}

// Hands the record's ownership to the caller after removing it from the database; nullptr when the
// database does not hold it.
std::unique_ptr<TDBRecordObj> TakeOut(TDataBase& database, TDBRecordObj* record) {
    const int index = database.IndexOf(record);
    if (index < 0)
        return nullptr;
    TrbCollection::Item item = database.AtDelete(index);
    return std::unique_ptr<TDBRecordObj>(dynamic_cast<TDBRecordObj*>(item.release()));
}

// Reuses records by position rather than rebuilding them. The surplus tail is freed first, records
// at shared positions only get new bytes, and missing ones are made from the image and appended.
// For example, 5 records and an image of 3 frees records 4 and 3 and overwrites 0 to 2, while 2
// records and an image of 4 overwrites 0 and 1 and appends 2 and 3.
void RestoreSubDatabase(TDataBase& database, const std::vector<RecordImage::SubRecord>& records) {
    while (database.Count() > static_cast<int>(records.size()))
        database.AtFree(database.Count() - 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RecordImage::SubRecord& image = records[i];
        if (static_cast<int>(i) < database.Count()) {
            if (TDBRecordObj* record = database.Record(static_cast<int>(i)))
                record->RecData = image.data;
            continue;
        }
        auto record = TDBRecordObj::New(image.typeName, image.tag, image.typeIx);
        record->RecData = image.data;
        database.AtInsert(database.Count(), std::move(record));
    }
}

} // namespace

// Fixes positions front to back, exchanging each wanted record forward from a later slot only.
// With [C,A,B] and order [A,B,C], i=0 swaps 0 and 1 to give [A,C,B], i=1 swaps 1 and 2 to give
// [A,B,C], and i=2 finds C in place. A record of `order` that is absent from the database leaves
// its position unchanged.
void PutInOrder(TDataBase& database, const std::vector<TDBRecordObj*>& order) {
    for (int i = 0; i < static_cast<int>(order.size()) && i < database.Count(); ++i) {
        const int at = database.IndexOf(order[static_cast<std::size_t>(i)]);
        if (at > i)
            database.Exchange(i, at);
    }
}

// Null sub-databases and null records are skipped, so an image can have fewer entries than the
// database has slots.
RecordImage ImageOf(const TDBRecordObj& record) {
    RecordImage image;
    image.data = record.RecData;
    if (!record.SubDBs)
        return image;
    for (int i = 0; i < record.SubDBs->Count(); ++i) {
        const TDataBase* sub = record.SubDBs->DataBase(i);
        if (sub == nullptr)
            continue;
        RecordImage::SubDatabase& kept = image.subs.emplace_back();
        kept.typeId = sub->DB_TypeID;
        for (int j = 0; j < sub->Count(); ++j) {
            if (const TDBRecordObj* r = sub->Record(j))
                kept.records.push_back({r->RecTypeName, r->RecTypeIx, r->RecTag, r->RecData});
        }
    }
    return image;
}

void RestoreImage(TDBRecordObj& record, const RecordImage& image) {
    // Modified is set only when the bytes really differ, so restoring an unchanged record does not
    // mark it.
    if (record.RecData != image.data) {
        record.RecData = image.data;
        record.Modified = true;
    }
    for (const RecordImage::SubDatabase& sub : image.subs) {
        // Sub-databases are found by type id on the live record; those it no longer has are
        // skipped.
        if (TDataBase* database = record.GetDBTidDataBase(sub.typeId)) {
            DBUpdateGuard batch(*database);
            RestoreSubDatabase(*database, sub.records);
        }
    }
}

ScreenSnapshot TakeSnapshot(TDataBase* objects, std::vector<TDBRecordObj*> selected,
                            std::vector<std::uint8_t> screen) {
    ScreenSnapshot snapshot;
    snapshot.objects = objects;
    snapshot.selected = std::move(selected);
    snapshot.screen = std::move(screen);
    // order and images are filled together, so images[i] is always the image of order[i]. A null
    // database yields an empty snapshot order.
    for (int i = 0; objects != nullptr && i < objects->Count(); ++i) {
        if (TDBRecordObj* record = objects->Record(i)) {
            snapshot.order.push_back(record);
            snapshot.images.push_back(ImageOf(*record));
        }
    }
    return snapshot;
}

ScreenEdit::~ScreenEdit() = default;

std::unique_ptr<ScreenEdit> ScreenEdit::Between(ChangeKind kind, const ScreenSnapshot& before,
                                                const ScreenSnapshot& after,
                                                std::vector<std::unique_ptr<TDBRecordObj>> removed,
                                                bool& lost) {
    // Reset first, so the caller sees true only from the two failing returns below.
    lost = false;
    std::unique_ptr<ScreenEdit> edit(new ScreenEdit(kind));
    edit->objects_ = after.objects;
    edit->before_ = {before.order, before.selected, before.screen};
    edit->after_ = {after.order, after.selected, after.screen};
    // A database made by the change had no records before it.
    if (before.objects != after.objects && before.objects != nullptr && !before.order.empty()) {
        lost = true;
        return nullptr;
    }
    // Every record that vanished must have been handed over in `removed`, and it moves into
    // parked_ because after the change it is out of the database. Any entries of `removed` left
    // unclaimed are destroyed with the vector.
    for (TDBRecordObj* record : before.order) {
        if (Holds(after.order, record))
            continue;
        const auto kept = std::ranges::find_if(
            removed, [&](const std::unique_ptr<TDBRecordObj>& r) { return r.get() == record; });
        if (kept == removed.end()) {
            lost = true;
            return nullptr;
        }
        edit->parked_.push_back(std::move(*kept));
    }
    // Images are paired by record pointer, so a record that moved in z-order is still compared
    // with its own image. Records that exist only in `after` get no entry.
    for (std::size_t i = 0; i < before.order.size(); ++i) {
        const auto at = std::ranges::find(after.order, before.order[i]);
        if (at == after.order.end())
            continue;
        const RecordImage& then = before.images[i];
        const RecordImage& now = after.images[static_cast<std::size_t>(at - after.order.begin())];
        if (!(then == now))
            edit->changed_.push_back({before.order[i], then, now});
    }
    // A change of the selection alone makes no step.
    const bool same = edit->parked_.empty() && edit->changed_.empty() &&
                      before.order == after.order && before.screen == after.screen;
    if (same)
        return nullptr;
    return edit;
}

bool ScreenEdit::Apply(TDataBase& objects, bool undo, RestoredState& state) {
    const Side& from = undo ? after_ : before_;
    const Side& to = undo ? before_ : after_;
    // Every precondition is checked before anything is touched, so a false return leaves the
    // database as it was. Apply requires the same database, exactly the records of the side being
    // left, and each target record either present or parked.
    if (&objects != objects_ || objects.Count() != static_cast<int>(from.order.size()))
        return false;
    for (TDBRecordObj* record : from.order) {
        if (objects.IndexOf(record) < 0)
            return false;
    }
    for (TDBRecordObj* record : to.order) {
        if (!Holds(from.order, record) &&
            std::ranges::none_of(parked_, [&](const auto& r) { return r.get() == record; }))
            return false;
    }
    std::vector<std::unique_ptr<TDBRecordObj>> leaving;
    {
        DBUpdateGuard batch(objects);
        // The records taken out are collected in `leaving` and become the new parked_ at the end.
        for (TDBRecordObj* record : from.order) {
            if (!Holds(to.order, record))
                leaving.push_back(TakeOut(objects, record));
        }
        // Parked records go to the end first, and PutInOrder then moves them to their target
        // positions.
        for (std::unique_ptr<TDBRecordObj>& record : parked_)
            objects.AtInsert(objects.Count(), std::move(record));
        PutInOrder(objects, to.order);
        // Bytes are restored after reordering. Changed records are on both sides, so their
        // pointers are still in the database.
        for (const Changed& change : changed_)
            RestoreImage(*change.record, undo ? change.before : change.after);
        // Records put back or taken out change the database as much as their bytes do.
        objects.DBModified = true;
    }
    // The records just taken out are exactly what applying the step in the other direction will
    // need.
    parked_ = std::move(leaving);
    state.selected = to.selected;
    state.screen = to.screen;
    return true;
}

// Mirrors Apply without changing anything. It reports the object records missing from the target
// order, plus each changed record's sub-database records at or beyond the target image's count,
// which RestoreSubDatabase frees.
std::vector<LeavingRecord> ScreenEdit::Leaving(bool undo) const {
    const Side& from = undo ? after_ : before_;
    const Side& to = undo ? before_ : after_;
    std::vector<LeavingRecord> leaving;
    for (TDBRecordObj* record : from.order) {
        if (!Holds(to.order, record))
            leaving.push_back({objects_, record});
    }
    for (const Changed& change : changed_) {
        for (const RecordImage::SubDatabase& sub : (undo ? change.before : change.after).subs) {
            TDataBase* database = change.record->GetDBTidDataBase(sub.typeId);
            for (int i = static_cast<int>(sub.records.size());
                 database != nullptr && i < database->Count(); ++i)
                leaving.push_back({database, database->Record(i)});
        }
    }
    return leaving;
}

bool ScreenEdit::Absorb(ScreenEdit& later) {
    // Only in-place changes merge. Both steps must share kind and database, neither may hold
    // parked records, the later one must start from this one's final order, and it must not
    // reorder.
    if (later.kind_ != kind_ || later.objects_ != objects_ || !parked_.empty() ||
        !later.parked_.empty() || after_.order != later.before_.order ||
        later.before_.order != later.after_.order)
        return false;
    // For a record already listed, this step's before image is kept and the later after image is
    // taken. For example, a drag of X from p0 to p1 followed by p1 to p2 becomes p0 to p2.
    for (Changed& change : later.changed_) {
        const auto mine = std::ranges::find_if(
            changed_, [&](const Changed& c) { return c.record == change.record; });
        if (mine == changed_.end())
            changed_.push_back(std::move(change));
        else
            mine->after = std::move(change.after);
    }
    // Takes the later selection and screen too, while before_ still holds the state before the
    // first step.
    after_ = later.after_;
    return true;
}

bool ScreenHistory::Record(ChangeKind kind, const ScreenSnapshot& before,
                           const ScreenSnapshot& after,
                           std::vector<std::unique_ptr<TDBRecordObj>> removed, bool continuesLast) {
    bool lost = false;
    std::unique_ptr<ScreenEdit> edit =
        ScreenEdit::Between(kind, before, after, std::move(removed), lost);
    // A step that cannot be recorded makes the earlier steps unusable as well, so the whole
    // history goes.
    if (lost) {
        Clear();
        return false;
    }
    if (edit == nullptr)
        return true;
    // The redo tail is dropped before merging or pushing, so even a merged step forgets what could
    // be redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    // done_ > 0 guarantees that, after the erase, back() is the last done step.
    if (continuesLast && done_ > 0 && steps_.back()->Absorb(*edit))
        return true;
    steps_.push_back(std::move(edit));
    // Past kDepth the oldest step is forgotten. With 1001 steps the front is popped and done_
    // becomes 1000.
    if (steps_.size() > kDepth)
        steps_.pop_front();
    done_ = steps_.size();
    return true;
}

ScreenHistory::Outcome ScreenHistory::Undo(TDataBase* objects, RestoredState& state) {
    if (!CanUndo())
        return Outcome::Nothing;
    // Apply's own failures leave the database untouched, but the history is cleared anyway because
    // the step can never apply.
    if (objects == nullptr || !steps_[done_ - 1]->Apply(*objects, true, state)) {
        Clear();
        return Outcome::Lost;
    }
    --done_;
    return Outcome::Done;
}

ScreenHistory::Outcome ScreenHistory::Redo(TDataBase* objects, RestoredState& state) {
    if (!CanRedo())
        return Outcome::Nothing;
    if (objects == nullptr || !steps_[done_]->Apply(*objects, false, state)) {
        Clear();
        return Outcome::Lost;
    }
    ++done_;
    return Outcome::Done;
}

std::vector<LeavingRecord> ScreenHistory::Leaving(bool undo) const {
    if (undo ? !CanUndo() : !CanRedo())
        return {};
    // Chooses the same step that Undo or Redo would apply.
    return steps_[undo ? done_ - 1 : done_]->Leaving(undo);
}

void ScreenHistory::Clear() {
    steps_.clear();
    done_ = 0;
}

} // namespace panolcd
