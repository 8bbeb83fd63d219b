// The editor's settings record, the line states kept for a highlighter, the elements a line is
// painted in, and padding with tabs.

#include "editor/editcore.h"

#include "support/test_context.h"

namespace panolcd::testing {
namespace {

// A highlighter of { } comments: state 1 inside one. It counts the lines it scans and colours
// comment characters as element 6.
class CommentSyntax final : public EditorSyntax {
public:
    // Seven elements, one more than the plain editor's six (checked by the plain-scheme test), so
    // element 6 belongs to this highlighter alone.
    int ElementCount() const override { return 7; }
    TElementMap DefaultElementMap(int scheme) const override {
        // The base map is extended by one entry so that its size matches ElementCount; the
        // settings test expects 7 entries.
        TElementMap map = EditorSyntax::DefaultElementMap(scheme);
        map.push_back({0x008000, 0xFFFFFF, 0});
        return map;
    }
    // Gives the state at the end of a line from the state at its start; the last brace wins, so
    // "a{b}c" from 0 ends in 0 and "{x" ends in 1. Each call adds to scanned, which the
    // lazy-update test measures.
    std::uint8_t LineEndState(std::string_view line, std::uint8_t state) override {
        ++scanned;
        for (const char c : line) {
            if (c == '{')
                state = 1;
            else if (c == '}')
                state = 0;
        }
        return state;
    }
    // Writes one element per character. The state is raised before an opening brace is written and
    // cleared after a closing one, so both braces count as comment: "a{b}c" gives 0,6,6,6,0.
    std::uint8_t ColourLine(std::string_view line, std::uint8_t state,
                            std::uint8_t* elements) override {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '{')
                state = 1;
            elements[i] = state == 1 ? 6 : 0;
            if (line[i] == '}')
                state = 0;
        }
        return state;
    }
    void ColourRange(std::string_view line, std::uint8_t start, std::size_t from, std::size_t to,
                     std::uint8_t* elements) override {
        // Records the widest span ever asked for before delegating, so the long-line test can
        // bound how much a row colours.
        coloured = std::max(coloured, to - from);
        EditorSyntax::ColourRange(line, start, from, to, elements);
    }
    int LineElementOverride(std::size_t line) override { return line == overrideLine ? 3 : 0; }
    void LinesInserted(std::size_t first, std::size_t count) override {
        // Calls are kept in order as (first, count) pairs, so the hooks test can compare the whole
        // sequence.
        inserted.emplace_back(first, count);
    }
    void BeforeCommand() override { ++commands; }

    // Public counters that the tests reset and read directly between editor calls.
    int scanned = 0;
    std::size_t coloured = 0; // the most characters coloured at once
    int commands = 0;
    std::size_t overrideLine = 1000;
    std::vector<std::pair<std::size_t, std::size_t>> inserted;
};

class EditorView : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        // The raw pointer is taken before the move because owned is empty afterwards; the object
        // lives on inside editor.
        auto owned = std::make_unique<CommentSyntax>();
        syntax = owned.get();
        editor.SetSyntax(std::move(owned));
    }
    // n lines "line\r\n" and a last empty line.
    void Lines(int n) {
        // Each line ends in CR LF, so Lines(1000) gives LineCount() 1000 and a last empty line at
        // index 1000.
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "line\r\n";
        editor.InsertText(text);
    }
    // Holds one state per line break (indices 0 to LineCount()-1), so the last empty line has no
    // entry.
    std::vector<std::uint8_t> States() {
        std::vector<std::uint8_t> states;
        for (std::size_t i = 0; i < editor.Text().LineCount(); ++i)
            states.push_back(editor.Text().LineState(i));
        return states;
    }

    SmartEditCore editor;
    CommentSyntax* syntax = nullptr;
};

