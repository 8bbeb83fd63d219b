/*
 * Describes record types: a type is a collection of field descriptors laid back to back in the
 * record, and, with its own layout, in a transfer buffer. The record size and transfer size are
 * sums over the fields, cached in RecSize and TrBuffSize; sizing_ stops a field's size from
 * reaching back into the type's own sum while that sum is being computed. Per-field work (initial
 * values, text forms, transfer buffer copies, semantics and database pointers) goes through
 * WalkData or WalkFields, which carry the running offsets. TRecTypesDscrColl finds a type by index
 * or name and forwards each request with that type's own sizes. Semantics run with the record made
 * current in the application's manager.
 */
#include "framework/records/recordtype.h"

#include "common/text.h"
#include "framework/environment/envcontext.h"
#include "framework/persistence/classregistry.h"
#include "framework/persistence/objstream.h"
#include "framework/records/appdata.h"
#include "framework/records/casefields.h"
#include "framework/records/compoundfield.h"
#include "framework/records/fielddscr.h"
#include "framework/records/recordobject.h"
#include "framework/records/semantics.h"

#include <algorithm>
#include <array>
#include <limits>

namespace panolcd {
namespace {

// The sums are taken in 32 bits and capped at 65535 so that the cast to 16 bits cannot wrap.
constexpr std::uint32_t kMaxSize = std::numeric_limits<std::uint16_t>::max();

// Visits the fields in order with running data and transfer offsets. A field whose bytes would
// reach beyond `size`, or whose slot beyond `bufferSize`, is not visited; the offsets still
// advance so the fields after it keep their places.
template <class Visit>
void WalkFields(const TRecordTypeDscr& type, std::size_t size, std::size_t bufferSize,
                Visit visit) {
    std::size_t offset = 0;
    std::size_t bufferOffset = 0;
    for (int i = 0; i < type.Count(); ++i) {
        const TRecFieldTypeDscr* field = type.Field(i);
        if (field == nullptr)
            continue;
        const std::size_t fieldSize = field->GetFieldSize();
        const std::size_t slotSize = field->GetTrBuffSize();
        // Fields of sizes 4 and 2 with `size` 5: the first at 0 is visited; the second at 4 would
        // need 6 bytes and is skipped.
        if (offset + fieldSize <= size && bufferOffset + slotSize <= bufferSize)
            visit(i, *field, offset, bufferOffset);
        offset += fieldSize;
        bufferOffset += slotSize;
    }
}

// Walks that touch no transfer buffer.
template <class Visit> void WalkData(const TRecordTypeDscr& type, std::size_t size, Visit visit) {
    std::size_t offset = 0;
    // The index passed on is the item index, the same numbering as Field(i), which column orders
    // count from 1.
    const std::vector<TRecFieldTypeDscr*>& fields = type.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TRecFieldTypeDscr* field = fields[i];
        if (field == nullptr)
            continue;
        const std::size_t fieldSize = field->GetFieldSize();
        if (offset + fieldSize <= size)
            visit(static_cast<int>(i), *field, offset);
        offset += fieldSize;
    }
}

void AppendFieldText(FieldTextForm form, const TRecFieldTypeDscr& field, std::uint8_t* data,
                     std::string& text, std::size_t capacity) {
    // An enum value outside the four forms appends nothing.
    switch (form) {
    case FieldTextForm::Line:
        field.GetLineAStr(data, text, capacity);
        break;
    case FieldTextForm::CWin:
        field.GetCWinAStr(data, text, capacity);
        break;
    case FieldTextForm::CSV:
        field.GetCSV_AStr(data, text, capacity);
        break;
    case FieldTextForm::Join:
        field.GetJoinAStr(data, text, capacity);
        break;
    }
}

// Ends a semantics run also when an evaluator throws.
class CurrentRecordScope {
public:
    CurrentRecordScope(TSemManColl& manager, std::int16_t semId, TDscrRecObj& record)
        : manager_(manager), semId_(semId) {
        // The record stays current for this semId until the destructor clears it. Copying is
        // deleted so that the clearing happens only once.
        manager_.SetCurrentRecord(&record, semId_);
    }
    ~CurrentRecordScope() { manager_.SetCurrentRecord(nullptr, semId_); }
    CurrentRecordScope(const CurrentRecordScope&) = delete;
    CurrentRecordScope& operator=(const CurrentRecordScope&) = delete;

private:
    TSemManColl& manager_;
    std::int16_t semId_;
};

} // namespace

