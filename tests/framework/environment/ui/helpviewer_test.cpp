// The help viewer: F1 in a dialog and in the main window opens the page of what is in front, a
// topic without a page opens the contents and says so, the search lists the pages with the words.

#include "framework/environment/ui/helpviewer.h"

#include "common/paths.h"
#include "editor/ui/editordialogs.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/help.h"
#include "support/test_context.h"

#include <QApplication>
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

namespace fs = std::filesystem;

class HelpViewerTest : public testing::ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        fs::create_directories(TempDir() / "help");
        EnvCtx().app.HelpFile = FromFsPath(TempDir() / "help" / "index.html");
    }
    void TearDown() override {
        delete HelpViewer::Instance(false);
        ContextTest::TearDown();
    }
    void Page(const char* name, const std::string& html) const {
        std::ofstream(TempDir() / "help" / name, std::ios::binary) << html;
    }
    static QString Shown() {
        HelpViewer* viewer = HelpViewer::Instance(false);
        return viewer == nullptr ? QString() : viewer->Browser()->source().fileName();
    }
};

TEST_F(HelpViewerTest, ATopicOpensItsPageOrTheContentsWithAWord) {
    Page("index.html", "<title>Obsah</title><a href=\"topic2.html\">Okno obrazovky</a>");
    Page("topic2.html", "<title>Okno obrazovky</title>");
    ShowHelpTopic(help_topic::kScreenWindow);
    HelpViewer* viewer = HelpViewer::Instance(false);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(Shown(), "topic2.html");
    EXPECT_TRUE(viewer->StatusText().isEmpty());

    ShowHelpTopic(help_topic::kPriViewer);
    EXPECT_EQ(HelpViewer::Instance(false), viewer); // one window, reused
    EXPECT_EQ(Shown(), "index.html");
    EXPECT_TRUE(viewer->StatusText().contains(QStringLiteral("Téma 7 nemá")))
        << viewer->StatusText().toStdString();

    viewer->Browser()->backward();
    EXPECT_EQ(Shown(), "topic2.html");
    EXPECT_TRUE(viewer->StatusText().isEmpty());

    // Without the contents the window says what is missing instead of showing nothing.
    fs::remove(TempDir() / "help" / "index.html");
    ShowHelpTopic(help_topic::kFind);
    EXPECT_TRUE(viewer->Browser()->toPlainText().startsWith(
        QString::fromUtf8("Nápověda není nainstalována: chybí ")));
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("index.html")));
}

TEST_F(HelpViewerTest, TheSearchListsThePagesHoldingTheWords) {
    Page("index.html", "<title>Obsah</title>");
    Page("topic16.html", "<title>Editor PRG</title><p>Řádek s chybou najde F8.</p>");
    Page("topic500.html", "<title>Hledání</title><p>Hledá text, ne chybu.</p>");
    ShowHelpTopic(help_topic::kContents);
    HelpViewer* viewer = HelpViewer::Instance(false);
    viewer->Search(QString::fromUtf8("ŘÁDEK chybou"));
    ASSERT_EQ(viewer->Hits()->count(), 1);
    EXPECT_EQ(viewer->Hits()->item(0)->text(), "Editor PRG");
    EXPECT_EQ(Shown(), "topic16.html");
    EXPECT_EQ(viewer->StatusText(), QString::fromUtf8("Nalezeno stránek: 1"));
    viewer->Search(QStringLiteral("nikde"));
    EXPECT_EQ(viewer->Hits()->count(), 0);
    EXPECT_EQ(Shown(), "topic16.html");
    EXPECT_TRUE(viewer->StatusText().contains(QStringLiteral("nejsou")));
}

TEST_F(HelpViewerTest, FOneInADialogOpensItsPageAndTheViewerOutlivesIt) {
    Page("index.html", "<title>Obsah</title>");
    Page("topic500.html", "<title>Hledání</title>");
    TSmartFindForm find;
    QString shownInDialog;
    bool visibleInDialog = false;
    QTimer::singleShot(0, &find, [&] {
        find.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&find));
        QTest::keyClick(find.FindBox(), Qt::Key_F1);
        shownInDialog = Shown();
        HelpViewer* viewer = HelpViewer::Instance(false);
        visibleInDialog = viewer != nullptr && viewer->isVisible();
        find.reject();
    });
    find.Execute();
    EXPECT_EQ(shownInDialog, "topic500.html");
    EXPECT_TRUE(visibleInDialog);
    // Closing the dialog leaves the page open on its own.
    HelpViewer* viewer = HelpViewer::Instance(false);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
}

} // namespace
} // namespace panolcd
