/*
 * Supplies the syntax of this language to the editor: the element names with their colours in
 * three schemes, a keyword table shared by every instance, and a lexer that colours a line byte by
 * byte. Keywords live in a chained hash table that is built once under a mutex and freed when the
 * last holder lets go of it. Lex runs a state machine whose states 0..4 pass from one line to the
 * next through the byte it returns. LineEndState computes that same byte faster without colouring,
 * ColourLine colours a whole line and ColourRange colours a slice from..to.
 */
#include "editor/vornbasic.h"

#include "common/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <mutex>

namespace panolcd {
namespace {

// The tables give colours as red-green-blue; the editor keeps 0x00BBGGRR.
constexpr std::uint32_t Rgb(std::uint32_t rgb) {
    // Swaps the outer bytes and keeps the middle one, e.g. 0x008080 becomes 0x808000.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// One element's name, whether the style setting applies to it, and one colour-and-style entry per
// scheme in the order of kSchemeNames.
struct VornElement {
    const char* name; // Windows-1250
    bool styleApplies;
    std::array<TLexElementMap, 3> schemes;
};

// Indexed by element number in ElementName and StyleApplies; DefaultElementMap takes one column of
// it, so its rows must stay in element order.
const std::array<VornElement, vorn::kElementCount> kElements = {{
    {"Oby\xE8"
     "ejn\xFD text",
     true,
     {{{Rgb(0x000000), Rgb(0xFFFFFF), 0},
       {Rgb(0x00FFFF), Rgb(0x000000), 0},
       {Rgb(0xFFFF00), Rgb(0x000080), 0}}}},
    {"Ozna\xE8"
     "en\xFD text",
     false,
     {{{Rgb(0xFFFFFF), Rgb(0x000080), 0},
       {Rgb(0x000000), Rgb(0xC0C0C0), 0},
       {Rgb(0x000000), Rgb(0x808080), 0}}}},
    {"Mezery",
     true,
     {{{Rgb(0x000000), Rgb(0xFFFFFF), 0},
       {Rgb(0xFFFFFF), Rgb(0x000000), 0},
       {Rgb(0xFFFF00), Rgb(0x000080), 0}}}},
    {"Prav\xFD okraj",
     false,
     {{{Rgb(0xC0C0C0), Rgb(0xFFFFFF), 0},
       {Rgb(0xC0C0C0), Rgb(0x000000), 0},
       {Rgb(0x808080), Rgb(0x000080), 0}}}},
    {"Panel",
     false,
     {{{Rgb(0x808080), Rgb(0xC0C0C0), 0},
       {Rgb(0x808080), Rgb(0xC0C0C0), 0},
       {Rgb(0x808080), Rgb(0xC0C0C0), 0}}}},
    {"Nalezen\xFD text",
     false,
     {{{Rgb(0xFFFFFF), Rgb(0x000000), 0},
       {Rgb(0x000000), Rgb(0xFFFFFF), 0},
       {Rgb(0x000000), Rgb(0xFFFFFF), 0}}}},
    {"Koment\xE1\xF8",
     true,
     {{{Rgb(0x000080), Rgb(0xFFFFFF), style::kItalic},
       {Rgb(0x808000), Rgb(0x000000), 0},
       {Rgb(0x808080), Rgb(0x000080), 0}}}},
    {"Textov\xFD \xF8"
     "et\xEC"
     "zec",
     true,
     {{{Rgb(0x008080), Rgb(0xFFFFFF), 0},
       {Rgb(0xFF0000), Rgb(0x000000), 0},
       {Rgb(0xFFFF00), Rgb(0x000080), 0}}}},
    {"\xC8\xEDslo",
     true,
     {{{Rgb(0x008080), Rgb(0xFFFFFF), 0},
       {Rgb(0xFF00FF), Rgb(0x000000), 0},
       {Rgb(0xFFFF00), Rgb(0x000080), 0}}}},
    {"Symbol",
     true,
     {{{Rgb(0x000000), Rgb(0xFFFFFF), 0},
       {Rgb(0xFFFF00), Rgb(0x000000), 0},
       {Rgb(0xFFFF00), Rgb(0x000080), 0}}}},
    {"Kl\xED\xE8ov\xE9 slovo",
     true,
     {{{Rgb(0x000000), Rgb(0xFFFFFF), style::kBold},
       {Rgb(0x00FFFF), Rgb(0x000000), 0},
       {Rgb(0xFFFFFF), Rgb(0x000080), 0}}}},
    {"Identifik\xE1tor",
     true,
     {{{Rgb(0x000000), Rgb(0xFFFFFF), 0},
       {Rgb(0x00FF00), Rgb(0x000000), 0},
       {Rgb(0xFFFF00), Rgb(0x000080), 0}}}},
    {"Assembler",
     true,
     {{{Rgb(0x008000), Rgb(0xFFFFFF), 0},
       {Rgb(0xFFFFFF), Rgb(0x000000), 0},
       {Rgb(0x008000), Rgb(0x000080), 0}}}},
    {"\xD8\xE1"
     "dka s chybou",
     false,
     {{{Rgb(0xFFFFFF), Rgb(0x800000), 0},
       {Rgb(0xFFFFFF), Rgb(0xFF0000), 0},
       {Rgb(0xFFFFFF), Rgb(0xFF0000), 0}}}},
}};

// Indexed by scheme number, in the same order as the columns of kElements.
const char* const kSchemeNames[] = {"Standardn\xED", "Inverzn\xED dle Zorvana",
                                    "Klasick\xE9 (Borland IDE)"};

// Each row is padded to 30 pointers with nulls, which VornKeywords skips; a word's row index is
// the value stored for it.
const char* const kKeywordClasses[][30] = {
    {"options", "configuration", "constant", "symbol", "procedure", "terminal", "begin", "end",
     "if",      "then",          "else",     "while",  "do",        "for",      "to",    "downto",
     "repeat",  "until",         "case",     "of",     "goto",      "exit",     "and",   "or",
     "xor",     "shl",           "shr",      "help",   "onkey",     "editenter"},
    {"bit", "byte", "word", "integer", "longint", "real", "datetime", "string"},
    {"hwobj", "swobj"},
};

// A word of the language starts with a letter, '\\' or '_'.
bool IsWordStart(char c) {
    return IsAsciiLetter(c) || c == '\\' || c == '_';
}

} // namespace

// ---- TStringHashTable

TStringHashTable::TStringHashTable(std::size_t buckets)
    : buckets_(std::max<std::size_t>(1, buckets)) {}

// Each step moves an item's successor into the head, so only the item left without a successor is
// destroyed.
TStringHashTable::~TStringHashTable() {
    // Unlinked one by one: a long chain must not recurse through its destructors.
    for (std::unique_ptr<Item>& head : buckets_) {
        while (head)
            head = std::move(head->next);
    }
}

// XORs each byte into the low byte and rotates left by 7, e.g. "A" (0x41) gives 0x2080; an empty
// key hashes to 0.
std::uint32_t TStringHashTable::Hash(std::string_view key) {
    std::uint32_t h = 0;
    for (const char c : key) {
        h = (h & ~0xFFu) | ((h ^ static_cast<unsigned char>(c)) & 0xFFu);
        h = std::rotl(h, 7);
    }
    return h;
}

// A duplicate throws before anything changes; otherwise the item goes to the front of its bucket's
// chain, and collisions_ counts inserts into a bucket already in use.
void TStringHashTable::Insert(std::string_view key, std::int32_t value) {
    if (Find(key))
        throw EHashDupError("Duplicate name.");
    std::unique_ptr<Item>& head = buckets_[Hash(key) % buckets_.size()];
    if (head)
        ++collisions_;
    auto item = std::make_unique<Item>(Item{std::string(key), value, std::move(head)});
    head = std::move(item);
    ++count_;
}

// Compares whole keys exactly, so lookups are case sensitive; callers pass upper-cased words.
std::optional<std::int32_t> TStringHashTable::Find(std::string_view key) const {
    for (const Item* item = buckets_[Hash(key) % buckets_.size()].get(); item != nullptr;
         item = item->next.get()) {
        if (item->key == key)
            return item->value;
    }
    return std::nullopt;
}

// The weak pointer keeps the table only while some syntax holds it; after all holders let go, the
// next call builds it again, and the mutex makes concurrent callers share one build.
std::shared_ptr<const TStringHashTable> VornKeywords() {
    static std::mutex guard;
    static std::weak_ptr<const TStringHashTable> shared;
    const std::lock_guard<std::mutex> lock(guard);
    if (std::shared_ptr<const TStringHashTable> table = shared.lock())
        return table;
    auto table = std::make_shared<TStringHashTable>();
    // Words are stored upper-cased with their row index as the value.
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        for (const char* word : kKeywordClasses[kind]) {
            if (word != nullptr)
                table->Insert(AsciiUpper(word), kind);
        }
    }
    shared = table;
    return table;
}

// ---- VornBasicSyntax

VornBasicSyntax::VornBasicSyntax() : keywords_(VornKeywords()) {}

// Out-of-range elements give an empty name.
std::string VornBasicSyntax::ElementName(int element) const {
    if (element < 0 || element >= vorn::kElementCount)
        return {};
    return kElements[static_cast<std::size_t>(element)].name;
}

bool VornBasicSyntax::StyleApplies(int element) const {
    return element >= 0 && element < vorn::kElementCount &&
           kElements[static_cast<std::size_t>(element)].styleApplies;
}

std::string VornBasicSyntax::SchemeName(int scheme) const {
    if (scheme < 0 || scheme >= SchemeCount())
        return {};
    return kSchemeNames[scheme];
}

TElementMap VornBasicSyntax::DefaultElementMap(int scheme) const {
    // Out-of-range schemes are clamped, e.g. -1 picks scheme 0.
    const auto index = static_cast<std::size_t>(std::clamp(scheme, 0, SchemeCount() - 1));
    TElementMap map;
    for (const VornElement& element : kElements)
        map.push_back(element.schemes[index]);
    return map;
}

TSmartEditorSettings VornBasicSyntax::DefaultSettings() const {
    // Starts from the base defaults and overrides only the options and the semicolon-separated
    // extensions.
    TSmartEditorSettings settings = EditorSyntax::DefaultSettings();
    settings.Options = vorn::kDefaultOptions;
    settings.SyntaxExtensions = "prg;pri";
    return settings;
}

std::uint8_t VornBasicSyntax::LineEndState(std::string_view line, std::uint8_t start) {
    // What Lex returns, found faster: only comments outlast a line. Numbers, words and character
    // codes never contain a quote, brace or parenthesis, so outside strings and comments only
    // those three bytes change anything; inside, only the byte that closes them does.
    const char* at = line.data();
    const char* const end = at + line.size();
    // Moves just past the next c and reports true, or moves to the end and reports false.
    const auto skipTo = [&](char c) {
        const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
        at = found == nullptr ? end : static_cast<const char*>(found) + 1;
        return found != nullptr;
    };
    // Start bytes outside 0..4 count as 0, as in Lex.
    int state = start <= 4 ? start : 0;
    while (at < end) {
        switch (state) {
        case 0:
            while (at < end && *at != '"' && *at != '(' && *at != '{')
                ++at;
            if (at < end) {
                const char c = *at++;
                // '{' is the only other byte the scan stops on.
                state = c == '"' ? 6 : c == '(' ? 2 : 1;
            }
            break;
        case 1:
            if (skipTo('}'))
                state = 0;
            break;
        // A "(" that ends the line leaves state 2, so a "*" opening the next line starts a
        // comment.
        case 2:
            if (*at == '*') {
                ++at;
                state = 3;
            } else {
                state = 0;
            }
            break;
        case 3:
            if (skipTo('*'))
                state = 4;
            break;
        // Trace for "(* a *)" from 0: "(" gives 2, "*" gives 3, the skip to "*" gives 4, ")" gives
        // 0.
        case 4: {
            const char c = *at++;
            state = c == ')' ? 0 : c == '*' ? 4 : 3;
            break;
        }
        default: // 6, a string
            if (skipTo('"'))
                state = 0;
            break;
        }
    }
    // An unclosed string ends with its line, so only states 0..4 are returned.
    return static_cast<std::uint8_t>(state <= 4 ? state : 0);
}

std::uint8_t VornBasicSyntax::ColourLine(std::string_view line, std::uint8_t start,
                                         std::uint8_t* elements) {
    return Lex(line, start, elements);
}

void VornBasicSyntax::ColourRange(std::string_view line, std::uint8_t start, std::size_t from,
                                  std::size_t to, std::uint8_t* elements) {
    // elements holds only the slice, byte i of the line at elements[i - from], so from must not
    // exceed to.
    std::fill(elements, elements + (to - from), std::uint8_t{element::kPlainText});
    Lex(line, start, elements, from, to);
}

// Colours the whole line as the error line only while the mark is shown and the line matches; any
// other line gives 0.
int VornBasicSyntax::LineElementOverride(std::size_t line) {
    return errorMarkShown_ && errorLine_ >= 0 && static_cast<std::size_t>(errorLine_) == line
               ? vorn::kErrorLine
               : 0;
}

std::uint8_t VornBasicSyntax::Lex(std::string_view line, std::uint8_t start, std::uint8_t* elements,
                                  std::size_t from, std::size_t to) const {
    // States kept across lines: 1 { } comment, 2 after "(", 3 (* *) comment, 4 the same after "*".
    // Within a line also 6 string, 7..10 number, 11..12 character code, 13 hex number,
    // 14 identifier.
    int state = start <= 4 ? start : 0;
    // Where the identifier being read began, for the keyword check.
    std::size_t wordStart = 0;
    to = std::min(to, line.size());
    // Writes only bytes inside from..to, and nothing when elements is null.
    const auto set = [&](std::size_t i, int element) {
        if (elements != nullptr && i >= from && i < to)
            elements[i - from] = static_cast<std::uint8_t>(element);
    };
    // The lookup uses the whole word even when it crosses the range edges; only the overlap is
    // recoloured, e.g. "begin" at 3..8 with range 5..20 fills elements 0..3.
    const auto endWord = [&](std::size_t end) {
        if (elements == nullptr || end <= from || wordStart >= to)
            return;
        if (keywords_->Find(AsciiUpper(line.substr(wordStart, end - wordStart))))
            std::fill(elements + (std::max(wordStart, from) - from),
                      elements + (std::min(end, to) - from), std::uint8_t{vorn::kKeyword});
    };
    std::size_t i = 0;
    while (i < line.size()) {
        // Past the range only a word or a "(" still open can change colours inside it.
        if (i >= to && state != 14 && state != 2)
            break;
        const auto c = static_cast<unsigned char>(line[i]);
        int next = -1; // -1: the token ends, the character is read again in state 0
        int element = 0;
        switch (state) {
        case 0:
            // These bytes take element 0 and leave the state at 0.
            if (c < 32 || c == '*' || c == '.' || c == '`' || c == '}' || c >= 128) {
                next = 0;
            } else if (c == ' ') {
                element = element::kBlanks, next = 0;
            } else if (c == '"') {
                element = vorn::kString, next = 6;
            } else if (c == '#') {
                element = vorn::kString, next = 11;
            } else if (c == '$') {
                element = vorn::kNumber, next = 13;
            } else if (c == '(') {
                element = vorn::kSymbol, next = 2;
            } else if (IsAsciiDigit(c)) {
                element = vorn::kNumber, next = 7;
            } else if (IsWordStart(c)) {
                element = vorn::kIdentifier, next = 14;
                wordStart = i;
            } else if (c == '{') {
                element = vorn::kComment, next = 1;
            } else {
                element = vorn::kSymbol, next = 0;
            }
            break;
        case 1:
            element = vorn::kComment, next = c == '}' ? 0 : 1;
            break;
        case 2:
            // Any other byte leaves next at -1, so the "(" stays a symbol and the byte is read
            // again in state 0.
            if (c == '*') {
                element = vorn::kComment, next = 3;
                // The "(" before it, unless it ended the line before.
                if (i > 0)
                    set(i - 1, vorn::kComment);
            }
            break;
        case 3:
            element = vorn::kComment, next = c == '*' ? 4 : 3;
            break;
        case 4:
            // "**)" closes too: a further "*" keeps waiting for the ")".
            element = vorn::kComment, next = c == ')' ? 0 : c == '*' ? 4 : 3;
            break;
        case 6:
            element = vorn::kString, next = c == '"' ? 0 : 6;
            break;
        // States 7..10 are integer digits, digits after ".", the byte after "E" and exponent
        // digits, e.g. "1.5e-3" passes 7, 8, 8, 9, 10, 10.
        case 7:
            if (IsAsciiDigit(c))
                element = vorn::kNumber, next = 7;
            else if (c == '.')
                element = vorn::kNumber, next = 8;
            else if (c == 'E' || c == 'e')
                element = vorn::kNumber, next = 9;
            break;
        case 8:
            if (IsAsciiDigit(c))
                element = vorn::kNumber, next = 8;
            else if (c == 'E' || c == 'e')
                element = vorn::kNumber, next = 9;
            break;
        case 9:
            if (c == '-' || IsAsciiDigit(c))
                element = vorn::kNumber, next = 10;
            break;
        case 10:
            if (IsAsciiDigit(c))
                element = vorn::kNumber, next = 10;
            break;
        // A character code is "#" with decimal digits, or "$" with hex digits, coloured as a
        // string.
        case 11:
            if (c == '$')
                element = vorn::kString, next = 12;
            else if (IsAsciiDigit(c))
                element = vorn::kString, next = 11;
            break;
        case 12:
            if (IsHexDigitChar(c))
                element = vorn::kString, next = 12;
            break;
        // Hex digits after "$".
        case 13:
            if (IsHexDigitChar(c))
                element = vorn::kNumber, next = 13;
            break;
        default: // 14
            if (IsWordStart(c) || IsAsciiDigit(c))
                element = vorn::kIdentifier, next = 14;
            break;
        }
        // The token ends without consuming the byte: a finished word gets its keyword check, and
        // the same byte is read again in state 0.
        if (next < 0) {
            if (state == 14)
                endWord(i);
            state = 0;
            continue;
        }
        set(i, element);
        state = next;
        ++i;
    }
    // A word that runs to the end of the line is checked here.
    if (state == 14)
        endWord(line.size());
    // States above 4 hold only within a line, so they are returned as 0.
    return static_cast<std::uint8_t>(state <= 4 ? state : 0);
}

} // namespace panolcd
