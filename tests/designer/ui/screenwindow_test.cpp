// The screen design window in the program: opened from the project window on the sample's first
// screen, it takes an object of every kind from the main window's actions, and the saved project
// holds them.

#include "designer/ui/screenwindow.h"

#include "app/startup.h"
#include "app/ui/caselayersform.h"
#include "app/ui/mainwindow.h"
#include "common/cp1250.h"
#include "common/format.h"
#include "common/paths.h"
#include "designer/designercontext.h"
#include "designer/terminalview.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/ui/qtclipboardport.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/bmpfile.h"
#include "project/dbtypes.h"
#include "project/lcdbitmap.h"
#include "project/projectrecords.h"
#include "projectwindows/ui/rootwindow.h"
#include "support/deadline.h"
#include "support/sample_project.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>

namespace panolcd {
namespace {

// How many object records of `kind` the project text holds.
int KindCount(const std::string& text, int kind) {
    const std::string token = "\r\n    (" + PrintfC("$%02X;", kind);
    int count = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1))
        ++count;
    return count;
}

class ScreenWindow : public testing::SampleProjectTest {
protected:
    // The first screen's window, opened from the project window the main window shows; the
    // windows are registered before the main window is made.
    static TLCDDisplay_Form* OpenFirstScreen(TAppMainForm& form) {
        form.show();
        QCoreApplication::sendPostedEvents(&form);
        EXPECT_EQ(form.MdiArea()->subWindowList().size(), 1);
        auto* root = dynamic_cast<TLcUDBRoot_MDIChild*>(form.MdiArea()->subWindowList().front());
        if (root == nullptr)
            return nullptr;
        QListWidget* screens = root->CardList(2);
        screens->setCurrentRow(0);
        QTest::keyClick(screens, Qt::Key_Space);
        EXPECT_EQ(form.MdiArea()->subWindowList().size(), 2);
        auto* window = dynamic_cast<TLCDDisplay_Form*>(form.MdiArea()->subWindowList().back());
        if (window != nullptr)
            form.MdiArea()->setActiveSubWindow(window);
        return window;
    }
};

TEST_F(ScreenWindow, OpensFromTheProjectWindowAndTakesEveryKindOfObject) {
    const std::filesystem::path sample = UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("SCR_HLAVNI-Hlavní obrazovka"));
    const int loaded = static_cast<int>(window->Designer().Scene().Objects().size());
    EXPECT_GT(loaded, 10);

    // The screen shows its case layers, so the Case button is down: every insertion action
    // works on the window.
    EXPECT_TRUE(form.Action("CaseLayer_Action")->isChecked());
    const char* const actions[] = {
        "LCDObjText_Action",  "LCDObjPoint_Action",     "LCDObjLine_Action",
        "LCDObjRect_Action",  "LCDObjFill_Action",      "LCDObjCircle_Action",
        "LCDObjPrint_Action", "LCDObjEdit_Action",      "LCDObjEditP_Action",
        "LCDObjGraph_Action", "LCDObjGraphXY_Action",   "LCDObjBar_Action",
        "LCDObjEnum_Action",  "LCDObjCase_Action",      "LCDObjOnKey_Action",
        "LCDObjWait_Action",  "LCDObjEditEnter_Action", "LCDObjCaseBMP_Action"};
    for (const char* name : actions) {
        QAction* action = form.Action(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    EXPECT_EQ(static_cast<int>(window->Designer().Scene().Objects().size()), loaded + 18);
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;

    const std::string before = ReadFile(sample);
    form.Action("SaveProject_Action")->trigger();
    const std::string saved = ReadFile(sample);
    for (int kind = 2; kind <= 19; ++kind)
        EXPECT_EQ(KindCount(saved, kind), KindCount(before, kind) + 1) << "kind " << kind;

    // Zoom and layers come from the main window too.
    form.Action("Zoom4_Action")->trigger();
    EXPECT_EQ(window->Designer().Zoom(), 4);
    form.Action("GraphicLayer_Action")->trigger();
    EXPECT_EQ(window->Designer().Layers() & 0x4u, 0u);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The case-layer window is there over a screen window with case layers shown, and nowhere else.
TEST_F(ScreenWindow, TheCaseWindowShowsOnlyOverAScreenWindow) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    const QWidget* caseWindow = form.CaseLayersForm();
    EXPECT_TRUE(caseWindow->isVisible());
    form.OpenInGeneralEditor(FromFsPath(TempDir() / "NEW.TXT"));
    EXPECT_FALSE(caseWindow->isVisible());
    form.MdiArea()->setActiveSubWindow(window);
    EXPECT_TRUE(caseWindow->isVisible());
    form.MdiArea()->setActiveSubWindow(form.MdiArea()->subWindowList().front()); // the project's
    EXPECT_FALSE(caseWindow->isVisible());
    form.MdiArea()->setActiveSubWindow(window);
    User().answers = {MsgResult::No};
    form.Action("CloseProject_Action")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(caseWindow->isVisible());
}

// A window opens at the zoom the main window shows, and leaves the main window's zoom as it is.
TEST_F(ScreenWindow, OpensAtTheMainWindowsZoom) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* first = OpenFirstScreen(form);
    ASSERT_NE(first, nullptr);
    for (const int zoom : {4, 2}) {
        form.Action("Zoom" + std::to_string(zoom) + "_Action")->trigger();
        auto* root = dynamic_cast<TLcUDBRoot_MDIChild*>(form.MdiArea()->subWindowList().front());
        ASSERT_NE(root, nullptr);
        root->CardList(2)->setCurrentRow(1);
        QTest::keyClick(root->CardList(2), Qt::Key_Space);
        auto* opened = dynamic_cast<TLCDDisplay_Form*>(form.MdiArea()->currentSubWindow());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->Designer().Zoom(), zoom);
        EXPECT_EQ(form.Controller().CurrentZoom(), zoom);
        EXPECT_TRUE(form.Action("Zoom" + std::to_string(zoom) + "_Action")->isChecked());
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Opened again, a screen would come back as it was left: the next one is new again.
        DesignerCtx().screenPlaces = {};
    }
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

