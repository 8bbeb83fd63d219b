/*
 * Reads the compiler's result file, given as KEY=value lines, into a CompilerReport; maps Wine
 * drive names to host paths; and builds the status text. ERRCODE, ERRLINE, ERRPOSBEG and ERRPOSEND
 * are required integers, while ERRTEXT and ERRFILE are quoted text that may be missing. Messages
 * for a missing or non-numeric key are in Windows-1250 and name the file.
 */
#include "build/compileresult.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace panolcd {
namespace {

// The value of the first line of the key, or none.
std::optional<std::string_view> ValueOf(const std::vector<std::string>& lines,
                                        std::string_view key) {
    // The key is matched ASCII case-insensitively after trimming, and the first matching line
    // wins.
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (!SameTextAscii(TrimBlanks(std::string_view(line).substr(0, equals)), key))
            continue;
        std::string_view value = std::string_view(line).substr(equals + 1);
        // Only trailing CR and LF are removed; other blanks stay for the caller.
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            value.remove_suffix(1);
        return value;
    }
    return std::nullopt;
}

bool ReadInteger(const std::vector<std::string>& lines, std::string_view fileName,
                 std::string_view key, std::int32_t& out, std::string& error) {
    const std::optional<std::string_view> value = ValueOf(lines, key);
    const std::string_view text = value ? TrimBlanks(*value) : std::string_view();
    std::int32_t number = 0;
    // from_chars takes a leading minus but no plus sign, and a number out of the int32 range
    // fails.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Fails for a missing key, an empty value, no number, or characters after the number. out is
    // left untouched then.
    if (!value || text.empty() || failure != std::errc() || end != text.data() + text.size()) {
        error =
            Utf8ToCp1250("Soubor s výsledkem překladu ") + std::string(fileName) +
            (value ? Utf8ToCp1250(": hodnota '") + std::string(text) + Utf8ToCp1250("' klíče ") +
                         std::string(key) + Utf8ToCp1250(" není celé číslo")
                   : Utf8ToCp1250(": chybí klíč ") + std::string(key));
        return false;
    }
    out = number;
    return true;
}

} // namespace

// Takes the text between the first and last quote of either kind. For example, `  "it's" ;x` gives
// it's, while a single quote or none gives an empty string.
std::string Unquote(std::string_view value) {
    const std::size_t first = value.find_first_of("\"'");
    const std::size_t last = value.find_last_of("\"'");
    if (first == std::string_view::npos || last == first)
        return {};
    return std::string(value.substr(first + 1, last - first - 1));
}

std::optional<CompilerReport> ParseCompilerReport(const std::vector<std::string>& lines,
                                                  std::string_view fileName, std::string& error) {
    CompilerReport report;
    if (!ReadInteger(lines, fileName, "ERRCODE", report.code, error))
        return std::nullopt;
    // ERRCODE is read first, so its error is the one reported when several keys fail. The text is
    // cut to 254 characters.
    report.text = Unquote(ValueOf(lines, "ERRTEXT").value_or("")).substr(0, 254);
    report.file = Unquote(ValueOf(lines, "ERRFILE").value_or(""));
    if (!ReadInteger(lines, fileName, "ERRLINE", report.line, error) ||
        !ReadInteger(lines, fileName, "ERRPOSBEG", report.begin, error) ||
        !ReadInteger(lines, fileName, "ERRPOSEND", report.end, error))
        return std::nullopt;
    return report;
}

std::string FromWineName(std::string_view name, std::string_view winePrefix) {
    const char letter = name.empty() ? '\0' : AsciiUpper(name[0]);
    // A drive is a letter and a colon, followed by the end or a separator; "C:foo" stays as it is.
    const bool drive = letter >= 'A' && letter <= 'Z' && name.size() >= 2 && name[1] == ':' &&
                       (name.size() == 2 || name[2] == '\\' || name[2] == '/');
    if (!drive)
        return std::string(name);
    namespace fs = std::filesystem;
    const std::string device(1, static_cast<char>(letter - 'A' + 'a'));
    const fs::path link = ToFsPath(std::string(winePrefix) + "/dosdevices/" + device + ":");
    std::error_code ec;
    fs::path root = fs::read_symlink(link, ec);
    if (ec) {
        // When the drive link cannot be read, only Z falls back to the host root; other drives
        // keep the name unchanged.
        if (letter != 'Z')
            return std::string(name);
        root = "/";
    } else if (root.is_relative()) {
        // A relative link counts from the dosdevices folder, so "../drive_c" becomes the prefix's
        // drive_c.
        root = (link.parent_path() / root).lexically_normal();
    }
    // Drops "C:\" or a bare "C:" and turns backslashes into slashes. For example, "C:\src\a.pas"
    // becomes drive_c's "src/a.pas".
    std::string rest(name.substr(std::min<std::size_t>(name.size(), 3)));
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    std::string base = FromFsPath(root);
    // Makes sure exactly one separator joins the root and the rest.
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + rest;
}

bool ReportsError(const CompilerReport& report) {
    // A nonzero code or any error text counts as an error.
    return report.code != 0 || !report.text.empty();
}

std::string CompileStatusText(const CompilerReport& report) {
    if (!ReportsError(report))
        return "P\xF8"
               "eklad OK";
    // For example, code 3 with the text "x" gives "Err=3: x".
    return "Err=" + std::to_string(report.code) + ": " + report.text;
}

} // namespace panolcd