TEST_F(EditorView, SettingsRoundTripAndAShortElementMapFillsOnlyWhatItHas) {
    TSmartEditorSettings settings = editor.Syntax().DefaultSettings();
    // The default settings take their element map from CommentSyntax, hence 7 entries rather than
    // the plain editor's 6.
    ASSERT_EQ(settings.ElementMap.size(), 7u);
    EXPECT_EQ(settings.Options, 0x69EA7u);
    settings.TabSize = 4;
    settings.UndoLimit = 7;
    settings.KeyMapping = 0;
    settings.LineNumbers = ShowLineNumbers::SmallFont;
    settings.FontName = "Mono";
    settings.ElementMap[6].Foreground = 0x123456;
    editor.ApplySettings(settings);
    EXPECT_EQ(editor.Settings(), settings);
    // A stored key mapping of 0 comes back as KeyMapping::Default.
    EXPECT_EQ(editor.keyMapping, KeyMapping::Default);
    EXPECT_EQ(editor.History().Limit(), 7);

    TSmartEditorSettings shorter = settings;
    // Gives a one-entry map: only element 0 is replaced, and elements 1 to 6 keep what the
    // previous settings gave, including the 0x123456 set for element 6 above.
    shorter.ElementMap = {{0x0000FF, 0x00FF00, 1}};
    editor.ApplySettings(shorter);
    EXPECT_EQ(editor.elementMap.size(), 7u);
    EXPECT_EQ(editor.elementMap[0], (TLexElementMap{0x0000FF, 0x00FF00, 1}));
    EXPECT_EQ(editor.elementMap[6].Foreground, 0x123456u);
}

TEST_F(EditorView, ThePlainEditorsElementsAndScheme) {
    const EditorSyntax plain;
    const TElementMap map = plain.DefaultElementMap(0);
    // Holds each plain element's name, its default colours, and whether a style applies to it.
    const struct {
        int element;
        const char* name;
        TLexElementMap map;
        bool style;
    } table[] = {
        {0,
         "Oby\xE8"
         "ejn\xFD text",
         {0x000000, 0xFFFFFF, 0},
         true},
        {1,
         "Ozna\xE8"
         "en\xFD text",
         {0xFFFFFF, 0x800000, 0},
         false},
        {2, "Mezery", {0x000000, 0xFFFFFF, 0}, true},
        {3, "Prav\xFD okraj", {0xC0C0C0, 0xFFFFFF, 0}, false},
        {4, "Panel", {0x808080, 0xC0C0C0, 0}, false},
        {5, "Nalezen\xFD text", {0xFFFFFF, 0x000000, 0}, false},
    };
    ASSERT_EQ(map.size(), 6u);
    for (const auto& row : table) {
        EXPECT_EQ(plain.ElementName(row.element), row.name);
        EXPECT_EQ(map[static_cast<std::size_t>(row.element)], row.map) << row.element;
        EXPECT_EQ(plain.StyleApplies(row.element), row.style) << row.element;
    }
    EXPECT_EQ(plain.ElementName(6), "");
    EXPECT_EQ(plain.SchemeName(0), "Standardn\xED");
}

TEST_F(EditorView, LineStatesAreBroughtUpToDateLazilyAndStopWhereTheyMatch) {
    Lines(1000);
    editor.SetHighlightActive(true);
    editor.UpdateLineStates(10);
    EXPECT_EQ(syntax->scanned, 10); // only as far as the line asked for
    editor.UpdateLineStates(1000);
    EXPECT_EQ(syntax->scanned, 1000);

    // One character typed in the middle re-lexes its line only.
    syntax->scanned = 0;
    editor.SetCaret(2, 500);
    editor.TypeChar('x');
    editor.UpdateLineStates(1000);
    EXPECT_EQ(syntax->scanned, 1);

    // An opened comment runs on to the end; closing it recolours only as far as states change.
    editor.SetCaret(0, 10);
    editor.TypeChar('{');
    editor.UpdateLineStates(1000);
    EXPECT_EQ(States()[9], 0);
    EXPECT_EQ(States()[10], 1);
    EXPECT_EQ(States()[999], 1);
    syntax->scanned = 0;
    editor.SetCaret(0, 20);
    editor.TypeChar('}');
    editor.UpdateLineStates(1000);
    EXPECT_EQ(States()[19], 1);
    EXPECT_EQ(States()[20], 0);
    EXPECT_EQ(States()[999], 0);
    EXPECT_EQ(syntax->scanned, 980);
    syntax->scanned = 0;
    editor.SetCaret(1, 20);
    editor.TypeChar('a');
    editor.UpdateLineStates(1000);
    EXPECT_EQ(syntax->scanned, 1);
}

