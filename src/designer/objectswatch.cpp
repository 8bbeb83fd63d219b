/*
 * Registers as a look validator on at most one database at a time and keeps its link's rows equal
 * to all of that database's records. A selection that is no longer among the rows is cleared.
 * Record changes and record-window closings are forwarded to the two callbacks given at
 * construction.
 */
#include "designer/objectswatch.h"

#include "framework/records/database.h"
#include "framework/windows/udblook.h"

namespace panolcd {

void ObjectsWatch::Watch(TDataBase* database) {
    // The same database again does nothing, so it is never registered twice.
    if (database == database_)
        return;
    if (database_ != nullptr)
        UnregisterLook(*database_, this);
    database_ = database;
    if (database_ == nullptr)
        return;
    RegisterLook(*database_, this, nullptr);
    // If the link already exists right after registering, its rows are filled at once.
    if (TDBLookValidatorLink* link = Link())
        ListRecords(*link);
}

void ObjectsWatch::FillList(TDBLookValidatorLink& link) {
    ListRecords(link);
    // changed_ runs after the rows are rebuilt, so the callback sees the current list.
    changed_();
}

void ObjectsWatch::SelectRow(int row, int selectedCount) {
    // The selection is cleared for a negative or out-of-range row, or when nothing is selected.
    if (TDBLookValidatorLink* link = Link())
        link->SelRecord = row >= 0 && selectedCount > 0 && row < static_cast<int>(link->Rows.size())
                              ? link->Rows[static_cast<std::size_t>(row)]
                              : nullptr;
}

TDBLookValidatorLink* ObjectsWatch::Link() const {
    return database_ ? database_->LookLinks->FindLookLinkByLookValidator(this) : nullptr;
}

void ObjectsWatch::ListRecords(TDBLookValidatorLink& link) const {
    link.Rows.clear();
    for (int i = 0; database_ != nullptr && i < database_->Count(); ++i)
        link.Rows.push_back(database_->Record(i));
    // A negative RowOf means the selected record is no longer in the database.
    if (link.RowOf(link.SelRecord) < 0)
        link.SelRecord = nullptr;
}

} // namespace panolcd