// The order of writes must match LoadFromStream exactly. The sizes are the cached values, zero
// when never computed; the type collection's SaveToStream computes them first.
void TRecordTypeDscr::SaveToStream(TrbObjStream& stream) const {
    TrbCollection::SaveToStream(stream);
    stream.WriteStr(RecTypeName);
    stream.WriteStr(EditFormName);
    stream.WriteNum<std::uint8_t>(RecAttrs);
    stream.WriteNum<std::uint16_t>(RecSize);
    stream.WriteNum<std::uint16_t>(TrBuffSize);
    stream.Put(EventEvaluators.get());
    stream.Put(RecEvaluators.get());
}

void TRecordTypeDscr::LoadFromStream(TrbObjStream& stream) {
    TrbCollection::LoadFromStream(stream);
    // Only field descriptors (or nil) may be items; anything else fails as a bad cast.
    for (int i = 0; i < Count(); ++i)
        StreamableAs<TRecFieldTypeDscr>(At(i));
    RecTypeName = stream.ReadStr();
    EditFormName = stream.ReadStr();
    RecAttrs = stream.ReadNum<std::uint8_t>();
    RecSize = stream.ReadNum<std::uint16_t>();
    TrBuffSize = stream.ReadNum<std::uint16_t>();
    // The type is checked before the member is replaced, so a failed check frees the read object
    // and leaves EventEvaluators as it was.
    auto eventEvaluators = stream.Get();
    StreamableAs<TSemEvalColl>(eventEvaluators.get());
    EventEvaluators = std::move(eventEvaluators);
    auto recEvaluators = stream.Get();
    StreamableAs<TSemEvalColl>(recEvaluators.get());
    RecEvaluators = std::move(recEvaluators);
}

TRecFieldTypeDscr* TRecordTypeDscr::Field(int index) const {
    return fields_.At(*this, index);
}

const std::vector<TRecFieldTypeDscr*>& TRecordTypeDscr::Fields() const {
    return fields_.All(*this);
}

std::uint16_t TRecordTypeDscr::GetRecSize() {
    // A nonzero cache is returned directly. sizing_ set means a field's size led back here during
    // the sum; the current RecSize, zero, is returned to stop the recursion. A type whose fields
    // sum to 0 is summed again on each call.
    if (RecSize != 0 || sizing_)
        return RecSize;
    sizing_ = true;
    std::uint32_t sum = 0;
    for (int i = 0; i < Count(); ++i) {
        if (const TRecFieldTypeDscr* field = Field(i))
            sum += field->GetFieldSize();
    }
    sizing_ = false;
    // Fields of 4, 2 and 8 bytes give 14; sums above 65535 are held at 65535.
    RecSize = static_cast<std::uint16_t>(std::min(sum, kMaxSize));
    return RecSize;
}

std::uint16_t TRecordTypeDscr::GetTrBuffSize() {
    if (TrBuffSize != 0 || sizing_)
        return TrBuffSize;
    sizing_ = true;
    std::uint32_t sum = 0;
    for (int i = 0; i < Count(); ++i) {
        if (const TRecFieldTypeDscr* field = Field(i))
            sum += field->GetTrBuffSize();
    }
    sizing_ = false;
    // Capped as the record size, since the transfer slots of the fields sum the same way.
    TrBuffSize = static_cast<std::uint16_t>(std::min(sum, kMaxSize));
    return TrBuffSize;
}

void TRecordTypeDscr::InitRecordValues(std::uint8_t* data, std::size_t size) {
    // Only fields wholly inside `size` get initial values; bytes after them stay as they are.
    WalkData(*this, size, [&](int, const TRecFieldTypeDscr& field, std::size_t offset) {
        field.InitFieldValue(data + offset);
    });
}