TEST_F(EditorView, ElementsFollowOverrideHitSelectionAndHighlighter) {
    editor.InsertText("a{b}c\r\nplain");
    // Not active: everything plain, blanks behind the text plain too.
    EXPECT_EQ(editor.LineElements(0), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(editor.ElementAt(40, 0), element::kPlainText);
    editor.SetHighlightActive(true);
    EXPECT_EQ(editor.LineElements(0), (std::vector<std::uint8_t>{0, 6, 6, 6, 0}));
    EXPECT_EQ(editor.ElementAt(40, 0), element::kBlanks);
    EXPECT_EQ(editor.ElementAt(2, 0), 6);
    // The selection covers offsets 1 and 2 and the hit covers 2 and 3. Offset 2 shows 5, so the
    // hit wins over the selection, and both win over the comment's 6.
    editor.SelectRange(1, 3);
    editor.Text().foundBegin = 2;
    editor.Text().foundEnd = 4;
    EXPECT_EQ(editor.LineElements(0), (std::vector<std::uint8_t>{0, 1, 5, 5, 0}));
    syntax->overrideLine = 0;
    EXPECT_EQ(editor.LineElements(0), (std::vector<std::uint8_t>{3, 3, 3, 3, 3}));
    EXPECT_EQ(editor.ElementAt(40, 0), 3);
    EXPECT_EQ(editor.ElementAt(0, 1), 0);
    EXPECT_EQ(editor.ElementAt(0, 99), element::kBlanks); // below the last line
}

// A row of the view is the slice of the whole line with its tabs expanded, from any column, for
// any tab size, with the selection, the search hit and comments in it.
TEST_F(EditorView, VisibleCellsAreTheSliceOfTheExpandedLine) {
    // The lines include leading and repeated tabs, an empty line, and a last line ending in a tab.
    editor.InsertText("\tab{c\td}\t\te\r\nx\ty\r\n\r\nlast\t");
    editor.SetHighlightActive(true);
    editor.SelectRange(2, 5);
    editor.Text().foundBegin = 6;
    editor.Text().foundEnd = 8;
    for (const int tab : {1, 3, 8}) {
        editor.tabSize = tab;
        // The bound is <= because LineCount counts line feeds, and the last line "last\t" follows
        // the final one.
        for (std::size_t line = 0; line <= editor.Text().LineCount(); ++line) {
            const std::size_t start = editor.Text().LineStart(line);
            const std::string text = editor.Text().Text(start, editor.Text().LineEnd(line) - start);
            const std::vector<std::uint8_t> elements = editor.LineElements(line);
            std::string chars;
            std::vector<std::uint8_t> cells;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const std::size_t n = text[i] == '\t' ? tab - chars.size() % tab : 1;
                chars.append(n, text[i] == '\t' ? ' ' : text[i]);
                cells.insert(cells.end(), n, elements[i]);
            }
            // Starting columns run two past the end, and a width of 0 is included, so empty and
            // clamped rows are checked too.
            for (int first = 0; first <= static_cast<int>(chars.size()) + 2; ++first) {
                for (const int columns : {0, 1, 4, 100}) {
                    const auto row = editor.VisibleCells(line, first, columns);
                    const std::string what = std::to_string(tab) + "/" + std::to_string(line) +
                                             "/" + std::to_string(first) + "/" +
                                             std::to_string(columns);
                    const auto from = std::min(chars.size(), static_cast<std::size_t>(first));
                    const auto count = std::min(chars.size() - from, std::size_t(columns));
                    EXPECT_EQ(row.chars, chars.substr(from, count)) << what;
                    EXPECT_EQ(row.elements, std::vector<std::uint8_t>(
                                                cells.begin() + static_cast<long>(from),
                                                cells.begin() + static_cast<long>(from + count)))
                        << what;
                }
            }
        }
    }
}

