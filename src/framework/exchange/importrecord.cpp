/*
 * Builds a new record from the values that the initiator collection assigns into a zeroed buffer
 * sized to the initiators' record size. The record's type comes from the database descriptor. Each
 * initiator holding a nested database then hands it to the record's sub-database list. Null is
 * returned when the buffer is empty, creation fails, or the record has no data or fails its
 * pointer check.
 */
#include "framework/exchange/importrecord.h"

#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/initiatorcoll.h"

#include <vector>

namespace panolcd {

std::unique_ptr<TDBRecordObj> BuildImportedRecord(TDataBase& database,
                                                  TRecIniciatorColl& iniciators) {
    std::vector<std::uint8_t> buffer(iniciators.GetIniciatorRecSize(), 0);
    iniciators.AssignRecValues(buffer.data());
    auto record = Create<TDBRecordObj>();
    record->RecOrigin = kRecOriginNew;
    // Without a descriptor the type index is -1.
    const std::int16_t recTypeIx =
        database.Descriptor() != nullptr ? database.Descriptor()->RecTypeIxOf(buffer) : -1;
    bool failed = buffer.empty();
    if (!failed)
        record->CreateFromData("", recTypeIx, buffer.data(), buffer.size(), failed);
    // Most records hold no nested database: their list of them is not even made.
    for (TRecElIniciatorObj* iniciator : iniciators.Iniciators()) {
        if (iniciator->HoldsNestedDB())
            iniciator->HandNestedDB(record->EnsureSubDBs());
    }
    // An initiator may add nothing to the list that EnsureSubDBs made. An empty list is released
    // so that SubDBs stays null, as in records without nested databases.
    if (record->SubDBs && record->SubDBs->Count() == 0)
        record->SubDBs.reset();
    if (failed || !record->HasData() || !record->CheckDBPtrs())
        return nullptr;
    return record;
}

} // namespace panolcd