void TRecordTypeDscr::AppendText(FieldTextForm form, std::uint8_t* data, std::size_t size,
                                 std::string& text, std::size_t capacity, ColumnOrder order) {
    if (!order) {
        WalkData(*this, size, [&](int, const TRecFieldTypeDscr& field, std::size_t offset) {
            AppendFieldText(form, field, data + offset, text, capacity);
        });
        return;
    }
    // Order entries are 1-based field numbers. An empty order, or one longer than kColumnOrderMax,
    // produces no text at all.
    if (order->empty() || order->size() > kColumnOrderMax)
        return;
    // Each named field renders into the slot of the first position that names it.
    std::array<std::string, kColumnOrderMax> slots;
    WalkData(*this, size, [&](int index, const TRecFieldTypeDscr& field, std::size_t offset) {
        const std::size_t number = static_cast<std::size_t>(index) + 1;
        for (std::size_t pos = 0; pos < order->size(); ++pos) {
            // The cast compares the entry as unsigned, so numbers above 127 still match their
            // field.
            if (static_cast<std::uint8_t>((*order)[pos]) != number)
                continue;
            AppendFieldText(form, field, data + offset, slots[pos], kColumnSlotMax);
            // Order {3, 1} puts the third field in slot 0 and the first in slot 1. A field named
            // twice fills only its first slot; the later one, like a number with no field, stays
            // empty.
            return;
        }
    });
    // Each slot was capped at kColumnSlotMax; the joined text is held within `capacity`.
    for (std::size_t pos = 0; pos < order->size(); ++pos)
        AppendCapped(text, capacity, slots[pos]);
}

std::size_t TRecordTypeDscr::GetLineAStr(std::uint8_t* data, std::size_t size, std::string& text,
                                         std::size_t capacity, ColumnOrder order) {
    // The text is cleared so the result holds this record alone; the returned length is the text's
    // size. CWin and CSV take no order, so they always give every field in order.
    text.clear();
    AppendText(FieldTextForm::Line, data, size, text, capacity, order);
    return text.size();
}

std::size_t TRecordTypeDscr::GetCWinAStr(std::uint8_t* data, std::size_t size, std::string& text,
                                         std::size_t capacity) {
    text.clear();
    AppendText(FieldTextForm::CWin, data, size, text, capacity);
    return text.size();
}

std::size_t TRecordTypeDscr::GetCSV_AStr(std::uint8_t* data, std::size_t size, std::string& text,
                                         std::size_t capacity) {
    text.clear();
    AppendText(FieldTextForm::CSV, data, size, text, capacity);
    return text.size();
}

std::size_t TRecordTypeDscr::GetJoinAStr(std::uint8_t* data, std::size_t size, std::string& text,
                                         std::size_t capacity, ColumnOrder order) {
    text.clear();
    AppendText(FieldTextForm::Join, data, size, text, capacity, order);
    return text.size();
}

void TRecordTypeDscr::PutDataToTrBuff(const std::uint8_t* data, std::size_t size,
                                      std::uint8_t* buffer, std::size_t bufferSize) {
    // Both bounds apply: a field is copied only when its record bytes fit `size` and its slot fits
    // `bufferSize`.
    WalkFields(
        *this, size, bufferSize,
        [&](int, const TRecFieldTypeDscr& field, std::size_t offset, std::size_t bufferOffset) {
            field.PutDataToTrBuff(data + offset, buffer + bufferOffset);
        });
}

void TRecordTypeDscr::GetDataFromTrBuff(std::uint8_t* data, std::size_t size,
                                        const std::uint8_t* buffer, std::size_t bufferSize,
                                        bool& modified) {
    WalkFields(
        *this, size, bufferSize,
        [&](int, const TRecFieldTypeDscr& field, std::size_t offset, std::size_t bufferOffset) {
            // `modified` goes to every visited field, which reports through it whether the record
            // bytes changed.
            field.GetDataFromTrBuff(data + offset, buffer + bufferOffset, modified);
        });
}

void TRecordTypeDscr::FreeTrBuffRec(std::uint8_t* buffer, std::size_t bufferSize) {
    // Only the transfer offsets matter; the record bound is lifted.
    WalkFields(*this, std::numeric_limits<std::size_t>::max() / 2, bufferSize,
               [&](int, const TRecFieldTypeDscr& field, std::size_t, std::size_t bufferOffset) {
                   // Each field releases what its slot holds at its transfer offset.
                   field.FreeTrBuffRec(buffer + bufferOffset);
               });
}

