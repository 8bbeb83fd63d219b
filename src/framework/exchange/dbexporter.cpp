/*
 * Writes a database and every nested database it holds as database text, one bounded piece of work
 * per Step call. `levels_` is a stack with one Level per database being written; the root is
 * pushed on the first step. BeginDatabase writes the header, WriteRecord writes one record's
 * values, and NextIniciator walks that record's columns, pushing a Level for each nested database
 * it finds. EndDatabase writes '>', pops the level and resumes the outer level's column walk.
 * Finish closes the writer; Fail and Halt abandon it, so only Finish can set `succeeded_`.
 */
#include "framework/exchange/dbexporter.h"

#include "common/cp1250.h"
#include "common/littleendian.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/trace.h"
#include "framework/exchange/lexwriter.h"
#include "framework/records/appdata.h"
#include "framework/records/database.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/records/initiatorcoll.h"
#include "framework/records/semantics.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace panolcd {
namespace {

// Step returns this while more steps follow, and 0 once the machine is Done.
constexpr int kStepBudgetMs = 110;
// One step is added per nesting level; EndDatabase removes it again by its length.
constexpr const char* kIndentStep = "  ";

// A database that can be written: one whose type has initiators to name its columns.
TRecIniciatorColl* ExportableIniciators(const TDataBase* database) {
    if (database == nullptr || database->Descriptor() == nullptr)
        return nullptr;
    TRecIniciatorColl* iniciators = database->Descriptor()->Iniciators.get();
    // A type with zero initiators counts as not exportable, like a missing descriptor.
    return iniciators != nullptr && iniciators->Count() > 0 ? iniciators : nullptr;
}

// The caption stands in a comment: a '}' would end it early and a quote would swallow the rest of
// the text, so they are written as other characters.
std::string CommentSafe(std::string text) {
    for (char& c : text) {
        if (c == '}')
            c = ')';
        else if (c == '\'' || c == '"')
            c = '`';
    }
    return text;
}

} // namespace

std::bitset<256> DatabaseTextBreakChars() {
    std::bitset<256> set;
    for (const char c : {'#', '%', '(', '*', '<', '>', '@', '['})
        set.set(static_cast<unsigned char>(c));
    return set;
}

// '@' is also the one marker whose header carries AuxByte instead of InstByte (see BeginDatabase).
char DatabaseMarker(std::uint16_t dbTypeId) {
    switch (dbTypeId) {
    case 1:
        return '#';
    case 4:
    case 5:
        return '@';
    case 8:
        return '%';
    default:
        return '*';
    }
}

TDBExporter::TDBExporter(std::unique_ptr<TLexicalElemWriter> writer, TDataBase& database,
                         bool toFile)
    : writer_(std::move(writer)), root_(database), toFile_(toFile) {}

TDBExporter::~TDBExporter() {
    // A machine dropped before its end (the user cancelled) leaves no partial file behind.
    if (state_ != State::Done)
        Halt();
}

std::string TDBExporter::StatusText() const {
    return writer_ ? std::to_string(writer_->LineCount()) : std::string();
}

int TDBExporter::Step() {
    switch (state_) {
    case State::Begin:
        // Only the first step finds the stack empty: BeginDatabase always leaves Begin, for
        // NextRecord or for Done.
        if (levels_.empty())
            levels_.push_back(Level{&root_, nullptr, -1, 0});
        BeginDatabase(levels_.back());
        // A root without initiators makes BeginDatabase fail, and the machine is then Done.
        return state_ == State::Done ? 0 : kStepBudgetMs;
    case State::NextRecord: {
        Level& level = levels_.back();
        // `record` starts at -1, so the first increment selects record 0. A WriteRecord that
        // returns false (no nested databases, or no record) stays in NextRecord.
        if (++level.record >= level.database->Count())
            state_ = State::EndDatabase;
        else if (WriteRecord(level))
            state_ = State::NextIniciator;
        return kStepBudgetMs;
    }
    case State::NextIniciator:
        NextIniciator(levels_.back());
        return kStepBudgetMs;
    case State::EndDatabase:
        EndDatabase();
        return kStepBudgetMs;
    case State::Finish:
        Finish();
        return 0;
    case State::Done:
        break;
    }
    return 0;
}

void TDBExporter::BeginDatabase(Level& level) {
    TDataBase& database = *level.database;
    TRecIniciatorColl* iniciators = ExportableIniciators(&database);
    if (iniciators == nullptr) { // only the top level can get here: nested ones are checked
        Fail();
        return;
    }
    // A copy: the pointer initiators remember what they wrote. A spare copy serves as well, as
    // every record's values are written before its pointers are read.
    level.source = iniciators;
    level.iniciators = copies_.Take(*iniciators);
    level.valuesSize = level.iniciators->GetIniciatorRecSize();
    std::size_t offset = 0;
    // Offsets are the sums of the sizes before each column. Example: sizes 4, 2 (pointer), 8
    // (pointer) give pointer offsets 4 and 6. A null initiator adds no size.
    for (int i = 0; i < level.iniciators->Count(); ++i) {
        const TRecElIniciatorObj* iniciator = level.iniciators->Iniciator(i);
        if (iniciator == nullptr)
            continue;
        if (dynamic_cast<const TDBPtrElIniciatorObj*>(iniciator) != nullptr)
            level.pointerOffsets.push_back(offset);
        offset += iniciator->GetElSize();
    }
    const std::uint16_t type = database.DB_TypeID;
    const char marker = DatabaseMarker(type);
    writer_->AppendChar(marker);
    // The importer takes the byte after '@' as the auxiliary byte, so '@' writes AuxByte here.
    writer_->Append(" " + DollarHex(marker == '@' ? database.AuxByte : database.InstByte, 2));
    writer_->Append(" " + DollarHex(type, 4));
    writer_->Append(" { " + CommentSafe(database.Descriptor()->Caption()) + " } ");
    level.iniciators->ExportHeaderList(*writer_);
    // This runs for nested databases too, since each level passes through here, and it runs before
    // any of this database's records are written.
    if (toFile_)
        RunSavedSemantics(database);
    writer_->AppendChar('<');
    state_ = State::NextRecord;
}

