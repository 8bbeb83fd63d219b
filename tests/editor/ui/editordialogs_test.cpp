// The editor dialogs over Qt: every flag combination through the find and replace controls,
// the go-to-line and options range checks on OK only, and the options dialog's sample.

#include "editor/ui/editordialogs.h"

#include "common/cp1250.h"
#include "editor/ui/vornbasiceditor.h"
#include "support/test_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace panolcd {
namespace {

using EditorDialogs = testing::ContextTest;

// Runs `step` once the dialog is shown modally.
void WhenShown(QDialog& dialog, std::function<void()> step) {
    // The timer is parented to the dialog, so it dies with it. It polls every 5 ms because Execute
    // blocks in the dialog's modal loop, and the step has to run from inside that loop.
    auto* timer = new QTimer(&dialog);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, step] {
        // Ticks that come before the modal loop has shown the dialog do nothing, so the timer
        // keeps firing until the dialog is visible.
        if (!dialog.isVisible())
            return;
        // Stopping the timer first makes the step run once, even if the step spins the event loop
        // itself.
        timer->stop();
        step();
    });
    timer->start();
}

TEST_F(EditorDialogs, EveryFlagCombinationRoundTripsThroughTheControls) {
    TSmartFindForm find;
    TSmartReplaceForm replace;
    // Six flag bits give 64 combinations, so 0 to 63 covers every one of them.
    for (int flags = 0; flags < 64; ++flags) {
        TReplaceSettings settings;
        settings.flags = static_cast<std::uint8_t>(flags);
        settings.findText = "a" + std::to_string(flags);
        settings.replaceText = "b";
        replace.SetReplaceSettings(settings);
        const TReplaceSettings back = replace.GetReplaceSettings();
        EXPECT_EQ(back.flags, flags);
        EXPECT_EQ(back.findText, settings.findText);
        EXPECT_EQ(back.replaceText, "b");

        TSearchSettings search;
        // The prompt bit is cleared for the find form, so only the remaining bits are expected to
        // come back there.
        search.flags = static_cast<std::uint8_t>(flags & ~sf::kPrompt);
        search.findText = "x";
        find.SetSearchSettings(search);
        EXPECT_EQ(find.GetSearchSettings().flags, search.flags);
    }
    EXPECT_EQ(replace.FindBox()->count(), 20); // the history's limit
    // The find form always gets "x", so its history holds that single text and no duplicates.
    EXPECT_EQ(find.FindBox()->count(), 1);
    EXPECT_EQ(find.findChild<QRadioButton*>("rbEntireScope")->text(),
              QString::fromUtf8("O&d začatku (konce)"));
    EXPECT_EQ(replace.findChild<QRadioButton*>("rbEntireScope")->text(),
              QString::fromUtf8("O&d začátku (konce)"));

    bool all = false;
    // Replace All closes the dialog as accepted, so Execute returns true and sets the flag it is
    // given.
    WhenShown(replace, [&] { replace.findChild<QPushButton*>("btnReplaceAll")->click(); });
    EXPECT_TRUE(replace.Execute(all));
    EXPECT_TRUE(all);
}