void TRecordTypeDscr::RecordEvent(TDscrRecObj& record, int event) {
    // Without an evaluator collection, or with an object of another class there, no record
    // semantics run and only the fields hear the event.
    if (const auto* evaluators = dynamic_cast<const TSemEvalColl*>(EventEvaluators.get())) {
        for (const std::int16_t semId : evaluators->EvaluatorIds())
            record.RunRecSemantics(semId, event);
    }
    for (int i = 0; i < Count(); ++i) {
        const TRecFieldTypeDscr* field = Field(i);
        if (field == nullptr)
            continue;
        // Nested records hear the event with the record object itself.
        if (const auto* nested = dynamic_cast<const NestedRecordEvents*>(field)) {
            nested->NestedRecordEvent(record, event);
            continue;
        }
        // Other fields get the database record of the record object, not the object itself.
        field->RecordEvent(record.DBRecord(), event);
    }
}

void TRecordTypeDscr::RunRecSemantics(TDscrRecObj& record, std::int16_t semId, int event,
                                      std::uint8_t* data, std::size_t size) {
    TSemManColl* manager = AppSemanticsManager();
    // Nothing runs without a semantics manager or without record bytes.
    if (manager == nullptr || data == nullptr || size == 0)
        return;
    // The scope makes the record current for the record-before evaluators, the fields and the
    // record-after evaluators, in that order, and ends it even when an evaluator throws.
    const CurrentRecordScope scope(*manager, semId, record);
    // The record evaluators run over no field, so they get no data.
    const auto* recEvaluators = dynamic_cast<const TSemEvalColl*>(RecEvaluators.get());
    if (recEvaluators != nullptr)
        recEvaluators->RunAllEvaluators(semId, kSemPhaseRecBefore, {}, event);
    RunFieldsSemantics(semId, event, data, size);
    if (recEvaluators != nullptr)
        recEvaluators->RunAllEvaluators(semId, kSemPhaseRecAfter, {}, event);
}

void TRecordTypeDscr::RunFieldsSemantics(std::int16_t semId, int event, std::uint8_t* data,
                                         std::size_t size) {
    WalkData(*this, size, [&](int, const TRecFieldTypeDscr& field, std::size_t offset) {
        // Each field sees only its own bytes: a view at its offset as long as its field size.
        field.RunFieldSemantics(semId, event, SemData(data + offset, field.GetFieldSize()));
    });
}

void TRecordTypeDscr::CheckDBPtrs(TDBColl* databases, std::uint8_t* data, std::size_t size,
                                  int& status) {
    WalkData(*this, size, [&](int, const TRecFieldTypeDscr& field, std::size_t offset) {
        // `status` is passed through each field in turn, so any field can change what the caller
        // gets.
        field.CheckDBPtr(databases, data + offset, status);
    });
}

void TRecordTypeDscr::LinkDBPtrs(TDataBase* database, TDBRecordObj* record, std::uint8_t* data,
                                 std::size_t size) {
    WalkData(*this, size, [&](int, const TRecFieldTypeDscr& field, std::size_t offset) {
        // Each field within `size` links its own database pointer bytes to the given database and
        // record.
        field.LinkDBPtr(database, record, data + offset);
    });
}

void TRecordTypeDscr::EnsureDBPtrs(TDataBase* database, TDBRecordObj* record, std::uint8_t* data,
                                   std::size_t size) {
    WalkData(*this, size, [&](int, const TRecFieldTypeDscr& field, std::size_t offset) {
        // As for linking, each field within `size` handles its own database pointer bytes.
        field.EnsureDBPtr(database, record, data + offset);
    });
}

void TRecTypesDscrColl::SaveToStream(TrbObjStream& stream) const {
    for (int i = 0; i < Count(); ++i) {
        if (TRecordTypeDscr* type = RecordTypeAt(i)) {
            // Computing the sizes fills the caches, so the stream holds real sizes instead of
            // zeros for types that have fields.
            type->GetRecSize();
            type->GetTrBuffSize();
        }
    }
    TrbCollection::SaveToStream(stream);
}

