// The questions whose Yes would destroy something, asked through the real message box as the
// program asks them: Enter (the default button) keeps what there is. A question whose Yes keeps
// the work stays with Yes.

#include "app/mainform_fakes.h"
#include "app/projectlifecycle.h"
#include "app/startup.h"
#include "editor/editorwindow.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/ui/qtuserport.h"
#include "framework/exchange/safetycopy.h"
#include "framework/records/database.h"
#include "project/projectmodel.h"
#include "support/null_editor_port.h"
#include "support/test_context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

// An edited file that another program writes meanwhile.
struct EditorOnFile {
    // The editor's text is made modified before the file is rewritten. The write happens after
    // LoadFile, so the editor holds "edit " plus the old contents while the disk holds different
    // bytes.
    explicit EditorOnFile(const std::string& file) {
        window.Start();
        window.LoadFile(file);
        editor.InsertText("edit ");
        std::ofstream(ToFsPath(file), std::ios::binary) << "written elsewhere\r\n";
    }
    // Installs a fresh syntax in the editor and returns the one the editor now holds.
    static VornBasicSyntax& SyntaxOf(SmartEditCore& editor) {
        editor.SetSyntax(std::make_unique<VornBasicSyntax>());
        return static_cast<VornBasicSyntax&>(editor.Syntax());
    }
    SmartEditCore editor;
    // This relies on `editor` being declared before `syntax`. Likewise `window` must stay last,
    // since it takes the three members above it.
    VornBasicSyntax& syntax = SyntaxOf(editor);
    testing::NullEditorPort port;
    VornEditWindow window{EditorWindowKind::General, editor, syntax, port, nullptr};
};

class Questions : public testing::ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
        // Replaces the test's user port with the Qt one, so every question below appears in a real
        // QMessageBox.
        EnvCtx().user = std::make_unique<QtUserPort>();
    }
    void TearDown() override {
        // The project collection is closed before the base teardown.
        CloseProjectColl();
        ContextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return FromFsPath(TempDir() / name); }

    // Runs `ask`; each box shown meanwhile is noted (its default button) and answered with the
    // next of `clicks`, after them with the button that keeps: Cancel where there is one, else No.
    static std::vector<QMessageBox::StandardButton>
    DefaultsOf(const std::function<void()>& ask, std::vector<QMessageBox::StandardButton> clicks) {
        std::vector<QMessageBox::StandardButton> defaults;
        // The timer fires inside the modal loop that each question runs, so boxes are seen and
        // answered while `ask` is blocked.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // The button Enter presses, whether chosen by the call or by the box itself.
            QMessageBox::StandardButton pressed = QMessageBox::NoButton;
            // If no push button is marked default, NoButton is recorded.
            for (QAbstractButton* button : box->buttons()) {
                if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
                    pressed = box->standardButton(button);
            }
            defaults.push_back(pressed);
            QAbstractButton* answer = box->button(QMessageBox::Cancel);
            if (answer == nullptr)
                answer = box->button(QMessageBox::No);
            // defaults.size() - 1 is this box's position among the boxes shown. For example, with
            // clicks {Yes}, the first box gets Yes and the second falls back to Cancel or No.
            if (defaults.size() <= clicks.size())
                answer = box->button(clicks[defaults.size() - 1]);
            answer->click();
        });
        // Started before `ask`, which blocks until its questions are answered.
        watch.start(5);
        ask();
        return defaults;
    }
};

TEST_F(Questions, EveryQuestionThatWouldDestroyDataDefaultsToKeeping) {
    using enum QMessageBox::StandardButton;
    testing::FakeMainForm form;
    testing::TestStore store;
    ProjectLifeCycle cycle(form, store, Path("panolcd"));
    // A new project is saved under `name` and then opened through the life cycle, so the Save-as
    // row starts from a project with a file name.
    const auto openProject = [&](const std::string& name) {
        NewProject();
        ASSERT_TRUE(store.Save(Path(name)));
        cycle.OpenLcdProject(Path(name));
    };
    const struct {
        const char* question;
        std::function<void()> ask;
        std::vector<QMessageBox::StandardButton> defaults;
        std::vector<QMessageBox::StandardButton> clicks;
    } rows[] = {
        {"… je jen pro čtení. Přesto ho přepsat?",
         [&] {
             WriteFile("RO.LCD", "x");
             // Leaving only owner_read is what makes the replace question about a read-only file.
             fs::permissions(TempDir() / "RO.LCD", fs::perms::owner_read);
             AskReplaceReadOnly(Path("RO.LCD"));
         },
         {No},
         {}},
        {"Save as: … existuje. Přepsat?",
         [&] {
             openProject("JOB.LCD");
             WriteFile("NEW.PRG", "someone's");
             // The queued answer picks NEW.LCD for the Save-as file dialog. NEW.PRG already exists
             // beside it, written by someone else.
             form.answers.push_back(FileChoice{Path("NEW.LCD"), saveFilter::kLcd});
             cycle.SaveProjectAsAction();
         },
         {No},
         {}},
        {"Save as into another folder: copy the fonts (Ano), then one differs there: Přepsat?",
         [&] {
             fs::create_directories(TempDir() / "old");
             fs::create_directories(TempDir() / "new");
             fs::copy_file(PANOLCD_SAMPLE_PROJECT, TempDir() / "old/DEMO.LCD");
             WriteFile("old/velky.fnt", "font");
             WriteFile("new/velky.fnt", "another font");
             cycle.OpenLcdProject(Path("old/DEMO.LCD"));
             // The first question (copy the fonts) is clicked Yes, and its expected default is
             // also Yes. The second, about the differing velky.fnt, falls back to a keeping
             // answer.
             cycle.SaveAs(Path("new/DEMO.LCD"));
         },
         {Yes, No},
         {Yes}},
        {"Uložit projekt (its No loses the changes)", [&] { cycle.QueryExit(); }, {Yes}, {}},
        {"… byl změněn jiným programem: načíst jej znovu, úpravy se ztratí",
         [&] {
             // The editor window lives only until the lambda returns.
             EditorOnFile open(Path("A.TXT"));
             open.window.CheckFileOnDisk();
         },
         {No},
         {}},
        {"… byl změněn jiným programem: přepsat jej / načíst znovu / neukládat",
         [&] {
             EditorOnFile open(Path("B.TXT"));
             open.window.Save(false);
         },
         {Cancel},
         {}},
    };
    // These files must exist before the loop, because the last two rows load them. The rows share
    // `cycle` and `form`, so their order matters.
    WriteFile("A.TXT", "one\r\n");
    WriteFile("B.TXT", "one\r\n");
    for (const auto& row : rows)
        EXPECT_EQ(DefaultsOf(row.ask, row.clicks), row.defaults) << row.question;
}

} // namespace
} // namespace panolcd
