// The project root window: caption, cards, clipboard and delete keys, Escape, the resize rule,
// and the sample project.

#include "projectwindows/ui/rootwindow.h"

#include "app/startup.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "framework/environment/envcontext.h"
#include "framework/exchange/clipboardstream.h"
#include "framework/records/database.h"
#include "framework/records/dbcoll.h"
#include "framework/records/dbdescriptor.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/commands.h"
#include "project/dbtypes.h"
#include "project/lcdbitmap.h"
#include "project/projectcontext.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "projectwindows/ui/bankwindow.h"
#include "projectwindows/ui/pictureimportdialog.h"
#include "support/test_context.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

// The window is a bare main form whose only content is an MDI area, returned through ChildArea.
// Tests count the opened project windows through its subWindowList().
class MainForm final : public TTrMainForm {
public:
    MainForm() : area_(new QMdiArea(this)) { setCentralWidget(area_); }
    QMdiArea* ChildArea() const override { return area_; }

private:
    QMdiArea* area_;
};

// The fixture registers streams, application data and project windows, then shows a 1000 × 800
// main form to host the root window.
class RootWindow : public testing::ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
        // The project windows are registered before any test calls OpenUDBForm.
        RegisterProjectWindows();
        main = std::make_unique<MainForm>();
        main->resize(1000, 800);
        main->show();
    }
    void TearDown() override {
        // The main form is destroyed first. Posted deferred deletes are then flushed, so windows
        // closed with deleteLater are gone before the base context is torn down.
        main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ContextTest::TearDown();
    }

    // With sample set, the sample project is loaded. Otherwise an empty root collection is created
    // with one record of the type that selector 0 picks. In both cases F_LCROOT is opened on
    // record 0. The dynamic_cast yields nullptr if the opened form is not a root window.
    TLcUDBRoot_MDIChild* Open(bool sample) {
        if (sample) {
            EXPECT_TRUE(LoadProjectFile(PANOLCD_SAMPLE_PROJECT).ok);
        } else {
            TDataBase& root = CreateProjectColl(kDBRoot);
            root.Insert(TDBRecordObj::New({}, 0, root.Descriptor()->RecTypeIxOfSelector(0)));
        }
        TDataBase* root = ProjectColl();
        return dynamic_cast<TLcUDBRoot_MDIChild*>(
            OpenUDBForm("F_LCROOT", root, root->Record(0), -1, 0, -1));
    }
    // This is a view over the raw data of the root collection's first record.
    static RootRecordView Root() { return RootRecordView(ProjectColl()->Record(0)->RecData); }
    // The lookup finds the root record's sub-database of the given type. It returns nullptr when
    // the root record has no sub-database list.
    static TDataBase* Cards(std::uint16_t dbTypeId) {
        const auto& subDBs = ProjectColl()->Record(0)->SubDBs;
        return subDBs ? subDBs->GetSkipHiddenDBTidDataBase(-1, dbTypeId) : nullptr;
    }
    // Rows are added to the selection one at a time, so the current row ends on the last one
    // listed. For example, {2, 0} leaves row 0 current.
    static void Select(QListWidget* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows)
            list->setCurrentRow(row, QItemSelectionModel::Select);
    }

    std::unique_ptr<MainForm> main;
};

