/*
 * Runs one editor window of three kinds (program, screens viewer, general editor), each kind's
 * caption prefix, file record, start name, read-only flag and help topic coming from a table.
 * Start applies the settings from the window's settings entry (or the syntax defaults) and then
 * loads the start file. File commands arrive as records in WindowsCtx().fileCmds, which
 * FileCommand turns into loads, saves and closes. Each successful write announces a Saved record
 * with fcReload so other windows on the same file reload, and sending_ keeps this window from
 * handling its own announcements. diskStamp_ holds the stamp of the file as last read or written,
 * askedStamp_ the version already asked about, and CheckFileOnDisk, OfferReload and WriteTo
 * compare the disk against both.
 */
#include "editor/editorwindow.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/programtitle.h"
#include "common/text.h"
#include "editor/editorsettings.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/help.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/programfiles.h"
#include "framework/exchange/safetycopy.h"
#include "framework/windows/windowscontext.h"

#include <algorithm>
#include <array>
#include <optional>

namespace panolcd {
namespace {

// The windows' message boxes carry the program's title.
MsgResult WindowMessage(std::string_view text, unsigned flags) {
    return CaptionedMsgBox(kProgramTitle, text, flags);
}

// TraitsOf indexes this table by the kind's integer value, so the rows must follow
// EditorWindowKind's order; only the screens row opens read-only.
const EditorWindowTraits kTraits[] = {
    {"Projekt: ", FileRecId::Prg, "Noname", false, help_topic::kPrgEditor},
    {"Obrazovky: ", FileRecId::Pri, "noname", true, help_topic::kPriViewer},
    {"Editor: ", FileRecId::Ed, "Noname", false, help_topic::kGeneralEditor},
};

// The file part without its extension, with ".PR": C:\A\OLD.PRG gives OLD.PR.
std::string IncludeStem(const std::string& fileName) {
    const std::string name = ExtractFileName(fileName);
    const std::string ext = ExtractFileExt(name);
    return name.substr(0, name.size() - ext.size()) + ".PR";
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
    std::string bytes;
    // Fails when no spelling of the name exists or the read returns nonzero; the file is read
    // under the spelling found on disk.
    if (!FileExistsAnyCase(name) || ReadFileBytes(ExistingSpelling(name), bytes) != 0)
        return std::nullopt;
    return bytes;
}

} // namespace

const EditorWindowTraits& TraitsOf(EditorWindowKind kind) {
    return kTraits[static_cast<int>(kind)];
}

VornEditWindow::VornEditWindow(EditorWindowKind kind, SmartEditCore& editor,
                               VornBasicSyntax& syntax, EditorWindowPort& port,
                               TPanoEditNameObject* settings)
    : kind_(kind), editor_(editor), syntax_(syntax), port_(port), settings_(settings) {}

std::uint32_t VornEditWindow::EditCaps() const {
    // Help is always offered and Copy whenever there is a selection. The rest is offered only when
    // the text can be changed, so a read-only window with a selection gets just Help and Copy.
    std::uint32_t caps = cap::kHelp;
    const bool editable = kind_ != EditorWindowKind::Pri && !editor_.readOnly;
    if (editor_.HasSelection())
        caps |= editable ? cap::kCopy | cap::kCut | cap::kDelete : cap::kCopy;
    if (!editable)
        return caps;
    caps |= cap::kPaste;
    if (editor_.History().UndoCount() > 0)
        caps |= cap::kUndo;
    if (editor_.History().RedoCount() > 0)
        caps |= cap::kRedo;
    return caps;
}

void VornEditWindow::Start() {
    SetCaptionTo("");
    const TSmartEditorSettings settings =
        settings_ != nullptr ? settings_->GetSettings() : syntax_.DefaultSettings();
    // The line number mode is kept apart because ToggleLineNumbers switches the editor's own
    // setting back and forth and needs the configured mode to switch back on.
    lineNumbersMode_ = settings.LineNumbers;
    editor_.SetFileName(Traits().initialName);
    ApplySettings(settings);
    // Read-only is set after ApplySettings, which keeps whatever readOnly the editor had before
    // it.
    editor_.readOnly = Traits().readOnly;
    // The first load goes through ReloadOwnFile, which opens the start name set above.
    ReloadOwnFile();
}

bool VornEditWindow::IsNoname() const {
    return SameTextAscii(editor_.FileName(), kNonameFile);
}

void VornEditWindow::SetCaptionTo(const std::string& name) {
    port_.SetCaption(Traits().captionPrefix + name);
}

void VornEditWindow::ApplySettings(const TSmartEditorSettings& settings) {
    // The settings record carries no read-only flag, so the window's flag is saved and put back
    // around the editor's apply.
    const bool readOnly = editor_.readOnly;
    editor_.ApplySettings(settings);
    editor_.readOnly = readOnly;
    port_.RefreshEditor();
}

std::string VornEditWindow::InitialDir() const {
    if (IsNoname() || editor_.FileName().empty())
        return EnvCtx().app.WorkDir;
    return ExtractFilePath(editor_.FileName());
}

void VornEditWindow::Announce(FileRecId record) {
    // While the broadcast runs, sending_ lets FileCommand ignore the records this window sent
    // itself; it is cleared again even when the broadcast throws.
    sending_ = true;
    try {
        port_.Broadcast(record);
    } catch (...) {
        sending_ = false;
        throw;
    }
    sending_ = false;
}

int VornEditWindow::EditCommand(std::uint32_t command) {
    // The viewer carries out only Copy; the editing commands are dropped for it silently.
    const bool viewer = kind_ == EditorWindowKind::Pri;
    switch (command) {
    case ecUndo:
        if (!viewer)
            editor_.RunCommand(10);
        break;
    case ecRedo:
        if (!viewer)
            editor_.RunCommand(11);
        break;
    case ecCut:
        if (!viewer)
            editor_.RunCommand(14);
        break;
    case ecCopy:
        editor_.RunCommand(12);
        break;
    case ecPaste:
        if (!viewer)
            editor_.RunCommand(13);
        break;
    case ecDelete:
        if (!viewer)
            editor_.RunCommand(15);
        break;
    case ecHelp:
        // The help topic goes back to the caller, and every other path returns 0; an unknown
        // command returns before the refresh.
        return Traits().helpTopic;
    default:
        return 0;
    }
    port_.RefreshEditor();
    return 0;
}

std::uint32_t VornEditWindow::FileCommand(FileRecId record) {
    FileCmdRecs& records = WindowsCtx().fileCmds;
    if (record == FileRecId::Saved) {
        const TFileCmdRec& saved = records.Saved;
        // A Saved record this window sent is ignored, otherwise the window would reload the file
        // it just wrote.
        if (sending_)
            return 0;
        if (saved.Command == fcReload && SameTextCp1250(editor_.FileName(), saved.FileName)) {
            // Another window wrote this file: unsaved edits here stay unless the user takes it.
            if (editor_.Text().modified)
                OfferReload(StampOfFile(editor_.FileName()), "byl uložen z jiného okna");
            else
                ReloadOwnFile();
        } else if (saved.Command == fcClearErrMark) {
            RemoveErrorMark();
        } else if (saved.Command == fcQueryDone) {
            // The end of a close query clears the No given in it, so the next fcSave writes again.
            saveDeclined_ = false;
        }
        return 0;
    }
    if (record == FileRecId::EdSettings) {
        // Only general editors follow settings changed in another window, and the sender skips its
        // own announcement.
        if (kind_ == EditorWindowKind::General && !sending_ && settings_ != nullptr) {
            const TSmartEditorSettings settings = settings_->GetSettings();
            lineNumbersMode_ = settings.LineNumbers;
            ApplySettings(settings);
        }
        return 0;
    }
    // Records of the other kinds' files are not this window's business.
    if (record != Traits().record)
        return 0;
    const TFileCmdRec& own = records.Of(record);
    const bool viewer = kind_ == EditorWindowKind::Pri;
    switch (own.Command) {
    case fcCloseIfUnnamed:
        if (own.FileName.empty())
            CloseWithoutAsking();
        break;
    case fcAskSaveLoad:
        // When asking fails (a failed save or a cancelled dialog) nothing is loaded; the viewer
        // never asks.
        if (!viewer && !AskToSave())
            break;
        [[fallthrough]];
    case fcLoad:
        // An empty name means no file to show, so the window closes through the port.
        if (own.FileName.empty())
            port_.CloseWindow();
        else
            LoadFile(own.FileName);
        break;
    case fcReload:
        ReloadOwnFile();
        break;
    case fcSave:
        // An untouched "Noname" has nothing to save, and asking for a name would be a surprise;
        // a text the user chose not to save in this query stays unsaved.
        if (viewer || saveDeclined_ || (IsNoname() && !editor_.Text().modified))
            break;
        // kSaveNotDone tells the sender that the save did not happen, so whatever needed it can
        // stop.
        if (!Save(true))
            return kSaveNotDone;
        break;
    case fcSaveAs:
        if (!viewer && !SaveAs(own.FileName))
            return kSaveNotDone;
        break;
    case fcAskSave:
        // The close query: a No holds for the saves that follow in it.
        if (!viewer && !AskToSave(&saveDeclined_))
            return kSaveNotDone;
        break;
    case fcSaveClose:
        // The window closes only after a successful save; a failed one leaves it open with its
        // text.
        if (viewer)
            CloseWithoutAsking();
        else if (Save(true))
            CloseWithoutAsking();
        break;
    case fcSaveAsClose:
        if (viewer)
            CloseWithoutAsking();
        else if (SaveAs(own.FileName))
            CloseWithoutAsking();
        break;
    case fcClose:
        if (viewer)
            CloseWithoutAsking();
        else
            port_.CloseWindow();
        break;
    case fcCloseNoAsk:
        CloseWithoutAsking();
        break;
    case fcRenameNoname:
        editor_.SetFileName(Traits().initialName);
        // With the stamp gone, CheckFileOnDisk and WriteTo no longer compare the disk against the
        // old file.
        diskStamp_.reset();
        SetCaptionTo(editor_.FileName());
        break;
    case fcClearErrMark:
        RemoveErrorMark();
        break;
    default:
        break;
    }
    return 0;
}

bool VornEditWindow::LoadFile(const std::string& name) {
    if (!name.empty() && FileExistsAnyCase(name)) {
        // Measured before the load, which changes name and text; it tells whether this window was
        // opened only to show this file.
        const bool empty = IsNoname() && editor_.Text().Length() == 0 && !editor_.Text().modified;
        try {
            editor_.Load(ExistingSpelling(name));
        } catch (const std::exception& e) {
            WindowMessage("Soubor " + name + Utf8ToCp1250(" nelze načíst: ") + e.what(),
                          mb::kIconError);
            // A window opened for this file would stay as an empty "Noname".
            if (empty)
                CloseWithoutAsking();
            else
                port_.RefreshEditor();
            return false;
        }
        SetCaptionTo(editor_.FileName());
        RememberFileOnDisk();
        port_.RefreshEditor();
        return true;
    }
    // A missing or empty name first resets the window to a cleared text under the start name.
    editor_.Clear();
    editor_.SetFileName(Traits().initialName);
    SetCaptionTo(kNonameFile);
    if (name.empty()) {
        port_.RefreshEditor();
        return true;
    }
    // A missing file keeps its name, so a later save creates it; the start name itself draws no
    // message.
    editor_.SetFileName(name);
    SetCaptionTo(name);
    if (!SameTextAscii(name, kNonameFile))
        WindowMessage("Soubor " + name + " neexistuje", mb::kIconError);
    // A failed load returns false; every other path returns true, even for a file that does not
    // exist.
    RememberFileOnDisk();
    port_.RefreshEditor();
    return true;
}

void VornEditWindow::NewFile(const std::string& name) {
    editor_.Clear();
    editor_.SetFileName(name);
    SetCaptionTo(name);
    RememberFileOnDisk();
    port_.RefreshEditor();
}

void VornEditWindow::RememberFileOnDisk() {
    // An unnamed window has no stamp, which turns off the disk checks.
    if (IsNoname())
        diskStamp_.reset();
    else
        diskStamp_ = StampOfFile(editor_.FileName());
}

void VornEditWindow::CheckFileOnDisk() {
    if (!diskStamp_ || IsNoname())
        return;
    const FileStamp now = StampOfFile(editor_.FileName());
    // A version already asked about is not asked about again, also while that question is still
    // open.
    if (now == *diskStamp_ || now == askedStamp_)
        return;
    if (!now.exists) {
        // Deleted or renamed: the window now holds the only copy.
        diskStamp_ = askedStamp_ = now;
        if (kind_ == EditorWindowKind::Pri)
            return;
        editor_.Text().modified = true;
        port_.RefreshEditor();
        WindowMessage("Soubor " + editor_.FileName() +
                          Utf8ToCp1250(" byl smazán nebo přejmenován jiným programem.\nText okna "
                                       "zůstává neuložený, uložením soubor znovu vytvoříte."),
                      mb::kIconWarning);
        return;
    }
    if (kind_ == EditorWindowKind::Pri)
        ReloadOwnFile(); // the viewer holds nothing of its own
    else
        OfferReload(now, "byl změněn jiným programem");
}

void VornEditWindow::OfferReload(const FileStamp& now, const char* cause) {
    // Asked once per version, also while the question is open and activations come and go.
    askedStamp_ = now;
    const char* lost = editor_.Text().modified ? ", úpravy v tomto okně se ztratí" : "";
    // Asked from another window's save: this window comes forward and is named.
    port_.BringForward();
    const std::string question = Utf8ToCp1250("Okno „") + Traits().captionPrefix +
                                 editor_.FileName() + Utf8ToCp1250("“:\nSoubor ") +
                                 editor_.FileName() + " " +
                                 Utf8ToCp1250(std::string(cause) + ".\nAno – načíst jej znovu" +
                                              lost + "\nNe – ponechat text okna jako neuložený");
    // An empty lost text means no unsaved edits; with edits the question defaults to No so they
    // are not lost by a keystroke.
    const unsigned keepEdits = *lost != '\0' ? mb::kDefaultNo : 0;
    if (WindowMessage(question, mb::kIconQuestion | mb::kYesNo | keepEdits) == MsgResult::Yes) {
        ReloadOwnFile();
        return;
    }
    // The window's text wins: the next save writes it without asking again.
    diskStamp_ = now;
    editor_.Text().modified = true;
    port_.RefreshEditor();
}

void VornEditWindow::ReloadOwnFile() {
    const std::string name = editor_.FileName(); // a copy: loading clears it first
    // Places by line and column: the offsets mean nothing in the text read anew.
    TextBuffer& text = editor_.Text();
    const auto placeOf = [&](std::size_t offset) {
        // Positions are kept as line and column because offsets do not survive the reload.
        return std::pair{static_cast<std::int32_t>(text.LineOf(offset)), editor_.ColumnOf(offset)};
    };
    const auto caret = placeOf(editor_.CaretOffset());
    const std::int32_t top = editor_.topLine;
    // Only bookmarks that are set (offset 0 or above) are remembered.
    std::array<std::optional<std::pair<std::int32_t, std::int32_t>>, TextBuffer::kBookmarks> marks;
    for (int mark = 0; mark < TextBuffer::kBookmarks; ++mark) {
        if (const std::int32_t at = editor_.BookmarkOffset(mark); at >= 0)
            marks[static_cast<std::size_t>(mark)] = placeOf(static_cast<std::size_t>(at));
    }
    // When the load fails, caret, scroll and bookmarks are left as LoadFile left them.
    if (!LoadFile(name))
        return;
    const auto last = static_cast<std::int32_t>(std::min<std::size_t>(text.LineCount(), INT32_MAX));
    // A caret move is an undo step; the text read anew has no history to go back to.
    editor_.SetCaret(caret.second, std::min(caret.first, last));
    editor_.History().Clear();
    // The old top line is kept only as far as the new text can scroll.
    editor_.topLine = std::clamp(top, 0, editor_.LastTopLine());
    for (std::size_t mark = 0; mark < marks.size(); ++mark) {
        // A bookmark whose line lies beyond the new text is dropped.
        if (marks[mark] && marks[mark]->first <= last)
            text.bookmarks[mark] = static_cast<std::int32_t>(
                editor_.OffsetAt(marks[mark]->second, marks[mark]->first));
    }
    port_.RefreshEditor();
}

bool VornEditWindow::Save(bool fromMain) {
    // The viewer never writes and reports success.
    if (kind_ == EditorWindowKind::Pri)
        return true;
    // A save started by the main window on an unnamed text asks for a name before anything else.
    if (fromMain && IsNoname())
        return SaveAsWithDialog();
    // An unchanged text counts as saved without touching the disk.
    if (!editor_.Text().modified)
        return true;
    if (IsInstalledFile(EnvCtx().settings, editor_.FileName()))
        return SaveAsWithDialog(); // an installed file is never written
    return WriteTo(editor_.FileName(), false);
}

bool VornEditWindow::WriteTo(const std::string& name, bool renameInclude) {
    // The disk is compared only when writing over the window's own file with a stamp: Yes
    // overwrites, No reloads and counts as done, Cancel stops.
    if (diskStamp_ && SameTextCp1250(name, editor_.FileName())) {
        const FileStamp now = StampOfFile(name);
        if (now.exists && now != *diskStamp_) {
            // The version shown in this question is not asked about again by CheckFileOnDisk.
            askedStamp_ = now;
            const MsgResult answer = WindowMessage(
                "Soubor " + name +
                    Utf8ToCp1250(" byl změněn jiným programem.\nAno – přepsat jej textem z "
                                 "tohoto okna\nNe – načíst jej znovu, úpravy v tomto okně se "
                                 "ztratí\nZrušit – neukládat"),
                mb::kIconWarning | mb::kYesNoCancel | mb::kDefaultCancel);
            if (answer == MsgResult::No) {
                ReloadOwnFile(); // the window shows what the file holds: nothing left to save
                return true;
            }
            if (answer != MsgResult::Yes)
                return false;
        }
    }
    const std::optional<ReadOnlyConsent> consent = AskReplaceReadOnly(name);
    // Declining to replace a read-only file stops the save before anything is written.
    if (!consent)
        return false;
    try {
        // The program includes its screens as NAME.PRI: renamed with the program.
        if (renameInclude)
            editor_.SaveRenamingReferences(name, IncludeStem(editor_.FileName()),
                                           IncludeStem(name));
        else
            editor_.Save(name);
    } catch (const std::exception& e) {
        WindowMessage(Utf8ToCp1250("Chyba při ukládání souboru ") + name + "\n" + e.what(),
                      mb::kIconError);
        // On a failed write, caption, stamp and modified state stay as they were.
        port_.RefreshEditor();
        return false;
    }
    SetCaptionTo(editor_.FileName());
    RememberFileOnDisk();
    // Other windows on the same file reload.
    WindowsCtx().fileCmds.Saved.Set(editor_.FileName(), fcReload);
    Announce(FileRecId::Saved);
    port_.RefreshEditor();
    return true;
}

bool VornEditWindow::SaveAs(const std::string& name) {
    if (kind_ == EditorWindowKind::Pri || name.empty())
        return false;
    // Renaming references applies only to a program window with text that is saved under a new
    // name or from an unnamed one: saving C:\A\OLD.PRG as C:\A\NEW.PRG turns OLD.PR into NEW.PR.
    return WriteTo(name, kind_ == EditorWindowKind::Prg && editor_.Text().Length() > 0 &&
                             (IsNoname() || !SameTextCp1250(editor_.FileName(), name)));
}

bool VornEditWindow::SaveAsWithDialog() {
    const std::optional<std::string> chosen =
        port_.AskSaveFileName(InitialDir(), IsNoname() ? std::string() : editor_.FileName());
    if (!chosen)
        return false;
    return SaveAs(*chosen);
}

// Returns false only when a save that was wanted failed or was cancelled; a No counts as done and
// is reported through declined.
bool VornEditWindow::AskToSave(bool* declined) {
    if (kind_ == EditorWindowKind::Pri)
        return true;
    const std::string name = editor_.FileName();
    if (!IsNoname()) {
        // A named file with no changes closes without a question, while an unnamed one is always
        // asked about, even when unchanged.
        if (!editor_.Text().modified)
            return true;
        if (WindowMessage("Soubor " + name + Utf8ToCp1250(" byl modifikován.\nUložit?"),
                          mb::kIconQuestion | mb::kYesNo) != MsgResult::Yes) {
            if (declined != nullptr)
                *declined = true;
            return true;
        }
        return Save(false);
    }
    if (WindowMessage("Soubor " + name + Utf8ToCp1250(" není uložen\nUložit jako..?"),
                      mb::kIconQuestion | mb::kYesNo) != MsgResult::Yes) {
        if (declined != nullptr)
            *declined = true;
        return true;
    }
    return SaveAsWithDialog();
}

bool VornEditWindow::CanClose() {
    // CloseWithoutAsking sets noQuery first, so closes it starts skip the question.
    if (noQuery)
        return true;
    return AskToSave();
}

void VornEditWindow::CloseWithoutAsking() {
    noQuery = true;
    port_.CloseWindow();
}

void VornEditWindow::InsertFile() {
    if (kind_ == EditorWindowKind::Pri || editor_.readOnly)
        return;
    const std::optional<std::string> chosen = port_.AskInsertFileName(InitialDir());
    // A cancelled dialog or a file that is not there ends the insert without a message.
    if (!chosen || !FileExistsAnyCase(*chosen))
        return;
    const std::optional<std::string> bytes = ReadWholeFile(*chosen);
    if (!bytes) {
        WindowMessage("Soubor " + *chosen + Utf8ToCp1250(" nelze načíst"), mb::kIconError);
        return;
    }
    try {
        editor_.InsertText(*bytes);
    } catch (const std::exception& e) {
        WindowMessage(e.what(), mb::kIconError); // the text stays as it was
    }
    port_.RefreshEditor();
}

void VornEditWindow::ShowErrorLocation(std::int32_t line, std::int32_t begin, std::int32_t end) {
    // A negative begin or an end before it means there is no location: the selection and the error
    // mark are cleared.
    if (begin < 0 || end < begin) {
        editor_.HideSelection();
        RemoveErrorMark();
        return;
    }
    const auto last =
        static_cast<std::int32_t>(std::min<std::size_t>(editor_.Text().LineCount(), INT32_MAX));
    const std::int32_t target = std::clamp(line > 0 ? line - 1 : 0, 0, last);
    editor_.SetCaret(begin, target);
    syntax_.SetErrorLine(target);
    syntax_.ShowErrorMark(true);
    port_.RefreshEditor();
}

void VornEditWindow::RemoveErrorMark() {
    // Nothing is repainted when no mark is shown.
    if (!syntax_.ErrorMarkShown())
        return;
    syntax_.ShowErrorMark(false);
    port_.RefreshEditor();
}

std::int32_t VornEditWindow::LineJumpMaximum() const {
    // One more than the line count, capped to the int32 range, so the dialog also allows the line
    // after the last.
    return static_cast<std::int32_t>(
        std::min<std::size_t>(editor_.Text().LineCount() + 1, INT32_MAX));
}

std::int32_t VornEditWindow::LineJumpValue() {
    return editor_.CaretLine() + 1;
}

void VornEditWindow::LineJump(std::int32_t line) {
    // The value is clamped to 1..maximum and made 0-based: 1000 in a 50-line text gives a maximum
    // of 51 and target 50, while 0 gives target 0.
    const std::int32_t target = std::clamp(line, 1, LineJumpMaximum()) - 1;
    editor_.SetCaret(editor_.CaretColumn(), target);
    port_.RefreshEditor();
}

void VornEditWindow::ToggleLineNumbers() {
    if (LineNumbersShown()) {
        editor_.lineNumbers = ShowLineNumbers::Hidden;
    } else {
        // Switching on uses the configured mode, or the small font when the settings say hidden,
        // so the toggle always shows something.
        editor_.lineNumbers = lineNumbersMode_ == ShowLineNumbers::Hidden
                                  ? ShowLineNumbers::SmallFont
                                  : lineNumbersMode_;
    }
    port_.RefreshEditor();
}

void VornEditWindow::ToggleReadOnly() {
    if (kind_ == EditorWindowKind::Pri)
        return;
    editor_.readOnly = !editor_.readOnly;
    port_.RefreshEditor();
}

void VornEditWindow::ApplyOptions(const TSmartEditorSettings& settings) {
    // The window applies the options first; the settings entry, when there is one, is written
    // through PutSettings.
    lineNumbersMode_ = settings.LineNumbers;
    ApplySettings(settings);
    if (settings_ == nullptr)
        return;
    settings_->PutSettings(settings);
    // Only general editors tell the others; their FileCommand re-reads the entry, while this
    // window skips its own announcement.
    if (kind_ == EditorWindowKind::General)
        Announce(FileRecId::EdSettings);
}

bool VornEditWindow::RestoreText(const std::string& copyFile, const std::string& name) {
    // Loading the file first gives the window the file's name, caption and disk stamp before the
    // copy's text replaces the text.
    LoadFile(name); // the window knows the file as it is on disk
    const std::string fileName = editor_.FileName();
    try {
        editor_.Load(copyFile);
    } catch (const std::exception& e) {
        // When the copy cannot be read, the file is loaded again so the window shows it as it is
        // on disk.
        LoadFile(name);
        WindowMessage(Utf8ToCp1250("Obnovovací kopii nelze načíst: ") + FileNameText(copyFile) +
                          " (" + e.what() + ")",
                      mb::kIconError);
        return false;
    }
    // The copy's load may change the file name, so the file's name is put back, and the text is
    // marked modified so the restored text must be saved.
    editor_.SetFileName(fileName);
    editor_.Text().modified = true;
    SetCaptionTo(IsNoname() ? std::string(kNonameFile) : fileName);
    port_.RefreshEditor();
    return true;
}

} // namespace panolcd
