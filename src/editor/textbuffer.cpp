/*
 * Keeps the editor's text as 8-bit bytes in one GapStore, one state byte per line feed in a second
 * GapStore, and the feed positions in a LineIndex. Insert, Erase, Clear and Load update all three
 * together, so that line n's state always sits at index n. Each edit also shifts the tracked
 * offsets (block, last search hit, bookmarks), widens the dirty line range and sets `modified`.
 * Column queries scan both sides of the gap without joining them and remember their last answer,
 * and ChangedAt drops that answer before any edit that could make it stale. Save streams the two
 * halves to a ReplacingFile.
 */
#include "editor/textbuffer.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/exchange/safetycopy.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace panolcd {
namespace {

// Counts only LF bytes. A lone CR does not break a line, which matches LineEnd: it treats CR as
// part of the break only directly before an LF.
std::size_t CountLineFeeds(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

} // namespace

std::string TextTooLongMessage() {
    return Utf8ToCp1250("Text je příliš dlouhý");
}

std::string OutOfMemoryMessage() {
    return Utf8ToCp1250("Nedostatek paměti.");
}

// ExtractFileExt keeps the leading dot, so ".PRG" gives substr(1, 2) = "PR" and a name ending
// "A.~PR". An extension of "." or none gives ".~".
std::string EditorBackupName(std::string_view fileName) {
    const std::string ext = ExtractFileExt(fileName);
    return ChangeFileExt(fileName, ".~" + (ext.size() > 1 ? ext.substr(1, 2) : std::string()));
}

// The text store holds 4 MiB, and the state store and line index hold 0x20000 entries. The block
// starts at 0..0 from the member initialisers, and every bookmark starts unset.
TextBuffer::TextBuffer() : text_(kTextCapacity), states_(kStateCapacity), lines_(kStateCapacity) {
    bookmarks.fill(kNone);
}

std::string TextBuffer::AllText() const {
    std::string text(text_.Before());
    text.append(text_.After());
    return text;
}

// Example: Before() holds 10 bytes. Offset 2, count 5 is a view into Before; offset 12, count 3 is
// After().substr(2, 3); offset 8, count 4 straddles the gap and is copied. In the last case the
// result is only valid while `scratch` is alive and unchanged.
std::string_view TextBuffer::Span(std::size_t offset, std::size_t count,
                                  std::string& scratch) const {
    // An offset past the end clamps to Length() and the count to what remains, so an out-of-range
    // request yields an empty view rather than throwing.
    offset = std::min(offset, Length());
    count = std::min(count, Length() - offset);
    const std::string_view before = text_.Before();
    if (offset + count <= before.size())
        return before.substr(offset, count);
    if (offset >= before.size())
        return text_.After().substr(offset - before.size(), count);
    scratch = text_.Text(offset, count);
    return scratch;
}

std::size_t TextBuffer::LineOf(std::size_t offset) const {
    return lines_.FeedsBefore(std::min(offset, Length()));
}

// Line n starts one byte past feed n-1. For "ab\ncd", Feed(0) = 2, so LineStart(1) = 3. A line
// above LineCount() clamps to the last line, which has no feed of its own.
std::size_t TextBuffer::LineStart(std::size_t line) const {
    line = std::min(line, LineCount());
    return line == 0 ? 0 : lines_.Feed(line - 1) + 1;
}

// The last line has no terminating feed and ends at the text's end.
std::size_t TextBuffer::LineEnd(std::size_t line) const {
    if (line >= LineCount())
        return Length();
    const std::size_t start = LineStart(line);
    const std::size_t feed = lines_.Feed(line);
    return feed > start && At(feed - 1) == '\r' ? feed - 1 : feed;
}

// A tab size below 1 is treated as 1, which keeps the division used for tab stops from dividing by
// zero.
std::int32_t TextBuffer::ColumnOf(std::size_t offset, int tabSize) const {
    offset = std::min(offset, Length());
    const int tab = std::max(1, tabSize);
    const std::size_t start = LineStart(LineOf(offset));
    std::size_t from = start;
    std::int32_t column = 0;
    // The memo is reused only for the same tab size, the same line and an offset at or after the
    // remembered one. Because the default memo has tabSize 0 and `tab` is never below 1, a cleared
    // memo never matches.
    if (columnMemo_.tabSize == tab && columnMemo_.lineStart == start &&
        columnMemo_.offset <= offset) {
        from = columnMemo_.offset;
        column = columnMemo_.column;
    }
    // Runs without a tab count by their length, on both sides of the gap.
    std::size_t base = 0;
    for (const std::string_view part : {text_.Before(), text_.After()}) {
        // [lo, hi) is the part of [from, offset) that lies on this side of the gap, in whole-text
        // offsets; `base` converts it to an index within `part`.
        const std::size_t lo = std::max(from, base);
        const std::size_t hi = std::min(offset, base + part.size());
        for (std::size_t at = lo; at < hi;) {
            const std::size_t tabAt = part.find('\t', at - base);
            const std::size_t stop =
                tabAt == std::string_view::npos ? hi : std::min(hi, base + tabAt);
            column += static_cast<std::int32_t>(stop - at);
            at = stop;
            if (at < hi) {
                // A tab jumps to the next multiple of `tab`. With tab 4, column 5 becomes 8, and
                // column 8 becomes 12: a tab already at a stop still moves a full width.
                column = (column / tab + 1) * tab;
                ++at;
            }
        }
        base += part.size();
    }
    // The next call for a later offset on this line resumes here instead of rescanning from the
    // line's start.
    columnMemo_ = {start, offset, column, tab};
    return column;
}

// The caller supplies the column that `from` already has; nothing is recounted from the line's
// start.
std::pair<std::size_t, std::int32_t> TextBuffer::SkipColumns(std::size_t from, std::size_t end,
                                                             std::int32_t column,
                                                             std::int32_t target,
                                                             int tabSize) const {
    const int tab = std::max(1, tabSize);
    end = std::min(end, Length());
    std::size_t base = 0;
    for (const std::string_view part : {text_.Before(), text_.After()}) {
        const std::size_t hi = std::min(end, base + part.size());
        // `from >= base` skips a part entirely when the walk already started beyond it. Reaching
        // `hi` exactly moves the walk on to the next part.
        while (from >= base && from < hi) {
            if (part[from - base] == '\t') {
                const std::int32_t next = (column / tab + 1) * tab;
                // A tab whose next stop would pass `target` is not crossed. Example: tab 4, column
                // 4, target 5: the next stop is 8, so the walk stops before the tab at column 4.
                if (next > target)
                    return {from, column};
                column = next;
                ++from;
                continue;
            }
            // A run without a tab: one column a character.
            const std::size_t tabAt = part.find('\t', from - base);
            const std::size_t stop =
                tabAt == std::string_view::npos ? hi : std::min(hi, base + tabAt);
            // When the column already exceeds the target, `room` is 0, so no character is taken
            // and the walk returns at `from`.
            const std::size_t room = static_cast<std::size_t>(std::max(0, target - column));
            const std::size_t step = std::min(stop - from, room);
            from += step;
            column += static_cast<std::int32_t>(step);
            // Stopping short of the run's end means the target was reached inside the run.
            if (from < stop)
                return {from, column};
        }
        base += part.size();
    }
    return {from, column};
}

void TextBuffer::SetLineState(std::size_t lineFeed, std::uint8_t state) {
    // Line feeds past the last one have no state byte, so those requests are ignored.
    if (lineFeed >= LineCount())
        return;
    states_.Set(lineFeed, static_cast<char>(state));
}

// A negative `dirtyLast` means nothing is dirty yet, and the range starts fresh. Otherwise the two
// ranges are merged: 3..5 merged with 8..8 gives 3..8, including the lines between them.
void TextBuffer::MarkDirty(std::size_t first, std::size_t last) {
    if (dirtyLast < 0) {
        dirtyFirst = static_cast<std::int64_t>(first);
        dirtyLast = static_cast<std::int64_t>(last);
        return;
    }
    dirtyFirst = std::min<std::int64_t>(dirtyFirst, static_cast<std::int64_t>(first));
    dirtyLast = std::max<std::int64_t>(dirtyLast, static_cast<std::int64_t>(last));
}

void TextBuffer::Insert(std::size_t offset, std::string_view bytes) {
    offset = std::min(offset, Length());
    const std::size_t feeds = CountLineFeeds(bytes);
    // Both capacities are checked before anything changes, so a throw leaves the text, states and
    // marks untouched. This check also runs for empty input.
    if (bytes.size() > text_.GapSize() || feeds > states_.GapSize())
        throw ESmartEditError(TextTooLongMessage());
    if (bytes.empty())
        return;
    // The line is taken before the insert, because the new feeds' state bytes are inserted at that
    // line index, each starting at 0.
    const std::size_t line = LineOf(offset);
    // ChangedAt must run before the text moves, while the offset still refers to the old text.
    ChangedAt(offset);
    text_.Insert(offset, bytes);
    lines_.Inserted(offset, bytes);
    states_.Insert(line, std::string(feeds, '\0'));

    const auto n = static_cast<std::int32_t>(bytes.size());
    const auto at = static_cast<std::int32_t>(offset);
    // Offsets where the text starts move with it; those where a range ends move once inside.
    const auto begin = [&](std::int32_t& mark) {
        if (mark != kNone && mark >= at)
            mark += n;
    };
    const auto end = [&](std::int32_t& mark) {
        if (mark != kNone && mark > at)
            mark += n;
    };
    begin(blockBegin);
    end(blockEnd);
    begin(foundBegin);
    end(foundEnd);
    for (std::int32_t& mark : bookmarks)
        begin(mark);
    // The line holding the insert and every line the new feeds create need recomputing.
    MarkDirty(line, line + feeds);
    modified = true;
}

void TextBuffer::Erase(std::size_t offset, std::size_t count) {
    if (offset >= Length() || count == 0)
        return;
    count = std::min(count, Length() - offset);
    const std::size_t line = LineOf(offset);
    // The feeds inside [offset, offset + count) are the ones removed, along with their state bytes
    // starting at `line`.
    const std::size_t feeds = LineOf(offset + count) - line;
    ChangedAt(offset);
    text_.Erase(offset, count);
    lines_.Erased(offset, count);
    states_.Erase(line, feeds);

    const auto from = static_cast<std::int32_t>(offset);
    const auto to = static_cast<std::int32_t>(offset + count);
    // Inside the deleted range an offset collapses to its start.
    const auto follow = [&](std::int32_t& mark) {
        if (mark == kNone || mark <= from)
            return;
        mark = mark >= to ? mark - (to - from) : from;
    };
    follow(blockBegin);
    follow(blockEnd);
    follow(foundBegin);
    follow(foundEnd);
    for (std::int32_t& mark : bookmarks)
        follow(mark);
    // After an erase only the joined line, now at `line`, needs recomputing.
    MarkDirty(line, line);
    modified = true;
}

void TextBuffer::Clear() {
    // Resetting the memo sets its tabSize back to 0, so no stale column can be reused.
    columnMemo_ = {};
    text_.Clear();
    states_.Clear();
    lines_.Clear();
    // The block resets to 0..0, the same as a fresh buffer, while the search hit and bookmarks
    // become unset.
    blockBegin = blockEnd = 0;
    foundBegin = foundEnd = kNone;
    bookmarks.fill(kNone);
    modified = false;
    dirtyFirst = 0;
    dirtyLast = -1;
}

void TextBuffer::Load(const std::string& fileName) {
    // Clearing first means any throw below leaves an empty, unmodified text.
    Clear();
    std::ifstream in(ToFsPath(fileName), std::ios::binary);
    if (!in)
        throw ESmartEditError(Utf8ToCp1250("Soubor nelze otevřít: ") + FileNameText(fileName));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0)
        throw ESmartEditError(Utf8ToCp1250("Soubor nelze číst: ") + FileNameText(fileName));
    // Both limits are checked before Assign, so an oversized file leaves the buffer empty.
    // kMaxLoadBytes is one byte below kTextCapacity, and kMaxLineFeeds is one below
    // kStateCapacity.
    if (static_cast<std::uint64_t>(size) > kMaxLoadBytes)
        throw ESmartEditError(TextTooLongMessage());
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size))
        throw ESmartEditError(Utf8ToCp1250("Soubor nelze číst: ") + FileNameText(fileName));
    const std::size_t feeds = CountLineFeeds(bytes);
    if (feeds > kMaxLineFeeds)
        throw ESmartEditError(TextTooLongMessage());
    text_.Assign(bytes);
    states_.Assign(std::string(feeds, '\0'));
    lines_.Assign(bytes);
    // Every loaded line, 0 through the last, starts with state 0 and is marked for recomputation.
    MarkDirty(0, feeds);
}

void TextBuffer::Save(const std::string& fileName, bool backup) const {
    int code = 0;
    // Create reports its failure through `code`, which `fail` turns into a strerror text in the
    // message.
    std::unique_ptr<ReplacingFile> file = ReplacingFile::Create(fileName, code);
    const auto fail = [&](int error) {
        throw ESmartEditError(Utf8ToCp1250("Soubor nelze uložit: ") + FileNameText(fileName) +
                              " (" + std::strerror(error) + ")");
    };
    if (file == nullptr)
        fail(code);
    // An empty copy name is passed when no backup is requested.
    file->SetCopyName(backup ? EditorBackupName(fileName) : std::string());
    // Writing Before and After separately avoids building a joined copy of up to 4 MiB. Commit
    // runs only if both writes succeed.
    if (!file->Write(text_.Before()) || !file->Write(text_.After()) || !file->Commit())
        fail(file->Error());
}

} // namespace panolcd