void TDBExporter::RunSavedSemantics(TDataBase& database) const {
    const std::int16_t semId = database.Descriptor()->SavedSemId;
    // Skipped for a negative id and for an unmodified database.
    if (semId < 0 || !database.IsModified())
        return;
    TSemantics* semantics = AppSemantics(semId);
    if (semantics == nullptr) {
        ReportInternalError("TLexicalElemWriter.Create: ChfSavedSem not found");
        return;
    }
    // The semantics is reset before and after the run; on an exception it is reset too, and the
    // exception then leaves Step.
    semantics->ResetAll();
    try {
        database.RunDBSemantics(semId, kDBEventStore);
    } catch (...) {
        semantics->ResetAll();
        throw;
    }
    semantics->ResetAll();
}

bool TDBExporter::WriteRecord(Level& level) {
    TDBRecordObj* record = level.database->Record(level.record);
    if (record == nullptr)
        return false;
    TRecIniciatorColl& iniciators = *level.iniciators;
    // The values are written from a copy in which a pointer to a sub-database that is missing (or
    // cannot be written) reads "none": an address with no database after it could not be read.
    std::vector<std::uint8_t>& data = values_;
    // The record's own data is never changed. The copy is padded with zeros to the column layout's
    // size, so a record shorter than the layout still has bytes at every pointer offset.
    data.assign(record->RecData.begin(), record->RecData.end());
    data.resize(std::max(data.size(), level.valuesSize), 0);
    bool nested = false;
    for (const std::size_t offset : level.pointerOffsets) {
        const auto instance = ReadLE<std::int16_t>(data.data() + offset);
        if (instance == TDBPtrElIniciatorObj::kNoInstance)
            continue;
        const auto* sub =
            record->SubDBs
                ? dynamic_cast<const TDataBase*>(record->SubDBs->FindByInstance(instance))
                : nullptr;
        if (ExportableIniciators(sub) == nullptr)
            WriteLE<std::int16_t>(data.data() + offset, TDBPtrElIniciatorObj::kNoInstance);
        else
            nested = true;
    }
    iniciators.ExportRecordValue(data.data(), *writer_);
    level.iniciator = 0;
    // The return is true when at least one pointer kept its instance.
    return nested;
}

void TDBExporter::NextIniciator(Level& level) {
    TDBRecordObj* record = level.database->Record(level.record);
    TRecIniciatorColl& iniciators = *level.iniciators;
    // `level.iniciator` is advanced before each descent, so when the nested database ends the walk
    // continues with the next column.
    while (level.iniciator < iniciators.Count()) {
        TRecElIniciatorObj* iniciator = iniciators.Iniciator(level.iniciator++);
        if (iniciator == nullptr || record == nullptr)
            continue;
        auto* sub = dynamic_cast<TDataBase*>(iniciator->FindNestedDB(record->SubDBs.get()));
        if (sub == nullptr)
            continue;
        indent_ += kIndentStep;
        writer_->SetIndent(indent_);
        // This push may move the stack's storage, so `level` is not used after it.
        levels_.push_back(Level{sub, nullptr, -1, 0});
        BeginDatabase(levels_.back());
        return;
    }
    state_ = State::NextRecord;
}

void TDBExporter::EndDatabase() {
    writer_->AppendChar('>');
    // The copy is handed back under its source, so a later database with the same columns can take
    // it.
    copies_.Keep(levels_.back().source, std::move(levels_.back().iniciators));
    levels_.pop_back();
    if (levels_.empty()) {
        state_ = State::Finish;
        return;
    }
    // After the pop, back() is the enclosing level again. Its column walk picks up where it left
    // off.
    indent_.resize(indent_.size() - std::string_view(kIndentStep).size());
    writer_->SetIndent(indent_);
    state_ = State::NextIniciator;
}

bool CloseExportWriter(TLexicalElemWriter& writer) {
    // Only std::exception is caught here. The message box is the failure report, and the caller
    // sees false.
    try {
        writer.Close();
        return true;
    } catch (const std::exception&) {
        MsgBox(Utf8ToCp1250("Export databází"), "LexicalElemWriter.WriterErr",
               mb::kIconError | mb::kOk);
        return false;
    }
}

void TDBExporter::Finish() {
    state_ = State::Done;
    // This is the only place `succeeded_` can become true.
    succeeded_ = CloseExportWriter(*writer_);
}

void TDBExporter::Fail() {
    state_ = State::Done;
    // Fail ends the run without closing the writer, so `succeeded_` stays false.
    writer_->Abandon();
    MsgBox(Utf8ToCp1250("Export databází"), Utf8ToCp1250("Činnost přerušena"),
           mb::kIconError | mb::kOk);
}

void TDBExporter::Halt() {
    state_ = State::Done;
    succeeded_ = false;
    levels_.clear();
    // The null check is there because the destructor can call Halt.
    if (writer_)
        writer_->Abandon();
}

} // namespace panolcd