TEST_F(RootWindow, CaptionCardsHeadersAndCaps) {
    TLcUDBRoot_MDIChild* window = Open(false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("LCD Projekt"));
    const char* const tabs[] = {"Fonty", "Bmp", "Scr", "Map"};
    const char* const headers[] = {"Bank Soubor fontu", "Bank Soubor bitmapy",
                                   "Číslo Identifikátor    Název obrazovky ",
                                   "Addr  TypReg     BSs Identifikátor    Formát"};
    for (int card = 0; card < 4; ++card) {
        EXPECT_EQ(window->Cards()->tabText(card), QString::fromUtf8(tabs[card]));
        EXPECT_EQ(window->Cards()->widget(card)->findChild<QLabel*>()->text(),
                  QString::fromUtf8(headers[card]));
    }
    // The screens card, index 2, is the one shown when the window opens.
    EXPECT_EQ(window->CurrentCard(), 2);
    // The map import button is enabled only while card 3 is current.
    auto* import = window->findChild<QPushButton*>("ImpMapFile_BitBtn");
    EXPECT_FALSE(import->isEnabled());
    window->Cards()->setCurrentIndex(3);
    EXPECT_TRUE(import->isEnabled());
    EXPECT_TRUE(window->findChild<QPushButton*>("RefreshMapFile_BitBtn")->isEnabled());
    // This is the exact edit capability mask the root window reports.
    EXPECT_EQ(window->HandleMessage(kWmQueryEditCaps, 0, 0), 0x40001C78u);

    ProjectColl()->DBFileName = "D:\\P\\A.LCD";
    // After an ecAfterSave command the caption shows the project's file name in brackets after
    // "LCD Projekt".
    window->HandleMessage(kWmEditCmd, ecAfterSave, 0);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("LCD Projekt[D:\\P\\A.LCD]"));
}

TEST_F(RootWindow, TheSampleProjectFillsAllFourCards) {
    TLcUDBRoot_MDIChild* window = Open(true);
    for (int card = 0; card < 4; ++card)
        EXPECT_GT(window->CardList(card)->count(), 0) << card;
}

TEST_F(RootWindow, CopyAFontBankAndPasteIt) {
    TLcUDBRoot_MDIChild* window = Open(true);
    window->Cards()->setCurrentIndex(0);
    QListWidget* list = window->CardList(0);
    const int before = list->count();
    // Ctrl+Insert with nothing selected must leave the clipboard empty.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(ClipBoardStreamMan().IsEmpty()); // nothing selected, nothing copied
    Select(list, {0});
    // With a row selected, Ctrl+Alt+Insert still copies nothing. The copy itself is then done with
    // an ecCopy message.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(ClipBoardStreamMan().IsEmpty());
    window->HandleMessage(kWmEditCmd, ecCopy, 0);
    const std::string copied =
        FontBankRecordView(Cards(kDBFontBanks)->Record(0)->RecData).FontFileName();
    Select(list, {});
    // Shift+Insert with no selection appends the pasted bank, so it lands at index `before` and
    // becomes the validator's selected record.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(list->count(), before + 1);
    TDataBase* fonts = Cards(kDBFontBanks);
    EXPECT_EQ(FontBankRecordView(fonts->Record(before)->RecData).FontFileName(), copied);
    EXPECT_EQ(window->CardValidator(0).SelRecordOf(), fonts->Record(before));

    // With rows picked in any order the paste goes before the first of them.
    Select(list, {2, 0});
    // The selection {2, 0} leaves row 0 current, and the paste lands at index 0.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(fonts->Count(), before + 2);
    EXPECT_EQ(FontBankRecordView(fonts->Record(0)->RecData).FontFileName(), copied);

    // Records of another database type are refused with a message.
    window->Cards()->setCurrentIndex(2);
    const int screens = Cards(kDBScreens)->Count();
    window->HandleMessage(kWmEditCmd, ecPaste, 0);
    EXPECT_EQ(Cards(kDBScreens)->Count(), screens);
    ASSERT_FALSE(User().shown.empty());
}

TEST_F(RootWindow, CutAScreenAndPasteItAtAnotherPosition) {
    TLcUDBRoot_MDIChild* window = Open(true);
    QListWidget* list = window->CardList(2);
    TDataBase* screens = Cards(kDBScreens);
    const int count = screens->Count();
    ASSERT_GE(count, 2);
    const std::string first = ScreenRecordView(screens->Record(0)->RecData).ScrSymb();
    Select(list, {0});
    // No screen window exists yet: opening does nothing and says nothing.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(main->ChildArea()->subWindowList().size(), 1);
    // Shift+Delete cuts the screen to the clipboard. A paste with nothing selected puts it back at
    // the end and makes that row current.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(screens->Count(), count - 1);
    Select(list, {});
    window->HandleMessage(kWmEditCmd, ecPaste, 0);
    ASSERT_EQ(screens->Count(), count);
    EXPECT_EQ(ScreenRecordView(screens->Record(count - 1)->RecData).ScrSymb(), first);
    EXPECT_EQ(list->count(), count);
    EXPECT_EQ(list->currentRow(), count - 1);
    EXPECT_TRUE(User().shown.empty());
}

