/*
 * Carries the bank files along when a project is saved into another directory, in two phases.
 * Prepare gathers, from the font and bitmap bank tables, the files named without a directory that
 * exist beside the old project. It asks the user once whether to copy them or name them in full,
 * and asks again for each file when a different file of that name already lies in the new
 * directory. Every full name is checked against the bank field before anything is written. Then
 * the copies are written through ReplacingFile and the bank names are rewritten in place, with the
 * old names kept in renamed_. Commit, called after the project has been written, puts the copies
 * in place. The destructor restores the renamed banks when Commit was never reached.
 */
#include "project/bankmove.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/conversions.h"
#include "framework/environment/msgbox.h"
#include "framework/exchange/safetycopy.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/bankfiles.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

#include <algorithm>
#include <optional>

namespace panolcd {
namespace {

// One file beside the old project and the banks that name it.
struct LeftBehind {
    std::string source; // as the file is spelt on disk
    std::string target; // beside the new project; empty when the same file is there already
    // Every bank whose bare name leads to this source. All of them get the same treatment, copied
    // or named in full.
    std::vector<TDBRecordObj*> banks;
    bool inFull = false; // named in full instead of copied
};

// Each file gets one entry, matched by its spelling on disk, so banks that name the same file in
// different letter case share it.
std::vector<LeftBehind> FilesLeftBehind(const std::string& oldDir, const std::string& newDir) {
    std::vector<LeftBehind> left;
    for (const std::uint16_t type : {kDBFontBanks, kDBBitmapBanks}) {
        const TDataBase* banks = SubDataBase(RootRecord(), type);
        for (int i = 0; banks != nullptr && i < banks->Count(); ++i) {
            TDBRecordObj* bank = banks->Record(i);
            if (bank == nullptr)
                continue;
            // Font and bitmap banks alike keep the file's name after their number.
            const std::string name = FontBankRecordView(bank->RecData).FontFileName();
            // A name with a directory already points somewhere else. A missing file is left alone,
            // and its bank keeps the bare name.
            if (name.empty() || HasDirectoryPart(name) || !FileExistsAnyCase(oldDir + name))
                continue; // named in full, or nothing there to take along
            const std::string source = ExistingSpelling(oldDir + name);
            auto file = std::ranges::find(left, source, &LeftBehind::source);
            if (file == left.end()) {
                left.push_back(LeftBehind{source, ExistingSpelling(newDir + name), {}});
                // push_back may reallocate, so the iterator is taken again from the new end
                // instead of being kept.
                file = left.end() - 1;
            }
            file->banks.push_back(bank);
        }
    }
    return left;
}

bool SameContent(const std::string& a, const std::string& b) {
    // The same file reached by two names needs no copy. Otherwise both files are read whole and
    // compared byte by byte, and a read error on either counts as different.
    if (SameExistingFile(a, b))
        return true;
    std::string first;
    std::string second;
    return ReadFileBytes(a, first) == 0 && ReadFileBytes(b, second) == 0 && first == second;
}

std::string NamesOf(const std::vector<LeftBehind>& left) {
    // At most six names are listed. With nine files, the text ends after the sixth name with the
    // count of the rest, 3.
    constexpr std::size_t kListed = 6;
    std::string names;
    for (std::size_t i = 0; i < left.size() && i < kListed; ++i)
        names += (i == 0 ? "" : ", ") + FileNameText(ExtractFileName(left[i].source));
    if (left.size() > kListed)
        names += Utf8ToCp1250(" a další (") + std::to_string(left.size() - kListed) + ")";
    return names;
}

bool Refuse(const std::string& text) {
    // The box always adds that the project was not saved. The false result lets Prepare refuse in
    // a single return.
    MsgBox("", text + Utf8ToCp1250("\nProjekt nebyl uložen."), mb::kIconError | mb::kOk);
    return false;
}

// The question about a different file of the same name beside the new project. Nullopt for a
// cancel.
std::optional<bool> MayReplace(const LeftBehind& file) {
    const MsgResult answer =
        MsgBox("",
               "Soubor " + FileNameText(file.target) + Utf8ToCp1250(" už existuje a liší se od ") +
                   FileNameText(file.source) +
                   Utf8ToCp1250(".\nAno – přepsat jej (dosavadní obsah zůstane jako ") +
                   FileNameText(ExtractFileName(SafetyCopyName(file.target))) +
                   Utf8ToCp1250(")\nNe – ponechat jej a zapsat do projektu úplnou cestu k ") +
                   FileNameText(file.source) + Utf8ToCp1250("\nZrušit – projekt neukládat"),
               mb::kIconWarning | mb::kYesNoCancel | mb::kDefaultNo);
    // Any answer other than Yes or No is a cancel.
    if (answer != MsgResult::Yes && answer != MsgResult::No)
        return std::nullopt;
    return answer == MsgResult::Yes;
}

} // namespace

BankFilesMove::BankFilesMove() = default;

BankFilesMove::~BankFilesMove() {
    // Old names are restored in reverse order of recording, so a bank recorded twice ends with its
    // earliest name. After Commit the list is empty and nothing is undone.
    for (auto it = renamed_.rbegin(); it != renamed_.rend(); ++it)
        FontBankRecordView(it->bank->RecData).SetFontFileName(it->name);
    // Copies not committed are abandoned as they go.
}

bool BankFilesMove::Prepare(std::string_view oldProject, std::string_view newProject) {
    const std::string oldDir = ExtractFilePath(oldProject);
    const std::string newDir = ExtractFilePath(newProject);
    // Without an old project file nothing lies beside it, and in the same directory the bare names
    // stay valid.
    if (oldDir.empty() || SameDirectory(oldDir, newDir))
        return true;
    std::vector<LeftBehind> left = FilesLeftBehind(oldDir, newDir);
    if (left.empty())
        return true;
    const MsgResult answer = MsgBox(
        "",
        Utf8ToCp1250("Písma a obrázky projektu leží v adresáři ") + FileNameText(oldDir) + ":\n" +
            NamesOf(left) + Utf8ToCp1250("\nAno – zkopírovat je k novému projektu do adresáře ") +
            FileNameText(newDir) +
            Utf8ToCp1250("\nNe – ponechat je na místě a zapsat do projektu jejich úplné "
                         "cesty\nZrušit – projekt neukládat"),
        mb::kIconQuestion | mb::kYesNoCancel);
    // A cancel here comes before any file or bank is touched.
    if (answer != MsgResult::Yes && answer != MsgResult::No)
        return false;
    for (LeftBehind& file : left) {
        // The first answer sets every file's default. A No names them all in full and asks nothing
        // more.
        file.inFull = answer == MsgResult::No;
        if (file.inFull || !FileExistsAnyCase(file.target))
            continue;
        // An identical file already in the new directory is used as it is. The cleared target
        // means the file is neither copied nor renamed, and the bank keeps its bare name.
        if (SameContent(file.source, file.target)) {
            file.target.clear();
            continue;
        }
        const std::optional<bool> replace = MayReplace(file);
        if (!replace)
            return false;
        // A No to the replace question names only this file in full. A Yes keeps it for copying
        // over the existing file.
        file.inFull = !*replace;
    }
    // Every name in full must fit its bank before anything is written.
    for (const LeftBehind& file : left) {
        if (!file.inFull)
            continue;
        // Checks the spelling of the full name in Windows-1250 as well as its length.
        if (const std::optional<std::string> refusal = UnstorableFileName(file.source))
            return Refuse(*refusal);
        if (file.source.size() > kBankFileNameMax)
            return Refuse(Utf8ToCp1250("Úplná cesta k souboru je delší než 254 znaků a banka ji "
                                       "neudrží: ") +
                          file.source);
    }
    for (const LeftBehind& file : left) {
        if (file.inFull || file.target.empty())
            continue;
        std::string bytes;
        // The whole source is read into memory before its target is opened.
        int error = ReadFileBytes(file.source, bytes);
        if (error != 0)
            return Refuse("Soubor " + FileNameText(file.source) + Utf8ToCp1250(" nelze přečíst: ") +
                          IoErrorTextForErrno(error));
        // Create reports its failure through error when it returns no object. A failed Write
        // reports through the object's Error.
        std::unique_ptr<ReplacingFile> copy = ReplacingFile::Create(file.target, error);
        if (!copy || !copy->Write(bytes))
            return Refuse("Soubor " + FileNameText(file.target) + Utf8ToCp1250(" nelze zapsat: ") +
                          IoErrorTextForErrno(copy ? copy->Error() : error, true));
        // Copies made so far stay uncommitted. If a later step refuses, they go with this object.
        copies_.push_back(std::move(copy));
    }
    // Renaming comes last, after every check and copy has succeeded, so a refusal never leaves a
    // bank renamed. Each old name is recorded before it is overwritten.
    for (const LeftBehind& file : left) {
        if (!file.inFull)
            continue;
        for (TDBRecordObj* bank : file.banks) {
            const FontBankRecordView view(bank->RecData);
            renamed_.push_back({bank, view.FontFileName()});
            view.SetFontFileName(file.source);
        }
    }
    return true;
}

void BankFilesMove::Commit() {
    for (const std::unique_ptr<ReplacingFile>& copy : copies_) {
        // A failed commit is reported but does not stop the other copies.
        if (!copy->Commit())
            MsgBox("",
                   "Soubor " + FileNameText(copy->FileName()) + Utf8ToCp1250(" nelze zapsat: ") +
                       IoErrorTextForErrno(copy->Error(), true),
                   mb::kIconError | mb::kOk);
    }
    // Clearing renamed_ makes the new bank names permanent, because the destructor then has
    // nothing to restore.
    copies_.clear();
    renamed_.clear();
}

} // namespace panolcd
