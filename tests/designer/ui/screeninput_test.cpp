// The design window's mouse and keys driven as the platform drives them: real popup menus run
// inside the press, a focus change in the middle of a drag, X11 key repeats as release and press
// pairs, presses where an outline shape draws and where it does not, and locked objects.

#include "app/ui/mainwindow.h"
#include "common/ui/qtext.h"
#include "designer/ui/screenwindow.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "projectwindows/ui/commandwindow.h"
#include "projectwindows/ui/rootwindow.h"
#include "support/sample_project.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace panolcd {
namespace {

class ScreenInput : public testing::SampleProjectTest {
protected:
    void SetUp() override {
        SampleProjectTest::SetUp();
        UseSampleProject();
        RegisterProjectWindows();
        RegisterScreenWindow();
        form_ = std::make_unique<TAppMainForm>(std::vector<std::string>{});
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        QCoreApplication::sendPostedEvents(form_.get());
        root_ = dynamic_cast<TLcUDBRoot_MDIChild*>(form_->MdiArea()->subWindowList().front());
        ASSERT_NE(root_, nullptr);
        root_->CardList(2)->setCurrentRow(0);
        QTest::keyClick(root_->CardList(2), Qt::Key_Space);
        screen_ = dynamic_cast<TLCDDisplay_Form*>(form_->MdiArea()->subWindowList().back());
        ASSERT_NE(screen_, nullptr);
        form_->Action("CaseLayer_Action")->trigger(); // new objects go to the screen's layers
    }
    void TearDown() override {
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SampleProjectTest::TearDown();
    }

    ScreenDesigner& D() const { return screen_->Designer(); }
    QWidget* Viewport() const { return screen_->View().viewport(); }
    TLCDObject& Insert(const char* action) {
        form_->MdiArea()->setActiveSubWindow(screen_);
        form_->Action(action)->trigger();
        return *D().Scene().Objects().back().object;
    }
    TLCDObject* First(const std::function<bool(const TLCDObject&)>& test) const {
        for (const SceneObject& entry : D().Scene().Objects())
            if (test(*entry.object))
                return entry.object.get();
        return nullptr;
    }
    bool Enabled(const char* action) {
        form_->UpdateActions();
        return form_->Action(action)->isEnabled();
    }
    static QPoint Middle(const TLCDObject& object) {
        const Frame f = object.Bounds();
        return {f.left + f.width / 2, f.top + f.height / 2};
    }
    void Move(const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QMouseEvent move(QEvent::MouseMove, to, Viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(Viewport(), &move);
    }
    // A left drag, with Ctrl so that no guide or grid pulls what it moves.
    void Drag(const QPoint& from, const QPoint& to) {
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::ControlModifier, from);
        Move((from + to) / 2);
        Move(to);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::ControlModifier, to);
    }
    // Runs `act` on the next popup menu (or modal dialog) as soon as it shows.
    template <class W> void OnNext(std::function<void(W&)> act) {
        auto* poll = new QTimer(form_.get());
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            QWidget* shown = std::is_same_v<W, QMenu> ? QApplication::activePopupWidget()
                                                      : QApplication::activeModalWidget();
            if (auto* widget = qobject_cast<W*>(shown)) {
                poll->deleteLater();
                act(*widget);
            }
        });
        poll->start(5);
    }
    // Chooses the item captioned `item` of the next menu by the keyboard (Escape without one);
    // the menu's captions come back.
    std::shared_ptr<QStringList> Choose(const char* item) {
        auto captions = std::make_shared<QStringList>();
        OnNext<QMenu>([captions, item](QMenu& menu) {
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                captions->push_back(action->text());
                chosen = action->text() == QString::fromUtf8(item) ? action : chosen;
            }
            menu.setActiveAction(chosen);
            QTest::keyClick(&menu, chosen != nullptr ? Qt::Key_Return : Qt::Key_Escape);
        });
        return captions;
    }

    std::unique_ptr<TAppMainForm> form_;
    TLcUDBRoot_MDIChild* root_ = nullptr;
    TLCDDisplay_Form* screen_ = nullptr;
};