TEST_F(RootWindow, DeleteRemovesTheSelectedRecordsWithoutAsking) {
    TLcUDBRoot_MDIChild* window = Open(true);
    QListWidget* list = window->CardList(2);
    TDataBase* screens = Cards(kDBScreens);
    ASSERT_EQ(screens->Count(), 2);
    // Both screens are selected in reverse order, and a plain Delete removes them all with no
    // question asked.
    Select(list, {1, 0});
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(screens->Count(), 0);
    EXPECT_EQ(list->count(), 0);

    window->Cards()->setCurrentIndex(1);
    TDataBase* bitmaps = Cards(kDBBitmapBanks);
    ASSERT_EQ(bitmaps->Count(), 5);
    // A pointer to record 2 is kept to show that, after row 1 is deleted, the same record object
    // moves up to index 1.
    TDBRecordObj* next = bitmaps->Record(2);
    Select(window->CardList(1), {1});
    window->findChild<QPushButton*>("Card_ZrusZaznam_Butt")->click();
    ASSERT_EQ(bitmaps->Count(), 4);
    EXPECT_EQ(bitmaps->Record(1), next);
    EXPECT_TRUE(User().shown.empty());
}

TEST_F(RootWindow, EscapeAppliesAndAddCreatesTheMissingDatabase) {
    TLcUDBRoot_MDIChild* window = Open(false);
    auto* name = window->findChild<QLineEdit*>("EditPan_ProjectName_Edit");
    QTest::keyClicks(name, "Novy");
    // Escape applies the typed name instead of discarding it, and the window stays open.
    // ecCommitEdits later applies the next edit the same way.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(Root().ProjectName(), "Novy");
    EXPECT_TRUE(window->isVisible());
    QTest::keyClicks(name, "X");
    window->HandleMessage(kWmEditCmd, ecCommitEdits, 0);
    EXPECT_EQ(Root().ProjectName(), "NovyX");

    // A link of -1 means the root has no register map. Adding a record on card 3 creates that
    // database and sets the link.
    EXPECT_EQ(Root().RegisterMapLink(), -1);
    window->Cards()->setCurrentIndex(3);
    window->findChild<QPushButton*>("Card_PridejZaznam_Butt")->click();
    EXPECT_NE(Root().RegisterMapLink(), -1);
    EXPECT_NE(Cards(kDBRegisterMap), nullptr);
    EXPECT_TRUE(User().shown.empty());
}

TEST_F(RootWindow, ResizeRuleAndOriginalSize) {
    TLcUDBRoot_MDIChild* window = Open(false);
    const RootSavedLayout& saved = window->SavedLayout();
    window->resize(900, 600);
    QWidget* client = window->widget();
    // The expected geometry is computed with the same ResizeCards function and the window's saved
    // layout, for the client area after the resize.
    const RootResized expected = ResizeCards(saved, client->width(), client->height(), 72);
    EXPECT_EQ(window->Cards()->size(), QSize(expected.NotebookWidth, expected.NotebookHeight));
    EXPECT_EQ(window->findChild<QPushButton*>("Card_VlozZaznam_Butt")->x(), expected.ButtonsLeft);
    EXPECT_EQ(window->CardList(1)->width(), expected.Lists[1].Width);

    // ecOrigSize returns the window to 564 × 373 and puts the buttons back at their saved left
    // edge.
    window->HandleMessage(kWmEditCmd, ecOrigSize, 0);
    EXPECT_EQ(window->size(), QSize(564, 373));
    EXPECT_EQ(window->findChild<QPushButton*>("Card_VlozZaznam_Butt")->x(), saved.Buttons[1].Left);
}

