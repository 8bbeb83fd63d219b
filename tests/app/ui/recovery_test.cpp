// Recovery copies with the real main window: a project changed in a screen window and a program
// changed by keys get their copies once the user pauses, a signal writes them at once and ends
// the program even while a question is open, and a clean exit leaves none. What a copy holds is
// what F2 writes.

#include "app/ui/mainwindow.h"
#include "app/ui/recoverydialog.h"
#include "app/ui/sessionend.h"
#include "designer/ui/screenwindow.h"
#include "editor/ui/editorwindows.h"
#include "editor/ui/smarteditor.h"
#include "framework/exchange/steprunner.h"
#include "framework/exchange/ui/waitdialog.h"
#include "framework/records/database.h"
#include "projectwindows/ui/rootwindow.h"
#include "recovery/recoverystore.h"
#include "support/sample_project.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

class Recovery : public testing::SampleProjectTest {
protected:
    void SetUp() override {
        SampleProjectTest::SetUp();
        project_ = UseSampleProject();
        program_ = TempDir() / "DEMO.PRG";
        fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "DEMO.PRG", program_);
        WriteFile("panolcd.INI", ReadFile(TempDir() / "panolcd.INI") + "RECOVERY= ON=1 SEC=5\r\n");
        RegisterProjectWindows();
        RegisterScreenWindow();
        form_ = std::make_unique<TAppMainForm>(std::vector<std::string>{});
        form_->show();
        QCoreApplication::sendPostedEvents(form_.get());

        // The program changed by keys.
        form_->Action("OpenEdPRG_Action")->trigger();
        TVornEdit_MDIChild* prg = form_->EditorWindow(ChildKind::PrgEditor);
        ASSERT_NE(prg, nullptr);
        QTest::keyClicks(&prg->Editor(), "' zmena");
        QTest::keyClick(&prg->Editor(), Qt::Key_Return);
        // The project changed by dragging the first object of the first screen.
        auto* root = dynamic_cast<TLcUDBRoot_MDIChild*>(form_->MdiArea()->subWindowList().front());
        ASSERT_NE(root, nullptr);
        root->CardList(2)->setCurrentRow(0);
        QTest::keyClick(root->CardList(2), Qt::Key_Space);
        auto* screen = dynamic_cast<TLCDDisplay_Form*>(form_->MdiArea()->subWindowList().back());
        ASSERT_NE(screen, nullptr);
        const Frame f = screen->Designer().Scene().Objects().front().object->Bounds();
        const QPoint from(f.left + 1, f.top + 1);
        const QPoint to = from + QPoint(16, 8);
        QWidget* viewport = screen->View().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, to);
        before_ = {ReadFile(project_), ReadFile(program_)};
    }
    void TearDown() override {
        RestoreSessionEndSignals();
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SampleProjectTest::TearDown();
    }
    static std::vector<RecoveryEntry> Copies() {
        return RecoveryStore(RecoveryFolderFromEnvironment()).List();
    }
    // Each copy holds what F2 then writes over its document.
    void ExpectTheCopiesAreWhatASaveWrites() {
        const std::vector<RecoveryEntry> copies = Copies();
        ASSERT_EQ(copies.size(), 2u);
        User().answers.clear();
        ASSERT_TRUE(form_->Controller().LifeCycle().SaveInPlace());
        for (const RecoveryEntry& copy : copies) {
            EXPECT_TRUE(copy.original == FromFsPath(project_) ||
                        copy.original == FromFsPath(program_))
                << copy.original;
            EXPECT_EQ(RecoveryStore(RecoveryFolderFromEnvironment()).ReadCopy(copy),
                      ReadFile(copy.original))
                << copy.original;
        }
    }

    fs::path project_;
    fs::path program_;
    std::pair<std::string, std::string> before_;
    std::unique_ptr<TAppMainForm> form_;
};

