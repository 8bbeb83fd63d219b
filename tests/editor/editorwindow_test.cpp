// The editor windows' logic: saving only what changed and telling the others, reloading what
// another window saved, renaming the program's include with it, the questions before a close,
// the viewer's refusals, shared options, error locations and line jumps.

#include "editor/editorwindow.h"

#include "common/paths.h"
#include "common/programtitle.h"
#include "editor/editorsettings.h"
#include "framework/windows/windowscontext.h"
#include "support/test_context.h"

#include <filesystem>
#include <functional>
#include <list>

namespace panolcd::testing {
namespace {

// Declared ahead because TestWindow holds a Desk reference. The body of TestWindow::Broadcast,
// which calls into Desk, waits until Desk is complete.
class Desk;

// One window with its editor, as the Qt window would hold them.
class TestWindow final : public EditorWindowPort {
    Desk& desk_;

public:
    TestWindow(Desk& desk, EditorWindowKind kind, TPanoEditNameObject* settings)
        : desk_(desk), syntax(MakeSyntax()), window(kind, editor, syntax, *this, settings) {
        window.Start();
    }

    void SetCaption(const std::string& text) override { caption = text; }
    void RefreshEditor() override {}
    // Closing is allowed only when CanClose agrees, which may ask the user. The test reads the
    // outcome from closed.
    void CloseWindow() override { closed = window.CanClose(); }
    // An empty saveAnswer acts as a cancelled dialog. askedDir records which directory the window
    // offered.
    std::optional<std::string> AskSaveFileName(const std::string& dir,
                                               const std::string&) override {
        askedDir = dir;
        return saveAnswer;
    }
    // An empty insertAnswer likewise means the file dialog was cancelled.
    std::optional<std::string> AskInsertFileName(const std::string&) override {
        return insertAnswer;
    }
    void Broadcast(FileRecId record) override;
    void BringForward() override {}

    SmartEditCore editor;
    VornBasicSyntax& syntax;
    VornEditWindow window;
    std::string caption;
    bool closed = false;
    std::optional<std::string> saveAnswer;
    std::optional<std::string> insertAnswer;
    std::string askedDir;

private:
    VornBasicSyntax& MakeSyntax() {
        editor.SetSyntax(std::make_unique<VornBasicSyntax>());
        return static_cast<VornBasicSyntax&>(editor.Syntax());
    }
};

// The main window: every broadcast reaches every window, the sender too.
class Desk {
public:
    // std::list never moves its elements, so references returned here stay valid as more windows
    // open.
    TestWindow& Open(EditorWindowKind kind, TPanoEditNameObject* settings = nullptr) {
        return windows.emplace_back(*this, kind, settings);
    }
    // The count lets tests check whether a save told the others at all.
    void Broadcast(FileRecId record) {
        ++broadcasts;
        for (TestWindow& window : windows)
            window.window.FileCommand(record);
    }
    // The name and command go into the shared file-command slot for the record first, because each
    // window's FileCommand reads them from there.
    void Send(FileRecId record, const std::string& name, std::uint8_t command) {
        WindowsCtx().fileCmds.Of(record).Set(name, command);
        Broadcast(record);
    }