TEST_F(RootWindow, ADatabaseThatGoesEmptiesItsListAndClosesTheWindowOnItsRecord) {
    TLcUDBRoot_MDIChild* window = Open(true);
    ASSERT_NE(window, nullptr);
    QPointer<TLcUDBRoot_MDIChild> weak(window);
    ASSERT_GT(window->CardList(0)->count(), 0);

    // The font banks go: their list is emptied, the window stays.
    TDBRecordObj& root = *ProjectColl()->Record(0);
    TDataBase* fonts = Cards(kDBFontBanks);
    // Freeing the font bank sub-database from the root record's list must empty card 0 without
    // closing the window.
    root.SubDBs->AtFree(root.SubDBs->IndexOf(fonts));
    EXPECT_EQ(window->CardList(0)->count(), 0);
    EXPECT_FALSE(weak.isNull());

    // The project goes: the window on its root record closes without a question.
    CloseProjectColl();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weak.isNull());
    EXPECT_TRUE(User().shown.empty());
}

} // namespace
} // namespace panolcd

namespace panolcd {
namespace {

// The register map card loaded from the program's map file: whole, once per line, never half.
class MapImport : public RootWindow {
protected:
    // The sample saved in the test's directory, with its map file beside it.
    TLcUDBRoot_MDIChild* OpenSampleCopy() {
        // skip_existing makes copy_file return without an error when BankWindows::OpenFromCard has
        // already copied these files.
        const auto keep = std::filesystem::copy_options::skip_existing;
        std::filesystem::copy_file(PANOLCD_SAMPLE_PROJECT, TempDir() / "DEMO.LCD", keep);
        std::filesystem::copy_file(PANOLCD_SAMPLE_FILES_DIR "/DEMO.MAP", TempDir() / "DEMO.MAP",
                                   keep);
        // The project is loaded from the temp copy, so its map file is found beside it and any
        // rewrite stays in the test's directory.
        EXPECT_TRUE(LoadProjectFile(FromFsPath(TempDir() / "DEMO.LCD")).ok);
        TDataBase* root = ProjectColl();
        auto* window = dynamic_cast<TLcUDBRoot_MDIChild*>(
            OpenUDBForm("F_LCROOT", root, root->Record(0), -1, 0, -1));
        // Card 3 is made current because the map buttons are enabled only there.
        window->Cards()->setCurrentIndex(3);
        return window;
    }
    // This returns the symbol names of the register map in record order, or an empty list when the
    // map database does not exist.
    static std::vector<std::string> Symbols() {
        std::vector<std::string> symbols;
        TDataBase* map = Cards(kDBRegisterMap);
        for (int i = 0; map != nullptr && i < map->Count(); ++i)
            symbols.push_back(RegisterRecordView(map->Record(i)->RecData).RegSymbName());
        return symbols;
    }
};

TEST_F(MapImport, RefreshReadsTheProjectsMapFileOncePerLine) {
    TLcUDBRoot_MDIChild* window = OpenSampleCopy();
    auto* refresh = window->findChild<QPushButton*>("RefreshMapFile_BitBtn");
    ASSERT_TRUE(refresh->isEnabled());
    const std::vector<std::string> expected = {"Teplota", "Tlacitko", "Tlak",
                                               "Otacky",  "Hlaseni",  "REZIM"};
    // Refreshing twice must give the same six registers, not twelve. Each load replaces the
    // records rather than adding to them.
    for (int load = 0; load < 2; ++load) {
        refresh->click();
        EXPECT_EQ(Symbols(), expected);
        EXPECT_EQ(window->CardList(3)->count(), 6);
    }
    EXPECT_EQ(Cards(kDBRegisterMap)->DBFileName, FromFsPath(TempDir() / "DEMO.MAP"));
    // gtest evaluates the streamed message only on failure, so front() is read only when a message
    // was shown.
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;

    // A damaged file leaves the card as it was and says where it failed; an empty one empties it.
    WriteFile("DEMO.MAP", "$0010;$00;$00;'A';'';\r\n$0011;$00;'B';\r\n");
    refresh->click();
    EXPECT_EQ(Symbols(), expected);
    EXPECT_FALSE(User().shown.empty());
    WriteFile("DEMO.MAP", "");
    refresh->click();
    EXPECT_TRUE(Symbols().empty());
}

// This starts from the empty project, so the map database does not exist until LoadMap creates it,
// fills it with six records and sets the root's link.
TEST_F(MapImport, TheFirstLoadCreatesTheMapDatabase) {
    TLcUDBRoot_MDIChild* window = Open(false);
    window->Cards()->setCurrentIndex(3);
    ASSERT_EQ(Cards(kDBRegisterMap), nullptr);
    EXPECT_TRUE(window->LoadMap(PANOLCD_SAMPLE_FILES_DIR "/DEMO.MAP"));
    ASSERT_NE(Cards(kDBRegisterMap), nullptr);
    EXPECT_EQ(Cards(kDBRegisterMap)->Count(), 6);
    EXPECT_NE(Root().RegisterMapLink(), -1);
}

} // namespace
} // namespace panolcd

