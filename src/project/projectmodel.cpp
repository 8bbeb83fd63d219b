/*
 * Implements the open project's look-ups on top of the database layer: the root database comes
 * from ProjectColl, sub-databases come from a record's links, and BankFile walks from the root
 * record to a bank database to a bank record. NewProject builds the root and appends the root
 * record first, so that its links can make the font and bitmap bank databases. It then appends one
 * default bank to each and clears the modified flag. AppendRecord creates a record of the
 * database's default type, fills it through a typed view and links its sub-databases only when
 * Insert kept it.
 */
#include "project/projectmodel.h"

#include "common/paths.h"
#include "framework/records/database.h"
#include "framework/records/dbcoll.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/recordtype.h"
#include "project/dbtypes.h"
#include "project/projectrecords.h"

#include <algorithm>
#include <memory>

namespace panolcd {
namespace {

// A new record of the database's default record type with its default values, or nullptr when
// the description has no such type.
std::unique_ptr<TDBRecordObj> NewDefaultRecord(const TDataBase& database) {
    const TDataBaseDscrObj* dscr = database.Descriptor();
    // The default type is looked up through the descriptor's index, so a database without a
    // descriptor, or an index with no type, gets no record.
    const TRecordTypeDscr* type = dscr ? AppRecordTypeAt(dscr->DefaultRecTypeIx) : nullptr;
    if (type == nullptr)
        return nullptr;
    return TDBRecordObj::New(type->RecTypeName, 0, dscr->DefaultRecTypeIx);
}

// Appends a default record and lets `fill` set its data; the record stays out when the
// database refuses it.
template <typename View, typename Fill> void AppendRecord(TDataBase* database, Fill fill) {
    if (database == nullptr)
        return;
    std::unique_ptr<TDBRecordObj> record = NewDefaultRecord(*database);
    if (record == nullptr)
        return;
    fill(View(record->RecData));
    // Taken before the move, because `record` is empty once Insert has taken it.
    TDBRecordObj& held = *record;
    database->Insert(std::move(record));
    // Only a record the database holds gets its sub-databases created; for a refused record no
    // links are made.
    if (held.HeldBy == database)
        held.LinkDBPtrs(database);
}

} // namespace

TDataBase* OpenProject() {
    return ProjectColl();
}

std::string ProjectFileName() {
    const TDataBase* root = ProjectColl();
    return root ? root->DBFileName : std::string();
}

void SetProjectFileName(std::string_view fileName) {
    if (TDataBase* root = ProjectColl())
        root->DBFileName = std::string(fileName);
}

std::vector<TDataBase*> FindProjectDBs(std::uint16_t dbTypeId) {
    return CollectProjectDBsOfType(dbTypeId);
}

TDataBase* FindFirstProjectDB(std::uint16_t dbTypeId) {
    return FirstProjectDBOfType(dbTypeId);
}

TDataBase* SubDataBase(const TDBRecordObj* record, std::uint16_t dbTypeId) {
    return record ? record->GetDBTidDataBase(dbTypeId) : nullptr;
}

TDBRecordObj* OwnerRecord(const TDataBase* database) {
    return database ? database->GetOwnerRecord() : nullptr;
}

TDBRecordObj* RootRecord(const TDataBase* root) {
    // Only record 0 counts; any further root records are ignored here.
    return root && root->Count() > 0 ? root->Record(0) : nullptr;
}

TDBRecordObj* RootRecord() {
    return RootRecord(ProjectColl());
}

TDataBase& NewProject() {
    TDataBase& root = CreateProjectColl(kDBRoot);
    // Zero data; the links keep their "none" until LinkDBPtrs creates the sub-databases.
    AppendRecord<RootRecordView>(&root, [](const RootRecordView& rec) {
        // Zeroes the bytes before kFontBanksLink, or the whole buffer when it is shorter. For
        // example, a 10-byte buffer with the link at offset 20 has 10 bytes zeroed. The bytes from
        // the link offset on stay as the new record had them.
        std::fill_n(rec.Data().begin(), std::min(rec.Data().size(), RootRecordView::kFontBanksLink),
                    0);
    });
    TDBRecordObj* rootRecord = RootRecord(&root);
    // SubDataBase gives nullptr when the root record or its link is missing, and AppendRecord then
    // adds nothing.
    AppendRecord<FontBankRecordView>(SubDataBase(rootRecord, kDBFontBanks),
                                     [](const FontBankRecordView& font) {
                                         font.SetFontNum(0);
                                         font.SetFontFileName("system");
                                         font.SetFontPreviewStr("ABC123");
                                     });
    AppendRecord<BitmapBankRecordView>(SubDataBase(rootRecord, kDBBitmapBanks),
                                       [](const BitmapBankRecordView& bitmap) {
                                           bitmap.SetBmpNum(0);
                                           bitmap.SetBmpFileName("none");
                                       });
    // Filling in the default contents must not count as a change by the user, so the new project
    // starts unmodified.
    root.ClearModified();
    return root;
}

void CloseProject() {
    CloseProjectColl();
}

// BankFile reads bitmap banks through FontBankRecordView, which is correct only while both layouts
// keep the number and the file name at the same offsets and capacity.
static_assert(FontBankRecordView::kFontNum == BitmapBankRecordView::kBmpNum &&
              FontBankRecordView::kFontFileName == BitmapBankRecordView::kBmpFileName &&
              FontBankRecordView::kFontFileNameCap == BitmapBankRecordView::kBmpFileNameCap);

std::string BankFile(std::uint16_t bankDbType, std::uint8_t number) {
    const TDataBase* banks = SubDataBase(RootRecord(), bankDbType);
    if (banks == nullptr)
        return {};
    // A linear scan: the first bank with the number wins, and later duplicates are never reached.
    for (int i = 0; i < banks->Count(); ++i) {
        TDBRecordObj* bank = banks->Record(i);
        // Font and bitmap banks alike: the number at offset 0, the file name after it.
        if (bank == nullptr || FontBankRecordView(bank->RecData).FontNum() != number)
            continue;
        const std::string name = FontBankRecordView(bank->RecData).FontFileName();
        // An empty name, or one that already carries a directory, is returned as stored; any other
        // name is prefixed with the path part of the project's file name.
        if (name.empty() || HasDirectoryPart(name))
            return name;
        return ExtractFilePath(ProjectFileName()) + name;
    }
    return {};
}

} // namespace panolcd
