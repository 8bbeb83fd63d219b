// Record windows as MDI children: opened by registered name, closed through the core's close
// query and freed, broadcasts relayed; the record browser's geometry and keys.

#include "framework/windows/ui/udbform.h"

#include "app/startup.h"
#include "framework/dataentry/numberedits.h"
#include "framework/dataentry/stringedits.h"
#include "framework/dataentry/ui/qtcontrols.h"
#include "framework/environment/envcontext.h"
#include "framework/records/appdata.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/ui/udbrowser.h"
#include "project/dbtypes.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace panolcd {
namespace {

// Main window for the tests. Its QMdiArea is the central widget and is what ChildArea returns, so
// the record windows opened here are counted as that area's subwindows. HandleMessage appends
// every message to got in arrival order and answers 1.
class MainForm final : public TTrMainForm {
public:
    MainForm() : area_(new QMdiArea(this)) { setCentralWidget(area_); }
    QMdiArea* ChildArea() const override { return area_; }
    std::uint32_t HandleMessage(std::uint32_t message, std::uint32_t, std::uint32_t) override {
        got.push_back(message);
        return 1;
    }
    std::vector<std::uint32_t> got;

private:
    QMdiArea* area_;
};

// A font bank window of three edit boxes, as the project's record windows are built.
class FontForm final : public TUDBForm {
public:
    // Members are initialised in declaration order, so number, file, preview and browser already
    // exist when this body runs. Adding them to the layout makes the panel their parent.
    // ConnectBrowser wires the browser to the window's record: a Down click shows the next record,
    // as the browser test bears out.
    explicit FontForm(TTrMainForm* owner) : TUDBForm(owner, kDBFontBanks) {
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        for (QLineEdit* edit : {number, file, preview})
            layout->addWidget(edit);
        layout->addWidget(browser);
        ConnectBrowser(*browser);
        setWidget(panel);
        setWindowTitle(" okno");
        // The buffer takes the transfer buffer size of a freshly made font bank record, so it
        // matches that record kind whatever fields the schema gives it.
        editBuffer_.resize(TDBRecordObj::New({}, 0, schema::kRecFontBank)->GetTrBuffSize());
        // Only watched edits mark the panel as modified when the user types. Typing into number is
        // what makes the later close ask its question.
        WatchEdits({number, file, preview});
    }
    // Answers 2 rather than the main window's 1, so each child's reply differs from the main
    // window's.
    std::uint32_t HandleMessage(std::uint32_t message, std::uint32_t, std::uint32_t) override {
        got.push_back(message);
        return 2;
    }
    std::vector<std::uint32_t> got;
    // Public so the tests can type into the edits and click the browser directly.
    QLineEdit* number = new QLineEdit;
    QLineEdit* file = new QLineEdit;
    QLineEdit* preview = new QLineEdit;
    TUDBrowser* browser = new TUDBrowser;

protected:
    // The settings are passed exactly as written. EditWidgets and EditValidators below list their
    // members in the same order, number, file, preview, so the two lists pair up by position.
    void CreateValidators() override {
        numberV.DefAttributs(0);
        fileV.DefAttributs(0, 255);
        previewV.DefAttributs(0, 41);
    }
    std::vector<QWidget*> EditWidgets() override { return {number, file, preview}; }
    std::vector<TCtrlValidator*> EditValidators() override { return {&numberV, &fileV, &previewV}; }

private:
    // AddValidator hands back a reference, so each validator object lives outside these fields.
    // Because these are declared after the public widgets, the widgets are initialised first.
    TTrByteEdit_Validator& numberV = AddValidator<TTrByteEdit_Validator>();
    TTrStringEdit_Validator& fileV = AddValidator<TTrStringEdit_Validator>();
    TTrStringEdit_Validator& previewV = AddValidator<TTrStringEdit_Validator>();
};

class RecordForms : public testing::ContextTest {
protected:
    // Order matters: stream classes are registered and the generated application data is loaded
    // before any record is made. The registry swap and the F_PRJFNT registration come before the
    // main window, so every test opens windows from the test registry alone.
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
        // The registry is the process's: the project's windows that other tests registered in
        // this process would stand first under the same names.
        registered_ = std::exchange(UDBFormsMan(), TUDBFormsMan());
        // After the swap, this name opens a FontForm. OpenUDBForm looks windows up by name in this
        // registry.
        RegisterUDBFormClass<FontForm>("F_PRJFNT");
        main = std::make_unique<MainForm>();
    }
    // Teardown runs in reverse. Destroying the main window drops its children, and flushing
    // DeferredDelete frees any window already scheduled with deleteLater before the process
    // registry is put back.
    void TearDown() override {
        main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UDBFormsMan() = std::move(registered_);
        ContextTest::TearDown();
    }

