/*
 * Splits parameter text into tokens through a scanner that RunParamParse installs in the
 * environment context for the length of one parse. The Scan* readers reach that scanner through
 * Current and move its position forward, so a parse callback reads its keyword's values in order
 * from the same text. Separators and comments are skipped before each token. QuotedWord writes
 * text in the form ScanWord reads back, and MatchKeyword looks a keyword up in a fixed-width list.
 */
#include "framework/environment/paramscanner.h"

#include "common/text.h"
#include "framework/environment/conversions.h"
#include "framework/environment/envcontext.h"

#include <stdexcept>

namespace panolcd {
namespace {

bool IsSeparator(char c) {
    // Every byte from 0 to 32, including tab, CR and LF, is a separator. The unsigned cast keeps
    // bytes above 127 from turning negative and being taken as separators.
    return static_cast<unsigned char>(c) <= 32 || c == '=';
}

ParamScanner& Current() {
    ParamScanner* scanner = EnvCtx().paramScanner;
    if (!scanner)
        throw std::logic_error("parameter value read outside a parameter parse");
    return *scanner;
}

// Skips separators and comments; a ';' moves to the end of the text.
void SkipToToken(ParamScanner& s) {
    while (s.pos < s.text.size()) {
        const char c = s.text[s.pos];
        if (IsSeparator(c)) {
            ++s.pos;
        } else if (c == '{') {
            // An unclosed '{' comments out the rest of the text.
            const std::size_t close = s.text.find('}', s.pos + 1);
            s.pos = close == std::string::npos ? s.text.size() : close + 1;
        } else if (c == ';') {
            s.pos = s.text.size();
        } else {
            return;
        }
    }
}

std::string TakeRun(ParamScanner& s) {
    SkipToToken(s);
    const std::size_t start = s.pos;
    while (s.pos < s.text.size() && !IsSeparator(s.text[s.pos]))
        ++s.pos;
    // At the end of the text start equals pos, so the run is empty; callers read that as the end.
    return s.text.substr(start, s.pos - start);
}

// "#" and a decimal character code below 256, right at the scanner position.
std::optional<char> TakeCharCode(ParamScanner& s) {
    std::size_t pos = s.pos;
    if (pos >= s.text.size() || s.text[pos] != '#')
        return std::nullopt;
    int code = 0;
    std::size_t digits = 0;
    // At most three digits are read: "#256" gives 256 and is rejected with the position unchanged,
    // while "#1000" gives 100 and leaves the last "0" unread.
    for (++pos; pos < s.text.size() && digits < 3 && s.text[pos] >= '0' && s.text[pos] <= '9';
         ++pos, ++digits)
        code = code * 10 + (s.text[pos] - '0');
    if (digits == 0 || code > 255)
        return std::nullopt;
    s.pos = pos;
    return static_cast<char>(code);
}

} // namespace

ParamScannerScope::ParamScannerScope(ParamScanner& scanner) : saved_(EnvCtx().paramScanner) {
    EnvCtx().paramScanner = &scanner;
}

ParamScannerScope::~ParamScannerScope() {
    EnvCtx().paramScanner = saved_;
}

bool RunParamParse(std::string_view text,
                   const std::function<bool(const std::string& keyword)>& parseParam,
                   std::size_t& errorPos) {
    ParamScanner scanner;
    scanner.text = std::string(text);
    // The scanner lives in this frame, so the context may point to it only inside the loop; the
    // scope puts the previous pointer back before the scanner is destroyed.
    ParamScannerScope scope(scanner);
    for (;;) {
        const std::string keyword = ScanKeyword();
        // An empty keyword means the text is used up, and the parse ends without an error.
        if (keyword.empty())
            return false;
        if (parseParam(keyword)) {
            // The position is whatever the callback had consumed when it reported the error.
            errorPos = scanner.pos;
            return true;
        }
    }
}

std::string ScanKeyword() {
    std::string keyword = AsciiUpper(TakeRun(Current()).substr(0, kParamWordMax));
    keyword.resize(std::min(keyword.size(), kParamKeywordMax));
    return keyword;
}

std::string ScanRun() {
    return TakeRun(Current());
}

std::optional<std::int32_t> ScanInteger() {
    const std::string run = TakeRun(Current());
    if (run.empty())
        return std::nullopt;
    return ParseIntText(run);
}

std::string ScanWord() {
    ParamScanner& s = Current();
    SkipToToken(s);
    // Without an opening quote the token is a plain run, upper-cased like a keyword; only a quoted
    // word keeps its case.
    if (s.pos >= s.text.size() || (s.text[s.pos] != '"' && s.text[s.pos] != '\''))
        return AsciiUpper(TakeRun(s).substr(0, kParamWordMax));
    const char quote = s.text[s.pos++];
    std::string word;
    for (;;) {
        const std::size_t close = s.text.find(quote, s.pos);
        if (close == std::string::npos) { // an open quote runs to the end of the text
            word += s.text.substr(s.pos);
            s.pos = s.text.size();
            return word;
        }
        word += s.text.substr(s.pos, close - s.pos);
        s.pos = close + 1;
        // Example: 'it''s' reads "it", finds the second quote right after the closing one, adds
        // one quote and carries on to "s".
        if (s.pos < s.text.size() && s.text[s.pos] == quote) { // a doubled quote stands for one
            word += quote;
            ++s.pos;
            continue;
        }
        // Character codes ("#13#10") may follow, and another quoted part after them.
        bool coded = false;
        while (const std::optional<char> code = TakeCharCode(s)) {
            word += *code;
            coded = true;
        }
        // A new quoted part is opened only after at least one code. Codes with no quote after them
        // end the word: 'a'#13#10 gives a, CR, LF.
        if (!coded || s.pos >= s.text.size() || s.text[s.pos] != quote)
            return word;
        ++s.pos;
    }
}

std::string QuotedWord(std::string_view text) {
    const bool single = text.find('\'') != std::string_view::npos;
    // Double quotes are used only when the text holds a single quote and no double quote.
    // Otherwise single quotes are used, and any single quote inside is doubled.
    const char quote = single && text.find('"') == std::string_view::npos ? '"' : '\'';
    std::string word(1, quote);
    bool open = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 32 leave the quoted part and are written as codes, so a, tab, b becomes
        // 'a'#9'b'. An empty text becomes ''.
        if (byte < 32) {
            if (open)
                word += quote;
            open = false;
            word += '#' + std::to_string(byte);
            continue;
        }
        if (!open)
            word += quote;
        open = true;
        word += c;
        if (c == quote)
            word += quote;
    }
    if (open)
        word += quote;
    return word;
}

int MatchKeyword(std::string_view keyword, std::string_view list) {
    // The item width is the offset of the first '|'. A list without one, or one starting with '|',
    // matches nothing.
    const std::size_t width = list.find('|');
    if (width == std::string_view::npos || width == 0)
        return 0;
    std::string key = AsciiUpper(keyword.substr(0, width));
    // Example: keyword "DM" with list "DM |TXS|TER|" is padded to "DM " and matches item 1.
    key.resize(width, ' ');
    int item = 1;
    // Items are width plus one apart. The loop stops when a full item no longer fits, so a last
    // item of full width counts even without its '|'.
    for (std::size_t pos = 0; pos + width <= list.size(); pos += width + 1, ++item) {
        if (list.substr(pos, width) == key)
            return item;
    }
    return 0;
}

} // namespace panolcd