std::string TRecTypesDscrColl::RecomputeSizes() const {
    struct Stored {
        std::uint16_t rec;
        std::uint16_t trBuff;
    };
    // All caches go first: a type's size may take the size of a type stored after it.
    std::vector<Stored> stored(static_cast<std::size_t>(Count()), Stored{0, 0});
    for (int i = 0; i < Count(); ++i) {
        if (TRecordTypeDscr* type = RecordTypeAt(i)) {
            stored[static_cast<std::size_t>(i)] = {type->RecSize, type->TrBuffSize};
            type->RecSize = 0;
            type->TrBuffSize = 0;
        }
    }
    std::string failure;
    // A cached size stored as 0 is not compared. After the loop every cache holds the computed
    // sizes.
    for (int i = 0; i < Count(); ++i) {
        TRecordTypeDscr* type = RecordTypeAt(i);
        if (type == nullptr)
            continue;
        const Stored was = stored[static_cast<std::size_t>(i)];
        const std::uint16_t rec = type->GetRecSize();
        const std::uint16_t trBuff = type->GetTrBuffSize();
        const bool recWrong = was.rec != 0 && was.rec != rec;
        // Only the first mismatch is reported, and the record size before the transfer size:
        // stored 12 with fields of 14 bytes gives "record type X: stored record size 12, its
        // fields take 14". All matching gives an empty text.
        if (failure.empty() && (recWrong || (was.trBuff != 0 && was.trBuff != trBuff)))
            failure = "record type " + type->RecTypeName + ": stored " +
                      (recWrong ? "record size " + std::to_string(was.rec)
                                : "transfer size " + std::to_string(was.trBuff)) +
                      ", its fields take " + std::to_string(recWrong ? rec : trBuff);
    }
    return failure;
}

TRecordTypeDscr* TRecTypesDscrColl::RecordTypeAt(int index) const {
    // Nil when the item is not a record type.
    return dynamic_cast<TRecordTypeDscr*>(At(index));
}

TRecordTypeDscr* TRecTypesDscrColl::GetRecordTypeDscr(std::string_view name,
                                                      std::int16_t& index) const {
    // An index in range wins without looking at the name, even when that item is not a record
    // type; the name is then not searched.
    if (index >= 0 && index < Count())
        return RecordTypeAt(index);
    // Names compare with ASCII letter case ignored, and the first match wins. Index -1 with "menu"
    // matching item 3 sets index to 3.
    for (int i = 0; i < Count(); ++i) {
        TRecordTypeDscr* type = RecordTypeAt(i);
        if (type != nullptr && SameTextAscii(type->RecTypeName, name)) {
            index = static_cast<std::int16_t>(i);
            return type;
        }
    }
    return nullptr;
}

bool TRecTypesDscrColl::GetDscrRecAttrSetOK(std::string_view name, std::int16_t index,
                                            std::uint8_t& attributes) const {
    // The index is taken by value here, so the index found by name is not kept; attributes stay
    // unchanged when no type is found.
    const TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    if (type == nullptr)
        return false;
    attributes = type->RecAttrs;
    return true;
}

std::uint16_t TRecTypesDscrColl::GetDscrRecTypeSize(std::string_view name,
                                                    std::int16_t index) const {
    TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    // Zero for a missing type; a type without fields also gives zero.
    return type == nullptr ? 0 : type->GetRecSize();
}

void TRecTypesDscrColl::InitDscrRecordValues(std::string_view name, std::int16_t index,
                                             std::uint8_t* buffer) const {
    if (TRecordTypeDscr* type = GetRecordTypeDscr(name, index))
        type->InitRecordValues(buffer, type->GetRecSize());
}

std::size_t TRecTypesDscrColl::GetDscrRecLineAStr(std::string_view name, std::int16_t index,
                                                  ColumnOrder order, std::size_t capacity,
                                                  std::string& text, std::uint8_t* data) const {
    // The text is cleared even when no type is found, in which case the result is 0.
    text.clear();
    TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    return type == nullptr ? 0 : type->GetLineAStr(data, type->GetRecSize(), text, capacity, order);
}