    std::list<TestWindow> windows;
    int broadcasts = 0;
};

void TestWindow::Broadcast(FileRecId record) {
    desk_.Broadcast(record);
}

class EditorWindows : public ContextTest {
protected:
    std::string File(const std::string& name, const std::string& bytes) {
        return FromFsPath(WriteFile(name, bytes));
    }
    Desk desk;
};

TEST_F(EditorWindows, AnUnchangedSaveWritesNothingAndAnotherEditorOfTheFileReloads) {
    const std::string file = File("notes.txt", "one\r\n");
    TestWindow& first = desk.Open(EditorWindowKind::General);
    TestWindow& second = desk.Open(EditorWindowKind::General);
    first.window.LoadFile(file);
    // The same file in another spelling of its letters.
    std::string other = file;
    // The last 9 characters are "notes.txt"; they become "NOTES.TXT".
    other.replace(other.size() - 9, 9, "NOTES.TXT");
    second.window.LoadFile(other);
    // The caption shows the spelling the file was written with, not the one asked for.
    EXPECT_EQ(second.caption, "Editor: " + file);

    // Saving unchanged text writes nothing and sends no broadcast.
    EXPECT_TRUE(first.window.Save(true));
    EXPECT_EQ(desk.broadcasts, 0);
    first.editor.InsertText("x");
    EXPECT_TRUE(first.window.Save(true));
    EXPECT_EQ(desk.broadcasts, 1);
    EXPECT_EQ(ReadFile(file), "xone\r\n");
    EXPECT_EQ(second.editor.Text().AllText(), "xone\r\n");
    EXPECT_TRUE(User().shown.empty());

    // Unsaved edits of the receiver are not dropped unasked: No keeps them, unsaved, and the
    // receiver writes nothing of its own accord; Yes takes the file.
    second.editor.InsertText("mine ");
    first.editor.InsertText("y");
    User().answers = {MsgResult::No};
    first.window.Save(true);
    ASSERT_EQ(User().shown.size(), 1u);
    // The question comes from the receiving window and names the file saved elsewhere.
    EXPECT_NE(User().shown[0].text.find(file + Cz(" byl uložen z jiného okna")), std::string::npos);
    // After No, the receiver keeps its own text and modified flag, while the file holds the
    // sender's "xyone".
    EXPECT_EQ(second.editor.Text().AllText(), "mine xone\r\n");
    EXPECT_TRUE(second.editor.Text().modified);
    EXPECT_EQ(ReadFile(file), "xyone\r\n");
    first.editor.InsertText("z");
    User().answers = {MsgResult::Yes};
    first.window.Save(true);
    // After Yes, the receiver takes the file's "xyzone" and is no longer modified.
    EXPECT_EQ(second.editor.Text().AllText(), "xyzone\r\n");
    EXPECT_FALSE(second.editor.Text().modified);
}

TEST_F(EditorWindows, AnInstalledFileIsSavedUnderAnotherName) {
    const std::string installed = File("share/examples/DEMO.PRG", "begin\r\n");
    // With dataDir set to share/, the file below it counts as installed.
    EnvCtx().settings.dataDir = FromFsPath(TempDir() / "share") + "/";
    TestWindow& prg = desk.Open(EditorWindowKind::Prg);
    prg.window.LoadFile(installed);
    prg.editor.InsertText("x");
    EXPECT_FALSE(prg.window.Save(false)); // the dialog was cancelled
    EXPECT_EQ(ReadFile(installed), "begin\r\n");
    const std::string mine = FromFsPath(TempDir() / "MINE.PRG");
    // The given name becomes the window's file; the installed file stays untouched and the caption
    // switches to the new name.
    prg.saveAnswer = mine;
    EXPECT_TRUE(prg.window.Save(true));
    EXPECT_EQ(ReadFile(mine), "xbegin\r\n");
    EXPECT_EQ(ReadFile(installed), "begin\r\n");
    EXPECT_EQ(prg.caption, "Projekt: " + mine);
}

TEST_F(EditorWindows, SavingTheProgramUnderANewNameRenamesItsInclude) {
    const std::string old =
        File("OLD.PRG", "include 'old.pri'\r\n'DATA.PRI' 'gold.pri' OLD.PRI\r\n");
    TestWindow& prg = desk.Open(EditorWindowKind::Prg);
    prg.window.LoadFile(old);
    // ChangeFileExt leaves a .PRG name as it is. Cutting 7 characters drops "OLD.PRG" and keeps
    // the directory with its trailing separator, so NEW.PRG lands beside the old file.
    const std::string renamed = ChangeFileExt(old, ".PRG").substr(0, old.size() - 7) + "NEW.PRG";
    EXPECT_TRUE(prg.window.SaveAs(renamed));
    // Only references to the old program's own include change: 'old.pri' in the include line and
    // the bare OLD.PRI. 'DATA.PRI' and 'gold.pri', which merely contain those letters, stay.
    EXPECT_EQ(ReadFile(renamed), "include 'NEW.PRi'\r\n'DATA.PRI' 'gold.pri' NEW.PRI\r\n");
    EXPECT_EQ(prg.caption, "Projekt: " + renamed);
    // The shared Saved record carries the new name for the other windows.
    EXPECT_EQ(WindowsCtx().fileCmds.Saved.FileName, renamed);
}

TEST_F(EditorWindows, ClosingAsksAndAFailedSaveKeepsTheWindow) {
    TestWindow& prg = desk.Open(EditorWindowKind::Prg);
    EXPECT_EQ(prg.caption, "Projekt: Noname");
    // An empty "Noname" is asked about too.
    User().answers = {MsgResult::No};
    prg.window.CanClose();
    ASSERT_EQ(User().shown.size(), 1u);
    // The question names the Noname file.
    EXPECT_NE(User().shown[0].text.find("Noname"), std::string::npos);
    EXPECT_NE(User().shown[0].text.find("Ulo\x9Eit jako..?"), std::string::npos);

    // An untouched "Noname" on fcSave (as Compile sends it) does nothing.
    desk.Send(FileRecId::Prg, "", fcSave);
    // The count is still 1, so no new question was shown.
    EXPECT_EQ(User().shown.size(), 1u);

    // A save that fails keeps the window and its text (no directory stops root too).
    const std::string locked = FromFsPath(TempDir() / "missing" / "A.PRG");
    prg.editor.InsertText("keep me");
    prg.saveAnswer = locked;
    User().answers = {MsgResult::Yes};
    // The text is modified, so fcClose asks. Yes leads to the save dialog, whose answer is the
    // unwritable path; the save fails, the error is shown and the window stays open.
    desk.Send(FileRecId::Prg, "", fcClose);
    EXPECT_FALSE(prg.closed);
    EXPECT_EQ(prg.editor.Text().AllText(), "keep me");
    EXPECT_TRUE(prg.editor.Text().modified);
    // The literal is split because a hex escape swallows every following hex digit: \xE1 directly
    // before d would read as a single larger escape.
    EXPECT_NE(User().shown.back().text.find("Chyba p\xF8i ukl\xE1"
                                            "d\xE1n\xED souboru " +
                                            locked),
              std::string::npos);
    // Cancelling the name keeps it open too; "No" lets it go.
    prg.saveAnswer.reset();
    User().answers = {MsgResult::Yes};
    // Yes with a cancelled name dialog saves nothing and does not close.
    desk.Send(FileRecId::Prg, "", fcClose);
    EXPECT_FALSE(prg.closed);
    User().answers = {MsgResult::No};
    // No discards the text and lets the window close.
    desk.Send(FileRecId::Prg, "", fcClose);
    EXPECT_TRUE(prg.closed);
}

TEST_F(EditorWindows, TheViewerIgnoresSavesAndClosesWithoutAsking) {
    const std::string pri = File("A.PRI", "x\r\n");
    // Each command gets a fresh Desk, so a viewer closed by one pass cannot affect the next.
    for (const std::uint8_t command : {fcSaveClose, fcSaveAsClose, fcClose}) {
        Desk viewers;
        TestWindow& viewer = viewers.Open(EditorWindowKind::Pri);
        EXPECT_EQ(viewer.caption, "Obrazovky: noname");
        viewers.Send(FileRecId::Pri, pri, fcLoad);
        // Loading into the Pri window makes its editor read-only.
        EXPECT_TRUE(viewer.editor.readOnly);
        EXPECT_EQ(viewer.window.EditCaps(), cap::kHelp); // copies a selection, and only that
        viewer.editor.SelectRange(0, 1);
        EXPECT_EQ(viewer.window.EditCaps(), cap::kHelp | cap::kCopy);
        viewer.editor.Text().modified = true;
        viewers.Send(FileRecId::Pri, pri, fcSave);
        viewers.Send(FileRecId::Pri, pri, command);
        EXPECT_TRUE(viewer.closed) << int(command);
    }
    EXPECT_TRUE(User().shown.empty());
    EXPECT_EQ(ReadFile(pri), "x\r\n");
}

TEST_F(EditorWindows, LoadingTellsWhatIsMissingAndRenamingNeedsNoFile) {
    TestWindow& editor = desk.Open(EditorWindowKind::General);
    const std::string missing = FromFsPath(TempDir() / "missing.prg");
    editor.window.LoadFile(missing);
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown[0].text, "Soubor " + missing + " neexistuje");
    // A missing file still becomes the window's name, and highlighting follows its .prg extension.
    EXPECT_EQ(editor.window.FileName(), missing);
    EXPECT_TRUE(editor.editor.HighlightActive()); // a .prg
    // fcRenameNoname for the Ed record drops the name and, with it, the highlighting.
    desk.Send(FileRecId::Ed, "", fcRenameNoname);
    EXPECT_EQ(editor.caption, "Editor: Noname");
    EXPECT_FALSE(editor.editor.HighlightActive());
    // A file the editor cannot take: a message and an unnamed editor.
    editor.window.LoadFile(File("big.prg", std::string(TextBuffer::kMaxLoadBytes + 1, 'x')));
    EXPECT_NE(User().shown.back().text.find("nelze na\xE8\xEDst"), std::string::npos);
    EXPECT_TRUE(editor.window.IsNoname());
}

TEST_F(EditorWindows, OptionsReachEveryGeneralEditorAndAreStored) {
    const auto ini =
        WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=M\r\nWR_SECTION=M\r\n[M]\r\n");
    EnvCtx().settings.iniFile = FromFsPath(ini);
    EnvCtx().settings.readSection = EnvCtx().settings.writeSection = "M";
    // Windows a and b share one entry object, while prg has its own.
    TPanoEditNameObject shared("ED_PANO");
    TPanoEditNameObject prgEntry("ED_PRG");
    TestWindow& a = desk.Open(EditorWindowKind::General, &shared);
    TestWindow& b = desk.Open(EditorWindowKind::General, &shared);
    TestWindow& prg = desk.Open(EditorWindowKind::Prg, &prgEntry);
    TSmartEditorSettings settings = a.window.Settings();
    settings.TabSize = 3;
    settings.LineNumbers = ShowLineNumbers::DefaultFont;
    // The change reaches b through the shared entry and is written to the INI. prg keeps its
    // default tab size of 8.
    a.window.ApplyOptions(settings);
    EXPECT_EQ(b.editor.tabSize, 3);
    EXPECT_EQ(b.editor.lineNumbers, ShowLineNumbers::DefaultFont);
    EXPECT_EQ(prg.editor.tabSize, 8);
    EXPECT_NE(ReadFile(ini).find("ED_PANO="), std::string::npos);
    EXPECT_NE(ReadFile(ini).find("TAB=3"), std::string::npos);

    // The line-number toggle goes back to the mode the options chose.
    b.window.ToggleLineNumbers();
    EXPECT_FALSE(b.window.LineNumbersShown());
    b.window.ToggleLineNumbers();
    EXPECT_EQ(b.editor.lineNumbers, ShowLineNumbers::DefaultFont);
    prg.window.ToggleLineNumbers();
    // prg never received options, so its toggle gives SmallFont.
    EXPECT_EQ(prg.editor.lineNumbers, ShowLineNumbers::SmallFont);
    prg.window.ToggleReadOnly();
    EXPECT_TRUE(prg.editor.readOnly);
}

TEST_F(EditorWindows, ErrorLocationsAndLineJumpsAreClamped) {
    TestWindow& prg = desk.Open(EditorWindowKind::Prg);
    prg.editor.InsertText("a\r\nbb\r\nccc");
    const struct {
        std::int32_t line, begin, end;
        std::int32_t caretLine, caretColumn;
        bool mark;
    } table[] = {
        {2, 1, 1, 1, 1, true}, {0, 0, 0, 0, 0, true},   {99, 2, 5, 2, 2, true},
        {3, 9, 9, 2, 3, true}, {2, -1, 0, 2, 3, false}, {2, 3, 2, 2, 3, false},
    };
    // Lines are 1-based and clamped, and the column is begin capped at the line's length. So
    // {2,1,1} goes to (1,1), 99 goes to the last line, and {3,9,9} goes to (2,3). Each bad range
    // (begin -1, or begin past end) shows no mark and leaves the caret where the row before put
    // it.
    for (const auto& row : table) {
        prg.window.ShowErrorLocation(row.line, row.begin, row.end);
        EXPECT_EQ(prg.editor.CaretLine(), row.caretLine) << row.line;
        EXPECT_EQ(prg.editor.CaretColumn(), row.caretColumn) << row.line;
        EXPECT_EQ(prg.syntax.ErrorMarkShown(), row.mark) << row.line;
        if (row.mark) {
            // The marked line's first element carries kErrorLine.
            EXPECT_EQ(prg.editor.LineElements(row.caretLine)[0], vorn::kErrorLine);
        }
    }
    prg.window.ShowErrorLocation(2, 0, 0);
    prg.editor.KeyDown({KeyStroke::Key::Left, 0, false, false, false}); // any key removes it
    EXPECT_FALSE(prg.syntax.ErrorMarkShown());

    // The maximum is the line count, 3.
    EXPECT_EQ(prg.window.LineJumpMaximum(), 3);
    // Jumps are 1-based and clamped: 2 goes to index 1, 40 to the last index 2, and 0 or -5 to 0.
    for (const auto& [asked, line] : {std::pair{2, 1}, {0, 0}, {40, 2}, {-5, 0}}) {
        prg.window.LineJump(asked);
        EXPECT_EQ(prg.editor.CaretLine(), line) << asked;
    }
    EXPECT_EQ(prg.window.LineJumpValue(), 1);
}

TEST_F(EditorWindows, InsertFileAddsItsBytesAsOneStep) {
    const std::string part = File("part.txt", "PART\r\n");
    TestWindow& editor = desk.Open(EditorWindowKind::General);
    editor.editor.InsertText("ab");
    // Offset 1 puts the caret between a and b.
    editor.editor.SetCaretOffset(1);
    editor.insertAnswer = part;
    editor.window.InsertFile();
    EXPECT_EQ(editor.editor.Text().AllText(), "aPART\r\nb");
    // A single Undo removes the whole inserted file.
    editor.editor.Undo();
    EXPECT_EQ(editor.editor.Text().AllText(), "ab");
    editor.insertAnswer = FromFsPath(TempDir() / "none.txt");
    editor.window.InsertFile(); // a missing file inserts nothing
    EXPECT_EQ(editor.editor.Text().AllText(), "ab");
}

// The windows' message boxes carry the program's title.
TEST_F(EditorWindows, MessagesCarryTheProgramsTitle) {
    TestWindow& editor = desk.Open(EditorWindowKind::General);
    const std::string missing = FromFsPath(TempDir() / "missing.txt");
    const std::string unwritable = FromFsPath(TempDir() / "no" / "dir" / "x.txt");
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"missing file", [&] { editor.window.LoadFile(missing); }},
        {"failed save", [&] { editor.window.SaveAs(unwritable); }},
        {"close query",
         [&] {
             editor.editor.InsertText("x");
             User().answers = {MsgResult::No};
             editor.window.CanClose();
         }},
    };
    for (const auto& row : actions) {
        // The box list is cleared before each action, so back() is that action's own message.
        User().shown.clear();
        row.action();
        ASSERT_FALSE(User().shown.empty()) << row.name;
        // Every action's box carries kProgramTitle as its caption.
        EXPECT_EQ(User().shown.back().caption, kProgramTitle) << row.name;
    }
}

} // namespace
} // namespace panolcd::testing
