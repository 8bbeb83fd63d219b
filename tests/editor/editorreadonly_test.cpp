// Saving from an editor window over a read-only file, a private file and a symbolic link.

#include "editor/editorwindow.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "support/null_editor_port.h"
#include "support/test_context.h"

#include <filesystem>
#include <sys/stat.h>

namespace panolcd::testing {
namespace {

// A window without a desk: nothing is asked but the message boxes.
class LoneWindow final : public NullEditorPort {
public:
    // The members initialise in declaration order: editor, then syntax, then window. MakeSyntax
    // can therefore install a syntax in the finished editor, and window receives a bound syntax
    // reference.
    LoneWindow()
        : syntax(MakeSyntax()), window(EditorWindowKind::General, editor, syntax, *this, nullptr) {
        window.Start();
    }

    SmartEditCore editor;
    VornBasicSyntax& syntax;
    VornEditWindow window;

private:
    // This installs a fresh VornBasicSyntax in the editor and returns the editor's own copy. The
    // static_cast holds only because the object just set is a VornBasicSyntax.
    VornBasicSyntax& MakeSyntax() {
        editor.SetSyntax(std::make_unique<VornBasicSyntax>());
        return static_cast<VornBasicSyntax&>(editor.Syntax());
    }
};

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    // EXPECT rather than ASSERT because the function returns a value. On a failed stat the zeroed
    // struct yields mode 0.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so the result compares directly with 0444 or 0600.
    return info.st_mode & 07777;
}

class EditorFileModes : public ContextTest {};

TEST_F(EditorFileModes, AReadOnlyFileIsReplacedOnlyWhenTheUserAgrees) {
    const auto path = WriteFile("notes.txt", "old\r\n");
    // Mode 0444 leaves no write bit for anyone, so saving must first ask whether to overwrite.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    LoneWindow lone;
    lone.window.LoadFile(FromFsPath(path));
    lone.editor.InsertText("new ");

    // The queued No refuses the overwrite, so Save returns false and the file and the modified
    // flag stay as they were.
    User().answers = {MsgResult::No};
    EXPECT_FALSE(lone.window.Save(true));
    // Refusing is not reported as a failed save, so exactly one box appears.
    ASSERT_EQ(User().shown.size(), 1u); // the question, no error after it
    EXPECT_EQ(User().shown[0].text,
              Cz("Soubor ") + FromFsPath(path) + Cz(" je jen pro čtení. Přesto ho přepsat?"));
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_TRUE(lone.editor.Text().modified);

    User().answers = {MsgResult::Yes};
    EXPECT_TRUE(lone.window.Save(true));
    EXPECT_EQ(ReadFile(path), "new old\r\n");
    // After the overwrite the file must still carry mode 0444.
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_FALSE(lone.editor.Text().modified);
}

TEST_F(EditorFileModes, APrivateFileBehindALinkStaysPrivateAndTheLinkStays) {
    std::filesystem::create_directories(TempDir() / "real");
    const auto target = WriteFile("real/prog.prg", "old\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const auto link = TempDir() / "PROG.PRG";
    // The relative target resolves against the link's directory, so PROG.PRG points to
    // real/prog.prg.
    std::filesystem::create_symlink("real/prog.prg", link);
    LoneWindow lone;
    lone.window.LoadFile(FromFsPath(link));
    lone.editor.InsertText("x");
    EXPECT_TRUE(lone.window.Save(true));
    // Mode 0600 leaves the owner's write bit, so no question is asked.
    EXPECT_TRUE(User().shown.empty());
    // The save must write through the link. The link stays a link, and the target takes the new
    // bytes and keeps mode 0600.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "xold\r\n");
    EXPECT_EQ(ModeOf(target), 0600u);
}

} // namespace
} // namespace panolcd::testing