std::size_t TRecTypesDscrColl::GetDscrRecJoinAStr(std::string_view name, std::int16_t index,
                                                  ColumnOrder order, std::size_t capacity,
                                                  std::string& text, std::uint8_t* data) const {
    text.clear();
    TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    return type == nullptr ? 0 : type->GetJoinAStr(data, type->GetRecSize(), text, capacity, order);
}

std::size_t TRecTypesDscrColl::GetDscrRecCWinAStr(std::string_view name, std::int16_t index,
                                                  std::size_t capacity, std::string& text,
                                                  std::uint8_t* data) const {
    text.clear();
    TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    return type == nullptr ? 0 : type->GetCWinAStr(data, type->GetRecSize(), text, capacity);
}

std::size_t TRecTypesDscrColl::GetDscrRecCSV_AStr(std::string_view name, std::int16_t index,
                                                  std::size_t capacity, std::string& text,
                                                  std::uint8_t* data) const {
    text.clear();
    TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    return type == nullptr ? 0 : type->GetCSV_AStr(data, type->GetRecSize(), text, capacity);
}

std::uint16_t TRecTypesDscrColl::GetDscrRecordTrBuffSize(std::string_view name,
                                                         std::int16_t index) const {
    TRecordTypeDscr* type = GetRecordTypeDscr(name, index);
    return type == nullptr ? 0 : type->GetTrBuffSize();
}

void TRecTypesDscrColl::PutDscrDataToTrBuff(std::string_view name, std::int16_t index,
                                            std::uint8_t* buffer, const std::uint8_t* data) const {
    // The sizes come from the type itself, so the buffers must hold GetRecSize and GetTrBuffSize
    // bytes.
    if (TRecordTypeDscr* type = GetRecordTypeDscr(name, index))
        type->PutDataToTrBuff(data, type->GetRecSize(), buffer, type->GetTrBuffSize());
}

void TRecTypesDscrColl::GetDscrDataFromTrBuff(std::string_view name, std::int16_t index,
                                              bool& modified, const std::uint8_t* buffer,
                                              std::uint8_t* data) const {
    if (TRecordTypeDscr* type = GetRecordTypeDscr(name, index))
        type->GetDataFromTrBuff(data, type->GetRecSize(), buffer, type->GetTrBuffSize(), modified);
}

void TRecTypesDscrColl::FreeDscrAllTrBuffRec(std::string_view name, std::int16_t index,
                                             std::uint8_t* buffer) const {
    if (TRecordTypeDscr* type = GetRecordTypeDscr(name, index))
        type->FreeTrBuffRec(buffer, type->GetTrBuffSize());
}

TRecordTypeDscr* AppRecordType(std::string_view name, std::int16_t& index) {
    // Types come from the application data of the environment context; without it, or without its
    // type collection, there is none.
    const TAppData* app = EnvCtx().app.AppData.get();
    if (app == nullptr || app->RecTypesDscrColl == nullptr)
        return nullptr;
    return app->RecTypesDscrColl->GetRecordTypeDscr(name, index);
}

TRecordTypeDscr* AppRecordTypeAt(std::int16_t index) {
    const TAppData* app = EnvCtx().app.AppData.get();
    if (app == nullptr || app->RecTypesDscrColl == nullptr)
        return nullptr;
    return app->RecTypesDscrColl->RecordTypeAt(index);
}

// nullopt tells a missing type apart from a type whose size is 0.
std::optional<std::uint16_t> AppRecordTypeSize(std::int16_t index) {
    TRecordTypeDscr* type = AppRecordTypeAt(index);
    if (type == nullptr)
        return std::nullopt;
    return type->GetRecSize();
}

void RegisterRecordTypeClasses() {
    RegisterClass<TRecordTypeDscr>();
    RegisterClass<TRecTypesDscrColl>();
    RegisterClass<TDscrRecObj>();
    RegisterClass<TCompoundTDscr>();
    RegisterClass<TAbstractCaseTypeDscr>();
    RegisterClass<TByteCaseTypeDscr>();
    RegisterClass<TCaseTDscr>();
    RegisterClass<TByteCaseTDscr>();
}

} // namespace panolcd
