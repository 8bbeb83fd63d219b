#pragma once
// The grammar of the include file (.PRI): banner, constant block, one terminal declaration per
// screen with its bitmap, text and graphic objects. The command constructs a screen also holds
// are in commandconstructs.h.

#include "generator/syntaxobject.h"
#include "project/objectrecord.h"
#include "project/singlestatements.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace panolcd {

class TDataBase;
class TDBRecordObj;

// A screen's objects, grouped once so that each list of a layer reads only its own records
// instead of the whole screen (a screen has up to 31 case layers).
class ScreenObjects {
public:
    explicit ScreenObjects(const TDataBase* objects);

    // Every record, in database order.
    const std::vector<TDBRecordObj*>& All() const { return *all_; }
    // The records of the screen proper or of its help screen on `layer`, in database order.
    std::span<TDBRecordObj* const> OnLayer(bool help, std::uint8_t layer) const;
    // The record written for `kind`'s statement on `layer` (the layer counts for OnKey only),
    // whatever its screen kind; none when the screen has none.
    TDBRecordObj* WrittenStatement(std::uint8_t kind, std::uint8_t layer) const;
    // Each record's place among those that compete for its statement (see StatementRanks).
    const std::vector<ObjectPlace>& Places() const { return places_; }
    const std::vector<int>& Ranks() const { return ranks_; }

private:
    static constexpr std::size_t kLayers = 256;
    static std::size_t Group(bool help, std::uint8_t layer) { return (help ? kLayers : 0) + layer; }

    const std::vector<TDBRecordObj*>* all_;
    std::vector<TDBRecordObj*> grouped_; // by screen kind, then layer
    std::array<std::uint32_t, 2 * kLayers + 1> starts_{};
    std::vector<ObjectPlace> places_;
    std::vector<int> ranks_;
    std::vector<TDBRecordObj*> written_; // the statements' records
};

// The objects of one screen kind: the screen proper or its help screen.
struct ObjectScope {
    const ScreenObjects* objects = nullptr;
    bool help = false;
};

ObjectRecordView ObjView(TDBRecordObj* record);
// The record belongs to the screen kind.
bool InScope(const ObjectRecordView& object, bool help);
// Every record of `database` (none when it is missing), in database order; valid until the
// database changes.
const std::vector<TDBRecordObj*>& RecordsOf(const TDataBase* database);

class Tterminal_declarations final : public TSyntaxComposite {
public:
    using TSyntaxComposite::TSyntaxComposite;

protected:
    bool CreateChildren() override;
};

// Text objects (kinds 7..10) of one layer, sorted by font and Y.
class Ttext_descriptions final : public TSyntaxSortedList {
public:
    Ttext_descriptions(TSyntaxParser& parser, TSyntaxObject* parent, ObjectScope scope,
                       std::uint8_t layer)
        : TSyntaxSortedList(parser, parent), scope_(scope), layer_(layer) {}

protected:
    bool CreateChildren() override;

private:
    ObjectScope scope_;
    std::uint8_t layer_;
};

// Graphic objects of one layer, sorted by Y.
class Tgraphic_descriptions final : public TSyntaxSortedList {
public:
    Tgraphic_descriptions(TSyntaxParser& parser, TSyntaxObject* parent, ObjectScope scope,
                          std::uint8_t layer)
        : TSyntaxSortedList(parser, parent), scope_(scope), layer_(layer) {}

protected:
    bool CreateChildren() override;

private:
    ObjectScope scope_;
    std::uint8_t layer_;
};

// A "font n;" line when the font differs from the one last selected.
class Tfont_description final : public TSyntaxLeaf {
public:
    Tfont_description(TSyntaxParser& parser, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxLeaf(parser, parent), record_(record) {}

protected:
    void Build() override;
    void Write() override;

private:
    TDBRecordObj* record_;
    std::uint8_t font_ = kNoFontNum;
    static constexpr std::uint8_t kNoFontNum = 255;
};

// A line of texts with an object's coordinates.
class TCoordinateTokens : public TSyntaxTokens {
public:
    enum class Coord { kX1, kY1, kX2, kY2, kDx, kDy };
    TCoordinateTokens(TSyntaxParser& parser, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxTokens(parser, parent), record_(record) {}

protected:
    // One coordinate or size: the symbol when there is one, else the number.
    void Coordinate(const ObjectRecordView& o, Coord type);
    // Coordinates separated by commas.
    void Coords(std::initializer_list<Coord> types);
    // "{ ObjText }" or nothing, ending the line.
    void Comment();

    TDBRecordObj* record_;
};

// "position x,y;"
class Tposition_description final : public TCoordinateTokens {
public:
    using TCoordinateTokens::TCoordinateTokens;

protected:
    void Build() override;
};

// "{ ObjText }" or nothing.
class Tobjtext_comment final : public TSyntaxLeaf {
public:
    Tobjtext_comment(TSyntaxParser& parser, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxLeaf(parser, parent), record_(record) {}

protected:
    void Build() override;

private:
    TDBRecordObj* record_;
};

} // namespace panolcd
