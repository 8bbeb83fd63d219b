/*
 * Implements a database: a collection of records bound to a descriptor looked up by DB_TypeID and
 * to an instance address from the shared instance manager. Records are reached through a cached
 * typed view of the items. Inserting and removing keep each record's HeldBy and the edit and look
 * links in step and refresh the looks unless an update lock is held. Records may own sub-databases
 * whose Owner points back up, and the aux and instance bytes flow down through them according to
 * descriptor flags. Free functions create, replace and close the one project collection in the
 * records context.
 */
#include "framework/records/database.h"

#include "common/error.h"
#include "framework/persistence/objstream.h"
#include "framework/records/appdata.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/excvalidators.h"
#include "framework/records/fieldtext.h"
#include "framework/records/recordscontext.h"
#include "framework/records/semantics.h"
#include "framework/records/semsetters.h"

#include <algorithm>
#include <optional>

namespace panolcd {
namespace {

// The current database of a running semantics, cleared however the run ends.
class CurrentDBGuard {
public:
    // CurDB is cleared in the destructor, so it does not outlive the run even when Evaluate
    // throws.
    CurrentDBGuard(TSemantics& semantics, TDataBase* database) : semantics_(semantics) {
        semantics_.CurDB = database;
    }
    ~CurrentDBGuard() { semantics_.CurDB = nullptr; }
    CurrentDBGuard(const CurrentDBGuard&) = delete;
    CurrentDBGuard& operator=(const CurrentDBGuard&) = delete;

private:
    TSemantics& semantics_;
};

// Fails with ExcValidators naming the type id in hex when the application has no descriptor for
// it.
TDataBaseDscrObj* RequireDescriptor(std::uint16_t dbTypeId) {
    TDataBaseDscrObj* dscr = AppDataBaseDscr(dbTypeId);
    if (dscr == nullptr)
        throw ExcValidators("TDataBase.DB_DscrCachePtr=nil DB_TypeID=$" + HexDigits(dbTypeId, 4));
    return dscr;
}

} // namespace

// The instance address is released together with the generation it was taken in.
TDataBase::~TDataBase() {
    // A window's transfer buffer may still hold this database's handle.
    RecordsCtx().handles.ReleaseObject(this);
    RecordsCtx().instMan.ReleaseInstAdr(allocatedInstAdr_, instGeneration_);
}

// The generation is captured before allocating, so the destructor releases the address against the
// generation it belongs to.
void TDataBase::TakeInstAdr() {
    TDBInstMan& manager = RecordsCtx().instMan;
    instGeneration_ = manager.Generation();
    allocatedInstAdr_ = manager.AllocInstAdr();
    // Without an address the database could not be told apart from "none" and would be lost.
    if (allocatedInstAdr_ == TDBInstMan::kNone)
        throw Exception("Instance Address Overflow !");
    InstAdr = allocatedInstAdr_;
}

std::unique_ptr<TDataBase> TDataBase::New(TDataBase* owner, std::uint16_t dbTypeId,
                                          std::uint8_t instByte, std::uint8_t auxByte) {
    // The descriptor is checked first, so an unknown type builds no database and takes no address.
    TDataBaseDscrObj* dscr = RequireDescriptor(dbTypeId);
    auto database = std::make_unique<TDataBase>();
    database->descriptor_ = dscr;
    database->Owner = owner;
    database->DB_TypeID = dbTypeId;
    database->InstByte = instByte;
    database->AuxByte = auxByte;
    database->TakeInstAdr();
    return database;
}

void TDataBase::SaveToStream(TrbObjStream& stream) const {
    stream.WriteNum<std::uint8_t>(AuxByte);
    stream.WriteNum<std::uint8_t>(InstByte);
    // Only the start address is stored; any other is written as kNone, so the database takes a
    // fresh address when the stream is read.
    stream.WriteNum<std::int16_t>(InstAdr == TDBInstMan::kStart ? TDBInstMan::kStart
                                                                : TDBInstMan::kNone);
    stream.WriteNum<std::uint16_t>(DB_TypeID);
    stream.WriteStr(DBFileName);
    TrbCollection::SaveToStream(stream);
}

// Fields are read in the order SaveToStream writes them: aux byte, instance byte, address, type
// id, file name, then the items.
void TDataBase::LoadFromStream(TrbObjStream& stream) {
    AuxByte = stream.ReadNum<std::uint8_t>();
    InstByte = stream.ReadNum<std::uint8_t>();
    const std::int16_t stored = stream.ReadNum<std::int16_t>();
    DB_TypeID = stream.ReadNum<std::uint16_t>();
    // The descriptor is required before any record is loaded.
    descriptor_ = RequireDescriptor(DB_TypeID);
    // The address comes before the records', so a tree read after a reset numbers its databases
    // in the order in which it was built.
    if (stored == TDBInstMan::kStart)
        InstAdr = stored;
    else
        TakeInstAdr();
    DBFileName = stream.ReadStr();
    // A loaded database starts detached and unmodified; links are freed before the records come
    // in.
    Owner = nullptr;
    DBModified = false;
    EditLinks->FreeAll();
    LookLinks->FreeAll();
    TrbCollection::LoadFromStream(stream);
}

TDBRecordObj* TDataBase::Record(int index) const {
    return records_.At(*this, index);
}

const std::vector<TDBRecordObj*>& TDataBase::Records() const {
    return records_.Present(*this);
}

void TDataBase::AtInsert(int index, Item&& item) {
    // Taken before the move, because `item` is empty afterwards.
    auto* record = dynamic_cast<TDBRecordObj*>(item.get());
    const int before = Count();
    TrbCollection::AtInsert(index, std::move(item));
    // An unchanged count means the base refused the index; the caller keeps the item and nothing
    // else changes.
    if (Count() == before)
        return;
    if (record != nullptr) {
        // A held record is the original: it owns what it writes, whatever it was copied from.
        record->HeldBy = this;
        record->SharedSubDBs = false;
    }
    // NoAttach skips giving the record's sub-databases this database as owner and passing bytes
    // down to them.
    if (record != nullptr && !NoAttach)
        AttachRecord(*record);
    NotifyChanged();
}

TrbCollection::Item TDataBase::AtDelete(int index) {
    Item item = TrbCollection::AtDelete(index);
    // Only a real item marks the database modified; the looks are refreshed either way.
    if (item) {
        DBModified = true;
        auto* record = dynamic_cast<TDBRecordObj*>(item.get());
        if (record != nullptr)
            record->HeldBy = nullptr;
        EditLinks->FreeLinksOf(record);
        if (record != nullptr)
            LookLinks->ForgetRecord(record);
    }
    NotifyChanged();
    return item;
}

// Links are cleared before the items leave, and the returned items no longer point back through
// HeldBy.
std::vector<TrbCollection::Item> TDataBase::DeleteAll() {
    if (Count() > 0)
        DBModified = true;
    EditLinks->FreeAll();
    LookLinks->ForgetRecord(nullptr);
    std::vector<Item> items = TrbCollection::DeleteAll();
    for (const Item& item : items) {
        if (auto* record = dynamic_cast<TDBRecordObj*>(item.get()))
            record->HeldBy = nullptr;
    }
    return items;
}

void TDataBase::BeginUpdate() {
    // Saturates at 255 instead of wrapping to 0.
    if (UpdateLock < 255)
        ++UpdateLock;
}

void TDataBase::EndUpdate() {
    if (UpdateLock > 0)
        --UpdateLock;
    // Notifies on every EndUpdate, but NotifyChanged returns while a lock remains: after two
    // BeginUpdate calls the first EndUpdate leaves 1 and refreshes nothing, the second leaves 0
    // and refreshes the looks.
    NotifyChanged();
}

void TDataBase::NotifyChanged() {
    if (UpdateLock > 0)
        return;
    LookLinks->UpDateLooks();
}

bool TDataBase::IsFull() const {
    // With no descriptor there is no limit to check, so the database counts as full.
    return descriptor_ == nullptr || Count() >= descriptor_->MaxRecords;
}

// Modified when the own flag is set or any record reports a change.
bool TDataBase::IsModified() const {
    if (DBModified)
        return true;
    for (int i = 0; i < Count(); ++i) {
        if (const TDBRecordObj* record = Record(i); record && record->IsModified())
            return true;
    }
    return false;
}

void TDataBase::ClearModified() {
    DBModified = false;
    for (int i = 0; i < Count(); ++i) {
        if (TDBRecordObj* record = Record(i))
            record->ClearModified();
    }
}

// The first record whose SubDBs reports the database at an index of 0 or more; nullptr when none
// does.
TDBRecordObj* TDataBase::RecordHolding(const TDataBase* database) const {
    for (int i = 0; i < Count(); ++i) {
        TDBRecordObj* record = Record(i);
        if (record && record->SubDBs && record->SubDBs->IndexOf(database) >= 0)
            return record;
    }
    return nullptr;
}

TDBRecordObj* TDataBase::GetOwnerRecord() const {
    return Owner ? Owner->RecordHolding(this) : nullptr;
}

// Walks the Owner chain and remembers the database just below, so the record returned is the one
// in the matching owner that holds this branch. Example: owner chain B then A, A of the wanted
// type: B does not match, below becomes B, and A.RecordHolding(B) is returned.
TDBRecordObj* TDataBase::FindOwnerOfType(std::uint16_t dbTypeId) const {
    const TDataBase* below = this;
    for (const TDataBase* owner = Owner; owner != nullptr; owner = owner->Owner) {
        if (owner->DB_TypeID == dbTypeId)
            return owner->RecordHolding(below);
        below = owner;
    }
    return nullptr;
}

void TDataBase::RunDBSemantics(std::int16_t semId, int event) {
    TSemantics* semantics = AppSemantics(semId);
    // An unknown semantics id does nothing.
    if (semantics == nullptr)
        return;
    std::optional<DBUpdateGuard> lock;
    // A store event holds the update guard for the whole run.
    if (event == kDBEventStore)
        lock.emplace(*this);
    if (auto* devIx = dynamic_cast<TDevIxSetSem*>(semantics))
        devIx->DevIx = InstByte;
    // Declared after `lock`, so CurDB is cleared before the update guard is released.
    CurrentDBGuard current(*semantics, this);
    semantics->Evaluate(kSemPhaseDBBegin, event, {});
    for (int i = 0; i < Count(); ++i) {
        if (TDBRecordObj* record = Record(i))
            record->RunRecSemantics(semId, event);
    }
    semantics->Evaluate(kSemPhaseDBEnd, event, {});
}

void TDataBase::ApplyNewRecordSemantics(TDBRecordObj& record) {
    if (descriptor_ == nullptr)
        return;
    // Of the descriptor's record semantics only TDevIxSetSem ones run, each with DevIx set to this
    // database's instance byte and as a store event.
    for (const std::int16_t semId : descriptor_->RecSemanticsIds()) {
        if (auto* devIx = dynamic_cast<TDevIxSetSem*>(AppSemantics(semId))) {
            devIx->DevIx = InstByte;
            record.RunRecSemantics(semId, kDBEventStore);
        }
    }
}

std::string TDataBase::Caption() const {
    if (descriptor_ == nullptr)
        return {};
    // A caption object, when present, takes precedence over the descriptor's own caption.
    if (descriptor_->CaptionObj)
        return descriptor_->CaptionObj->GetDBCaption(*this);
    return descriptor_->Caption();
}

TDBFilterValidator* TDataBase::Filter(int index) const {
    return descriptor_ ? descriptor_->Filter(index) : nullptr;
}

void TDataBase::AttachRecord(TDBRecordObj& record) {
    if (!record.SubDBs)
        return;
    for (int i = 0; i < record.SubDBs->Count(); ++i) {
        TDataBase* sub = record.SubDBs->DataBase(i);
        if (sub == nullptr)
            continue;
        sub->Owner = this;
        // InheritBoth takes precedence over InheritAux; with neither flag the sub-database keeps
        // its own bytes.
        if (descriptor_ && descriptor_->HasFlag(kDBInheritBoth))
            sub->PassBothBytes(AuxByte, InstByte);
        else if (descriptor_ && descriptor_->HasFlag(kDBInheritAux))
            sub->PassAuxByte(AuxByte);
    }
}

void TDataBase::PassBothBytes(std::uint8_t auxByte, std::uint8_t instByte) {
    AuxByte = auxByte;
    InstByte = instByte;
    // The record semantics run as store events with the new bytes before the bytes go further
    // down, so each level is evaluated before its children.
    if (descriptor_ != nullptr) {
        for (const std::int16_t semId : descriptor_->RecSemanticsIds())
            RunDBSemantics(semId, kDBEventStore);
    }
    PassDown(auxByte, instByte);
}

void TDataBase::PassAuxByte(std::uint8_t auxByte) {
    AuxByte = auxByte;
    if (descriptor_ == nullptr || !descriptor_->HasFlag(kDBInheritBoth | kDBInheritAux))
        return;
    // Recursion stops at a database whose descriptor lacks the inherit flags.
    ForEachSubDB([auxByte](TDataBase& sub) { sub.PassAuxByte(auxByte); });
}

void TDataBase::PassDown(std::uint8_t auxByte, std::uint8_t instByte) {
    if (descriptor_ == nullptr)
        return;
    if (descriptor_->HasFlag(kDBInheritBoth))
        ForEachSubDB([=](TDataBase& sub) { sub.PassBothBytes(auxByte, instByte); });
    else if (descriptor_->HasFlag(kDBInheritAux))
        ForEachSubDB([auxByte](TDataBase& sub) { sub.PassAuxByte(auxByte); });
}

// Nil records, records without SubDBs and nil sub-databases are skipped.
void TDataBase::ForEachSubDB(const std::function<void(TDataBase&)>& action) const {
    for (int i = 0; i < Count(); ++i) {
        const TDBRecordObj* record = Record(i);
        if (record == nullptr || !record->SubDBs)
            continue;
        for (int j = 0; j < record->SubDBs->Count(); ++j) {
            if (TDataBase* sub = record->SubDBs->DataBase(j))
                action(*sub);
        }
    }
}

TDataBase* ProjectColl() {
    return RecordsCtx().projectColl.get();
}

void CloseProjectColl() {
    // The collection is destroyed first, so its databases release their addresses before the
    // manager resets them.
    RecordsCtx().projectColl.reset();
    RecordsCtx().instMan.ResetInstAdr();
}

TDataBase& CreateProjectColl(std::uint16_t dbTypeId) {
    // Closing first gives the new root fresh instance addresses; the root has no owner and zero
    // aux and instance bytes.
    CloseProjectColl();
    RecordsCtx().projectColl = TDataBase::New(nullptr, dbTypeId, 0, 0);
    return *RecordsCtx().projectColl;
}

// Registers the first root record that has a sub-database of the given type; 0 without a project
// collection or a match.
std::uint32_t RootRecordHandle(std::uint16_t dbTypeId) {
    const TDataBase* root = ProjectColl();
    if (root == nullptr)
        return 0;
    for (int i = 0; i < root->Count(); ++i) {
        if (TDBRecordObj* record = root->Record(i); record && record->GetDBTidDataBase(dbTypeId))
            return RecordsCtx().handles.Register(record);
    }
    return 0;
}

TDataBase& InstallProjectColl(std::unique_ptr<TDataBase> database) {
    // Unlike CreateProjectColl, the instance addresses are not reset; the previous collection is
    // destroyed when replaced.
    RecordsCtx().projectColl = std::move(database);
    return *RecordsCtx().projectColl;
}

} // namespace panolcd