// Whatever took the mouse in the middle of a press, Zpět is enabled and takes back the last step;
// while a button is held it is disabled.
TEST_F(ScreenInput, NoPressOutlivesAMenuADialogOrAFocusChange) {
    // Found anew each time: an undo builds the objects anew.
    const auto wait = [this] {
        return Middle(*First([](const TLCDObject& o) { return o.Kind == kObjCmdWait; }));
    };
    // A menu closed by Escape, an item, an item whose dialog is cancelled; none: the focus goes
    // elsewhere in the middle of a drag.
    for (const char* item : {"", "Do popředí", "Zarovnání", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(item != nullptr ? item : "focus");
        Drag(wait(), wait() + QPoint(8, 0));
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, wait());
        EXPECT_FALSE(Enabled("EditUndo_Action"));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, wait());
        if (item != nullptr) {
            Choose(item);
            if (item == std::string("Zarovnání"))
                OnNext<QDialog>([](QDialog& dialog) { dialog.reject(); });
            QTest::mouseClick(Viewport(), Qt::RightButton, {}, wait());
        } else {
            form_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
            const QPoint at = wait();
            QTest::mousePress(Viewport(), Qt::LeftButton, Qt::ControlModifier, at);
            Move(at + QPoint(12, 4));
            ASSERT_TRUE(screen_->View().hasFocus());
            root_->CardList(2)->setFocus();
            form_->MdiArea()->setActiveSubWindow(screen_);
        }
        ASSERT_TRUE(Enabled("EditUndo_Action"));
        const std::size_t steps = D().History().UndoCount();
        QTest::keyClick(Viewport(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(D().History().UndoCount(), steps - 1);
        EXPECT_TRUE(Enabled("EditRedo_Action"));
    }
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

// An outline shape takes a press within two pixels of what it draws; elsewhere in its frame the
// press starts a band, which follows the mouse over any object (the sample's LCD frame covers
// the whole LCD).
TEST_F(ScreenInput, OutlinesTakeOnlyTheirInkAndABandFollowsTheMouse) {
    // A band from an empty point inside the LCD frame, let go over an object, takes every
    // unlocked object it holds whole.
    const TLCDObject& frame = *First([](const TLCDObject& o) { return o.Kind == kObjRectangle; });
    const LcdRect lcd = frame.WindowRect();
    QPoint from;
    for (int i = 8; i < 120 && from.isNull(); ++i)
        if (D().Scene().Stack().ObjectAt(lcd.right - i, lcd.bottom - i) == nullptr)
            from = QPoint(lcd.right - i, lcd.bottom - i);
    ASSERT_FALSE(from.isNull());
    const QPoint to(lcd.left + 12, lcd.top + 8);
    ASSERT_NE(D().Scene().Stack().ObjectAt(to.x(), to.y()), nullptr);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    Move((from + to) / 2, {});
    Move(to, {});
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
    int inside = 0;
    for (const SceneObject& entry : D().Scene().Objects()) {
        const LcdRect o = entry.object->WindowRect();
        inside += entry.object->IsShownFor(D().Layers(), D().HelpMode()) &&
                  !entry.object->Locked() && o.left >= to.x() && o.top >= to.y() &&
                  o.right <= from.x() + 1 && o.bottom <= from.y() + 1;
    }
    EXPECT_GT(inside, 1);
    EXPECT_EQ(D().SelectedCount(), inside);

    // On an empty screen (but for a locked text far off), where nothing else is drawn.
    form_->Action("ClearAllLCDObj_Action")->trigger();
    for (const char* action : {"LCDObjRect_Action", "LCDObjCircle_Action", "LCDObjLine_Action",
                               "LCDObjPoint_Action", "LCDObjGraph_Action"}) {
        SCOPED_TRACE(action);
        TLCDObject& object = Insert(action);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {},
                          QPoint(Viewport()->width() - 2, Viewport()->height() - 2));
        ASSERT_FALSE(object.Selected());
        const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const LcdRect r = object.WindowRect();
        std::vector<QPoint> ink;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (shown.pixel(x, y) != qRgb(255, 255, 255))
                    ink.emplace_back(x, y);
        // The first points of the frame two pixels from the ink (in the larger of x and y), and
        // three or more.
        std::optional<QPoint> near;
        std::optional<QPoint> off;
        for (int y = r.top; y < r.bottom && !(near && off); ++y) {
            for (int x = r.left; x < r.right; ++x) {
                int d = 1 << 20;
                for (const QPoint& p : ink)
                    d = std::min(d, std::max(std::abs(p.x() - x), std::abs(p.y() - y)));
                if (d == 2 && !near)
                    near = QPoint(x, y);
                if (d >= 3 && !off)
                    off = QPoint(x, y);
            }
        }
        ASSERT_TRUE(near && off);
        const Frame at = object.Bounds();
        Drag(*off, *off + QPoint(-40, 30));
        EXPECT_EQ(object.Bounds(), at);
        Drag(*near, *near + QPoint(16, 8));
        EXPECT_EQ(object.Bounds(), (Frame{at.left + 16, at.top + 8, at.width, at.height}));
        QTest::keyClick(Viewport(), Qt::Key_Delete); // the next one alone on the screen
    }
}

// A held arrow under X11 comes as release and press pairs with equal timestamps, not flagged as
// repeats: one undo step, unless the presses are far apart or another key comes between.
TEST_F(ScreenInput, AnX11KeyRepeatBurstIsOneUndoStep) {
    struct Case {
        const char* what;
        unsigned long gap; // ms between presses
        bool shiftBetween;
        std::size_t steps;
    };
    const Case cases[] = {
        {"a held key", 33, false, 1},
        {"presses apart", 600, false, 23},
        {"Shift between", 33, true, 2},
    };
    QWidget& view = screen_->View();
    unsigned long time = 100000;
    const auto send = [&](QEvent::Type type, Qt::Key key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(&view, &event);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TLCDObject& box = Insert("LCDObjRect_Action");
        const int left = box.Bounds().left;
        const std::size_t steps = D().History().UndoCount();
        time += 1000;
        for (int i = 0; i < 23; ++i) {
            if (i > 0)
                send(QEvent::KeyRelease, Qt::Key_Right);
            if (c.shiftBetween && i == 11) {
                send(QEvent::KeyPress, Qt::Key_Shift);
                send(QEvent::KeyRelease, Qt::Key_Shift);
            }
            send(QEvent::KeyPress, Qt::Key_Right);
            time += c.gap;
        }
        send(QEvent::KeyRelease, Qt::Key_Right);
        EXPECT_EQ(box.Bounds().left, left + 23);
        EXPECT_EQ(D().History().UndoCount(), steps + c.steps);
    }
}

// A locked object is reached by a right click on it whatever frame lies under it, and its menu
// unlocks it; Vymaže vše leaves locked objects and says how many stayed.
TEST_F(ScreenInput, LockedObjectsAreUnlockedByTheirMenuAndStayOnClearAll) {
    TLCDObject* locked = First([](const TLCDObject& o) { return o.Locked(); });
    ASSERT_NE(locked, nullptr);
    const QPoint at = Middle(*locked);
    const TLCDObject& frame = *First([](const TLCDObject& o) { return o.Kind == kObjRectangle; });
    ASSERT_TRUE(frame.WindowRect().Contains(at.x(), at.y())); // the LCD frame under it
    const auto captions = Choose("Odemknutí");
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(*captions, QStringList{QString::fromUtf8("Odemknutí")});
    EXPECT_FALSE(locked->Locked());

    // Two locked now: the one unlocked and another, locked through their menus.
    for (const SceneObject& entry : D().Scene().Objects()) {
        if (entry.object->Kind == kObjCmdWait || entry.object.get() == locked) {
            Choose("Uzamknutí");
            QTest::mouseClick(Viewport(), Qt::RightButton, {}, Middle(*entry.object));
        }
    }
    form_->Action("ClearAllLCDObj_Action")->trigger();
    int left = 0;
    for (const SceneObject& entry : D().Scene().Objects())
        left += entry.object->IsShownFor(D().Layers(), D().HelpMode());
    EXPECT_EQ(left, 2);
    EXPECT_EQ(form_->StatusPanel(3)->text(), QString::fromUtf8("Zůstaly 2 uzamčené objekty."));
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

// An undo that would close a command window holding typed input asks first: Ano applies the input
// (the redo brings the object back with it), Ne throws it away, Storno leaves the undo undone.
TEST_F(ScreenInput, AnUndoClosingAWindowWithTypedInputAsks) {
    struct Case {
        MsgResult answer;
        bool undone;
    };
    for (const Case& c :
         {Case{MsgResult::Cancel, false}, Case{MsgResult::No, true}, Case{MsgResult::Yes, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        const TLCDObject& object = Insert("LCDObjCase_Action");
        const std::size_t objects = D().Scene().Objects().size();
        const QPoint at = Middle(object);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
        QPointer<TCommandForm> window;
        for (QMdiSubWindow* sub : form_->MdiArea()->subWindowList())
            if (auto* command = dynamic_cast<TCommandForm*>(sub))
                window = command->WindowClass() == "F_LCCASE" ? command : window.data();
        ASSERT_FALSE(window.isNull());
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("EditPan_SymDx_Edit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("REZIM7"));
        ASSERT_TRUE(window->IsEditPanModified(0));

        User().shown.clear();
        User().answers = {c.answer};
        QTest::keyClick(Viewport(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(User().shown.size(), 1u);
        EXPECT_EQ(User().shown.front().buttons, MsgButtons::YesNoCancel);
        EXPECT_NE(User().shown.front().text.find(FromQString(
                      QString::fromUtf8("Zpět zavře okno „Parametry objektu příkazu Case“"))),
                  std::string::npos);
        EXPECT_EQ(window.isNull() || !window->isVisible(), c.undone);
        EXPECT_EQ(D().Scene().Objects().size(), c.undone ? objects - 1 : objects);
        if (!c.undone) {
            window->SetNoAskClose(true);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        QTest::keyClick(Viewport(), Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(D().Scene().Objects().size(), objects);
        const std::vector<std::uint8_t>& data = D().Scene().Objects().back().record->RecData;
        EXPECT_EQ(std::string(data.begin(), data.end()).find("REZIM7") != std::string::npos,
                  c.answer == MsgResult::Yes);
    }
}

} // namespace
} // namespace panolcd