    std::unique_ptr<MainForm> main;
    TUDBFormsMan registered_;
};

// Every registry entry is opened with no database and no record. Each open must get through
// Guarded, return a window and show the user no message.
TEST_F(RecordForms, EveryRegisteredWindowOpensOnADefaultRecord) {
    ASSERT_FALSE(UDBFormsMan().Entries().empty());
    for (const TUDBFormObj& entry : UDBFormsMan().Entries()) {
        RecordWindow* window = nullptr;
        EXPECT_TRUE(Guarded([&] { window = OpenUDBForm(entry.Name, nullptr, nullptr, -1, 0, -1); }))
            << entry.Name;
        EXPECT_NE(window, nullptr) << entry.Name;
        EXPECT_TRUE(User().shown.empty()) << entry.Name;
    }
    // Each open adds exactly one subwindow, so the area holds as many windows as the registry has
    // entries.
    EXPECT_EQ(main->ChildArea()->subWindowList().size(),
              static_cast<qsizetype>(UDBFormsMan().Entries().size()));
    // No override cursor remains on the stack after the opens.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RecordForms, CloseAsksAboutAModifiedPanelAndFreesTheWindow) {
    auto fonts = TDataBase::New(nullptr, kDBFontBanks, 0, 0);
    auto* form = dynamic_cast<FontForm*>(OpenUDBForm("F_PRJFNT", fonts.get(), nullptr, -1, 0, -1));
    ASSERT_NE(form, nullptr);
    QPointer<FontForm> weak(form);
    // The title set in the constructor ends in " okno". Opening the window through the registry
    // adds text in front of it.
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Banky fontů okno"));
    QTest::keyClicks(form->number, "7");
    // Typing "7" has modified the panel. With the answer No, close still returns false, and
    // exactly one question was shown.
    User().answers = {MsgResult::No};
    EXPECT_FALSE(form->close());
    ASSERT_EQ(User().shown.size(), 1u);
    // The window was opened without a record, so applying the panel adds one to the database:
    // Count goes from 0 to 1.
    ASSERT_TRUE(form->EditValidator().Apply());
    EXPECT_EQ(fonts->Count(), 1);
    // Once applied, the panel is no longer modified, so close goes through. The window is only
    // freed on the deferred delete that the next line flushes.
    EXPECT_TRUE(form->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weak.isNull());
    // The freed window no longer appears among the database's edit links.
    EXPECT_EQ(fonts->EditLinks->Count(), 0);

    // A deleted record closes its window at once, without the question.
    auto* second =
        dynamic_cast<FontForm*>(OpenUDBForm("F_PRJFNT", fonts.get(), fonts->Record(0), -1, 0, -1));
    QPointer<FontForm> secondWeak(second);
    QTest::keyClicks(second->number, "8");
    // The open record is freed while "8" is still unsaved in its panel. Its window closes and is
    // freed, and the question count stays at the 1 from the first part.
    fonts->AtFree(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(secondWeak.isNull());
    EXPECT_EQ(User().shown.size(), 1u);
}

// Two records are numbered 4 and 5 through the first byte of their data, and the window opens on
// the first. Down shows the second record, so the number edit reads "5". Then "1" is typed and the
// window is cancelled.
TEST_F(RecordForms, TheBrowserMovesTheWindowAndCancelClosesWithoutAsking) {
    auto fonts = TDataBase::New(nullptr, kDBFontBanks, 0, 0);
    for (std::uint8_t number : {4, 5}) {
        auto record = TDBRecordObj::New({}, 0, schema::kRecFontBank);
        record->RecData[0] = number;
        fonts->Insert(std::move(record));
    }
    auto* form =
        dynamic_cast<FontForm*>(OpenUDBForm("F_PRJFNT", fonts.get(), fonts->Record(0), -1, 0, -1));
    ASSERT_NE(form, nullptr);
    QPointer<FontForm> weak(form);
    form->browser->Click(TUDBrowser::Down);
    EXPECT_EQ(form->number->text(), "5");
    QTest::keyClicks(form->number, "1");
    form->CancelAction();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weak.isNull());
    // Cancel closes without a question, even though the panel was modified.
    EXPECT_TRUE(User().shown.empty());
    // The typed "1" never reaches the record.
    EXPECT_EQ(fonts->Record(1)->RecData[0], 5);
}

// Both children are opened with no database. Broadcast goes to the main window and to each of its
// MDI children, and each of the three receives kWmEditCmd exactly once.
TEST_F(RecordForms, ABroadcastReachesTheMainWindowAndEveryChild) {
    auto* a = dynamic_cast<FontForm*>(OpenUDBForm("F_PRJFNT", nullptr, nullptr, -1, 0, -1));
    auto* b = dynamic_cast<FontForm*>(OpenUDBForm("F_PRJFNT", nullptr, nullptr, -1, 0, -1));
    EXPECT_EQ(Broadcast(main.get(), kWmEditCmd, 11, 0), 3u);
    EXPECT_EQ(main->got.size(), 1u);
    EXPECT_EQ(a->got, std::vector<std::uint32_t>{kWmEditCmd});
    EXPECT_EQ(b->got, std::vector<std::uint32_t>{kWmEditCmd});
}

