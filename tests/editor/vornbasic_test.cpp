// Vorn-Basic as the editor colours it: the lexing of one line, the states carried across lines,
// the keyword table's hash, and which files are highlighted.

#include "editor/editcore.h"
#include "editor/vornbasic.h"

#include "support/test_context.h"

#include <random>

namespace panolcd::testing {
namespace {

// One letter per character: the element of each ('.' plain, '_' blank, c comment, s string,
// n number, y symbol, k keyword, i identifier).
std::string Colours(std::string_view line, std::uint8_t start = 0) {
    VornBasicSyntax syntax;
    // Prefilled with 99 rather than 0, so a position ColourLine leaves unwritten does not pass for
    // a plain '.' in the result.
    std::vector<std::uint8_t> elements(line.size(), 99);
    // The end state ColourLine returns is ignored here; the next test checks line end states
    // through LineEndState instead.
    syntax.ColourLine(line, start, elements.data());
    std::string letters;
    for (const std::uint8_t element : elements) {
        switch (element) {
        case 0:
            letters += '.';
            break;
        case element::kBlanks:
            letters += '_';
            break;
        case vorn::kComment:
            letters += 'c';
            break;
        case vorn::kString:
            letters += 's';
            break;
        case vorn::kNumber:
            letters += 'n';
            break;
        case vorn::kSymbol:
            letters += 'y';
            break;
        case vorn::kKeyword:
            letters += 'k';
            break;
        case vorn::kIdentifier:
            letters += 'i';
            break;
        // Any value not listed above shows as '?', so a wrong element breaks the expected string
        // visibly.
        default:
            letters += '?';
            break;
        }
    }
    return letters;
}

// Rows show that after '#' a decimal or '$' hex code is string, and a following ';' is a symbol.
// '$' hex stops at the first non-hex letter, and an exponent takes a sign. Keywords match in any
// case, but not inside a longer word such as "endif". '\' continues an identifier. Single quotes
// are symbols, not string delimiters, while '.', a backtick and a stray '}' stay plain.
TEST(VornBasicLexing, EveryTokenGetsItsElement) {
    const struct {
        const char* line;
        const char* colours;
    } table[] = {
        {"(a", "yi"},
        {"(*x*)", "ccccc"},
        {"#$1F", "ssss"},
        {"#13;", "sssy"},
        {"$1G", "nni"},
        {"$FFz", "nnni"},
        {"1.5E-3", "nnnnnn"},
        {"12e5+", "nnnny"},
        {"BEGIN Begin begin endif", "kkkkk_kkkkk_kkkkk_iiiii"},
        {"x := \"(*{\" 'a'", "i_yy_sssss_yiy"},
        {"{ a } b", "ccccc_i"},
        {"a.b*c`}", "i.i.i.."},
        {"var_1\\x", "iiiiiii"},
        {"\t\x9A", ".."}, // a tab and a Czech letter stay plain
        {"string word", "kkkkkk_kkkk"},
        {"(*a**)b", "cccccci"}, // "**)" closes
    };
    // Streaming row.line after the check names the failing row, since every row shares one
    // expectation.
    for (const auto& row : table)
        EXPECT_EQ(Colours(row.line), row.colours) << row.line;
    // Comments carried in from the line before.
    EXPECT_EQ(Colours("a} b", 1), "cc_i");
    // Start state 3 is inside a "(*" comment from the line before, so "a*" stays comment and the
    // ")" that follows closes it: three comment bytes, then a blank and an identifier.
    EXPECT_EQ(Colours("a*) b", 3), "ccc_i");
    // State 4 is what "x *" ends in from state 3 (see the next test): a '*' was the last byte
    // inside "(*", so a leading ")" alone closes the comment and is coloured as comment.
    EXPECT_EQ(Colours(") b", 4), "c_i");
    // A state of 2 at the start: the "(" was on the line before and is not written.
    std::vector<std::uint8_t> guarded(3, 99);
    // Output is written from index 1, leaving byte 0 as a guard set to 0xEE; any write to the
    // position before the line's first byte would change it.
    std::vector<std::uint8_t> withGuard(4, 0xEE);
    VornBasicSyntax syntax;
    // With the "(" pending from the previous line, this "*" completes "(*"; the comment colour
    // must land on index 1 and nowhere before it.
    syntax.ColourLine("*x", 2, withGuard.data() + 1);
    EXPECT_EQ(withGuard[0], 0xEE);
    EXPECT_EQ(withGuard[1], vorn::kComment);
}

// State 1 means inside a brace comment, 3 inside "(*", 4 inside "(*" right after a '*', and 0
// outside any comment. A "{" or "(*" inside a double-quoted string opens nothing, and a "("
// followed by the line break carries nothing.
TEST(VornBasicLexing, LineEndStatesFollowCommentsButNotStrings) {
    VornBasicSyntax syntax;
    const struct {
        const char* line;
        std::uint8_t start;
        std::uint8_t end;
    } table[] = {
        {"a := b;\r\n", 0, 0},
        {"{ open\r\n", 0, 1},
        {"still }\r\n", 1, 0},
        {"(* open\r\n", 0, 3},
        {"x *", 3, 4},
        {")\r\n", 4, 0},
        {"S := \"{\"\r\n", 0, 0},
        {"S := \"(*\"\r\n", 0, 0},
        {"(\r\n", 0, 0},
        {"({ x\r\n", 0, 1},
        {"anything\r\n", 9, 0},
        {"(* a **)\r\n", 0, 0},
    };
    // Where a comment runs across lines, each row starts in the state the row before ended in: "(*
    // open" ends in 3, "x *" goes from 3 to 4, and ")" goes from 4 to 0.
    for (const auto& row : table)
        EXPECT_EQ(syntax.LineEndState(row.line, row.start), row.end) << row.line;
}

// The quick end-state scan and the ranged colouring agree with colouring the whole line, on
// random lines of the bytes that open and close tokens, from every state a line may start in.
TEST(VornBasicLexing, QuickStatesAndRangesMatchTheWholeLine) {
    VornBasicSyntax syntax;
    // A fixed seed keeps the 1500 random lines the same on every run, so a failure repeats.
    std::mt19937 random(5);
    // Bytes that open and close comments, strings and numbers, with letters, digits, blanks and a
    // carriage return between them, so random lines often hit token edges.
    const std::string_view alphabet = "{}()*\"#$0E.-9aZ_\\ \t\rif";
    for (int round = 0; round < 1500; ++round) {
        std::string line;
        // random() % 24 gives 0 to 23 bytes, so empty lines are tested too.
        for (std::size_t n = random() % 24; n > 0; --n)
            line += alphabet[random() % alphabet.size()];
        // About one line in three ends in "end", a keyword whose last byte is the line's last
        // byte.
        if (random() % 3 == 0)
            line += "end"; // a keyword at the line's end
        // States 0 to 6 include the end states the previous test saw (0, 1, 3, 4) and the pending
        // "(" of state 2.
        for (std::uint8_t start = 0; start <= 6; ++start) {
            std::vector<std::uint8_t> whole(line.size(), 0);
            const std::uint8_t end = syntax.ColourLine(line, start, whole.data());
            // The quick scan must end in exactly the state the full colouring returns, from every
            // start.
            ASSERT_EQ(syntax.LineEndState(line, start), end) << line << " from " << int{start};
            // from runs over 0 to size and to over from to size, so empty ranges and ranges at the
            // very end occur; for a 10-byte line, a from of 10 forces a to of 10.
            const std::size_t from = random() % (line.size() + 1);
            const std::size_t to = from + random() % (line.size() - from + 1);
            std::vector<std::uint8_t> part(to - from, 99);
            // ColourRange writes only the bytes [from, to) into part, starting at part[0], yet
            // must colour them as the whole line would, with the token state from earlier bytes
            // included.
            syntax.ColourRange(line, start, from, to, part.data());
            ASSERT_EQ(part, std::vector<std::uint8_t>(whole.begin() + static_cast<long>(from),
                                                      whole.begin() + static_cast<long>(to)))
                << line << " from " << int{start} << " [" << from << "," << to << ")";
        }
    }
}

TEST(VornBasicLexing, EditingTheOpeningLineRelexesOnlyWhileStatesChange) {
    // Counts the lines whose end state is computed.
    class Counting final : public EditorSyntax {
    public:
        // Counts each call, then gives the real lexer's answer, so the editor behaves as it would
        // with a plain VornBasicSyntax.
        std::uint8_t LineEndState(std::string_view line, std::uint8_t start) override {
            ++count;
            return vorn.LineEndState(line, start);
        }
        VornBasicSyntax vorn;
        int count = 0;
    };
    SmartEditCore editor;
    auto owned = std::make_unique<Counting>();
    // The reference is taken before the move, because the editor owns the object afterwards; it
    // stays valid as long as editor lives.
    Counting& counting = *owned;
    editor.SetSyntax(std::move(owned));
    editor.SetHighlightActive(true);
    editor.InsertText("a\r\n(* x\r\nb\r\nc *)\r\nd\r\ne\r\nf\r\n");
    editor.UpdateLineStates(7);
    EXPECT_EQ(editor.Text().LineState(1), 3);
    EXPECT_EQ(editor.Text().LineState(3), 0);
    // Reset so that only the scans caused by the edit are counted.
    counting.count = 0;
    editor.SetCaret(0, 1);
    editor.RunCommand(3); // "(* x" becomes "* x": the comment is gone
    // Relexing starts at the edited line and goes on only while a line's end state differs from
    // the stored one.
    editor.UpdateLineStates(7);
    EXPECT_EQ(editor.Text().LineState(1), 0);
    EXPECT_EQ(editor.Text().LineState(2), 0);
    // Lines 1 and 2 change; line 3 ends in 0 as before, and nothing after it is scanned.
    EXPECT_EQ(counting.count, 3);
}

TEST(VornBasicKeywords, HashTableValuesCollisionsAndDuplicates) {
    EXPECT_EQ(TStringHashTable::Hash(""), 0u);
    EXPECT_EQ(TStringHashTable::Hash("A"), 0x2080u);
    EXPECT_EQ(TStringHashTable::Hash("BEGIN"), 0x58F26514u);
    const std::shared_ptr<const TStringHashTable> keywords = VornKeywords();
    EXPECT_EQ(keywords->Count(), 40u);
    // Find gives the number stored with a word, not its place in the list below, where EDITENTER
    // is 30th.
    EXPECT_EQ(keywords->Find("EDITENTER"), 0);
    EXPECT_EQ(keywords->Find("LONGINT"), 1);
    EXPECT_EQ(keywords->Find("SWOBJ"), 2);
    // Lookup is exact, so a lower-case word is not found.
    EXPECT_EQ(keywords->Find("begin"), std::nullopt); // callers upper-case
    // Collisions are counted per insertion into an occupied bucket.
    std::size_t expected = 0;
    // The expected count is rebuilt by hashing every keyword into kDefaultBuckets buckets. A word
    // landing in a bucket already taken adds one, so three words sharing a bucket count as two
    // collisions.
    std::vector<bool> used(TStringHashTable::kDefaultBuckets);
    for (const char* word : {"OPTIONS",  "CONFIGURATION", "CONSTANT", "SYMBOL",  "PROCEDURE",
                             "TERMINAL", "BEGIN",         "END",      "IF",      "THEN",
                             "ELSE",     "WHILE",         "DO",       "FOR",     "TO",
                             "DOWNTO",   "REPEAT",        "UNTIL",    "CASE",    "OF",
                             "GOTO",     "EXIT",          "AND",      "OR",      "XOR",
                             "SHL",      "SHR",           "HELP",     "ONKEY",   "EDITENTER",
                             "BIT",      "BYTE",          "WORD",     "INTEGER", "LONGINT",
                             "REAL",     "DATETIME",      "STRING",   "HWOBJ",   "SWOBJ"}) {
        const std::size_t bucket = TStringHashTable::Hash(word) % used.size();
        expected += used[bucket] ? 1 : 0;
        used[bucket] = true;
    }
    EXPECT_EQ(keywords->Collisions(), expected);
    EXPECT_EQ(VornKeywords(), keywords); // one table while it is held

    // Three buckets are enough here; the point is that a second "X" throws, whatever value it
    // carries.
    TStringHashTable table(3);
    table.Insert("X", 1);
    EXPECT_THROW(table.Insert("X", 2), EHashDupError);
    // Inserting again, this time catching the exception, to check its message text.
    try {
        table.Insert("X", 2);
    } catch (const EHashDupError& e) {
        EXPECT_STREQ(e.what(), "Duplicate name.");
    }
}

TEST(VornBasicFiles, HighlightingFollowsTheExtensionList) {
    // The default options have highlighting on; one row clears kSyntaxHighlight to show that it
    // gates everything.
    const std::uint32_t on = vorn::kDefaultOptions;
    const struct {
        std::uint32_t options;
        const char* file;
        const char* extensions;
        bool active;
    } table[] = {
        {on, "/p/DEMO.PRG", "prg;pri", true},
        {on, "a.Pri", "prg;pri", true},
        {on, "notes.txt", "prg;pri", false},
        {on, "Noname", "prg;pri", false},
        {on, "x.txt", " prg ; txt ", true},
        {on, "dir.prg/file", "prg", false},
        {on & ~eo::kSyntaxHighlight, "a.prg", "prg", false},
        {on, "a.prg", "", false},
    };
    // Rows show that the extension match ignores case and trims blanks around list entries. A name
    // with no extension, or with ".prg" only in a directory, never matches, and an empty list
    // highlights nothing.
    for (const auto& row : table)
        EXPECT_EQ(IsHighlightActive(row.options, row.file, row.extensions), row.active)
            << row.file << " / " << row.extensions;
}

TEST(VornBasicSchemes, ThreeSchemesOfFourteenElements) {
    const VornBasicSyntax syntax;
    EXPECT_EQ(syntax.SchemeName(1), "Inverzn\xED dle Zorvana");
    EXPECT_EQ(syntax.ElementName(13), "\xD8\xE1"
                                      "dka s chybou");
    // Element 13 is the last of the fourteen; 14 is past the end and gives an empty name.
    EXPECT_EQ(syntax.ElementName(14), "");
    // The map is indexed by element number, so vorn::kComment picks the comment entry directly.
    const TElementMap standard = syntax.DefaultElementMap(0);
    ASSERT_EQ(standard.size(), 14u);
    EXPECT_EQ(standard[vorn::kComment], (TLexElementMap{0x800000, 0xFFFFFF, style::kItalic}));
    EXPECT_EQ(standard[vorn::kKeyword].Style, style::kBold);
    EXPECT_EQ(syntax.DefaultElementMap(2)[0], (TLexElementMap{0x00FFFF, 0x800000, 0}));
    // Element 13 takes no style, while element 12 does.
    EXPECT_FALSE(syntax.StyleApplies(13));
    EXPECT_TRUE(syntax.StyleApplies(12));
    const TSmartEditorSettings defaults = syntax.DefaultSettings();
    EXPECT_EQ(defaults.Options, 0x6BEA7u);
    // The default list is the same "prg;pri" that most rows of the file-extension test use.
    EXPECT_EQ(defaults.SyntaxExtensions, "prg;pri");
}

} // namespace
} // namespace panolcd::testing