namespace panolcd {
namespace {

// The bank and register windows opened from the cards of the sample, its files beside it.
class BankWindows : public MapImport {
protected:
    // The method copies each sample file not already in the temp directory. It opens the root
    // window on the first call and reuses it afterwards. It then presses Space on the given row
    // and returns the newest MDI subwindow as a bank form, or nullptr if it is not one.
    TBankForm* OpenFromCard(int card, int row) {
        for (const auto& entry : std::filesystem::directory_iterator(PANOLCD_SAMPLE_FILES_DIR)) {
            const auto target = TempDir() / entry.path().filename();
            if (entry.is_regular_file() && !std::filesystem::exists(target))
                std::filesystem::copy_file(entry.path(), target);
        }
        if (window_ == nullptr)
            window_ = OpenSampleCopy();
        window_->Cards()->setCurrentIndex(card);
        QListWidget* list = window_->CardList(card);
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
        return dynamic_cast<TBankForm*>(main->ChildArea()->subWindowList().back());
    }
    template <class W> static W* Child(QWidget* window, const char* name) {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    std::string InDir(const char* name) const { return FromFsPath(TempDir() / name); }

    TLcUDBRoot_MDIChild* window_ = nullptr;
};

TEST_F(BankWindows, EachOpensFromItsCardWithItsPanel) {
    struct Case {
        int card;
        const char* form;
        const char* caption;
        std::size_t bytes;
        const char* cancel;
    } const cases[] = {
        {0, "F_PRJFNT", "Bank fontu", 297, "Storno_Butt"},
        {1, "F_PRJBMP", "Bank bitmapy", 256, "Storno_Butt"},
        {3, "F_PRJMAP", "Sledovaný register", 58, "Opustit_Butt"},
    };
    for (const Case& c : cases) {
        TBankForm* bank = OpenFromCard(c.card, 0);
        ASSERT_NE(bank, nullptr) << c.form;
        EXPECT_EQ(bank->WindowClass(), c.form);
        EXPECT_EQ(bank->windowTitle(), QString::fromUtf8(c.caption));
        // The panel's buffer size per form is 297, 256 and 58 bytes. It must equal the transfer
        // buffer size of the edited copy.
        EXPECT_EQ(bank->GetEditPanBuff(0).size(), c.bytes);
        EXPECT_EQ(bank->GetEditPanBuff(0).size(),
                  bank->EditValidator().EditedCopy()->GetTrBuffSize());
        EXPECT_EQ(bank->HandleMessage(kWmQueryEditCaps, 0, 0), 0x400u);
        EXPECT_NE(Child<QPushButton>(bank, c.cancel), nullptr) << c.form;
        // Each form's cancel button closes it, so the next case opens a fresh window.
        Child<QPushButton>(bank, c.cancel)->click();
    }
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

TEST_F(BankWindows, TheFontPreviewHoldsOneFileAndLetsItGo) {
    // Fonts held by the project context are counted before opening. The preview must add exactly
    // one and remove it again.
    const int fonts = ProjectCtx().fonts.Count();
    TBankForm* bank = OpenFromCard(0, 1);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->Preview()->HeldName(), InDir("velky.fnt"));
    EXPECT_EQ(ProjectCtx().fonts.Count(), fonts + 1);
    const QImage before = bank->PreviewImage()->pixmap().toImage();
    QTest::keyClicks(Child<QLineEdit>(bank, "EditPan_FontPreviewStr_Edit"), "XYZ");
    EXPECT_NE(bank->PreviewImage()->pixmap().toImage(), before);
    // Typing a preview string redraws the preview but keeps the count at fonts + 1.
    EXPECT_EQ(ProjectCtx().fonts.Count(), fonts + 1); // drawn again, not loaded again
    EXPECT_TRUE(bank->IsEditPanModified(0));

    // A file name that does not exist releases the held font, and a valid one loads one again.
    // Cancelling releases it once deferred deletes are flushed.
    bank->FileEdit()->setText("chybi.fnt");
    EXPECT_EQ(bank->Preview()->HeldName(), "");
    EXPECT_EQ(ProjectCtx().fonts.Count(), fonts);
    bank->FileEdit()->setText("tucny.fnt");
    EXPECT_EQ(ProjectCtx().fonts.Count(), fonts + 1);
    bank->CancelAction();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ProjectCtx().fonts.Count(), fonts);
}

TEST_F(BankWindows, FileNamesInTheProjectDirectoryAreStoredBare) {
    TBankForm* bank = OpenFromCard(1, 0);
    ASSERT_NE(bank, nullptr);
    // A file inside the project directory is shown by its bare name and previewed. A file
    // elsewhere keeps its full path and has no preview.
    bank->TakeSearchedFile(InDir("napoveda.bmp"));
    EXPECT_EQ(bank->FileEdit()->text(), "napoveda.bmp");
    EXPECT_NE(bank->Preview()->BitmapPreview(), nullptr);
    bank->TakeSearchedFile("/elsewhere/X.BMP");
    EXPECT_EQ(bank->FileEdit()->text(), "/elsewhere/X.BMP");
    EXPECT_EQ(bank->Preview()->BitmapPreview(), nullptr);
    // A name Windows-1250 cannot spell is refused, and the edit keeps what it had.
    bank->TakeSearchedFile(FileNameFromUtf8(FileNameToUtf8(InDir("")) + "\xCE\xA9.bmp"));
    EXPECT_EQ(bank->FileEdit()->text(), "/elsewhere/X.BMP");
    ASSERT_EQ(User().shown.size(), 1u);
    // So is a name longer than the record holds; in the project directory it is stored bare.
    bank->TakeSearchedFile("/elsewhere/" + std::string(250, 'x') + ".bmp");
    EXPECT_EQ(bank->FileEdit()->text(), "/elsewhere/X.BMP");
    ASSERT_EQ(User().shown.size(), 2u);
    bank->TakeSearchedFile(InDir((std::string(250, 'x') + ".bmp").c_str()));
    EXPECT_EQ(bank->FileEdit()->text(), QString(250, 'x') + ".bmp");
    EXPECT_EQ(User().shown.size(), 2u);
    // Typed with its directory, stored without it.
    bank->FileEdit()->setText(QString::fromStdString(InDir("porucha.bmp")));
    bank->MarkEditPanModified(0);
    ASSERT_TRUE(bank->ApplyAction());
    EXPECT_EQ(BitmapBankRecordView(bank->EditValidator().StoredRecord()->RecData).BmpFileName(),
              "porucha.bmp");
}

TEST_F(BankWindows, TheRegisterWindowRefusesWhatTheMapCannotHold) {
    TBankForm* map = OpenFromCard(3, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Child<QLineEdit>(map, "EditPan_AddrReg_Edit")->text(), "$0010");
    const TDBRecordObj* stored = map->EditValidator().StoredRecord();
    const std::vector<std::uint8_t> before = stored->RecData;
    struct Case {
        const char* edit;
        const char* typed;
    } const refused[] = {{"EditPan_AddrReg_Edit", "2001"}, {"EditPan_RegSymbName_Edit", "Příliš"}};
    for (const Case& c : refused) {
        User().shown.clear();
        auto* edit = Child<QLineEdit>(map, c.edit);
        edit->setText(QString::fromUtf8(c.typed));
        map->MarkEditPanModified(0);
        EXPECT_FALSE(map->ApplyAction()) << c.typed;
        EXPECT_EQ(User().shown.size(), 1u) << c.typed;
        EXPECT_EQ(stored->RecData, before) << c.typed;
        map->RevertAction();
    }
}

TEST_F(BankWindows, APictureBecomesAnLcdBitmapBesideTheProject) {
    // The left half of the picture is blue and the right half red, so the conversion dialog has
    // colours to reduce.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 150; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(InDir("barvy.png"))));
    TBankForm* bank = OpenFromCard(1, 0);
    ASSERT_NE(bank, nullptr);
    bool shown = false;
    // The single-shot timer fires once ImportPicture's modal dialog is running. It picks dithering
    // and accepts the dialog. `shown` proves the dialog appeared.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TPictureImport_Dlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        shown = true;
        dialog->DitherButton()->click();
        dialog->accept();
    });
    EXPECT_TRUE(bank->ImportPicture(InDir("barvy.png")));
    EXPECT_TRUE(shown);
    // The converted file is written beside the project as barvy.bmp and stored bare. The bitmap is
    // 240 × 128 at 1 bit per pixel.
    EXPECT_EQ(bank->FileEdit()->text(), "barvy.bmp");
    const BmpImage* preview = bank->Preview()->BitmapPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 240);
    EXPECT_EQ(preview->height, 128);
    TLCDBitmapObject accepted(7, InDir("barvy.bmp"));
    ASSERT_NE(accepted.Bitmap(), nullptr);
    EXPECT_EQ(accepted.Bitmap()->bitsPerPixel, 1);
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