// In a 10×26 browser the buttons are stacked vertically. Down spans y 13 to 20, and Bottom takes
// the 6 rows from 20 to the bottom edge at 26. Both buttons are 15 wide, wider than the widget.
TEST_F(RecordForms, TheBrowserStacksItsButtonsAndAnswersKeys) {
    TUDBrowser browser;
    browser.resize(10, 26);
    browser.show();
    EXPECT_EQ(browser.ButtonAt(TUDBrowser::Down)->geometry(), QRect(0, 13, 15, 7));
    EXPECT_EQ(browser.ButtonAt(TUDBrowser::Bottom)->geometry(), QRect(0, 20, 15, 6));
    QSignalSpy top(&browser, &TUDBrowser::OnTopClick);
    QSignalSpy down(&browser, &TUDBrowser::OnDownClick);
    // Home and Space each emit OnTopClick, which makes top.count() 2. The mouse click emits one
    // OnDownClick and moves the focus to Down.
    QTest::keyClick(&browser, Qt::Key_Home);
    QTest::keyClick(&browser, Qt::Key_Space);
    QTest::mouseClick(browser.ButtonAt(TUDBrowser::Down), Qt::LeftButton);
    EXPECT_EQ(top.count(), 2);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(browser.FocusedButton(), TUDBrowser::Down);
}

// A record window whose edit widgets are of every kind the user can change.
class ChoiceForm final : public TUDBForm {
public:
    explicit ChoiceForm(TTrMainForm* owner) : TUDBForm(owner, kDBFontBanks) {
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        group->SetItems({"a", "b"});
        combo->setEditable(true);
        combo->addItems({"x", "y"});
        // The elements have different pointer types, so the braced list needs the explicit
        // QWidget* type to form one initializer_list.
        for (QWidget* widget : std::initializer_list<QWidget*>{group, radio, combo, list})
            layout->addWidget(widget);
        // This combo box is not editable, so it acts as a drop-down list, and the Up key selects
        // the item above the current one.
        list->addItems({"p", "q"});
        setWidget(panel);
        WatchEdits({group, radio, combo, list});
    }
    RadioGroup* group = new RadioGroup;
    QRadioButton* radio = new QRadioButton("r");
    QComboBox* combo = new QComboBox;
    QComboBox* list = new QComboBox;
};

// For each control kind, a change made by the program must leave the panel unmodified, while a
// change made by the user must mark it.
TEST_F(RecordForms, EveryKindOfControlMarksThePanelOnlyWhenTheUserChangesIt) {
    struct Case {
        const char* what;
        std::function<void(ChoiceForm&)> byProgram;
        std::function<void(ChoiceForm&)> byUser;
    };
    // As a click or the space key activates a button.
    const auto clickItem = [](RadioGroup* g, int index) {
        g->findChildren<QRadioButton*>().at(index)->click();
    };
    const Case cases[] = {
        {"radio group", [](ChoiceForm& f) { RadioGroupControl(f.group).SetItemIndex(1); },
         [&](ChoiceForm& f) { clickItem(f.group, 0); }},
        {"radio button", [](ChoiceForm& f) { f.radio->setChecked(true); },
         [](ChoiceForm& f) { f.radio->click(); }},
        {"editable combo box", [](ChoiceForm& f) { f.combo->setEditText("z"); },
         [](ChoiceForm& f) { QTest::keyClicks(f.combo->lineEdit(), "w"); }},
        {"drop-down list", [](ChoiceForm& f) { f.list->setCurrentIndex(1); },
         [](ChoiceForm& f) { QTest::keyClick(f.list, Qt::Key_Up); }}, // activates the item above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shown list is cleared so that the single expected question belongs to this case.
        User().shown.clear();
        // Built directly rather than through OpenUDBForm, so it has to be added to the MDI area
        // and shown by hand.
        auto* form = new ChoiceForm(main.get());
        main->ChildArea()->addSubWindow(form);
        form->show();
        c.byProgram(*form);
        EXPECT_FALSE(form->IsEditPanModified(0));
        c.byUser(*form);
        EXPECT_TRUE(form->IsEditPanModified(0));
        // The close question is asked; Cancel keeps the window.
        User().answers = {MsgResult::Cancel};
        EXPECT_FALSE(form->close());
        EXPECT_EQ(User().shown.size(), 1u);
        // CancelAction closes without asking. The flush then frees the window before the next case
        // starts.
        form->CancelAction();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace panolcd
