// The help viewer: a topic opens its page, or the contents with a word in the status line; the
// search lists the pages with the words; F1 in a modal dialog opens its page in a viewer that
// stays usable and outlives the dialog.

#include "framework/environment/ui/helpviewer.h"

#include "common/paths.h"
#include "editor/ui/editordialogs.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/help.h"
#include "support/test_context.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

// Fixture that gives each test a temporary help folder and deletes the viewer window afterwards,
// so a window left by one test is never seen by the next.
class HelpViewerTest : public testing::ContextTest {
protected:
    // The contents page and topics 2 and 500 hold only a title naming their own file. Topic 16 is
    // the one page with body text, so it is the only page the search can match.
    void SetUp() override {
        ContextTest::SetUp();
        std::filesystem::create_directories(TempDir() / "help");
        // The help file setting names the contents page, and the topic pages are written into the
        // same folder beside it.
        EnvCtx().app.HelpFile = FromFsPath(TempDir() / "help" / "index.html");
        for (const char* page : {"index.html", "topic2.html", "topic500.html"})
            std::ofstream(TempDir() / "help" / page) << "<title>" << page << "</title>";
        std::ofstream(TempDir() / "help" / "topic16.html") << "<title>Editor</title>Řádek s chybou";
    }
    void TearDown() override {
        // Passing false asks only for an existing window. The checks after ShowHelpTopic show it
        // can be null, and deleting null does nothing.
        delete HelpViewer::Instance(false);
        ContextTest::TearDown();
    }
    // Compares pages by file name only. It calls Instance() with its default argument, so it is
    // used only once a viewer has been shown.
    static QString Shown() { return HelpViewer::Instance()->Browser()->source().fileName(); }
};

// Topic 2 has a page and opens directly. kPriViewer has no page, so the same window shows the
// contents with a status message that starts with its topic number, 7.
TEST_F(HelpViewerTest, ATopicOpensItsPageOrTheContentsAndTheSearchListsPages) {
    ShowHelpTopic(help_topic::kScreenWindow);
    HelpViewer* viewer = HelpViewer::Instance(false);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(Shown(), "topic2.html");
    ShowHelpTopic(help_topic::kPriViewer);
    EXPECT_EQ(HelpViewer::Instance(false), viewer); // one window, reused
    EXPECT_EQ(Shown(), "index.html");
    EXPECT_TRUE(viewer->StatusText().startsWith(QString::fromUtf8("Téma 7 nemá")));
    // Going back through the browser history empties the status line, so the fallback message
    // stays tied to the page it came with.
    viewer->Browser()->backward();
    EXPECT_EQ(Shown(), "topic2.html");
    EXPECT_TRUE(viewer->StatusText().isEmpty());

    // The query's first word is in capitals and the page's is not, yet topic 16 is the single hit.
    // It is listed by its title and opened.
    viewer->Search(QString::fromUtf8("ŘÁDEK chybou"));
    ASSERT_EQ(viewer->Hits()->count(), 1);
    EXPECT_EQ(viewer->Hits()->item(0)->text(), "Editor");
    EXPECT_EQ(Shown(), "topic16.html");
    EXPECT_EQ(viewer->StatusText(), QString::fromUtf8("Nalezeno stránek: 1"));
    viewer->Search(QStringLiteral("nikde"));
    EXPECT_EQ(viewer->Hits()->count(), 0);
    EXPECT_TRUE(viewer->StatusText().contains(QStringLiteral("nejsou")));

    // Without the contents the window says what is missing instead of showing nothing.
    std::filesystem::remove(TempDir() / "help" / "index.html");
    // Deleting the contents page leaves the fallback with nothing to open, so the browser shows a
    // generated message naming what is missing.
    ShowHelpTopic(help_topic::kPriViewer);
    EXPECT_TRUE(viewer->Browser()->toPlainText().startsWith(
        QString::fromUtf8("Nápověda není nainstalována: chybí ")));
}

TEST_F(HelpViewerTest, FOneInADialogOpensItsPageAndTheViewerOutlivesIt) {
    TSmartFindForm find;
    QString shownInDialog;
    bool visibleInDialog = false;
    // The zero-delay timer fires inside the modal loop that Execute starts, so F1 is pressed while
    // the dialog is open. reject ends that loop. The results are copied out and checked after
    // Execute returns.
    QTimer::singleShot(0, &find, [&] {
        find.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&find));
        QTest::keyClick(find.FindBox(), Qt::Key_F1);
        HelpViewer* viewer = HelpViewer::Instance(false);
        visibleInDialog = viewer != nullptr && viewer->isVisible();
        shownInDialog = viewer != nullptr ? Shown() : QString();
        find.reject();
    });
    find.Execute();
    EXPECT_TRUE(visibleInDialog);
    EXPECT_EQ(shownInDialog, "topic500.html");
    HelpViewer* viewer = HelpViewer::Instance(false);
    ASSERT_NE(viewer, nullptr);
    // With no parent, closing the dialog does not destroy the viewer, which is why it is still
    // visible afterwards.
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
}

} // namespace
} // namespace panolcd