// Accepts the conversion dialog, and answers the save dialog with `saveAs` (noting where it
// started), as each comes up.
class ImportDialogs {
public:
    // The timer polls the active modal widget every 10 ms for as long as this object lives. An
    // instance must therefore outlive the call that raises the dialogs.
    explicit ImportDialogs(std::string saveAs = {}) : saveAs_(std::move(saveAs)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(10);
    }
    bool converted = false;
    QString savedFrom; // the save dialog's first directory; empty: none was shown

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<TPictureImport_Dlg*>(modal)) {
            converted = true;
            dialog->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The directory the save dialog opened in is noted before the file is chosen.
            savedFrom = files->directory().absolutePath();
            files->selectFile(QString::fromStdString(saveAs_));
            static_cast<QDialog*>(files)->accept(); // QFileDialog keeps its override protected
        }
    }
    std::string saveAs_;
    QTimer timer_;
};

// A picture of one grey level, written by Qt in the format its name gives.
void SavePicture(const std::string& file, int level) {
    // The picture is 300 × 200 in a single grey level; Qt picks the format from the file's
    // extension.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(level, level, level));
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
}

TEST_F(BankWindows, AnUnsavedProjectAsksWhereThePictureGoes) {
    TBankForm* bank = OpenFromCard(1, 0);
    ASSERT_NE(bank, nullptr);
    SavePicture(InDir("barvy.png"), 0);
    // The project name is cleared, so the bitmap has no project directory to go to and a save
    // dialog is raised.
    SetProjectFileName("");
    // The working directory is no place for it.
    std::filesystem::create_directory(TempDir() / "work");
    std::filesystem::create_directory(TempDir() / "kept");
    // The working directory is saved and later restored. Meanwhile it points at an empty directory
    // that must still be empty afterwards.
    const auto workDir = std::filesystem::current_path();
    std::filesystem::current_path(TempDir() / "work");
    const std::string kept = InDir("kept/BARVY.BMP");
    bool imported = false;
    {
        ImportDialogs dialogs(kept);
        imported = bank->ImportPicture(InDir("barvy.png"));
        EXPECT_TRUE(dialogs.converted);
        EXPECT_EQ(dialogs.savedFrom, QDir::homePath());
    }
    std::filesystem::current_path(workDir);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(std::filesystem::is_empty(TempDir() / "work"));
    EXPECT_TRUE(TLCDBitmapObject(7, kept).Bitmap() != nullptr);
    // Named in full, so the project finds it wherever it is saved.
    EXPECT_EQ(bank->FileEdit()->text(), QString::fromStdString(kept));
    ASSERT_NE(bank->Preview()->BitmapPreview(), nullptr);
    // A picture of level 0 converts to ink, so the middle pixel is set.
    EXPECT_TRUE(bank->Preview()->BitmapPreview()->Ink(120, 64));
}

