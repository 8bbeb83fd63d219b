/*
 * Implements lookups and tree walks over the sub-databases of a record. Each lookup builds a Match
 * predicate over a database's type, instance byte or aux byte. It hands that predicate either to
 * FindDirect, which scans only this collection's databases, or to FindSkipHidden, which also
 * searches one level down inside databases whose descriptor has kDBDefaultRecord. Tree walks go
 * through Collect and AddRefDBItemsToDBColl, which call each other: a database is taken first,
 * then each of its records' SubDBs collections in record order, so the result is depth-first. A
 * size limit ends the walk early.
 */
#include "framework/records/dbcoll.h"

#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/recordscontext.h"
#include "framework/records/recordtype.h"

#include <functional>

namespace panolcd {
namespace {

using Match = std::function<bool(const TDataBase&)>;

// Entries whose dynamic_cast to TDataBase fails come back as null from DataBase and are skipped
// rather than matched.
TDataBase* FindDirect(const TDBColl& coll, const Match& match) {
    for (int i = 0; i < coll.Count(); ++i) {
        TDataBase* database = coll.DataBase(i);
        if (database && match(*database))
            return database;
    }
    return nullptr;
}

// One level below the collection: the sub-databases of the records of databases that create
// default records.
TDataBase* FindSkipHidden(const TDBColl& coll, int filterIx, const Match& match) {
    // A direct match wins even when a nested match would come earlier in collection order.
    if (TDataBase* direct = FindDirect(coll, match))
        return direct;
    for (int i = 0; i < coll.Count(); ++i) {
        TDataBase* database = coll.DataBase(i);
        // Databases without records or descriptor, or whose type does not create default records,
        // are not searched below.
        if (database == nullptr || database->Count() == 0 || database->Descriptor() == nullptr ||
            !database->Descriptor()->HasFlag(kDBDefaultRecord))
            continue;
        // Filter returns null for a negative index, so with filterIx -1 every record of the
        // database passes.
        TDBFilterValidator* filter = database->Filter(filterIx);
        for (int j = 0; j < database->Count(); ++j) {
            TDBRecordObj* record = database->Record(j);
            if (record == nullptr || !record->SubDBs)
                continue;
            if (filter && !filter->AcceptRecord(*database, *record))
                continue;
            // Only one level is searched: FindDirect below does not recurse, so a match two
            // sub-databases down is not found here.
            if (!record->TestRecAttr(kRecAttrOwnsSubDBs))
                continue;
            if (TDataBase* found = FindDirect(*record->SubDBs, match))
                return found;
        }
    }
    return nullptr;
}

// The predicates capture their keys by value, so the returned Match does not depend on the
// caller's arguments staying alive.
Match OfType(std::uint16_t dbTypeId) {
    return [dbTypeId](const TDataBase& d) { return d.DB_TypeID == dbTypeId; };
}

Match OfTypeAndInst(std::uint8_t instByte, std::uint16_t dbTypeId) {
    return [=](const TDataBase& d) { return d.DB_TypeID == dbTypeId && d.InstByte == instByte; };
}

Match OfTypeAndAux(std::uint8_t auxByte, std::uint16_t dbTypeId) {
    return [=](const TDataBase& d) { return d.DB_TypeID == dbTypeId && d.AuxByte == auxByte; };
}

// The database is pushed before its records are visited, so a matching parent precedes matching
// descendants. For example, with limit 1 and a matching database, the record loop returns at once
// without visiting any record.
void Collect(TDataBase& database, std::uint16_t dbTypeId, int filterIx,
             std::vector<TDataBase*>& target, std::size_t limit) {
    if (database.DB_TypeID == dbTypeId)
        target.push_back(&database);
    // The filter applies only to this database's records; each nested database looks up its own
    // filter with the same index.
    TDBFilterValidator* filter = database.Filter(filterIx);
    for (TDBRecordObj* record : database.Records()) {
        if (target.size() >= limit)
            return;
        if (!record->SubDBs)
            continue;
        if (filter && !filter->AcceptRecord(database, *record))
            continue;
        // Recurses through the record's TDBColl, which calls Collect again for each of its
        // databases.
        record->SubDBs->AddRefDBItemsToDBColl(target, dbTypeId, filterIx, limit);
    }
}

} // namespace

// The collection's entry in the shared handle table is released, so a lookup by that handle no
// longer reaches this object.
TDBColl::~TDBColl() {
    RecordsCtx().handles.ReleaseObject(this);
}

TDataBase* TDBColl::DataBase(int index) const {
    return dynamic_cast<TDataBase*>(At(index));
}

// Compares against the database's current InstAdr and returns the first one in collection order.
TDataBase* TDBColl::GetInstAdrDataBase(std::int16_t instAdr) const {
    return FindDirect(*this, [instAdr](const TDataBase& d) { return d.InstAdr == instAdr; });
}

TDataBase* TDBColl::GetDBTidDataBase(std::uint16_t dbTypeId) const {
    return FindDirect(*this, OfType(dbTypeId));
}

TDataBase* TDBColl::GetDevDBTidDataBase(std::uint8_t instByte, std::uint16_t dbTypeId) const {
    return FindDirect(*this, OfTypeAndInst(instByte, dbTypeId));
}

TDataBase* TDBColl::GetNetNodeDBTidDataBase(std::uint8_t auxByte, std::uint16_t dbTypeId) const {
    return FindDirect(*this, OfTypeAndAux(auxByte, dbTypeId));
}

TDataBase* TDBColl::GetSkipHiddenDBTidDataBase(int filterIx, std::uint16_t dbTypeId) const {
    return FindSkipHidden(*this, filterIx, OfType(dbTypeId));
}

TDataBase* TDBColl::GetSkipHiddenDevDBTidDataBase(int filterIx, std::uint8_t instByte,
                                                  std::uint16_t dbTypeId) const {
    return FindSkipHidden(*this, filterIx, OfTypeAndInst(instByte, dbTypeId));
}

TDataBase* TDBColl::GetSkipHiddenNetNodeDBTidDataBase(int filterIx, std::uint8_t auxByte,
                                                      std::uint16_t dbTypeId) const {
    return FindSkipHidden(*this, filterIx, OfTypeAndAux(auxByte, dbTypeId));
}

// True as soon as one database reports a change; the rest are not checked.
bool TDBColl::TestDBsModified() const {
    for (int i = 0; i < Count(); ++i) {
        if (const TDataBase* database = DataBase(i); database && database->IsModified())
            return true;
    }
    return false;
}

void TDBColl::Clear_DBColl_ModifFlg() {
    for (int i = 0; i < Count(); ++i) {
        if (TDataBase* database = DataBase(i))
            database->ClearModified();
    }
}

void TDBColl::RunDBs_SemEvaluator(std::int16_t semId, int event) {
    for (int i = 0; i < Count(); ++i) {
        if (TDataBase* database = DataBase(i))
            database->RunDBSemantics(semId, event);
    }
}

void TDBColl::AddRefDBItemsToDBColl(std::vector<TDataBase*>& target, std::uint16_t dbTypeId,
                                    int filterIx, std::size_t limit) const {
    // The limit is checked before each database as well as inside Collect, so no database is
    // pushed once the list is full.
    for (int i = 0; i < Count() && target.size() < limit; ++i) {
        if (TDataBase* database = DataBase(i))
            Collect(*database, dbTypeId, filterIx, target, limit);
    }
}

// Takes ownership of the database read with a record and inserts it into this collection.
void TDBColl::AdoptNestedDB(std::unique_ptr<TrbStreamable> database) {
    Insert(StreamableAs<TDataBase>(std::move(database)));
}

// Instances are matched against InstAdr, so a stored pointer finds its database only when the
// address agrees.
TrbStreamable* TDBColl::FindByInstance(std::int16_t instance) const {
    return GetInstAdrDataBase(instance);
}

std::vector<TDataBase*> CollectDBsOfType(TDataBase& database, std::uint16_t dbTypeId,
                                         int filterIx) {
    std::vector<TDataBase*> found;
    // SIZE_MAX means no limit, so the whole tree is walked.
    Collect(database, dbTypeId, filterIx, found, SIZE_MAX);
    return found;
}

std::vector<TDataBase*> CollectProjectDBsOfType(std::uint16_t dbTypeId, int filterIx) {
    TDataBase* root = ProjectColl();
    return root ? CollectDBsOfType(*root, dbTypeId, filterIx) : std::vector<TDataBase*>{};
}

TDataBase* FirstProjectDBOfType(std::uint16_t dbTypeId) {
    TDataBase* root = ProjectColl();
    if (root == nullptr)
        return nullptr;
    std::vector<TDataBase*> found;
    // No filter and a limit of 1, so the walk stops at the first database of the type.
    Collect(*root, dbTypeId, -1, found, 1);
    return found.empty() ? nullptr : found.front();
}

} // namespace panolcd
