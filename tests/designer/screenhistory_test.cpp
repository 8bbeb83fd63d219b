// Undo and redo of the screen design window on the sample's first screen: every kind of change
// taken back and made again to the byte of the saved project, a long random run against the
// project saved at each point of the history, steps joined into one, the depth, and a history
// whose records were freed elsewhere.

#include "designer/screenhistory.h"

#include "common/paths.h"
#include "designer/commandobjects.h"
#include "designer/objectdialogs.h"
#include "designer/objectkinds.h"
#include "designer_fixture.h"
#include "framework/windows/commands.h"
#include "generator/syntaxparser.h"
#include "project/projectfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace panolcd::testing {
namespace {

// Two saved projects, told apart by their first different line.
::testing::AssertionResult SameProject(const std::string& saved, const std::string& expected) {
    if (saved == expected)
        return ::testing::AssertionSuccess();
    std::size_t line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::min(saved.size(), expected.size()); ++i) {
        if (saved[i] != expected[i])
            break;
        if (saved[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    // Cuts the reported line out of either text from `start` to its next newline. With no newline
    // left, find gives npos and substr keeps the rest of the text. `start` never passes the
    // shorter size, so it is always a valid position.
    const auto lineOf = [&](const std::string& text) {
        return text.substr(start, text.find('\n', start) - start);
    };
    return ::testing::AssertionFailure() << "line " << line << " is \"" << lineOf(saved)
                                         << "\", expected \"" << lineOf(expected) << "\"";
}

// The using-declarations make the Designer helpers public. This lets the Change lambdas and the
// tests' local lambdas, which only get a History&, drive clicks and drags.
class History : public Designer {
public:
    using Designer::Center;
    using Designer::Click;
    using Designer::Drag;
    using Designer::host_;
    using Designer::Selected;

protected:
    // Each test works on a fresh copy of the sample in TempDir. Saving and generating then write
    // beside that copy, and Saved() writes SAVED.LCD there.
    void SetUp() override {
        Designer::SetUp();
        // A copy with its fonts and pictures: generating writes beside the project.
        for (const auto& file : std::filesystem::directory_iterator(PANOLCD_SAMPLE_FILES_DIR)) {
            // Only plain files are copied; subdirectories of the sample folder are skipped.
            if (file.is_regular_file())
                std::filesystem::copy_file(file.path(), TempDir() / file.path().filename());
        }
        // An ASSERT here only ends SetUp. gtest then skips the test body, so no test runs without
        // a loaded project.
        ASSERT_TRUE(LoadProjectFile(FromFsPath(TempDir() / "DEMO.LCD")).ok);
        // The designer always opens record 0 of the first screens database, which is the sample's
        // first screen.
        host_.screen = FindProjectDBs(kDBScreens).front()->Record(0);
        designer_ = std::make_unique<ScreenDesigner>(host_, 2);
        designer_->ShowScreen();
        // More than ten records make sure the kinds that Pick, FirstOf and the changes look for
        // exist on this screen.
        ASSERT_GT(Records().Count(), 10);
    }

public:
    // Returns the designer held in designer_, which SetUp creates. The generation test below
    // resets and recreates it.
    ScreenDesigner& D() { return *designer_; }
    // The project as its file holds it.
    std::string Saved() {
        // StoreObjects must come first so the scene's objects are written back into the records
        // before the whole project file is saved. Every comparison is of the full saved file, read
        // back as bytes.
        EXPECT_TRUE(D().StoreObjects());
        const std::filesystem::path file = TempDir() / "SAVED.LCD";
        EXPECT_TRUE(SaveProjectFile(*ProjectColl(), FromFsPath(file)).ok);
        return ReadFile(file);
    }
    TLCDObject& Object(int index) {
        return *D().Scene().Objects()[static_cast<std::size_t>(index)].object;
    }
    // The first shown object of a kind.
    TLCDObject* FirstOf(std::uint8_t kind) {
        for (const SceneObject& entry : D().Scene().Objects())
            if (entry.object->Kind == kind && entry.object->Visible)
                return entry.object.get();
        return nullptr;
    }
    // Clicks the first object of a kind where a click reaches it (others may lie on top),
    // adding it to the selection with `shift`.
    TLCDObject& Pick(std::uint8_t kind, bool shift = false) {
        // Scans each candidate's bounds row by row for the first pixel where this object is on top
        // of the stack and its hit test gives the inner area. It presses and releases the left
        // button there, passing `shift` through.
        for (const SceneObject& entry : D().Scene().Objects()) {
            TLCDObject& object = *entry.object;
            if (object.Kind != kind || !object.Visible)
                continue;
            // HitTest takes coordinates relative to the frame's top-left corner, hence the
            // subtraction below.
            const Frame f = object.Bounds();
            for (int y = f.top; y < f.top + f.height; ++y) {
                for (int x = f.left; x < f.left + f.width; ++x) {
                    if (D().Scene().Stack().ObjectAt(x, y) != &object ||
                        object.HitTest(x - f.left, y - f.top) != kAreaInner)
                        continue;
                    D().MouseDown(MouseButton::Left, shift, x, y);
                    D().MouseUp(MouseButton::Left, shift, x, y);
                    return object;
                }
            }
        }
        // When nothing can be clicked, the test is marked failed and the first scene object is
        // returned so callers still get a reference.
        ADD_FAILURE() << "no object of kind " << int{kind} << " can be clicked";
        return *D().Scene().Objects().front().object;
    }
    // The first click replaces the selection and the shifted second one adds to it. An ASSERT
    // failing here only returns from this helper, so the calling change goes on with whatever is
    // selected.
    void SelectTwo(std::uint8_t first, std::uint8_t second) {
        Pick(first);
        Pick(second, true);
        D().KeyUp({});
        ASSERT_EQ(D().SelectedCount(), 2);
    }
    // Maps a scene object back to its record by pointer identity, and gives nullptr for an object
    // not in the scene. It is static so lambdas holding only the designer can use it.
    static TDBRecordObj* RecordOf(const ScreenDesigner& d, const TLCDObject& object) {
        for (const SceneObject& entry : d.Scene().Objects())
            if (entry.object.get() == &object)
                return entry.record;
        return nullptr;
    }
};

// `name` becomes the test's name suffix, so each must be unique and made only of letters, digits
// or underscores.
struct Change {
    const char* name;
    // The single user action under test, expected to add exactly one undo step and change the
    // saved file.
    std::function<void(History&)> make;
    // What the screen needs first, when the change needs more than the sample.
    std::function<void(History&)> prepare = nullptr;
};

// The same Delete key gives the Delete and Cut cases. Cut differs only by the first modifier flag,
// which the random test also calls cut.
std::vector<Change> EveryKindOfChange() {
    return {
        {"Insert", [](History& t) { t.D().InsertObject(kTextLayer, kTextLayer, 0, kObjText); }},
        {"Delete",
         [](History& t) {
             t.Pick(kObjCircle);
             t.D().KeyDown(DesignerKey::Delete, {});
         }},
        {"Cut",
         [](History& t) {
             t.Pick(kObjCircle);
             t.D().KeyDown(DesignerKey::Delete, {true, false, false});
         }},
        {"Paste",
         [](History& t) {
             // An ASSERT failing inside the lambda only leaves the lambda, so the test's step
             // count then reports the missing step.
             t.SelectTwo(kObjLine, kObjText);
             ASSERT_TRUE(t.D().Copy());
             t.D().Paste();
         }},
        {"Drag",
         [](History& t) {
             const Frame c = t.Center(*t.FirstOf(kObjFilledRect));
             t.Drag(c.left, c.top, c.left + 14, c.top - 6);
         }},
        {"ResizeByAHandle",
         [](History& t) {
             // The drag starts half a margin inside the bottom-right corner. For example, with
             // left 10, width 30 and margin 4 it starts at x = 38 and ends at x = 60.
             TLCDObject& box = t.Pick(kObjCircle);
             const Frame f = box.Bounds();
             const int m = box.Metrics().margin;
             t.Drag(f.left + f.width - m / 2, f.top + f.height - m / 2, f.left + f.width + 20,
                    f.top + f.height + 10);
         }},
        {"GroupMove",
         [](History& t) {
             // The drag starts from the centre of the selection frame, so both selected objects
             // move together by (8, 12).
             t.SelectTwo(kObjLine, kObjCircle);
             const Frame c = t.Center(t.D().SelectionFrame());
             t.Drag(c.left, c.top, c.left + 8, c.top + 12);
         }},
        {"Alignment",
         [](History& t) {
             t.SelectTwo(kObjLine, kObjCircle);
             t.D().Align(3, 1);
         }},
        {"Sizes",
         [](History& t) {
             t.SelectTwo(kObjText, kObjCircle);
             t.D().Size(2, 3, 0, 17);
         }},
        // The text keeps the size its font gives it, which a reload would give it again.
        {"SizesOfATextAndABox",
         [](History& t) {
             t.SelectTwo(kObjText, kObjRectangle);
             t.D().Size(1, 2, 0, 0); // the box as narrow as the text, the text as high as the box
         }},
        {"Lock",
         [](History& t) {
             t.Pick(kObjLine);
             t.D().LockSelection();
         }},
        {"Unlock",
         [](History& t) {
             // A right click where nothing but the locked frame lies.
             const LcdRect r = t.FirstOf(kObjRectangle)->WindowRect();
             // The locked frame does not count as a hit here. The first pixel of its window
             // rectangle with no object on the stack gets a right click, and Unlock is then chosen
             // from the menu. If no such pixel exists, nothing happens and the step check fails.
             for (int y = r.top; y < r.bottom; ++y) {
                 for (int x = r.left; x < r.right; ++x) {
                     if (t.D().Scene().Stack().ObjectAt(x, y) != nullptr)
                         continue;
                     t.D().MouseDown(MouseButton::Right, false, x, y);
                     t.D().MouseUp(MouseButton::Right, false, x, y);
                     t.D().MenuChosen(MenuCommand::Unlock);
                     return;
                 }
             }
         },
         [](History& t) {
             // `prepare` runs before the "before" snapshot, so the lock is part of the starting
             // project and only the unlock counts as the step.
             t.Pick(kObjRectangle); // the frame around the whole LCD
             t.D().LockSelection();
         }},
        {"Nudge", [](History& t) { t.D().KeyDown(DesignerKey::Right, {}); },
         [](History& t) { t.Pick(kObjCircle); }},
        {"Duplicate",
         [](History& t) {
             t.Pick(kObjCircle);
             // D with the second modifier flag, which the held-key test below marks as Ctrl.
             t.D().KeyDown(DesignerKey::D, {false, true, false});
         }},
        {"CaseBitmap",
         [](History& t) {
             // The host's properties callback sets bitmap 4 and returns true. The dynamic_cast to
             // a reference throws bad_cast if the first case-bitmap object were of another type.
             t.host_.properties = [](TLCDObject& object) {
                 dynamic_cast<TLCDCaseBmpObj&>(object).SetBitmap(4);
                 return true;
             };
             t.D().Properties(*t.FirstOf(kObjCaseBmp));
         }},
        {"SendBack",
         [](History& t) {
             t.Pick(kObjCmdCase);
             t.D().SendSelectionBack();
         }},
        {"BringToFront",
         [](History& t) {
             t.Pick(kObjRectangle);
             t.D().BringSelectionToFront();
         }},
        {"PropertyDialog",
         [](History& t) {
             t.host_.properties = [](TLCDObject& object) {
                 Frame f = object.Bounds();
                 f.left += 6;
                 object.SetBounds(f);
                 return true;
             };
             t.D().Properties(*t.FirstOf(kObjText));
         }},
        {"ClearAll",
         [](History& t) {
             // The bitmap layer is shown first, so DeleteAll also clears the screen's bitmap, as
             // the ClearAll test below checks.
             t.D().ShowLayer(0);
             t.D().DeleteAll();
         }},
        {"ScreenParameters",
         [](History& t) {
             // Copies the screen record's bytes up to and including kBmpNum, renames the screen
             // and sets bitmap 3. It stores the result as the host's answer for the
             // screen-parameters record, which EditScreenParameters then receives.
             std::vector<std::uint8_t> parameters(t.host_.screen->RecData.begin(),
                                                  t.host_.screen->RecData.begin() +
                                                      ScreenRecordView::kBmpNum + 1);
             ScreenRecordView(parameters).SetScrName("Jina");
             parameters[ScreenRecordView::kBmpNum] = 3;
             t.host_.answers[kScreenParametersRecord] = parameters;
             t.D().EditScreenParameters();
         }},
        {"CommandWindow",
         [](History& t) {
             // The record's text is changed outside the design window and the holding database is
             // told of it. This must still become one undo step of the designer's history.
             TDBRecordObj* construct = History::RecordOf(t.D(), *t.FirstOf(kObjCmdCase));
             ObjectRecordView(construct->RecData).SetObjText("jiny stav");
             construct->HeldBy->NotifyChanged();
         }},
        {"VariantWindow",
         [](History& t) {
             // Edits the variants sub-database of the enum object's record: one byte of variant 1
             // changes and variant 2 is freed. The test fails at once if the record has no such
             // database.
             TDataBase* variants =
                 History::RecordOf(t.D(), *t.FirstOf(kObjEnum))->GetDBTidDataBase(kDBEnumVariants);
             ASSERT_NE(variants, nullptr);
             variants->Record(1)->RecData[kObjSymbolCap + 1] = 'X'; // "Automatický"
             variants->FreeObj(variants->Record(2));
         }},
    };
}

class EveryChange : public History, public ::testing::WithParamInterface<Change> {};

// Undo and redo are each driven once through EditCommand after checking the matching capability
// bit, then undone again through Undo(). Each time, the saved file must match the snapshot byte
// for byte.
TEST_P(EveryChange, IsTakenBackAndMadeAgainToTheByteOfTheSavedProject) {
    if (GetParam().prepare)
        GetParam().prepare(*this);
    const std::string before = Saved();
    const std::size_t steps = D().History().UndoCount();
    GetParam().make(*this);
    EXPECT_EQ(D().History().UndoCount(), steps + 1) << "one action, one step";
    const std::string after = Saved();
    ASSERT_NE(after, before);
    EXPECT_NE(D().EditCaps() & cap::kUndo, 0u);
    D().EditCommand(ecUndo);
    EXPECT_TRUE(SameProject(Saved(), before));
    EXPECT_NE(D().EditCaps() & cap::kRedo, 0u);
    D().EditCommand(ecRedo);
    EXPECT_TRUE(SameProject(Saved(), after));
    D().Undo();
    EXPECT_TRUE(SameProject(Saved(), before));
    // After the final undo, every record must again have exactly one scene object.
    EXPECT_EQ(D().Scene().Objects().size(), static_cast<std::size_t>(Records().Count()));
    // gtest evaluates the streamed message only on failure, so front() is read only when something
    // was shown.
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

// Each instantiation is named by its Change::name.
INSTANTIATE_TEST_SUITE_P(History, EveryChange, ::testing::ValuesIn(EveryKindOfChange()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, UndoPutsBackTheSelectionAndTheZOrderAndANewChangeForgetsRedo) {
    // `chosen` keeps the records in selection order. The checks below expect SendSelectionBack to
    // put them at positions 0 and 1 in that order, and BringSelectionToFront to put the second one
    // last.
    SelectTwo(kObjLine, kObjText);
    const std::vector<TDBRecordObj*> chosen = {RecordOf(D(), *Selected()[0]),
                                               RecordOf(D(), *Selected()[1])};
    std::vector<TDBRecordObj*> order;
    for (int i = 0; i < Records().Count(); ++i)
        order.push_back(Records().Record(i));
    D().SendSelectionBack();
    EXPECT_EQ(Records().Record(0), chosen[0]);
    EXPECT_EQ(Records().Record(1), chosen[1]);
    D().BringSelectionToFront();
    EXPECT_EQ(Records().Record(Records().Count() - 1), chosen[1]);
    // The selection changes before undoing, so the undos must put back the two-object selection
    // too, not just the order.
    Pick(kObjCircle); // another selection before the undo
    D().Undo();
    D().Undo();
    for (int i = 0; i < Records().Count(); ++i)
        EXPECT_EQ(Records().Record(i), order[static_cast<std::size_t>(i)]);
    ASSERT_EQ(Selected().size(), 2u);
    EXPECT_EQ(RecordOf(D(), *Selected()[0]), chosen[0]);
    EXPECT_EQ(RecordOf(D(), *Selected()[1]), chosen[1]);
    EXPECT_TRUE(D().SelectionFrame().Visible); // the frame takes the group again
    EXPECT_TRUE(D().History().CanRedo());
    // A new change after undoing must drop the redo steps.
    D().InsertObject(kGraphicLayer, kGraphicLayer, 0, kObjPoint);
    EXPECT_FALSE(D().History().CanRedo());
}

TEST_F(History, RandomChangesUndosAndRedosAlwaysGiveTheProjectOfThatPointOfHistory) {
    std::mt19937 random(20261213);
    // Gives a uniform integer from 0 to n - 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto anyShown = [&]() -> TLCDObject* {
        std::vector<TLCDObject*> shown;
        for (const SceneObject& entry : D().Scene().Objects())
            if (entry.object->Visible && !entry.object->Locked())
                shown.push_back(entry.object.get());
        return shown.empty()
                   ? nullptr
                   : shown[static_cast<std::size_t>(pick(static_cast<int>(shown.size())))];
    };
    // Moves the top by an even offset from -8 to 8. A zero offset changes nothing, and the step
    // check below then records no new state.
    host_.properties = [&](TLCDObject& object) {
        Frame f = object.Bounds();
        f.top += 2 * (pick(9) - 4);
        object.SetBounds(f);
        return true;
    };
    // states[k] is the saved project after k undo steps and `at` is the current one. Undo stops at
    // 0 and redo at the last state, matching Undo and Redo doing nothing at the ends.
    std::vector<std::string> states = {Saved()};
    std::size_t at = 0;
    for (int round = 0; round < 2000; ++round) {
        // Out of 20 values: 6 undo, 3 redo, and the other 11 click an object then apply a change.
        // For 19 the click is skipped, so the cut acts on the previous selection.
        const int what = pick(20);
        if (what < 6) {
            D().Undo();
            at -= at > 0 ? 1 : 0;
        } else if (what < 9) {
            D().Redo();
            at += at + 1 < states.size() ? 1 : 0;
        } else {
            const std::size_t steps = D().History().UndoCount();
            if (TLCDObject* object = anyShown(); object != nullptr && what != 19)
                Click(*object, pick(3) == 0);
            D().KeyUp({});
            switch (what) {
            case 9:
                D().InsertObject(pick(2) ? kTextLayer : kGraphicLayer, kGraphicLayer, 0,
                                 static_cast<std::uint8_t>(kObjPoint + pick(5)));
                break;
            case 10:
                D().DeleteSelection();
                break;
            case 11: {
                // Drags from the centre of the selection when several objects are chosen, or else
                // from the current object's centre. With no selection it drags from a default
                // Frame.
                const Frame c = D().SelectedCount() > 1 ? Center(D().SelectionFrame())
                                : D().CurrentObject()   ? Center(*D().CurrentObject())
                                                        : Frame{};
                // Both offsets are even, from -20 to 20.
                Drag(c.left, c.top, c.left + 2 * (pick(21) - 10), c.top + 2 * (pick(21) - 10));
                break;
            }
            case 12:
                D().Align(pick(6), pick(6));
                break;
            case 13:
                D().Size(pick(4), pick(4), pick(60), pick(40));
                break;
            case 14:
                pick(2) ? D().SendSelectionBack() : D().BringSelectionToFront();
                break;
            case 15:
                pick(2) ? D().LockSelection() : D().UnlockUnderCursor();
                break;
            case 16:
                if (D().Copy())
                    D().Paste();
                break;
            case 17:
                // Kinds whose traits mark an own window are skipped.
                if (D().CurrentObject() != nullptr &&
                    !TraitsOf(D().CurrentObject()->Kind).ownWindow)
                    D().Properties(*D().CurrentObject());
                break;
            default:
                D().KeyDown(DesignerKey::Delete, {true, false, false}); // cut
                break;
            }
            // Only an action that added exactly one step records a state. Resizing first drops the
            // states beyond `at`, as the history drops its redo steps on a new change.
            if (D().History().UndoCount() == steps + 1) {
                states.resize(at + 1);
                states.push_back(Saved());
                ++at;
            }
        }
        // After every round the step count must equal `at` and the file must equal that point's
        // state. The ASSERTs stop at the first round that differs and name it.
        ASSERT_EQ(D().History().UndoCount(), at) << "round " << round;
        ASSERT_TRUE(SameProject(Saved(), states[at])) << "round " << round;
    }
    EXPECT_TRUE(User().shown.empty()) << User().shown.front().text;
}

TEST_F(History, AHeldArrowKeyIsOneStepAndCtrlYRedoes) {
    Pick(kObjCircle);
    const std::string before = Saved();
    const std::size_t steps = D().History().UndoCount();
    // The third argument marks every press after the first as a repeat. The 20 left presses make
    // one step and the 5 Ctrl-down presses another, hence two steps.
    for (int i = 0; i < 20; ++i)
        D().KeyDown(DesignerKey::Left, {}, i > 0);
    for (int i = 0; i < 5; ++i)
        D().KeyDown(DesignerKey::Down, {false, true, false}, i > 0); // Ctrl: bigger
    EXPECT_EQ(D().History().UndoCount(), steps + 2);
    const std::string after = Saved();
    D().Undo();
    D().Undo();
    EXPECT_TRUE(SameProject(Saved(), before));
    // KeyDown returns true when it handled the key. Two Ctrl+Y presses redo both steps.
    EXPECT_TRUE(D().KeyDown(DesignerKey::Y, {false, true, false}));
    EXPECT_TRUE(D().KeyDown(DesignerKey::Y, {false, true, false}));
    EXPECT_TRUE(SameProject(Saved(), after));
    D().KeyDown(DesignerKey::Left, {});
    // Without the repeat flag each press starts a step of its own, so these add two more, making
    // four in all.
    D().KeyDown(DesignerKey::Left, {}); // pressed again: a step of its own
    EXPECT_EQ(D().History().UndoCount(), steps + 4);
}

TEST_F(History, ClearAllIsOneStepAndClearsTheBitmapOnlyWhileItsLayerIsShown) {
    const auto bitmap = [&] { return ScreenRecordView(host_.screen->RecData).BmpNum(); };
    ASSERT_EQ(bitmap(), 1);
    const int count = Records().Count();
    // The hidden case runs first, so each pass starts from the sample's bitmap 1. Undo must
    // restore both the records and the bitmap number each time.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "bitmap layer shown" : "bitmap layer hidden");
        shown ? D().ShowLayer(0) : D().HideLayer(0);
        const std::size_t steps = D().History().UndoCount();
        D().DeleteAll();
        EXPECT_EQ(D().History().UndoCount(), steps + 1);
        EXPECT_LT(Records().Count(), count);
        EXPECT_EQ(bitmap(), shown ? kNoBankNum : 1);
        D().Undo();
        EXPECT_EQ(Records().Count(), count);
        EXPECT_EQ(bitmap(), 1);
    }
}

// The record order is the z-order: storing what was opened changes no generated byte, and a
// change of the order is a change of the order of the generated statements only.
TEST_F(History, StoringTheScreensKeepsTheGeneratedBytesAndTheZOrderIsGeneratedInOrder) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    // The SOURCE_DATE_EPOCH variable set just above keeps the generated bytes independent of the
    // clock. Generation writes DEMO.PRI beside the project copy in TempDir.
    NullGeneratorHost generator;
    const auto generate = [&] {
        EXPECT_TRUE(GenerateProjectCode(generator).generated);
        return ReadFile(TempDir() / "DEMO.PRI");
    };
    // Equal sorted line lists mean the two files differ only in line order.
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::ranges::sort(lines);
        return lines;
    };
    // No designer is open for the first generation. Every screen is then opened, stored and
    // closed, and the generated file must not change.
    designer_.reset();
    const std::string before = generate();
    TDataBase& screens = *FindProjectDBs(kDBScreens).front();
    for (int i = 0; i < screens.Count(); ++i) {
        host_.screen = screens.Record(i);
        designer_ = std::make_unique<ScreenDesigner>(host_, 4);
        designer_->ShowScreen();
        ASSERT_TRUE(designer_->StoreObjects());
        designer_.reset();
    }
    EXPECT_TRUE(SameProject(generate(), before));

    // The first screen is reopened, and bringing a line to the front must reorder the generated
    // statements without changing any of them. Undo must give back the original bytes.
    host_.screen = screens.Record(0);
    designer_ = std::make_unique<ScreenDesigner>(host_, 1);
    designer_->ShowScreen();
    Pick(kObjLine);
    D().BringSelectionToFront();
    const std::string reordered = generate();
    EXPECT_NE(reordered, before);
    EXPECT_EQ(sortedLines(reordered), sortedLines(before));
    D().Undo();
    EXPECT_TRUE(SameProject(generate(), before));
    ::unsetenv("SOURCE_DATE_EPOCH");
}

TEST_F(History, TheDepthIsAThousandSteps) {
    Pick(kObjCircle);
    const std::string before = Saved();
    // 1005 alternating moves, more than ScreenHistory::kDepth, so the oldest steps fall out of the
    // history.
    for (int i = 0; i < 1005; ++i)
        i % 2 == 0 ? D().SendSelectionBack() : D().BringSelectionToFront();
    EXPECT_EQ(D().History().UndoCount(), ScreenHistory::kDepth);
    // Undoing to the bottom reaches the project after the dropped steps, which differs from
    // `before`. Every kept step then waits as a redo.
    while (D().History().CanUndo())
        D().Undo();
    EXPECT_NE(Saved(), before) << "the oldest steps are gone";
    EXPECT_EQ(D().History().RedoCount(), ScreenHistory::kDepth);
}

TEST_F(History, AStepWhoseRecordsAreGoneEmptiesTheHistoryInsteadOfRestoringHalf) {
    // Insert and delete make two steps whose records live in the screen's objects database.
    D().InsertObject(kGraphicLayer, kGraphicLayer, 0, kObjPoint);
    Pick(kObjCircle);
    D().DeleteSelection();
    ASSERT_TRUE(D().History().CanUndo());
    // The objects' database goes, as when the screen is deleted in the project window.
    host_.screen->SubDBs->FreeObj(host_.screen->GetDBTidDataBase(kDBScreenObjects));
    host_.screen->EnsureSubDBs().Insert(TDataBase::New(nullptr, kDBScreenObjects, 0, 0));
    // Undo then shows exactly one message, clears both undo and redo, and restores nothing,
    // leaving no records.
    D().Undo();
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_NE(User().shown.front().text.find("historie"), std::string::npos);
    EXPECT_FALSE(D().History().CanUndo());
    EXPECT_FALSE(D().History().CanRedo());
    EXPECT_EQ(Records().Count(), 0); // nothing half restored
}

} // namespace
} // namespace panolcd::testing
