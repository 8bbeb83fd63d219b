/*
 * Writes lines to one of three outputs chosen by the constructor: a replacing file, the clipboard
 * stream, or a string in memory. Append gathers text in a line buffer that begins with the indent,
 * and Emit sends a finished line with CR LF and counts it. Close writes the pending line, then
 * commits the file or ends the clipboard write; Drop gives the output up instead. Once a write
 * fails, failed_ refuses further writes and makes the destructor drop rather than commit.
 */
#include "framework/exchange/lexwriter.h"

#include "framework/environment/trace.h"
#include "framework/exchange/clipboardstream.h"
#include "framework/persistence/streamerrors.h"

#include <algorithm>
#include <exception>

namespace panolcd {

TLexicalElemWriter::TLexicalElemWriter(std::string_view fileName, const CharSet& breakBefore,
                                       int maxWidth)
    : fileName_(fileName), maxWidth_(std::clamp(maxWidth, 0, kMaxWidth)),
      uncaughtAtStart_(std::uncaught_exceptions()) {
    for (std::size_t c = 0; c < breakBefore_.size(); ++c)
        breakBefore_[c] = breakBefore.test(c);
    if (fileName.empty()) {
        ClipBoardStreamMan().BeginWrite();
        clipboard_ = &ClipBoardStreamMan().Stream();
        return;
    }
    int error = 0;
    file_ = ReplacingFile::Create(fileName, error);
    if (!file_)
        throw EFCreateError(fileName);
}

TLexicalElemWriter::TLexicalElemWriter(std::string& text, const CharSet& breakBefore, int maxWidth)
    : text_(&text), maxWidth_(std::clamp(maxWidth, 0, kMaxWidth)),
      uncaughtAtStart_(std::uncaught_exceptions()) {
    for (std::size_t c = 0; c < breakBefore_.size(); ++c)
        breakBefore_[c] = breakBefore.test(c);
}

TLexicalElemWriter::~TLexicalElemWriter() {
    if (closed_)
        return;
    // A count above the one taken at construction means an exception thrown during this writer's
    // life is unwinding. Closing then could put a partial file in place.
    if (failed_ || std::uncaught_exceptions() > uncaughtAtStart_) {
        Drop();
        return;
    }
    try {
        Close();
    } catch (const std::exception& e) {
        // A destructor must not throw, so an error of this last Close is only traced.
        TraceError(0, e.what());
    }
}

void TLexicalElemWriter::Close() {
    if (closed_)
        return;
    // If the pending line cannot be written, the output is dropped before the exception goes on.
    try {
        NewLine();
    } catch (...) {
        Drop();
        throw;
    }
    // This is set before the commit, so a failed commit is not tried again by a later Close or by
    // the destructor.
    closed_ = true;
    if (clipboard_ != nullptr) {
        ClipBoardStreamMan().EndWrite();
        return;
    }
    if (text_ != nullptr)
        return;
    if (!file_->Commit()) {
        failed_ = true;
        throw EFCreateError(fileName_);
    }
}

void TLexicalElemWriter::Abandon() {
    if (!closed_)
        Drop();
}

void TLexicalElemWriter::Drop() {
    closed_ = true;
    if (clipboard_ != nullptr)
        ClipBoardStreamMan().BeginWrite(); // nothing half-written stays on the private clipboard
    else if (text_ != nullptr)
        text_->clear();
    else
        file_->Abandon();
}

void TLexicalElemWriter::Emit(std::string_view line) {
    if (closed_ || failed_)
        throw EWriteError();
    const auto write = [this](std::string_view bytes) {
        if (text_ != nullptr) {
            text_->append(bytes);
            return true;
        }
        return clipboard_ != nullptr ? clipboard_->Write(bytes.data(), bytes.size())
                                     : file_->Write(bytes);
    };
    // The line end is written only when the line itself succeeded.
    const bool ok = write(line) && write("\r\n");
    if (!ok) {
        failed_ = true;
        throw EWriteError();
    }
    ++lineCount_;
}

void TLexicalElemWriter::NewLine() {
    if (!line_.empty())
        Emit(line_);
    line_ = indent_;
}

void TLexicalElemWriter::WriteLine(std::string_view text) {
    Emit(text);
}

void TLexicalElemWriter::Wrap() {
    Emit(line_);
    line_ = indent_;
}

void TLexicalElemWriter::SetIndent(std::string_view text) {
    indent_ = std::string(text.substr(0, kIndentMax));
}

} // namespace panolcd