TEST_F(EditorDialogs, TheLineNumberIsCheckedOnlyWhenConfirmed) {
    TGotoLineForm dialog;
    dialog.MaxLine = 10;
    // "0" lies below the range 1 to 10, "11" lies above it, and "x" is no number.
    for (const char* refused : {"0", "11", "x"}) {
        // The box is reset to 5 before each try, so each refused text starts from the same valid
        // state.
        dialog.SetLineNumber(5);
        WhenShown(dialog, [&, refused] {
            dialog.LineBox()->setEditText(refused);
            dialog.accept(); // refused: the dialog stays
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        });
        // The step rejects the dialog after each refusal, so each Execute returns false.
        EXPECT_FALSE(dialog.Execute());
    }
    // Each refused value showed exactly one range message, three in all.
    EXPECT_EQ(User().shown.size(), 3u);
    EXPECT_EQ(User().shown[0].text, Utf8ToCp1250("Hodnota musí být v rozsahu 1 až 10"));
    WhenShown(dialog, [&] {
        dialog.LineBox()->setEditText("10");
        dialog.accept();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.LineNumber(), 10);
    // A valid value is taken without any message, so the count is still 3.
    EXPECT_EQ(User().shown.size(), 3u);
}

// SetEditorClass gets this factory so that the options dialog builds its sample as a Vorn editor.
TSmartEditor* MakeVorn(QWidget* parent) {
    return new TVornBasicEditor(parent);
}

TEST_F(EditorDialogs, OptionsRefuseABadNumberOnOkAndStornoChecksNothing) {
    TSmartOptForm dialog;
    dialog.SetEditorClass(&MakeVorn);
    // The sample text uses CR LF line ends, the same as the editor's own text.
    dialog.SampleText = "{ x }\r\nif A then\r\n";
    TSmartEditorSettings settings = VornBasicSyntax().DefaultSettings();
    dialog.LoadSettings(settings);
    QComboBox* tab = dialog.NumberBoxOf(NumberBox::TabSize);
    WhenShown(dialog, [&] {
        tab->setFocus();
        tab->setEditText("abc");
        // Storno takes no focus: leaving for it checks nothing.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.Execute());
    // The bad tab text was never checked, so no message was shown.
    EXPECT_TRUE(User().shown.empty());

    // The settings are reloaded so the boxes hold the defaults again after the cancelled run.
    dialog.LoadSettings(settings);
    WhenShown(dialog, [&] {
        tab->setEditText("abc");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        tab->setEditText("4");
        // The tab size "4" is now valid, while "30" lies outside the font range of 5 to 20.
        dialog.NumberBoxOf(NumberBox::FontSize)->setEditText("30");
        dialog.accept(); // the font size is checked on OK too
        EXPECT_TRUE(dialog.isVisible());
        dialog.NumberBoxOf(NumberBox::FontSize)->setEditText("12");
        dialog.accept();
    });
    EXPECT_TRUE(dialog.Execute());
    // The tab message comes first, at 1 to 16, and the font size message follows it.
    ASSERT_EQ(User().shown.size(), 2u);
    EXPECT_EQ(User().shown[0].text, Utf8ToCp1250("Hodnota musí být v rozsahu 1 až 16"));
    EXPECT_EQ(User().shown[1].text, Utf8ToCp1250("Hodnota musí být v rozsahu 5 až 20"));
    dialog.StoreSettings(settings);
    EXPECT_EQ(settings.TabSize, 4);
    EXPECT_EQ(settings.FontSize, 12);
    EXPECT_EQ(dialog.OptionBoxOf(13)->text(), QString::fromUtf8("Obarvovat podle synta&xe"));
}

// A font the system lacks, or one of proportional pitch, shows the font the editor paints with
// in its stead; the record keeps its name unless another font is chosen.
TEST_F(EditorDialogs, TheFontBoxShowsTheFontTheEditorUses) {
    TSmartOptForm dialog;
    dialog.SetEditorClass(&MakeVorn);
    auto* box = dialog.findChild<QComboBox*>("cbFontName");
    ASSERT_NE(box, nullptr);
    // The names cover a common monospace font, one that does not exist, a proportional one and a
    // monospace one.
    for (const char* name : {"Courier New", "No Such Font 7", "DejaVu Sans", "DejaVu Sans Mono"}) {
        TSmartEditorSettings settings = VornBasicSyntax().DefaultSettings();
        settings.FontName = name;
        TSmartEditor editor;
        editor.ApplySettings(settings);
        dialog.LoadSettings(settings);
        // The box shows the family that QFontInfo resolves for the editor's actual font, not the
        // name that was asked for.
        EXPECT_EQ(box->currentText(), QFontInfo(editor.font()).family()) << name;
        EXPECT_FALSE(box->currentText().isEmpty()) << name;
        dialog.StoreSettings(settings);
        // The box was not edited, so storing the settings gives back the record's original name.
        EXPECT_EQ(settings.FontName, name);
    }
}

TEST_F(EditorDialogs, TheSampleShowsTheEditedColoursAndAClickPicksItsElement) {
    TSmartOptForm dialog;
    dialog.SetEditorClass(&MakeVorn);
    dialog.SampleText = "{ comment }\r\n";
    dialog.LoadSettings(VornBasicSyntax().DefaultSettings());
    // The Vorn syntax offers 14 elements and 3 colour schemes.
    EXPECT_EQ(dialog.Elements()->count(), 14);
    EXPECT_EQ(dialog.Schemes()->count(), 3);
    WhenShown(dialog, [&] {
        // Page 2 holds the sample editor, and the steps below need it shown.
        dialog.Pages()->setCurrentIndex(2);
        TSmartEditor* sample = dialog.Sample();
        ASSERT_NE(sample, nullptr);
        EXPECT_TRUE(sample->Core().HighlightActive());
        // A press on the comment selects "Komentář"; a red pick colours it in the sample.
        const QPoint comment(sample->GutterWidth() + 3 * sample->CharWidth(),
                             sample->LineHeight() / 2);
        QTest::mousePress(sample->viewport(), Qt::LeftButton, {}, comment);
        EXPECT_EQ(dialog.Elements()->currentRow(), vorn::kComment);
        // Colours are kept as 0xBBGGRR, the order the Bgr helper of the control tests unpacks, so
        // red reads as 0x0000FF.
        dialog.PickGridColour(9, false); // red
        EXPECT_EQ(sample->Core().elementMap[vorn::kComment].Foreground, 0x0000FFu);
        EXPECT_EQ(sample->Core().Text().AllText(), "{ comment }\r\n"); // display only
        dialog.reject();
    });
    // The step ends with reject, so Execute returns false.
    EXPECT_FALSE(dialog.Execute());
}

} // namespace
} // namespace panolcd