// Empty space shows the cross, an object the arrow, however often the mouse goes between them.
TEST_F(ScreenWindow, EmptySpaceKeepsTheCrossCursor) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    QWidget* viewport = window->View().viewport();
    const QPoint empty(viewport->width() - 3, viewport->height() - 3);
    for (const SceneObject& entry : window->Designer().Scene().Objects())
        ASSERT_FALSE(entry.object->WindowRect().Contains(empty.x(), empty.y()));
    const Frame f = window->Designer().Scene().Objects().back().object->Bounds();
    const QPoint object(f.left + f.width / 2, f.top + f.height / 2);
    const std::pair<QPoint, Qt::CursorShape> moves[] = {
        {empty, Qt::CrossCursor},  {empty + QPoint(-1, 0), Qt::CrossCursor},
        {object, Qt::ArrowCursor}, {empty, Qt::CrossCursor},
        {empty, Qt::CrossCursor},
    };
    for (const auto& [to, shape] : moves) {
        QTest::mouseMove(viewport, to);
        EXPECT_EQ(viewport->cursor().shape(), shape) << to.x() << "," << to.y();
    }
    // A band drawn over empty space ends with the cross too.
    QTest::mousePress(viewport, Qt::LeftButton, {}, empty);
    QTest::mouseMove(viewport, empty - QPoint(20, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, empty - QPoint(20, 20));
    EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A text far beyond the LCD (a damaged record) is painted at once at every zoom.
TEST_F(ScreenWindow, PaintsATextFarAwayAtOnce) {
    const std::filesystem::path sample = UseSampleProject();
    std::string text = ReadFile(sample);
    const std::string record = "($07;$01;$01;$00;$00000001;$0000;$0000000A;";
    const std::size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + record.size() - 10, 9, "$23C34600"); // X1 = 600000000
    WriteFile(sample.filename().string(), text);
    // The default font beside the program draws the text.
    std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    const testing::Deadline deadline(std::chrono::seconds(60), "painting a text far away");
    for (const char* zoom : {"Zoom1_Action", "Zoom2_Action", "Zoom4_Action"}) {
        form.Action(zoom)->trigger();
        EXPECT_FALSE(window->grab().isNull()) << zoom;
    }
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window's own keys arrive through the real key events, past the main window's shortcuts
// (Ctrl+A is the editors' replace): arrows move, Ctrl+A selects, Ctrl+D duplicates; the grid
// button reaches the window.
TEST_F(ScreenWindow, ArrowsCtrlAAndCtrlDEditTheScreen) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    ScreenDesigner& designer = window->Designer();
    ScreenView& view = window->View();
    view.setFocus();
    form.Action("Zoom2_Action")->trigger();

    // A new object is selected alone: the arrows move it by a pixel and by the grid step.
    form.Action("LCDObjRect_Action")->trigger();
    const TLCDObject& added = *designer.Scene().Objects().back().object;
    const Frame at = added.Bounds();
    const Scroll scroll = designer.ScrollPosition();
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(added.Bounds().left, at.left + 2);
    EXPECT_EQ(added.Bounds().top, at.top + 8 * 2);
    EXPECT_EQ(designer.LastChange(), ChangeKind::Nudge);
    EXPECT_EQ(designer.ScrollPosition().h, scroll.h); // the arrows no longer scroll
    EXPECT_EQ(designer.ScrollPosition().v, scroll.v);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(added.Bounds().width, at.width + 2);
    EXPECT_EQ(designer.LastChange(), ChangeKind::Resize);

    int selectable = 0;
    for (const SceneObject& entry : designer.Scene().Objects())
        selectable += entry.object->IsShownFor(designer.Layers(), designer.HelpMode()) &&
                      !entry.object->Locked();
    ASSERT_GT(selectable, 1);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(designer.SelectedCount(), selectable);

    const std::size_t count = designer.Scene().Objects().size();
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(designer.LastChange(), ChangeKind::Duplicate);
    EXPECT_EQ(designer.Scene().Objects().size(), count + static_cast<std::size_t>(selectable));
    EXPECT_EQ(designer.SelectedCount(), selectable);

    QAction* grid = form.Action("Grid_Action");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(designer.GridOn());
    grid->trigger();
    EXPECT_TRUE(grid->isChecked());
    EXPECT_TRUE(designer.GridOn());
    EXPECT_EQ(designer.GridStep(), 8);
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ctrl+D and Ctrl+C with Ctrl+V put the copy a grid step right and down of its original, the
// other way at the LCD's right and bottom edges, on the LCD of the project's terminal.
TEST_F(ScreenWindow, EveryCopyGoesAGridStepAwayOnTheTerminalsLcd) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    EnvCtx().clipboard = std::make_unique<QtClipboardPort>();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    form.activateWindow(); // for the main window's Ctrl+C and Ctrl+V
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ScreenDesigner& designer = window->Designer();
    ScreenView& view = window->View();
    const auto key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&view, key, modifiers);
        QCoreApplication::processEvents(); // the posted command, then the clipboard's news
        QCoreApplication::processEvents();
        designer.StoreObjects();
        const ObjectRecordView v(designer.Scene().Objects().back().record->RecData);
        return LcdCoords{v.X1(), v.Y1(), v.X2(), v.Y2()};
    };
    // Terminal, the original's top-left (10 x 10 pixels), where its copy goes.
    const std::array<int, 5> cases[] = {
        {10, 10, 10, 8, 8}, {10, 230, 10, -8, 8}, {10, 10, 118, 8, -8}, {10, 230, 118, -8, -8},
        {3, 40, 20, 8, 8},  {3, 118, 10, -8, 8},  {3, 10, 54, 8, -8},   {3, 118, 54, -8, -8}};
    for (const auto& [terminal, x, y, dx, dy] : cases) {
        SCOPED_TRACE("terminal " + std::to_string(terminal) + " at " + std::to_string(x) + "," +
                     std::to_string(y));
        ApplyTerminalType(terminal);
        view.setFocus();
        form.Action("LCDObjFill_Action")->trigger();
        designer.Scene().Objects().back().object->PlaceAt({x, y, x + 9, y + 9}, {});
        const std::size_t count = designer.Scene().Objects().size();
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(key(Qt::Key_D, Qt::ControlModifier),
                  (LcdCoords{x + dx, y + dy, x + dx + 9, y + dy + 9}));
        key(Qt::Key_Delete, {});
        EXPECT_EQ(key(Qt::Key_V, Qt::ControlModifier),
                  (LcdCoords{x + dx, y + dy, x + dx + 9, y + dy + 9}));
        EXPECT_EQ(designer.Scene().Objects().size(), count + 1);
    }
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The toolbar's "Náhled terminálu" and F12: the window shows the LCD alone, one bit a pixel at the
// zoom, with the case variant the case-layer window chose; a click changes nothing, and turning
// the preview off gives back the selection and the scroll.
TEST_F(ScreenWindow, TheTerminalPreviewShowsOnlyTheLcd) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    ScreenDesigner& designer = window->Designer();
    form.Action("Zoom2_Action")->trigger();
    window->resize(700, 420);
    QCoreApplication::processEvents();
    window->ScrollTo(8, 4);
    // The case-layer window chooses the variant shown: the one of layer 5, with its own bitmap.
    form.CaseLayersForm()->List()->setCurrentIndex(2);
    ScreenView& view = window->View();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    const int selected = designer.SelectedCount();
    ASSERT_GT(selected, 1);
    const int changes = designer.ChangeCount();

    QAction* preview = form.Action("TerminalPreview_Action");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    preview->trigger();
    ASSERT_TRUE(designer.TerminalPreview());
    EXPECT_FALSE(form.Action("LCDObjText_Action")->isEnabled());
    const auto compare = [&](std::uint32_t layers) {
        const QImage grab = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const BmpImage lcd = designer.Scene().PaintLcd(layers).Image();
        const Scroll s = designer.ScrollPosition();
        int wrong = 0;
        for (int y = 0; y < grab.height(); ++y) {
            for (int x = 0; x < grab.width(); ++x) {
                const int lx = (x + s.h) / 2;
                const int ly = (y + s.v) / 2;
                const QRgb want = lx >= 240 || ly >= 128 ? qRgb(192, 192, 192)
                                  : lcd.Ink(lx, ly)      ? qRgb(0, 0, 0)
                                                         : qRgb(255, 255, 255);
                wrong += grab.pixel(x, y) != want;
            }
        }
        return wrong;
    };
    EXPECT_EQ(designer.PreviewLayers(), 0x7 | 1u << 5);
    EXPECT_EQ(compare(designer.PreviewLayers()), 0);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(60, 40));
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(designer.SelectedCount(), selected);
    EXPECT_EQ(designer.ChangeCount(), changes);

    QTest::keyClick(&view, Qt::Key_F12);
    QCoreApplication::processEvents();
    EXPECT_FALSE(designer.TerminalPreview());
    form.UpdateActions();
    EXPECT_FALSE(preview->isChecked());
    EXPECT_TRUE(form.Action("LCDObjText_Action")->isEnabled());
    EXPECT_EQ(designer.SelectedCount(), selected);
    EXPECT_EQ(designer.ScrollPosition().h, 8);
    EXPECT_EQ(designer.ScrollPosition().v, 4);
    EXPECT_NE(compare(0x7 | 1u << 5), 0); // the designer's view again, its frames and boxes
    QTest::keyClick(&view, Qt::Key_F12);
    EXPECT_TRUE(designer.TerminalPreview());
    form.UpdateActions();
    EXPECT_TRUE(preview->isChecked());
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The status line says when the selected object is left out of the include file (the screen
// already has a Wait object) or lies beyond the LCD (inserted where the window is scrolled to).
TEST_F(ScreenWindow, TheStatusLineTellsOfALeftOutOrOffLcdSelection) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    const auto panel = [&form] { return form.StatusPanel(2)->text(); };
    // Each inserted where the window looks, so that each selection has its own rectangle.
    window->ScrollTo(400, 0);
    form.Action("LCDObjWait_Action")->trigger();
    EXPECT_TRUE(panel().endsWith("] CmdWait | negeneruje se | mimo LCD")) << panel().toStdString();
    window->ScrollTo(0, 0);
    form.Action("LCDObjEditEnter_Action")->trigger();
    EXPECT_TRUE(panel().endsWith("] EditEnter | negeneruje se")) << panel().toStdString();
    window->ScrollTo(40, 0);
    form.Action("LCDObjPoint_Action")->trigger();
    EXPECT_TRUE(panel().endsWith("] Point")) << panel().toStdString();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen drawn without some of its fonts and pictures names them in the status line.
TEST_F(ScreenWindow, TheStatusLineNamesTheFilesTheScreenIsDrawnWithout) {
    namespace fs = std::filesystem;
    UseSampleProject();
    fs::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    RegisterProjectWindows();
    RegisterScreenWindow();
    const std::string lacking = "Chybějící nebo vadné soubory písem a obrázků: ";
    for (const bool filesThere : {false, true}) {
        if (filesThere) {
            for (const char* file : {"velky.fnt", "tucny.fnt", "pozadi.bmp", "napoveda.bmp",
                                     "porucha.bmp", "rucni.bmp"})
                fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / file, TempDir() / file);
        }
        TAppMainForm form({});
        TLCDDisplay_Form* window = OpenFirstScreen(form);
        ASSERT_NE(window, nullptr);
        const QString status = form.StatusPanel(3)->text();
        EXPECT_EQ(status.toStdString(),
                  filesThere ? "" : lacking + "pozadi.bmp, napoveda.bmp, velky.fnt, porucha.bmp");
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A screen opened again comes back at the zoom, size and scroll position its window was closed
// with, whatever the main window's zoom is by then.
TEST_F(ScreenWindow, AScreenOpenedAgainIsShownAsItWasLeft) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    const QSize fresh = window->size();
    form.Action("Zoom4_Action")->trigger();
    window->resize(fresh.width() + 64, fresh.height() + 32);
    QCoreApplication::processEvents();
    window->ScrollTo(120, 44);
    ASSERT_EQ(window->Designer().ScrollPosition().h, 120);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.Action("Zoom1_Action")->trigger();

    window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Designer().Zoom(), 4);
    EXPECT_EQ(window->size(), QSize(fresh.width() + 64, fresh.height() + 32));
    EXPECT_EQ(window->Designer().ScrollPosition().h, 120);
    EXPECT_EQ(window->Designer().ScrollPosition().v, 44);
    EXPECT_EQ(window->View().horizontalScrollBar()->value(), 120);
    EXPECT_EQ(window->View().verticalScrollBar()->value(), 44);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ctrl+F11 names the picture from the screen's symbol as --render does: never over a file of the
// project (whatever the letter case), never outside its folder, never a twin spelling of a file
// there; a replaced file keeps its safety copy.
TEST_F(ScreenWindow, CtrlF11SavesBesideTheProjectByTheRenderersRules) {
    namespace fs = std::filesystem;
    UseSampleProject();
    // The sample's bitmap bank 1, the background of the screen.
    fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "pozadi.bmp", TempDir() / "pozadi.bmp");
    const std::string background = ReadFile(TempDir() / "pozadi.bmp");
    WriteFile("shot.bmp", "old");
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    ScreenView& view = window->View();
    const struct {
        const char* symbol;
        const char* written; // none: refused
        const char* said;
    } cases[] = {
        {"pozadi", nullptr, "pozadi.bmp: výstupní soubor by přepsal soubor projektu"},
        {"POZADI", nullptr, "POZADI.bmp: výstupní soubor by přepsal soubor projektu"},
        {"../x", "___x.bmp", "Uloženo do "},
        {"Shot", "shot.bmp", "Uloženo do "},
    };
    for (const auto& c : cases) {
        ScreenRecordView(window->Designer().Screen()->RecData).SetScrSymb(c.symbol);
        User().shown.clear();
        QTest::keyClick(&view, Qt::Key_F11, Qt::ControlModifier);
        ASSERT_EQ(User().shown.size(), 1u) << c.symbol << ": " << User().shown.back().text;
        const std::string said = Cp1250ToUtf8(User().shown.front().text);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (c.written != nullptr) {
            EXPECT_EQ(said, "Uloženo do " + FromFsPath(TempDir() / c.written));
            EXPECT_TRUE(ReadBmpFile(FromFsPath(TempDir() / c.written)).ok) << c.symbol;
        }
    }
    EXPECT_EQ(ReadFile(TempDir() / "pozadi.bmp"), background);
    EXPECT_EQ(ReadFile(TempDir() / "shot.~mp"), "old");
    for (const char* absent : {"POZADI.bmp", "Shot.bmp", "pozadi.~mp", "../x.bmp"})
        EXPECT_FALSE(fs::exists(TempDir() / absent)) << absent;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ctrl+F11 saves what the terminal shows, the case variant the case-layer window chose, with the
// preview off or on, and says where.
TEST_F(ScreenWindow, CtrlF11SavesTheTerminalsViewAlsoInThePreview) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    ScreenDesigner& designer = window->Designer();
    ScreenView& view = window->View();
    const std::string file = FromFsPath(TempDir() / "SCR_HLAVNI.bmp");
    // The window hides its graphics; the terminal draws them.
    form.Action("GraphicLayer_Action")->trigger();
    ASSERT_EQ(designer.Layers() & 0x4u, 0u);
    for (const bool preview : {false, true}) {
        if (preview)
            QTest::keyClick(&view, Qt::Key_F12);
        ASSERT_EQ(designer.TerminalPreview(), preview);
        form.CaseLayersForm()->List()->setCurrentIndex(preview ? 2 : 1);
        const std::uint32_t terminal = 0x7 | 1u << (preview ? 5 : 4);
        ASSERT_EQ(designer.PreviewLayers(), terminal);
        User().shown.clear();
        std::filesystem::remove(file);
        QTest::keyClick(&view, Qt::Key_F11, Qt::ControlModifier);
        ASSERT_EQ(User().shown.size(), 1u) << preview;
        EXPECT_EQ(User().shown.front().text, Utf8ToCp1250("Uloženo do ") + file);
        const BmpReadResult saved = ReadBmpFile(file);
        ASSERT_TRUE(saved.ok) << preview;
        EXPECT_EQ(saved.image.ink, designer.Scene().PaintLcd(terminal).Image().ink) << preview;
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In the terminal preview the case-layer window lists each case construct by its control
// variable, with its variants' constants, and each shows the variant chosen for it, as two
// --case choices would: a copy of the screen's construct shows another variant than the original.
TEST_F(ScreenWindow, ThePreviewChoosesAVariantForEachCaseConstruct) {
    UseSampleProject();
    RegisterProjectWindows();
    RegisterScreenWindow();
    TAppMainForm form({});
    TLCDDisplay_Form* window = OpenFirstScreen(form);
    ASSERT_NE(window, nullptr);
    ScreenDesigner& designer = window->Designer();
    ScreenView& view = window->View();
    view.setFocus();
    for (const SceneObject& entry : designer.Scene().Objects()) {
        if (entry.object->Kind == kObjCmdCase)
            entry.object->Select();
    }
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(CaseConstructs(designer.Scene()).size(), 2u);
    TCaseLayers_Form& cases = *form.CaseLayersForm();
    form.UpdateActions();
    EXPECT_EQ(cases.PreviewList(0), nullptr); // only in the preview

    QTest::keyClick(&view, Qt::Key_F12);
    form.UpdateActions();
    ASSERT_TRUE(designer.TerminalPreview());
    for (const int construct : {0, 1}) {
        QComboBox* list = cases.PreviewList(construct);
        ASSERT_NE(list, nullptr) << construct;
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), "0");
        EXPECT_EQ(list->itemText(2), "ELSE");
        EXPECT_EQ(list->currentIndex(), 0); // the case layer above: layer 3
    }
    const auto labels = cases.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "STAV");
    cases.PreviewList(0)->setCurrentIndex(1);
    cases.PreviewList(1)->setCurrentIndex(2);
    EXPECT_EQ(designer.PreviewLayers(), 0x7u | 1u << 4 | 1u << 5);
    form.UpdateActions();
    EXPECT_EQ(cases.PreviewList(0)->currentIndex(), 1);
    EXPECT_EQ(cases.PreviewList(1)->currentIndex(), 2);
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace panolcd