// A row of a line of 300 000 characters colours only what it shows.
TEST_F(EditorView, ALongLinesRowColoursOnlyItsColumns) {
    // The line has 300002 characters, so a row starting at 299990 holds only 12.
    editor.InsertText("{" + std::string(300000, 'x') + "}");
    editor.SetHighlightActive(true);
    for (const int first : {0, 150000, 299990}) {
        syntax->coloured = 0;
        const auto row = editor.VisibleCells(0, first, 80);
        EXPECT_EQ(row.chars.size(), std::min<std::size_t>(80, 300002 - first));
        // The state opened by the brace at column 0 must reach a slice that starts far past it.
        EXPECT_EQ(row.elements.front(), 6); // inside the comment
        EXPECT_LE(syntax->coloured, 80u);
    }
}

TEST_F(EditorView, HooksHearOfNewLinesAndOfEveryCommand) {
    editor.InsertText("a\r\nb\r\nc");
    editor.SetCaret(1, 1);
    editor.RunCommand(7); // break line
    EXPECT_EQ(syntax->inserted, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {1, 1}}));
    const int before = syntax->commands;
    editor.KeyDown({KeyStroke::Key::Left, 0, false, false, false});
    editor.TypeChar('x');
    // The key press and the typed character each reach BeforeCommand, so the count rises by at
    // least two.
    EXPECT_GT(syntax->commands, before + 1);
}

TEST_F(EditorView, OptimalFillPadsWithTabsThenBlanks) {
    const struct {
        std::uint32_t fill;
        const char* typed;   // beyond the end of "ab" at column 19
        const char* entered; // after Enter on a line indented to column 10
    } table[] = {
        {0, "ab                 x", "          y\r\n          "},
        {eo::kOptimalFill, "ab\t\t   x", "\t  y\r\n\t  "},
    };
    for (const auto& row : table) {
        SmartEditCore plain;
        plain.options = 0x9EA7 | row.fill;
        plain.InsertText("ab");
        plain.SetCaret(2, 0);
        for (int i = 0; i < 17; ++i)
            plain.Move(1, false); // into the virtual blanks
        plain.TypeChar('x');
        EXPECT_EQ(plain.Text().AllText(), row.typed);

        SmartEditCore indent;
        indent.options = 0x9EA7 | row.fill;
        // Only the text before y is inserted, so the line is indented to column 10; the following
        // command carries that indent onto the new line, written with the same fill.
        indent.InsertText(std::string(row.entered).substr(0, std::string(row.entered).find('y')));
        indent.TypeChar('y');
        indent.RunCommand(0);
        EXPECT_EQ(indent.Text().AllText(), row.entered);
    }
}

TEST_F(EditorView, WithoutCursorThroughTabsTheCaretSkipsATabsCells) {
    for (const bool through : {false, true}) {
        SmartEditCore core;
        // In the false case, the tab-crossing bit is cleared from the same base options.
        core.options = through ? 0x9EA7 : 0x9EA7 & ~eo::kCursorThroughTabs;
        core.InsertText("abcdef\r\n\tx");
        core.SetCaret(3, 0);
        core.Move(5, false); // down into the tab's cells
        EXPECT_EQ(core.CaretOffset(), 8u);
        EXPECT_EQ(core.CaretColumn() + core.VirtualBlanks(), through ? 3 : 0);
    }
}

} // namespace
} // namespace panolcd::testing