TEST_F(Recovery, CopiesComeOnceTheUserPausesAndAreGoneAfterACleanExit) {
    QTest::qWait(4000); // the pause is 5 s
    EXPECT_TRUE(Copies().empty());
    for (int i = 0; i < 40 && Copies().size() < 2; ++i)
        QTest::qWait(100);
    ASSERT_EQ(Copies().size(), 2u);
    EXPECT_EQ(std::make_pair(ReadFile(project_), ReadFile(program_)), before_);
    // The copies' folder and files are the user's alone.
    EXPECT_EQ(fs::status(RecoveryFolderFromEnvironment()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(Copies().front().copyFile).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    User().answers = {MsgResult::No, MsgResult::No}; // the program, the project: not saved
    form_->close();
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(std::make_pair(ReadFile(project_), ReadFile(program_)), before_);
}

TEST_F(Recovery, ASignalWritesEveryCopyAndEndsTheProgramWhileAQuestionIsOpen) {
    CatchSessionEndSignals();
    WatchSessionEnd(*form_);
    bool questionEnded = false;
    QTimer::singleShot(0, [&] {
        QMessageBox question(QMessageBox::Question, "PanoLCD", "Uložit projekt",
                             QMessageBox::Yes | QMessageBox::No, form_.get());
        question.exec(); // nobody answers
        questionEnded = true;
    });
    QTimer::singleShot(100, [] { std::raise(SIGTERM); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(questionEnded);
    EXPECT_EQ(std::make_pair(ReadFile(project_), ReadFile(program_)), before_);
    ExpectTheCopiesAreWhatASaveWrites();
}

// A run that ended without a word (kill -9, a power cut): its copies' program no longer runs.
void EndWithoutAWord(const std::vector<RecoveryEntry>& copies) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    RecoveryStore ended(RecoveryFolderFromEnvironment(), {child, 1});
    for (const RecoveryEntry& copy : copies)
        ASSERT_EQ(ended.Write(copy, *ended.ReadCopy(copy)), std::nullopt);
}

// The next start offers what the ended run left; the chosen action is taken for every copy.
TEST_F(Recovery, TheNextStartOffersTheCopiesAndRestoresOrDiscardsThem) {
    CatchSessionEndSignals(); // the run ends as a logout ends it
    WatchSessionEnd(*form_);
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QCoreApplication::exec();
    RestoreSessionEndSignals();
    const std::vector<RecoveryEntry> copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    std::map<std::string, std::string> held;
    for (const RecoveryEntry& copy : copies)
        held[copy.original] = *RecoveryStore(RecoveryFolderFromEnvironment()).ReadCopy(copy);
    form_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The project loads as in the program, under its wait window: events run meanwhile.
    QtWaitStepRunner waitRunner;
    InstallStepRunner(&waitRunner);
    const struct {
        RecoveryAction project;
        RecoveryAction program;
    } rounds[] = {
        {RecoveryAction::Discard, RecoveryAction::Discard},
        {RecoveryAction::Discard, RecoveryAction::Restore}, // into the project's program editor
        {RecoveryAction::Restore, RecoveryAction::Restore},
    };
    for (const auto& round : rounds) {
        const auto restored = [&](const fs::path& file) {
            return (file == project_ ? round.project : round.program) == RecoveryAction::Restore;
        };
        EndWithoutAWord(copies);
        int rows = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TRecovery_Dlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            rows = dialog->Table()->rowCount();
            const std::vector<RecoveryChoice> offered = dialog->Choices();
            for (int row = 0; row < rows; ++row) {
                const bool project = offered[static_cast<std::size_t>(row)].copy.kind == "LCD";
                dialog->ActionBox(row)->setCurrentIndex(
                    static_cast<int>(project ? round.project : round.program));
            }
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        form_ = std::make_unique<TAppMainForm>(std::vector<std::string>{});
        waitRunner.SetMainWindow(form_.get());
        form_->show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(std::make_pair(ReadFile(project_), ReadFile(program_)), before_);
        // Back as they were when the run ended, unsaved; now this run's copies, offered to no
        // other start. The rest are gone.
        ASSERT_NE(ProjectColl(), nullptr);
        EXPECT_EQ(ProjectColl()->DBFileName, FromFsPath(project_));
        EXPECT_EQ(ProjectColl()->IsModified(), restored(project_));
        TVornEdit_MDIChild* prg = form_->EditorWindow(ChildKind::PrgEditor);
        EXPECT_EQ(prg != nullptr && prg->Editor().Core().Text().modified, restored(program_));
        EXPECT_EQ(form_->EditorWindow(ChildKind::GeneralEditor, FromFsPath(program_)), nullptr);
        EXPECT_EQ(Copies().size(), (restored(project_) ? 1u : 0u) + (restored(program_) ? 1u : 0u));
        EXPECT_TRUE(RecoveryStore(RecoveryFolderFromEnvironment()).Orphans().empty());
        if (round.project == RecoveryAction::Restore) {
            ASSERT_TRUE(form_->Controller().LifeCycle().SaveInPlace());
            EXPECT_EQ(ReadFile(project_), held[FromFsPath(project_)]);
            EXPECT_EQ(ReadFile(program_), held[FromFsPath(program_)]);
            break;
        }
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The same copies again for the next round.
        for (const auto& [original, bytes] : held) {
            RecoveryEntry copy = *std::ranges::find(copies, original, &RecoveryEntry::original);
            ASSERT_EQ(RecoveryStore(RecoveryFolderFromEnvironment()).Write(copy, bytes),
                      std::nullopt);
        }
    }
    InstallStepRunner(nullptr);
}

} // namespace
} // namespace panolcd
