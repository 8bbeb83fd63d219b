#include "build/commandline.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace panolcd {

namespace {

// An argument of a template: its text with the quotes dropped, and where it stands as typed.
struct TemplateWord {
    // begin is the index of the word's first character as typed, and end is one past its last
    // character.
    std::string text;
    std::size_t begin = 0, end = 0;
};

// Splits on blanks and tabs outside quotes. For `vbc "my file.pas" -x`, the words are vbc [0,3),
// my file.pas [4,17) and -x [18,20).
std::vector<TemplateWord> TemplateWords(std::string_view text) {
    std::vector<TemplateWord> words;
    TemplateWord current;
    bool inArgument = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes, blanks and the other quote character are kept; only the same quote
        // closes.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                current.text += c;
            continue;
        }
        const bool blank = c == ' ' || c == '\t';
        // A word's begin is its first non-blank character, so an opening quote counts as part of
        // the word.
        if (!blank && !inArgument) {
            current.begin = i;
            inArgument = true;
        }
        // A quote in mid-word just groups: a"b c"d gives the one word ab cd.
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (blank) {
            if (inArgument) {
                current.end = i;
                words.push_back(std::move(current));
            }
            current = {};
            inArgument = false;
            continue;
        }
        current.text += c;
    }
    // A word still open at the end, even inside an unclosed quote, ends with the text.
    if (inArgument) {
        current.end = text.size();
        words.push_back(std::move(current));
    }
    return words;
}

// Compares the upper-cased file name only, so /usr/bin/wine64 and WINE both match.
bool IsWine(std::string_view program) {
    const std::string name = AsciiUpper(ExtractFileName(program));
    return name == "WINE" || name == "WINE64";
}

} // namespace

std::vector<std::string> SplitTemplate(std::string_view text) {
    std::vector<std::string> arguments;
    for (TemplateWord& word : TemplateWords(text))
        arguments.push_back(std::move(word.text));
    return arguments;
}

// Copies the text, replacing each format. For example, "cc %s 50%%" with the path a.c gives "cc
// a.c 50%".
std::optional<std::string> FormatTemplate(std::string_view text, std::string_view path,
                                          CommandError& error) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        if (rest.starts_with("%")) {
            out += '%';
            i += 1;
        } else if (rest.starts_with("s")) {
            out += path;
            i += 1;
        } else if (rest.starts_with("0:s")) {
            out += path;
            i += 3;
        } else {
            // A lone "%" at the end or an unknown format also lands here. The partial output is
            // dropped.
            error.message = "Chybn\xFD form\xE1t p\xF8\xEDkazov\xE9 \xF8\xE1"
                            "dky: " +
                            std::string(text);
            return std::nullopt;
        }
    }
    return out;
}

std::optional<CommandLine> BuildCommandLine(std::string_view templateText, std::string_view path,
                                            CommandError& error) {
    // The whole template is formatted once, both for the text field and to refuse a bad format
    // before splitting.
    const std::optional<std::string> text = FormatTemplate(templateText, path, error);
    if (!text)
        return std::nullopt;
    // The unformatted template is split, and each part is formatted alone afterwards, so blanks in
    // the path never split an argument.
    const std::vector<std::string> parts = SplitTemplate(templateText);
    if (parts.empty()) {
        error.message.clear(); // the caller says the command cannot be started
        return std::nullopt;
    }
    CommandLine command;
    command.text = *text;
    // The first part is the program; the others keep their order as arguments.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> argument = FormatTemplate(parts[i], path, error);
        if (!argument)
            return std::nullopt;
        if (i == 0)
            command.program = std::move(*argument);
        else
            command.arguments.push_back(std::move(*argument));
    }
    return command;
}

// Example: "C:/bin/vbc.exe" gives nameAt 7, name "VBC.EXE", stem "VBC" and "C:/bin/VBC.ERR".
std::optional<std::string> ResultFilePath(const CommandLine& command) {
    std::string_view program = command.program;
    const std::size_t nameAt = program.find_last_of("/\\") + 1; // npos + 1 == 0
    const std::string name = AsciiUpper(program.substr(nameAt));
    // Wine runs a Windows compiler: its result lies beside that compiler, not beside wine.
    if (IsWine(program)) {
        if (command.arguments.empty())
            return std::nullopt;
        CommandLine inner;
        inner.program = command.arguments.front();
        return ResultFilePath(inner);
    }
    // Empty for a program that is empty or ends with a separator.
    if (name.empty())
        return std::nullopt;
    // Only the program's own name counts: a folder such as "v1.exercises" is no ".EXE".
    const std::size_t exe = name.find(".EXE");
    const std::string stem = exe == std::string::npos ? name : name.substr(0, exe);
    return std::string(program.substr(0, nameAt)) + stem + ".ERR";
}