TEST_F(BankWindows, AReimportedPictureRewritesItsOneFileAndEveryPreviewShowsIt) {
    // LOGO.BMP beside the project is a picture of colours: imported, it becomes an LCD bitmap
    // of its own name. Then logo.png replaces it.
    SavePicture(InDir("LOGO.BMP"), 255);
    SavePicture(InDir("logo.png"), 0);
    TBankForm* bank = OpenFromCard(1, 0);
    ASSERT_NE(bank, nullptr);
    TBankForm* other = OpenFromCard(1, 1);
    ASSERT_NE(other, nullptr);
    // Names are compared without letter case, so LOGO.BMP and any logo.bmp count as one name. The
    // list must hold exactly one such file.
    const auto logos = [this] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(TempDir()))
            if (SameTextAscii(entry.path().filename().string(), "logo.bmp")) // not its copy
                found.push_back(entry.path().filename().string());
        return found;
    };
    for (const char* picture : {"LOGO.BMP", "logo.png"}) {
        User().shown.clear();
        // Each import asks once whether to overwrite LOGO.BMP, with No as the default button, and
        // the prepared answer is Yes.
        User().answers = {MsgResult::Yes};
        ImportDialogs dialogs;
        ASSERT_TRUE(bank->ImportPicture(InDir(picture))) << picture;
        ASSERT_EQ(User().shown.size(), 1u) << picture;
        EXPECT_EQ(User().shown[0].text,
                  testing::Cz("Soubor ") + InDir("LOGO.BMP") + testing::Cz(" existuje. Přepsat?"));
        EXPECT_EQ(User().shown[0].defaultButton, MsgDefault::No); // Enter keeps the file
        EXPECT_EQ(logos(), std::vector<std::string>{"LOGO.BMP"}) << picture;
        EXPECT_EQ(bank->FileEdit()->text(), "LOGO.BMP");
        // The second window may show another file. It is pointed at LOGO.BMP so both previews read
        // the same file.
        if (other->FileEdit()->text() != "LOGO.BMP")
            other->FileEdit()->setText("LOGO.BMP");
        // Both previews show what was written last: white, then black in the middle.
        const bool ink = std::string(picture) == "logo.png";
        for (TBankForm* window : {bank, other}) {
            ASSERT_NE(window->Preview()->BitmapPreview(), nullptr) << picture;
            EXPECT_EQ(window->Preview()->BitmapPreview()->Ink(120, 64), ink) << picture;
            EXPECT_EQ(window->PreviewImage()->pixmap().toImage().pixel(120, 64),
                      ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << picture;
        }
    }
}

} // namespace
} // namespace panolcd
