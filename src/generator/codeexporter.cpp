#include "generator/codeexporter.h"

#include <algorithm>

namespace panolcd {

void TCodeExporter::OpenOutput(std::string_view path) {
    OutFile = std::make_unique<TTxWrFile>(path);
    CutLines.clear();
    line_.clear();
    lineStarted_ = false;
    pending_.clear();
    lineNumber_ = 1;
    cut_ = false;
}

std::string TCodeExporter::CloseOutput() {
    if (!OutFile)
        return {};
    // A last line without its end.
    if (lineStarted_)
        WriteLine();
    OutFile->Close();
    std::string error = OutFile->ErrorText();
    OutFile.reset();
    return error;
}

void TCodeExporter::WriteLine() {
    OutFile->WriteBytes(line_);
    line_.clear();
    lineStarted_ = false;
}

void TCodeExporter::Indent(int delta) {
    const long long length = static_cast<long long>(IndentStr.size()) + delta;
    IndentStr.assign(static_cast<std::size_t>(std::clamp<long long>(length, 0, kMaxIndent)), ' ');
}

void TCodeExporter::Export(std::string_view text, bool lineEnd) {
    if (!OutFile)
        return;
    // The indentation goes in front of the first text of a line only.
    const bool indented = AtLineStart && !IndentStr.empty();
    if (AtLineStart) {
        if (!lineEnd)
            AtLineStart = false;
    } else if (lineEnd) {
        AtLineStart = true;
    }
    const std::size_t size = (indented ? IndentStr.size() : 0) + text.size();
    if (!cut_ && size <= kMaxLineLength) {
        // Nothing cut: the text goes straight onto the line.
        if (indented)
            line_ += IndentStr;
        line_ += text;
    } else {
        std::string_view line = text;
        if (indented) {
            indented_.assign(IndentStr);
            indented_.append(text);
            line = indented_;
        }
        // The terminal's lines are ShortStrings: a text that does not fit is cut, and the line
        // is reported as it would have been. Until a cut, the line written is that line.
        std::string_view written = line;
        if (line.size() > kMaxLineLength) {
            written = line.substr(0, kMaxLineLength);
            if (!cut_)
                pending_ = line_;
            cut_ = true;
        }
        if (cut_)
            pending_ += line;
        line_ += written;
    }
    lineStarted_ = true;
    if (!lineEnd)
        return;
    line_ += "\r\n";
    WriteLine();
    if (cut_)
        CutLines.push_back({lineNumber_, pending_});
    pending_.clear();
    cut_ = false;
    ++lineNumber_;
}

std::size_t TCodeExporter::LineRoom() const {
    return AtLineStart ? kMaxLineLength - IndentStr.size() : kMaxLineLength;
}

void TCodeExporter::ExportText(std::string_view text) {
    Export(text, false);
}

void TCodeExporter::ExportLine(std::string_view text) {
    Export(text, true);
}

} // namespace panolcd