std::string ProgramBesideDir(std::string_view program, std::string_view programDir) {
    // Empty, absolute or bare names are returned unchanged.
    if (program.empty() || program.front() == '/' || program.find('/') == std::string_view::npos)
        return std::string(program);
    return ExpandFileName(program, programDir);
}

std::optional<std::string> ResolveProgram(std::string_view program, std::string_view searchPath) {
    if (program.empty())
        return std::nullopt;
    if (program.find('/') != std::string_view::npos)
        return std::string(program);
    // Tries each ":"-separated directory in order. Empty entries, as in "::" or a trailing colon,
    // are skipped rather than taken as the current directory.
    while (true) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view dir = searchPath.substr(0, colon);
        if (!dir.empty()) {
            // The candidate keeps the stored encoding, and only the executable check uses the
            // converted name.
            const std::string candidate = FileNameFromUtf8(dir) + "/" + std::string(program);
            if (IsExecutableFile(std::filesystem::path(FileNameToUtf8(candidate))))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        searchPath.remove_prefix(colon + 1);
    }
}

// Looks for the cause on disk in a fixed order: no name, not found on PATH, stat failure,
// directory, no right to execute, and finally a file that exists and may be run.
std::string StartFailureText(std::string_view program, std::string_view workingDir,
                             std::string_view searchPath) {
    const auto text = [program](std::string_view cause) {
        return "Program " + std::string(program) + Utf8ToCp1250(" nelze spustit: ") +
               Utf8ToCp1250(cause);
    };
    if (program.empty())
        return text("chybí jeho jméno");
    std::string path;
    if (program.find('/') != std::string_view::npos) {
        path = ExpandFileName(program, workingDir);
    } else if (std::optional<std::string> found = ResolveProgram(program, searchPath)) {
        path = std::move(*found);
    } else {
        return text("nebyl nalezen v adresářích PATH");
    }
    const std::string bytes = FileNameToUtf8(path);
    struct stat info {};
    // EACCES means a directory on the way cannot be searched; any other stat failure is reported
    // as a missing file.
    if (::stat(bytes.c_str(), &info) != 0)
        return text(errno == EACCES ? "přístup do jeho adresáře je odepřen" : "soubor neexistuje");
    if (S_ISDIR(info.st_mode))
        return text("je to adresář");
    if (::access(bytes.c_str(), X_OK) != 0) {
        // No execute bit at all suggests chmod; with bits set but access still refused, the start
        // is reported as denied.
        if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
            return text("soubor nemá právo ke spuštění (chmod +x)");
        return text("spuštění je odepřeno");
    }
    // Reached when the file exists and may be executed, so the start must have failed for the
    // remaining reason.
    return text("soubor není program pro tento systém nebo chybí jeho interpret");
}

// For example, `/opt/my tools/cc` gives `"/opt/my tools/cc"`, and `a"b c` gives `"a"'"'"b c"`,
// which the splitter reads back as a"b c.
std::string ProgramTemplate(std::string_view path) {
    std::string escaped;
    for (const char c : path) {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    // Without blanks or quotes, the path is returned with only its "%" doubled.
    if (escaped.find_first_of(" \t\"'") == std::string::npos)
        return escaped;
    // A double quote cannot stand between double quotes: it closes them, comes in single
    // quotes, and they open again; the splitter joins the pieces into one argument.
    std::string quoted = "\"";
    for (const char c : escaped) {
        if (c == '"')
            quoted += "\"'\"'\"";
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::string TemplateWithProgram(std::string_view templateText, std::string_view path) {
    const std::vector<TemplateWord> words = TemplateWords(templateText);
    std::string text;
    if (words.empty()) {
        text = ProgramTemplate(path);
    } else {
        std::size_t replaced = 0;
        // Under wine, the second word is the one replaced, so "wine old.exe %s" becomes "wine
        // /x/new.exe %s".
        if (IsWine(words[0].text) && !IsWine(path))
            replaced = 1;
        // A template that is only "wine" gets the program appended.
        if (replaced < words.size()) {
            const TemplateWord& program = words[replaced];
            text = std::string(templateText.substr(0, program.begin)) + ProgramTemplate(path) +
                   std::string(templateText.substr(program.end));
        } else {
            text = std::string(templateText) + " " + ProgramTemplate(path);
        }
    }
    // A template that never places the file gets it last; one in a wrong format is left for the
    // compile to report.
    CommandError ignored;
    // Formats with a marker character as the path. If the marker never appears, no format in the
    // template places the file.
    const std::optional<std::string> marked = FormatTemplate(text, "\x01", ignored);
    if (marked && marked->find('\x01') == std::string::npos)
        text += " %s";
    return text;
}

} // namespace panolcd
