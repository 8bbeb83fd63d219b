/*
 * Implements the edit logic of a record window: the start position record passed through a
 * transfer buffer, a validator that edits a private copy of a database record, and a registry that
 * links edit validators to the records they edit. FillToControl reads the position, takes or
 * creates the database, registers the validator in the database's EditLinks, and builds a copy,
 * either of the given record or of a new one. It then shows the copy through the window's edit
 * panel and look panel. Apply validates the panel, reads it back into the copy, and either
 * replaces the stored record or inserts the copy. DetachSelf undoes the registration from the
 * validator's side, and Detach from the database's side, closing the window without asking.
 */
#include "framework/windows/udbedit.h"

#include "common/littleendian.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/restext.h"
#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/excvalidators.h"
#include "framework/records/recordscontext.h"
#include "framework/windows/udbforms.h"

#include <optional>

namespace panolcd {
namespace {

constexpr int kResPanelModified = 174;
constexpr int kResApplyQuestion = 175;
constexpr int kResCloseQuestion = 176;
constexpr int kResNoListForRecord = 177;

// Shows text in an error box with OK only; the validation methods call it just before returning
// false.
void ErrorBox(const char* text) {
    MsgBox({}, text, mb::kIconError | mb::kOk);
}

// Turns a handle read from a position record back into an object. The none handle gives null; a
// handle that resolves to nothing, or to an object of another class, throws with `what` in the
// message.
template <class T> T* ResolveHandle(std::uint32_t handle, const char* what) {
    if (handle == HandleTable<TrbStreamable>::kNone)
        return nullptr;
    // A handle resolves only while its object lives, so the cast never sees a freed object.
    auto* object = dynamic_cast<T*>(RecordsCtx().handles.Resolve(handle));
    if (object == nullptr)
        throw ExcValidators(std::string("TProjectPosRec: stale ") + what + " handle");
    return object;
}

} // namespace

// ---- TProjectPosRec, TTransferBuffObj

void TProjectPosRec::WriteTo(std::span<std::uint8_t> buffer) const {
    // The buffer is checked before any handle is registered, so a short buffer registers nothing.
    // Layout: DataBase handle at 0, DBRecord handle at 4, then InsertPos, RecSelector and FilterIx
    // at 8, 10 and 12.
    if (buffer.size() < kSize)
        throw ExcValidators("TProjectPosRec: buffer " + std::to_string(buffer.size()) + "<" +
                            std::to_string(kSize));
    HandleTable<TrbStreamable>& handles = RecordsCtx().handles;
    WriteLE<std::uint32_t>(buffer.data(), handles.Register(DataBase));
    WriteLE<std::uint32_t>(buffer.data() + 4, handles.Register(DBRecord));
    WriteLE<std::int16_t>(buffer.data() + 8, InsertPos);
    WriteLE<std::int16_t>(buffer.data() + 10, RecSelector);
    WriteLE<std::int16_t>(buffer.data() + 12, FilterIx);
}

TProjectPosRec TProjectPosRec::ReadFrom(std::span<const std::uint8_t> buffer) {
    if (buffer.size() < kSize)
        throw ExcValidators("TProjectPosRec: buffer " + std::to_string(buffer.size()) + "<" +
                            std::to_string(kSize));
    TProjectPosRec position;
    // The database is resolved first, so a stale database handle throws before the record handle
    // is looked at.
    position.DataBase = ResolveHandle<TDataBase>(ReadLE<std::uint32_t>(buffer.data()), "DataBase");
    position.DBRecord =
        ResolveHandle<TDBRecordObj>(ReadLE<std::uint32_t>(buffer.data() + 4), "DBRecord");
    position.InsertPos = ReadLE<std::int16_t>(buffer.data() + 8);
    position.RecSelector = ReadLE<std::int16_t>(buffer.data() + 10);
    position.FilterIx = ReadLE<std::int16_t>(buffer.data() + 12);
    return position;
}

void TTransferBuffObj::SetTrBuff(std::uint8_t* data, std::size_t size) {
    // Clearing first means that a null or empty filling leaves the buffer empty instead of keeping
    // the previous borrow.
    ClearTrBuff();
    if (data == nullptr || size == 0)
        return;
    data_ = data;
    size_ = size;
    borrowed_ = true;
}

void TTransferBuffObj::ClearTrBuff() {
    // Every filling is borrowed, so there is never a block to release here.
    data_ = nullptr;
    size_ = 0;
    borrowed_ = false;
}

// ---- TUDBFormCore

bool TUDBFormCore::CloseQuery() {
    // The question defaults to No, so only an explicit Yes discards the modified panel.
    if (NoAskClose || !EditPan.IsModified())
        return true;
    const std::string text = ResText(kResPanelModified) + "\r\n" + ResText(kResCloseQuestion);
    // Yes throws the edits away.
    return MsgBox({}, text, mb::kIconQuestion | mb::kYesNo | mb::kDefaultNo) == MsgResult::Yes;
}

// ---- TUDBEdit_Validator

TUDBEdit_Validator::TUDBEdit_Validator() = default;

// destroying_ is set first, so a Detach call arriving during teardown does not try to close the
// window. The copy is released before any remaining private database, the same order DetachSelf
// keeps.
TUDBEdit_Validator::~TUDBEdit_Validator() {
    destroying_ = true;
    DetachSelf();
    copy_.reset();
    ownDataBase_.reset();
}

// Only the panel number and the database type id are kept. FillToControl later looks up the
// descriptor by this type id.
void TUDBEdit_Validator::DefAttributs(std::uint16_t /*flags*/, std::uint8_t panel,
                                      std::uint16_t dbTypeId) {
    panel_ = panel;
    dbTypeId_ = dbTypeId;
}

// A null window detaches from the database and forgets the caption. A window's caption, cut to
// kDesignCaptionMax characters, becomes the suffix FillToControl appends to the database caption.
void TUDBEdit_Validator::AssignCtrl(RecordWindow* window) {
    if (window == nullptr) {
        DetachSelf();
        window_ = nullptr;
        designCaption_.clear();
        return;
    }
    window_ = window;
    designCaption_ = window->Caption().substr(0, kDesignCaptionMax);
}

// The record is found through this validator's edit link. It is null with no database, with no
// link, or while the link holds no record (a new record).
TDBRecordObj* TUDBEdit_Validator::StoredRecord() const {
    if (database_ == nullptr)
        return nullptr;
    const TDBEditValidatorLink* link = database_->EditLinks->FindEditLinkByEditValidator(this);
    return link ? link->Record : nullptr;
}

// A negative filter index means no filter, and so does a missing descriptor.
TDBFilterValidator* TUDBEdit_Validator::Filter() const {
    return filterIx_ >= 0 && dscr_ != nullptr ? dscr_->Filter(filterIx_) : nullptr;
}

void TUDBEdit_Validator::FillToControl(std::span<const std::uint8_t> positionRecord) {
    FillToControl(TProjectPosRec::ReadFrom(positionRecord));
}

void TUDBEdit_Validator::FillToControl(const TProjectPosRec& position) {
    dscr_ = AppDataBaseDscr(dbTypeId_);
    if (dscr_ == nullptr)
        throw ExcValidators(ClassName() + ".FillToControl: FDataBaseDscr=nil");
    // A position naming another database, or none, drops the old registration. The same database
    // keeps its link, and RegisterEdit below only moves it to the new record.
    if (position.DataBase != database_ || position.DataBase == nullptr)
        DetachSelf();
    insertPos_ = position.InsertPos;
    filterIx_ = position.FilterIx;
    // TakeDataBase must run before RegisterEdit, which dereferences database_.
    TakeDataBase(position.DataBase);
    RegisterEdit(*database_, this, position.DBRecord);

    copy_.reset();
    if (position.DBRecord != nullptr) {
        MakeCopy(*position.DBRecord);
    } else {
        // A null DBRecord means a new record: its type comes from the selector, and the filter may
        // fill in its initial data.
        copy_ = TDBRecordObj::New({}, filterIx_, dscr_->RecTypeIxOfSelector(position.RecSelector));
        InitNewCopy();
    }
    // Without a window the copy is prepared, but nothing is shown.
    if (window_ == nullptr)
        return;
    window_->SetCaption(database_->Caption() + designCaption_);
    ShowCopy();
}

// Relies on dscr_, which FillToControl sets just before the call. shared_ is false only when the
// database is this validator's own.
void TUDBEdit_Validator::TakeDataBase(TDataBase* database) {
    database_ = database;
    shared_ = database_ == nullptr || database_ != ownDataBase_.get();
    if (database_ != nullptr)
        return;
    // With no database given: a kDBGlobalRoot type uses the open project collection or creates it;
    // a kDBSecondGlobal type uses the single second global database, created on first need; any
    // other type gets a private database held in ownDataBase_.
    if (dscr_->HasFlag(kDBGlobalRoot)) {
        // A project that is open stays: other windows show it.
        database_ = ProjectColl() ? ProjectColl() : &CreateProjectColl(dbTypeId_);
    } else if (dscr_->HasFlag(kDBSecondGlobal)) {
        std::unique_ptr<TDataBase>& global = RecordsCtx().secondGlobalDB;
        if (!global)
            global = TDataBase::New(nullptr, dbTypeId_, 0, 0);
        database_ = global.get();
    } else {
        ownDataBase_ = TDataBase::New(nullptr, dbTypeId_, 0, 0);
        database_ = ownDataBase_.get();
        shared_ = false;
    }
}

// The copy takes the current filter index, which is why FillToControl sets filterIx_ before
// copying.
void TUDBEdit_Validator::MakeCopy(const TDBRecordObj& record) {
    copy_ = TDBRecordObj::CopyOf(record, filterIx_);
}

// The edit panel is filled first, then the sub-database lists.
void TUDBEdit_Validator::ShowCopy() {
    EditedCopyDBRecObj();
    ShowSubDataBases();
}

void TUDBEdit_Validator::InitNewCopy() {
    if (TDBFilterValidator* filter = Filter(); filter != nullptr && copy_ && database_)
        filter->InitNewRecord(*database_, *copy_);
}

// The buffer must match the copy's transfer size exactly. For example, a 36-byte panel buffer for
// a 40-byte record throws with 36<>40. FreeTrBuffRec runs on the buffer before PutDataToTrBuff
// refills it and the controls are mapped onto it.
void TUDBEdit_Validator::EditedCopyDBRecObj() {
    if (window_ == nullptr || copy_ == nullptr)
        return;
    const TrBuffer buffer = window_->GetEditPanBuff(panel_);
    const std::uint16_t need = copy_->GetTrBuffSize();
    if (buffer.empty() || buffer.size() != need)
        throw ExcValidators(ClassName() + ".EditedCopyDBRecObj TrBuffSize Err EditPan=" +
                            std::to_string(buffer.size()) + "<>" + std::to_string(need));
    copy_->FreeTrBuffRec(buffer.data());
    copy_->PutDataToTrBuff(buffer.data());
    window_->MapEditPan(panel_, buffer);
}

// Windows without record lists return a place shorter than 4 bytes and are skipped. Otherwise the
// copy's sub-database collection is registered, and its handle is written little-endian into the
// place.
void TUDBEdit_Validator::ShowSubDataBases() {
    if (window_ == nullptr || copy_ == nullptr)
        return;
    const TrBuffer place = window_->GetLookPanBuff(*this);
    if (place.size() < 4)
        return;
    WriteLE<std::uint32_t>(place.data(), RecordsCtx().handles.Register(copy_->SubDBs.get()));
    window_->MapLookPan(place);
}

// Without a filter or a database, a replace is always allowed.
bool TUDBEdit_Validator::ValidateReplace(TDBRecordObj& stored) {
    TDBFilterValidator* filter = Filter();
    if (filter == nullptr || database_ == nullptr)
        return true;
    if (filter->CheckReplace(*database_, stored, *copy_))
        return true;
    ErrorBox("DB Validate Replace");
    return false;
}

// With a filter index that resolves to no filter, the insert is refused; with no filter index, the
// filter check is skipped. A full database refuses in every case.
bool TUDBEdit_Validator::ValidateInsert() {
    if (filterIx_ >= 0) {
        TDBFilterValidator* filter = Filter();
        if (filter == nullptr || !filter->CheckInsert(*database_, *copy_)) {
            ErrorBox("DB Validate Insert");
            return false;
        }
    }
    if (database_->IsFull()) {
        ErrorBox("DB Validate Insert = Max Count");
        return false;
    }
    return true;
}

// Here the buffer need only be at least the copy's transfer size, unlike the exact match that
// EditedCopyDBRecObj demands.
bool TUDBEdit_Validator::CanApply() const {
    if (window_ == nullptr || copy_ == nullptr || database_ == nullptr)
        return false;
    const TrBuffer buffer = window_->GetEditPanBuff(panel_);
    return !buffer.empty() && buffer.size() >= copy_->GetTrBuffSize();
}

// The panel is validated before its data is read, so a refused field leaves the copy unchanged. A
// copy whose stored record still exists replaces that record and notifies the other edit links and
// the database. Any other copy, including one whose original is gone, is inserted.
bool TUDBEdit_Validator::Apply() {
    if (!CanApply())
        return false;
    const TrBuffer buffer = window_->GetEditPanBuff(panel_);
    if (!window_->ValidateEditPan(panel_))
        return false;
    copy_->GetDataFromTrBuff(buffer.data());

    bool stored = false;
    TDBRecordObj* original = StoredRecord();
    if (copy_->RecOrigin == kRecOriginCopy && original != nullptr) {
        if (ValidateReplace(*original)) {
            copy_->AssignTo(*original);
            original->Modified = true;
            database_->EditLinks->UpDateEdits(this, *original);
            database_->NotifyChanged();
            stored = true;
        }
    } else if (ValidateInsert()) {
        // insertPos_ outside 0 .. count - 1 appends (see InsertEdited).
        stored = InsertEdited(*database_, insertPos_, this, *copy_) >= 0;
        if (stored) {
            // From now on the window edits the stored record: a later Apply replaces it, and
            // the copy shares the sub-databases the stored record now owns.
            copy_->RecOrigin = kRecOriginCopy;
            copy_->SharedSubDBs = copy_->SubDBs != nullptr;
        }
    }
    if (!stored)
        return false;
    // The modified mark is cleared only after a successful store; the sub-database handle is shown
    // again for the copy as it now stands.
    ShowSubDataBases();
    window_->ClearEditPanModified(panel_);
    return true;
}

void TUDBEdit_Validator::LoadRecord(TDBRecordObj& record) {
    MakeCopy(record);
    ShowCopy();
}

// A new record has no stored original, so the copy is only shown again. This rewrites the panel
// from the copy, discarding edits that were not applied.
void TUDBEdit_Validator::Revert() {
    if (TDBRecordObj* stored = StoredRecord())
        LoadRecord(*stored);
    else
        ShowCopy();
}

// The stored record is revealed in a list, or through its owner, before the window is asked to
// close.
void TUDBEdit_Validator::CloseEdit() {
    if (database_ != nullptr)
        RevealRecord(*database_, StoredRecord());
    if (window_ != nullptr)
        window_->CloseWindow();
}

void TUDBEdit_Validator::ShowEditWindow() {
    if (window_ != nullptr)
        window_->ShowEditWindow();
}

bool TUDBEdit_Validator::PanelModified() const {
    return window_ != nullptr && window_->IsEditPanModified(panel_);
}

// Returns true when the caller may go on: the panel was unmodified, or the user answered Yes and
// Apply succeeded. A No, or a failed Apply, returns false and stops the caller.
bool TUDBEdit_Validator::AskApply() {
    if (!PanelModified())
        return true;
    const std::string text = ResText(kResPanelModified) + "\r\n" + ResText(kResApplyQuestion);
    if (MsgBox({}, text, mb::kIconQuestion | mb::kYesNo) != MsgResult::Yes)
        return false;
    return Apply();
}

// Moves this validator's link to `record` and edits a fresh copy of it. RegisterEdit links a
// record held by another database as null.
void TUDBEdit_Validator::AttachRecord(TDBRecordObj* record) {
    if (record == nullptr || database_ == nullptr)
        return;
    RegisterEdit(*database_, this, record);
    MakeCopy(*record);
    ShowCopy();
}

// A private database is freed here, its copy first; a shared one stays. Afterwards no own database
// remains, so shared_ is true.
void TUDBEdit_Validator::DetachSelf() {
    if (database_ != nullptr)
        UnregisterEdit(*database_, this);
    database_ = nullptr;
    if (ownDataBase_) {
        // The copy may share sub-databases whose owner is the database about to go.
        copy_.reset();
        ownDataBase_.reset();
    }
    shared_ = true;
}

void TUDBEdit_Validator::Detach(TDBEditValidatorLink& /*link*/) {
    // The call comes from inside the database (a record or the database itself going away): a
    // private database is freed with the validator, never here.
    database_ = nullptr;
    // During destruction, or without a window, there is nothing to close. Otherwise the window
    // closes without the modified-panel question, since its record is gone.
    if (destroying_ || window_ == nullptr)
        return;
    window_->SetNoAskClose(true);
    window_->CloseWindow();
}

// Without a copy nothing is linked. `link` is passed by reference to LinkDBPtr.
void TUDBEdit_Validator::EnsureSubDataBase(std::uint16_t dbTypeId, std::int16_t& link) {
    if (copy_ != nullptr)
        copy_->LinkDBPtr(database_, dbTypeId, link, -1, std::int16_t{0});
}

// A record qualifies only when its edit form is of this window's form class and the filter, if
// any, accepts it.
bool TUDBEdit_Validator::Qualifies(TDBRecordObj& record) {
    const TUDBFormObj* formClass = FindUDBFormClass(record.EditFormName());
    if (formClass == nullptr || window_ == nullptr || formClass->Class != UDBFormClassOf(*window_))
        return false;
    TDBFilterValidator* filter = Filter();
    return filter == nullptr || filter->AcceptRecord(*database_, record);
}

// AskApply runs first: a refusal or a failed Apply stops browsing. s is the stored record's index;
// a record that is not stored gives s < 0 and nothing happens.
void TUDBEdit_Validator::Browse(Scan scan) {
    if (database_ == nullptr || !AskApply())
        return;
    const int s = database_->IndexOf(StoredRecord());
    if (s < 0)
        return;
    const int last = database_->Count() - 1;
    const bool up = scan == Scan::First || scan == Scan::Next;
    int from = 0;
    int to = 0;
    // With 5 records and s = 2, First tries 0,1; Prior tries 1,0; Next tries 3,4; Last tries 4,3.
    // The first record that qualifies is attached; if none does, the window stays on its record.
    switch (scan) {
    case Scan::First:
        from = 0, to = s - 1;
        break;
    case Scan::Prior:
        from = s - 1, to = 0;
        break;
    case Scan::Next:
        from = s + 1, to = last;
        break;
    case Scan::Last:
        from = last, to = s + 1;
        break;
    }
    for (int i = from; up ? i <= to : i >= to; i += up ? 1 : -1) {
        TDBRecordObj* record = database_->Record(i);
        if (record != nullptr && Qualifies(*record)) {
            AttachRecord(record);
            return;
        }
    }
}

void TUDBEdit_Validator::BrowseFirst() {
    Browse(Scan::First);
}
void TUDBEdit_Validator::BrowsePrior() {
    Browse(Scan::Prior);
}
void TUDBEdit_Validator::BrowseNext() {
    Browse(Scan::Next);
}
void TUDBEdit_Validator::BrowseLast() {
    Browse(Scan::Last);
}

// ---- TTrDBPtrButt_Validator

void TTrDBPtrButt_Validator::DefAttributs(std::uint16_t flags, TUDBEdit_Validator* editValidator) {
    // Keeps the flags, and the edit validator that ValidateData asks to create the sub-database.
    CtrlFlags = flags;
    editValidator_ = editValidator;
}

// This validator never takes a control: any non-null control throws.
void TTrDBPtrButt_Validator::AssignCtrl(ValidatorControl* control) {
    if (control != nullptr)
        throw ExcValidators("TTrDBPtrButt_Validator.AssignCtrl <> nil");
    control_ = nullptr;
}

// The field holds a 16-bit link at 0 and the 16-bit database type id at 2, both little-endian.
// WriteField writes back only the link.
void TTrDBPtrButt_Validator::ReadField() {
    link_ = ReadLE<std::int16_t>(data_.data());
    dbTypeId_ = ReadLE<std::uint16_t>(data_.data() + 2);
}

void TTrDBPtrButt_Validator::WriteField() {
    WriteLE<std::int16_t>(data_.data(), link_);
}

// CreateSubDB is a one-shot request, cleared before the edit validator is asked. Validation itself
// never fails.
bool TTrDBPtrButt_Validator::ValidateData() {
    if (CreateSubDB) {
        CreateSubDB = false;
        if (editValidator_ != nullptr)
            editValidator_->EnsureSubDataBase(dbTypeId_, link_);
    }
    return true;
}

// ---- Edit registry

void RegisterEdit(TDataBase& database, DBEditValidator* validator, TDBRecordObj* record) {
    // A record held by another database is linked as null, that is, as a new record. Each
    // validator has one link; an existing link only gets its record replaced.
    if (record != nullptr && record->HeldBy != &database)
        record = nullptr;
    if (TDBEditValidatorLink* link = database.EditLinks->FindEditLinkByEditValidator(validator)) {
        link->Record = record;
        return;
    }
    database.EditLinks->Insert(std::make_unique<TDBEditValidatorLink>(validator, record));
}

// The link's validator is cleared before the link is freed. The record the link pointed at then
// drops its empty sub-databases.
void UnregisterEdit(TDataBase& database, const DBEditValidator* validator) {
    TDBEditValidatorLink* link = database.EditLinks->FindEditLinkByEditValidator(validator);
    if (link == nullptr)
        return;
    link->Validator = nullptr;
    TDBRecordObj* record = link->Record;
    database.EditLinks->FreeObj(link);
    if (record != nullptr)
        record->RemoveEmptySubDBs();
}

// Returns the index used, or -1. In a 5-record database, position 2 inserts at 2, while -1 or 7
// appends at 5. The database receives a clone, not the caller's copy.
int InsertEdited(TDataBase& database, int position, const DBEditValidator* validator,
                 const TDBRecordObj& copy) {
    TDBEditValidatorLink* link = database.EditLinks->FindEditLinkByEditValidator(validator);
    if (link == nullptr)
        return -1;
    auto clone = TDBRecordObj::CopyOf(copy, copy.RecTag);
    TDBRecordObj* record = clone.get();
    const int before = database.Count();
    const int used = position >= 0 && position < before ? position : before;
    {
        const DBUpdateGuard lock(database);
        database.AtInsert(used, std::move(clone));
        // If the count did not grow by exactly one, the call reports failure and leaves the link
        // unchanged.
        if (database.Count() != before + 1)
            return -1;
        link->Record = record;
        database.LookLinks->SetInsSelections(record);
    }
    return used;
}

// When no list shows this database, its owning record is brought forward instead. If
// TestRecAttr(0) holds for the owner, it is revealed in the parent's lists; otherwise its open
// edit window is shown, or its edit form is opened.
void RevealRecord(TDataBase& database, TDBRecordObj* record) {
    if (database.LookLinks->Count() == 0) {
        TDataBase* parent = database.Owner;
        TDBRecordObj* owner = parent ? parent->RecordHolding(&database) : nullptr;
        if (owner != nullptr) {
            if (owner->TestRecAttr(0)) {
                RevealRecord(*parent, owner);
            } else if (TDBEditValidatorLink* link =
                           parent->EditLinks->FindEditLinkByDBRecObj(owner, true);
                       link != nullptr && link->Validator != nullptr) {
                if (auto* edit = dynamic_cast<TUDBEdit_Validator*>(link->Validator))
                    edit->ShowEditWindow();
            } else {
                OpenUDBForm(owner->EditFormName(), parent, owner, -1, 0, owner->RecTag);
            }
        }
    }
    if (database.LookLinks->Count() == 0 || record == nullptr)
        return;
    database.LookLinks->SetSelections(record);
    TDBLookValidatorLink* link = database.LookLinks->FindLookLinkBySelDBRecObj(record);
    // A record that no list validator can reveal gets the no-list message.
    if (link != nullptr && link->Validator != nullptr)
        link->Validator->RevealList();
    else
        MsgBox(ResText(kResNoListForRecord));
}

} // namespace panolcd
