// The editor's commands, caret movements and key maps.

#include "common/cp1250.h"
#include "editor/editcore.h"

#include <algorithm>

namespace panolcd {
namespace {

// The editor's caret movements, text-changing commands and key maps. KeyDown turns a keystroke
// into a movement code for Move or a command code for RunCommand, following the Ctrl+K, Ctrl+Q and
// Ctrl+O prefixes, incremental search, and the classic or default mapping. Move and RunCommand
// both wrap their work in Command with an undo kind, then call AfterCommand. AfterCommand hides
// the selection unless blocks are persistent, trims trailing blanks from a changed line the caret
// has left, and scrolls topLine so the caret stays in view. Offsets are byte positions in text_,
// lines break at "\r\n", and virtual_ counts blanks past a line's end that become real text only
// when FillVirtualBlanks pads them in.
bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// The commands after which the selection stays without persistent blocks.
bool KeepsSelection(int code) {
    // These are undo, redo, copy, paste, cut, block delete, hide, select all, insert-mode toggle,
    // block indent and unindent, word and line selection, and the jumps to the block's ends. Move
    // passes 18 when it extends, so a shifted movement keeps the selection it has just made.
    return (code >= 10 && code <= 15) || code == 17 || code == 18 || (code >= 21 && code <= 23) ||
           (code >= 28 && code <= 31);
}

} // namespace

// Every lone "\n" gets a "\r" before it, while a "\r\n" already present stays as it is:
// "a\nb\r\nc" becomes "a\r\nb\r\nc". A lone "\r" is left alone.
std::string WithCrLfBreaks(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (const char c : text) {
        // lines.back() is the previous input character, so this tests whether the "\n" already
        // follows a "\r".
        if (c == '\n' && (lines.empty() || lines.back() != '\r'))
            lines += '\r';
        lines += c;
    }
    return lines;
}

std::int32_t SmartEditCore::ColumnOf(std::size_t offset) {
    return text_.ColumnOf(offset, tabSize);
}

// Returns the column of the first character that is not a blank, with tabs expanded. A line
// holding only blanks gives the column of its end.
std::int32_t SmartEditCore::LineIndent(std::size_t line) {
    std::size_t at = text_.LineStart(line);
    const std::size_t end = text_.LineEnd(line);
    while (at < end && (text_.At(at) == ' ' || text_.At(at) == '\t'))
        ++at;
    return ColumnOf(at);
}

bool SmartEditCore::OnlyBlanksBefore(std::size_t offset) {
    const std::size_t start = text_.LineStart(text_.LineOf(offset));
    // At the line's start there is nothing before the caret, so Backspace there joins the lines
    // instead of unindenting.
    if (offset == start)
        return false;
    for (std::size_t at = start; at < offset; ++at) {
        if (text_.At(at) != ' ' && text_.At(at) != '\t')
            return false;
    }
    return true;
}

std::optional<std::int32_t> SmartEditCore::NextWordStartAbove(std::size_t line,
                                                              std::int32_t column) {
    // The nearest line above that has a word starting beyond the column; further up while a
    // line offers none.
    for (std::size_t above = line; above-- > 0;) {
        std::size_t at = text_.LineStart(above);
        const std::size_t end = text_.LineEnd(above);
        bool inBlank = true;
        for (; at < end; ++at) {
            const char c = text_.At(at);
            const bool blank = c == ' ' || c == '\t';
            // A word starts at a non-blank that follows a blank or the line's start. For example,
            // with column 4 and the line above "  if (x)", words start at 2 and 5, so the result
            // is 5.
            if (!blank && inBlank) {
                const std::int32_t start = ColumnOf(at);
                if (start > column)
                    return start;
            }
            inBlank = blank;
        }
    }
    return std::nullopt;
}

void SmartEditCore::MoveTo(std::size_t offset, std::int32_t virtualBlanks) {
    // A block mark or a jump can name the place inside a line break; typing there would split
    // it, and undo would then replay at the wrong place.
    MoveCaretTo(OutsideLineBreak(std::min(offset, text_.Length())));
    // A negative count clamps to zero.
    virtual_ = std::max(0, virtualBlanks);
}

// Builds the blanks that carry the display from column from to column to. With kOptimalFill and a
// positive tabSize, tabs fill each stop up to the last one not beyond to, and spaces fill the
// rest. For example, tabSize 4, from 2, to 11 gives tabs to 4 and 8, then 3 spaces. If to is
// before from, the result is empty.
std::string SmartEditCore::Padding(std::int32_t from, std::int32_t to) const {
    std::string padding;
    if ((options & eo::kOptimalFill) != 0 && tabSize > 0) {
        for (std::int32_t stop = (from / tabSize + 1) * tabSize; stop <= to; stop += tabSize) {
            padding += '\t';
            from = stop;
        }
    }
    padding.append(static_cast<std::size_t>(std::max(0, to - from)), ' ');
    return padding;
}

void SmartEditCore::FillVirtualBlanks() {
    if (virtual_ <= 0)
        return;
    // The caret's real column plus the virtual count gives the target, so the padding may use tabs
    // where optimal fill allows them.
    const std::int32_t column = CaretColumn();
    const std::string blanks = Padding(column, column + virtual_);
    // The count is cleared before inserting, so the caret then stands after real blanks rather
    // than after virtual ones.
    virtual_ = 0;
    InsertBeforeCaret(blanks);
}

// Expands outward over word characters. Outside a word the range is empty (begin equals end). Just
// after a word, begin backs over that word while end stays at the offset.
std::pair<std::size_t, std::size_t> SmartEditCore::WordAt(std::size_t offset) {
    std::size_t begin = offset;
    std::size_t end = offset;
    while (begin > 0 && IsWordChar(text_.At(begin - 1)))
        --begin;
    while (end < text_.Length() && IsWordChar(text_.At(end)))
        ++end;
    return {begin, end};
}

std::string SmartEditCore::WordAtCaret() {
    const auto [begin, end] = WordAt(caret_);
    return text_.Text(begin, end - begin);
}

// Skips non-word characters first, line breaks included, and then the word. The caret can
// therefore cross into the previous line.
std::size_t SmartEditCore::WordLeft(std::size_t offset) {
    while (offset > 0 && !IsWordChar(text_.At(offset - 1)))
        --offset;
    while (offset > 0 && IsWordChar(text_.At(offset - 1)))
        --offset;
    return offset;
}

std::size_t SmartEditCore::WordRight(std::size_t offset) {
    const std::size_t length = text_.Length();
    while (offset < length && IsWordChar(text_.At(offset)))
        ++offset;
    // Stops at a line break, so a word-right move ends at the line's end rather than on the next
    // line.
    while (offset < length && !IsWordChar(text_.At(offset)) && !IsBreak(text_.At(offset)))
        ++offset;
    return offset;
}

// A bookmark is a byte offset. Toggling on the line where the mark already lies clears it, and
// toggling anywhere else moves it to the caret. Indexes out of range are ignored.
void SmartEditCore::ToggleBookmark(int index) {
    if (index < 0 || index >= TextBuffer::kBookmarks)
        return;
    std::int32_t& mark = text_.bookmarks[static_cast<std::size_t>(index)];
    const std::size_t line = text_.LineOf(caret_);
    if (mark != TextBuffer::kNone && text_.LineOf(static_cast<std::size_t>(mark)) == line)
        mark = TextBuffer::kNone;
    else
        mark = static_cast<std::int32_t>(caret_);
}

void SmartEditCore::GotoBookmark(int index) {
    if (index < 0 || index >= TextBuffer::kBookmarks)
        return;
    const std::int32_t mark = text_.bookmarks[static_cast<std::size_t>(index)];
    if (mark != TextBuffer::kNone)
        Command(kUndoMove, [&] { MoveTo(static_cast<std::size_t>(mark)); });
}

// An index out of range reads as kNone, the same as an unset mark.
std::int32_t SmartEditCore::BookmarkOffset(int index) const {
    if (index < 0 || index >= TextBuffer::kBookmarks)
        return TextBuffer::kNone;
    return text_.bookmarks[static_cast<std::size_t>(index)];
}

// The codes are 0/1 character left/right, 2/3 word left/right, 4/5 line up/down, 6/7 line
// start/end, 8/9 page up/down, 10/11 top/bottom line in view, and 12/13 text start/end. extend
// makes the move select.
void SmartEditCore::Move(int code, bool extend) {
    BeforeCommand();
    const std::size_t before = caret_;
    const std::int32_t lineBefore = CaretLine();
    Command(kUndoMove, [&] {
        const auto line = static_cast<std::size_t>(CaretLine());
        // Virtual blanks are counted in, so vertical moves keep the visual column past a shorter
        // line.
        const std::int32_t column = CaretColumn() + virtual_;
        const auto toColumn = [&](std::size_t target, std::int32_t col) {
            const std::size_t at = OffsetAt(col, static_cast<std::int32_t>(target));
            // Inside a tab the caret stands in its cells only with eoCursorThroughTabs.
            const bool inTab = at < text_.LineEnd(target);
            if (inTab && (options & eo::kCursorThroughTabs) == 0)
                MoveTo(at);
            else
                MoveTo(at, col - ColumnOf(at));
        };
        switch (code) {
        case 0:
            if (virtual_ > 0)
                --virtual_;
            else if (caret_ > 0)
                MoveTo(caret_ >= 2 && text_.At(caret_ - 1) == '\n' && text_.At(caret_ - 2) == '\r'
                           ? caret_ - 2
                           : caret_ - 1);
            break;
        case 1:
            if (caret_ < text_.LineEnd(line))
                MoveTo(caret_ + 1);
            else
                ++virtual_; // beyond the line's end, in virtual blanks
            break;
        case 2:
            MoveTo(WordLeft(caret_));
            break;
        case 3:
            MoveTo(WordRight(caret_));
            break;
        case 4:
            if (line > 0)
                toColumn(line - 1, column);
            break;
        case 5:
            if (line < text_.LineCount())
                toColumn(line + 1, column);
            break;
        case 6:
            MoveTo(text_.LineStart(line));
            break;
        case 7:
            MoveTo(text_.LineEnd(line));
            break;
        case 8:
            toColumn(line > static_cast<std::size_t>(visibleLines) ? line - visibleLines : 0,
                     column);
            break;
        case 9:
            toColumn(std::min<std::size_t>(line + visibleLines, text_.LineCount()), column);
            break;
        case 10:
            toColumn(static_cast<std::size_t>(std::max(0, topLine)), column);
            break;
        case 11:
            // This is the last line in view, held to the last line of the text.
            toColumn(std::min<std::size_t>(static_cast<std::size_t>(topLine + visibleLines - 1),
                                           text_.LineCount()),
                     column);
            break;
        case 12:
            MoveTo(0);
            break;
        case 13:
            MoveTo(text_.Length());
            break;
        default:
            break;
        }
        if (extend) {
            // The selection runs from where the caret was to where it is.
            const bool fromEdge =
                HasSelection() && (before == static_cast<std::size_t>(text_.blockBegin) ||
                                   before == static_cast<std::size_t>(text_.blockEnd));
            const std::size_t anchor = !fromEdge ? before
                                       : before == static_cast<std::size_t>(text_.blockBegin)
                                           ? static_cast<std::size_t>(text_.blockEnd)
                                           : static_cast<std::size_t>(text_.blockBegin);
            SelectRange(std::min(anchor, caret_), std::max(anchor, caret_));
        }
    });
    // A plain move drops the selection unless blocks are persistent.
    if (!extend && (options & eo::kPersistentBlocks) == 0)
        HideSelection();
    // Code -1 keeps AfterCommand from hiding the selection again. lineChanged is false because a
    // move edits nothing.
    AfterCommand(extend ? 18 : -1, lineBefore, false);
}

void SmartEditCore::AfterCommand(int code, std::int32_t lineBefore, bool lineChanged) {
    if ((options & eo::kPersistentBlocks) == 0 && code >= 0 && !KeepsSelection(code))
        HideSelection();
    // lineChanged marks the line the command began on as edited, for trimming once the caret
    // leaves it.
    if (lineChanged)
        changedLine_ = lineBefore;
    // An undo or redo gives back a text as it was: trimming it would be a new edit, which
    // empties the redo list and takes blanks the user kept.
    if (code == 10 || code == 11)
        changedLine_ = -1;
    const std::int32_t line = CaretLine();
    // A changed line the caret left loses its trailing blanks; one only passed over keeps them.
    if ((options & eo::kKeepBlanks) == 0 && changedLine_ >= 0 && changedLine_ != line &&
        !readOnly) {
        const auto left = static_cast<std::size_t>(changedLine_);
        changedLine_ = -1;
        // The edited line may no longer exist after deletions, so it is trimmed only if its index
        // is still within the text.
        if (left <= text_.LineCount()) {
            const std::size_t end = text_.LineEnd(left);
            std::size_t start = end;
            while (start > text_.LineStart(left) &&
                   (text_.At(start - 1) == ' ' || text_.At(start - 1) == '\t'))
                --start;
            if (start < end) {
                Command(kUndoDelete, [&] {
                    const std::size_t caret = caret_;
                    MoveCaretTo(start);
                    DeleteAfterCaret(end - start);
                    // A caret after the trimmed blanks moves back by their count, and one inside
                    // them goes to where they began. For example, trimming 8..11 moves a caret at
                    // 20 to 17.
                    MoveCaretTo(caret > end ? caret - (end - start) : std::min(caret, start));
                });
            }
        }
    }
    // topLine follows the caret: up to it when above the view, or far enough down that it is the
    // last line in view.
    if (line < topLine)
        topLine = line;
    else if (line >= topLine + visibleLines)
        topLine = line - visibleLines + 1;
}

void SmartEditCore::ChangeCase(bool upper) {
    // Only the word at or next to the caret changes case. With no word there, nothing happens.
    const auto [begin, end] = WordAt(caret_);
    if (begin == end)
        return;
    std::string word = text_.Text(begin, end - begin);
    for (char& c : word)
        c = upper ? Cp1250Upper(c) : Cp1250Lower(c);
    const std::size_t caret = caret_;
    MoveCaretTo(begin);
    // The case-mapped word has the same length, so overwriting it in place keeps every offset, and
    // the caret goes back to its old position.
    OverwriteAtCaret(word, false);
    MoveCaretTo(caret);
}

void SmartEditCore::RunCommand(int code) {
    BeforeCommand();
    const std::int32_t lineBefore = CaretLine();
    // These are the codes that edit the text. A read-only editor refuses them before any state
    // changes.
    const bool changes = code <= 9 || code == 13 || code == 14 || code == 15 || code == 16 ||
                         code == 22 || code == 23 || code == 32 || code == 33;
    if (changes && readOnly)
        return;
    // The length is taken before the edit, for select all and the whole-line cases.
    const std::size_t length = text_.Length();
    switch (code) {
    case 10:
        Undo();
        break;
    case 11:
        Redo();
        break;
    case 12:
        if (clipboard != nullptr && HasSelection())
            clipboard->SetText(SelectedText());
        break;
    case 17:
        HideSelection();
        break;
    case 18:
        SelectRange(0, length);
        break;
    case 21:
        options ^= eo::kInsertMode;
        break;
    case 24:
        text_.blockBegin = static_cast<std::int32_t>(caret_);
        break;
    case 25:
        text_.blockEnd = static_cast<std::int32_t>(caret_);
        break;
    case 28: {
        const auto [begin, end] = WordAt(caret_);
        SelectRange(begin, end);
        break;
    }
    case 29: {
        const auto line = static_cast<std::size_t>(CaretLine());
        SelectRange(text_.LineStart(line),
                    line < text_.LineCount() ? text_.LineStart(line + 1) : length);
        break;
    }
    case 30:
        Command(kUndoMove, [&] { MoveTo(static_cast<std::size_t>(text_.blockBegin)); });
        break;
    case 31:
        Command(kUndoMove, [&] { MoveTo(static_cast<std::size_t>(text_.blockEnd)); });
        break;
    default: {
        // The undo kind follows the code: Enter-like commands and paste insert, back tab and line
        // scrolls move, and the character, word and line deletions, cut and block delete all
        // delete.
        const std::uint8_t kind = code == 0 || code == 7 || code == 8 || code == 13 ? kUndoInsert
                                  : code == 9 || code == 19 || code == 20           ? kUndoMove
                                  : (code >= 1 && code <= 6) || code == 14 || code == 15
                                      ? kUndoDelete
                                      : kUndoOther;
        Command(kind, [&] {
            const auto line = static_cast<std::size_t>(CaretLine());
            switch (code) {
            case 0:
            case 7: {
                FillVirtualBlanks();
                // In overwrite mode Enter breaks nothing: it goes to the next line's start, and on
                // the last line it appends a break.
                if (code == 0 && (options & eo::kInsertMode) == 0) {
                    if (line < text_.LineCount())
                        MoveTo(text_.LineStart(line + 1));
                    else {
                        MoveTo(text_.Length());
                        InsertBeforeCaret("\r\n");
                    }
                    break;
                }
                // Auto-indent copies the line's indent, but never more than the caret's column, so
                // a break inside the indent does not indent deeper. For example, indent 8 with the
                // caret at column 4 gives 4.
                const std::int32_t indent = code == 0 && (options & eo::kAutoIndent) != 0
                                                ? std::min(LineIndent(line), CaretColumn())
                                                : 0;
                InsertBeforeCaret("\r\n");
                if (indent > 0)
                    InsertBeforeCaret(Padding(0, indent));
                break;
            }
            case 1:
                if (virtual_ > 0) {
                    --virtual_;
                } else if ((options & eo::kBackspaceUnindents) != 0 && caret_ > 0 &&
                           OnlyBlanksBefore(caret_)) {
                    // Back to the indentation of the nearest line above that is indented less.
                    const std::int32_t column = CaretColumn();
                    std::int32_t target = 0;
                    for (std::size_t above = line; above-- > 0;) {
                        if (text_.LineEnd(above) == text_.LineStart(above))
                            continue; // empty lines have no indentation
                        const std::int32_t indent = LineIndent(above);
                        if (indent < column) {
                            target = indent;
                            break;
                        }
                    }
                    std::size_t at = caret_;
                    // Deletes back until the caret's column is no greater than the target. A tab
                    // is removed whole, even if that lands the caret left of the target.
                    while (at > text_.LineStart(line) && ColumnOf(at) > target)
                        --at;
                    DeleteBeforeCaret(caret_ - at);
                } else if (caret_ > 0) {
                    const bool crlf =
                        caret_ >= 2 && text_.At(caret_ - 1) == '\n' && text_.At(caret_ - 2) == '\r';
                    // A "\r\n" is deleted as one unit, which joins the two lines.
                    DeleteBeforeCaret(crlf ? 2 : 1);
                }
                break;
            case 2:
                DeleteBeforeCaret(caret_ - WordLeft(caret_));
                break;
            case 3: {
                // Beyond the line's end: padded up to the caret, then the next line joins.
                FillVirtualBlanks();
                const std::size_t end = text_.Length();
                if (caret_ >= end)
                    break;
                const bool crlf =
                    text_.At(caret_) == '\r' && caret_ + 1 < end && text_.At(caret_ + 1) == '\n';
                DeleteAfterCaret(crlf ? 2 : 1);
                break;
            }
            case 4: {
                const std::size_t end = text_.LineEnd(line);
                // At or past the line's end, this pads up to the caret and deletes the break,
                // joining the next line. Inside the line it deletes up to the next word start,
                // never past the line's end.
                if (caret_ >= end) {
                    FillVirtualBlanks();
                    DeleteAfterCaret(line < text_.LineCount() ? text_.LineStart(line + 1) - caret_
                                                              : 0);
                } else {
                    DeleteAfterCaret(std::min(WordRight(caret_), end) - caret_);
                }
                break;
            }
            case 5:
                // Deletes to the line's end. A caret in virtual blanks past the end deletes
                // nothing.
                DeleteAfterCaret(text_.LineEnd(line) - std::min(caret_, text_.LineEnd(line)));
                break;
            case 6: {
                const std::size_t start = text_.LineStart(line);
                // The whole line goes, its break included. The last line goes to the text's end.
                const std::size_t next =
                    line < text_.LineCount() ? text_.LineStart(line + 1) : length;
                MoveTo(start);
                DeleteAfterCaret(next - start);
                break;
            }
            case 8: {
                const std::int32_t column = CaretColumn() + virtual_;
                // This is the next tab stop strictly after the column. For example, tabSize 4 and
                // column 6 give 8, and column 8 gives 12.
                const std::int32_t stop = (column / tabSize + 1) * tabSize;
                if ((options & eo::kInsertMode) == 0) {
                    // In overwrite mode a tab only moves the caret, through virtual blanks, to the
                    // stop.
                    virtual_ += stop - column;
                    break;
                }
                FillVirtualBlanks();
                if ((options & eo::kSmartTab) != 0) {
                    // Smart tab lines the caret up under the next word start on a line above, in
                    // spaces, before falling back to a plain tab.
                    if (const auto word = NextWordStartAbove(line, column)) {
                        InsertBeforeCaret(
                            std::string(static_cast<std::size_t>(*word - column), ' '));
                        break;
                    }
                }
                if ((options & eo::kUseTabChars) != 0)
                    InsertBeforeCaret("\t");
                else
                    InsertBeforeCaret(std::string(static_cast<std::size_t>(stop - column), ' '));
                break;
            }
            case 9: {
                const std::int32_t column = CaretColumn() + virtual_;
                // This is the stop strictly before the column: column 6 goes to 4, 8 goes to 4,
                // and 4 goes to 0. Past the line's end the difference becomes virtual blanks.
                const std::int32_t stop = column == 0 ? 0 : ((column - 1) / tabSize) * tabSize;
                const std::size_t at = OffsetAt(stop, static_cast<std::int32_t>(line));
                MoveTo(at, stop - ColumnOf(at));
                break;
            }
            case 13:
                if (clipboard != nullptr) {
                    // Pasted breaks are put into "\r\n" form, so the text keeps one kind of break.
                    const std::string pasted = WithCrLfBreaks(clipboard->Text());
                    FillVirtualBlanks();
                    InsertBeforeCaret(pasted);
                }
                break;
            case 14:
                if (clipboard != nullptr && HasSelection())
                    clipboard->SetText(SelectedText());
                // Cut copies the selection first, then deletes it as block delete does.
                [[fallthrough]];
            case 15:
                if (HasSelection()) {
                    const auto begin = static_cast<std::size_t>(text_.blockBegin);
                    const auto count = static_cast<std::size_t>(text_.blockEnd - text_.blockBegin);
                    const std::size_t caret = caret_;
                    MoveTo(begin);
                    DeleteAfterCaret(count);
                    // The caret keeps its place relative to the text.
                    MoveTo(caret >= begin + count ? caret - count : std::min(caret, begin));
                }
                break;
            case 16:
                if (HasSelection()) {
                    const auto begin = static_cast<std::size_t>(text_.blockBegin);
                    const auto count = static_cast<std::size_t>(text_.blockEnd - text_.blockBegin);
                    const std::string moved = SelectedText();
                    std::size_t target = caret_;
                    // A target inside the block, or at either of its ends, would put the text back
                    // where it was, so nothing changes.
                    if (target >= begin && target <= begin + count)
                        break; // onto itself or inside: it stays, and so does the text
                    MoveTo(begin);
                    DeleteAfterCaret(count);
                    if (target >= begin + count)
                        target -= count; // the block came out before the caret
                    MoveTo(target);
                    InsertAfterCaret(moved);
                    SelectRange(target, target + count);
                }
                break;
            case 19:
            case 20:
            case 26:
            case 27: {
                // 19 and 20 scroll and carry the caret one line with them. 26 and 27 scroll only,
                // moving the caret just enough to keep it in view.
                const int step = code == 19 || code == 26 ? -1 : 1;
                topLine = std::clamp<std::int32_t>(topLine + step, 0, LastTopLine());
                const auto caretLine = static_cast<std::int32_t>(line);
                std::int32_t target = caretLine;
                if (code <= 20)
                    target = std::clamp<std::int32_t>(caretLine + step, 0,
                                                      static_cast<std::int32_t>(text_.LineCount()));
                // The caret is held inside the scrolled view, and moves only if this changes its
                // line.
                target = std::clamp(target, topLine, topLine + visibleLines - 1);
                if (target != caretLine)
                    MoveTo(OffsetAt(CaretColumn(), target));
                break;
            }
            case 22:
            case 23: {
                if (!HasSelection())
                    break;
                const std::size_t first = text_.LineOf(static_cast<std::size_t>(text_.blockBegin));
                std::size_t last = text_.LineOf(static_cast<std::size_t>(text_.blockEnd));
                if (last > first &&
                    text_.LineStart(last) == static_cast<std::size_t>(text_.blockEnd))
                    --last; // a block ending at a line's start leaves that line alone
                // The caret stays on its character: it follows the blanks put in or taken out
                // before it, and one inside removed blanks goes to where they were.
                std::size_t caret = caret_;
                const std::int32_t virtualBlanks = virtual_;
                for (std::size_t l = first; l <= last; ++l) {
                    const std::size_t start = text_.LineStart(l);
                    MoveTo(start);
                    if (code == 22) {
                        // Indenting puts blockIndent spaces at the start of each line in the block
                        // that is not empty. A caret at or after a line's start moves with the
                        // inserted spaces.
                        if (text_.LineEnd(l) > start) {
                            InsertAfterCaret(
                                std::string(static_cast<std::size_t>(blockIndent), ' '));
                            if (caret >= start)
                                caret += static_cast<std::size_t>(blockIndent);
                        }
                        continue;
                    }
                    std::size_t end = start;
                    std::int32_t columns = 0;
                    // Unindenting removes leading blanks until blockIndent columns are covered, a
                    // tab counting up to its stop. For example, with blockIndent 2 and tabSize 8,
                    // "\tx" loses the tab and "   x" loses two spaces.
                    while (end < text_.LineEnd(l) && columns < blockIndent &&
                           (text_.At(end) == ' ' || text_.At(end) == '\t')) {
                        columns =
                            text_.At(end) == '\t' ? (columns / tabSize + 1) * tabSize : columns + 1;
                        ++end;
                    }
                    DeleteAfterCaret(end - start);
                    if (caret > start)
                        caret = caret >= end ? caret - (end - start) : start;
                }
                // The caret goes back to its recomputed place with the virtual blanks it had
                // before the loop.
                MoveTo(caret, virtualBlanks);
                break;
            }
            case 32:
            case 33:
                ChangeCase(code == 33);
                break;
            default:
                break;
            }
        });
        break;
    }
    }
    // An edit command marks its starting line as changed, so leaving that line trims it.
    AfterCommand(code, lineBefore, changes);
}

// Returns whether the keystroke was used. A Shift or Control key alone is left to the caller.
bool SmartEditCore::KeyDown(const KeyStroke& key) {
    using K = KeyStroke::Key;
    if (key.key == K::Shift || key.key == K::Control)
        return false;
    BeforeCommand();
    // The letter is upper-cased through the cp1250 table, so the maps below match with or without
    // Shift.
    const char letter = static_cast<char>(Cp1250Upper(key.ch));
    const bool digit = key.ch >= '0' && key.ch <= '9';

    // During incremental search, printable characters extend the search, Backspace shortens it and
    // Ctrl+L finds the next match. Any other key ends the search and is consumed.
    if (incremental_) {
        if (key.key == K::Char && !key.ctrl && !key.alt &&
            static_cast<unsigned char>(key.ch) >= 32 && key.ch != 127) {
            IncrementalChar(key.ch);
            return true;
        }
        if (key.key == K::Backspace) {
            IncrementalBackspace();
            return true;
        }
        if (key.key == K::Char && key.ctrl && letter == 'L') {
            FindNext();
            return true;
        }
        EndIncrementalSearch();
        return true;
    }

    if (prefix_ != 0) {
        const int prefix = prefix_;
        prefix_ = 0;
        // The key after a prefix is consumed either way. A non-character key, or any key after
        // Ctrl+O, does nothing.
        if (key.key != K::Char || prefix == 3)
            return true;
        if (prefix == 1) {
            // After Ctrl+K a digit toggles that bookmark, and letters run block commands: mark
            // begin or end, copy, case change, indent, unindent, select line or word, move,
            // delete.
            if (digit) {
                ToggleBookmark(key.ch - '0');
                return true;
            }
            const std::pair<char, int> commands[] = {{'B', 24}, {'C', 12}, {'E', 32}, {'F', 33},
                                                     {'I', 22}, {'K', 25}, {'L', 29}, {'T', 28},
                                                     {'U', 23}, {'V', 16}, {'Y', 15}};
            for (const auto& [k, code] : commands) {
                if (letter == k)
                    RunCommand(code);
            }
            return true;
        }
        // After Ctrl+Q a digit jumps to that bookmark, and letters move to line, text or window
        // ends, or to the block's ends. Y deletes to the line's end.
        if (digit) {
            GotoBookmark(key.ch - '0');
            return true;
        }
        const std::pair<char, int> moves[] = {{'C', 13}, {'D', 7}, {'E', 10},
                                              {'R', 12}, {'S', 6}, {'X', 11}};
        for (const auto& [k, code] : moves) {
            if (letter == k)
                Move(code, false);
        }
        if (letter == 'B')
            RunCommand(30);
        else if (letter == 'K')
            RunCommand(31);
        else if (letter == 'Y')
            RunCommand(5);
        return true;
    }

    const bool classic = keyMapping == KeyMapping::Classic;
    const bool s = key.shift;
    switch (key.key) {
    case K::Left:
        Move(key.ctrl ? 2 : 0, s);
        return true;
    case K::Right:
        Move(key.ctrl ? 3 : 1, s);
        return true;
    case K::Up:
        if (key.ctrl)
            RunCommand(classic ? 19 : 26);
        else
            Move(4, s);
        return true;
    case K::Down:
        if (key.ctrl)
            RunCommand(classic ? 20 : 27);
        else
            Move(5, s);
        return true;
    case K::Home:
        // With Ctrl the classic map goes to the top line in view, or to the text's start when
        // Shift is held. The default map always goes to the text's start.
        Move(!key.ctrl ? 6 : classic ? (s ? 12 : 10) : 12, s);
        return true;
    case K::End:
        Move(!key.ctrl ? 7 : classic ? (s ? 13 : 11) : 13, s);
        return true;
    case K::PageUp:
        Move(!key.ctrl ? 8 : classic ? 12 : 10, s);
        return true;
    case K::PageDown:
        Move(!key.ctrl ? 9 : classic ? 13 : 11, s);
        return true;
    case K::Insert:
        // Shift+Insert pastes, Ctrl+Insert copies, and Insert alone toggles insert mode. Delete
        // follows the same pattern with cut, block delete and character delete.
        RunCommand(s ? 13 : key.ctrl ? 12 : 21);
        return true;
    case K::Delete:
        RunCommand(s ? 14 : key.ctrl ? 15 : 3);
        return true;
    case K::Backspace:
        // Alt+Backspace undoes, and with Shift it redoes. Ctrl deletes the word to the left.
        RunCommand(key.alt ? (s ? 11 : 10) : key.ctrl ? 2 : 1);
        return true;
    case K::Tab:
        RunCommand(s ? 9 : 8);
        return true;
    case K::Enter:
        RunCommand(0);
        return true;
    case K::Char:
        break;
    default:
        return false;
    }
    if (!key.ctrl) {
        if (key.alt)
            return false;
        const auto b = static_cast<unsigned char>(key.ch);
        // Printable ASCII and every byte from 128 up are typed. Control characters and 127 are
        // left to the caller.
        if ((b >= 32 && b <= 126) || b >= 128) {
            TypeChar(key.ch);
            return true;
        }
        return false;
    }
    // Ctrl with a letter or digit.
    switch (letter) {
    // These Ctrl keys are shared by both maps: delete word, delete line, break without moving,
    // find next, and the three prefixes.
    case 'T':
        RunCommand(4);
        return true;
    case 'Y':
        RunCommand(6);
        return true;
    case 'N':
        RunCommand(7);
        return true;
    case 'L':
        FindNext();
        return true;
    case 'K':
        prefix_ = 1;
        return true;
    case 'Q':
        prefix_ = 2;
        return true;
    case 'O':
        prefix_ = 3;
        return true;
    default:
        break;
    }
    if (classic) {
        const std::pair<char, int> moves[] = {{'A', 2}, {'F', 3}, {'S', 0}, {'D', 1},
                                              {'E', 4}, {'X', 5}, {'R', 8}, {'C', 9}};
        // Ctrl+Shift+S is checked before the move table, since Ctrl+S alone moves left.
        if (letter == 'S' && s) {
            BeginIncrementalSearch();
            return true;
        }
        for (const auto& [k, code] : moves) {
            if (letter == k) {
                Move(code, false);
                return true;
            }
        }
        // In the classic map Ctrl+G deletes the character, Ctrl+V toggles insert mode, and Ctrl+W
        // and Ctrl+Z scroll without carrying the caret.
        const std::pair<char, int> commands[] = {{'G', 3}, {'V', 21}, {'W', 26}, {'Z', 27}};
        for (const auto& [k, code] : commands) {
            if (letter == k) {
                RunCommand(code);
                return true;
            }
        }
        return false;
    }
    // In the default map Ctrl with a digit jumps to that bookmark, and with Shift it toggles it.
    if (digit) {
        if (s)
            ToggleBookmark(key.ch - '0');
        else
            GotoBookmark(key.ch - '0');
        return true;
    }
    const std::pair<char, int> commands[] = {{'C', 12}, {'X', 14}, {'V', 13}};
    for (const auto& [k, code] : commands) {
        if (letter == k) {
            RunCommand(code);
            return true;
        }
    }
    if (letter == 'Z') {
        RunCommand(s ? 11 : 10);
        return true;
    }
    if (letter == 'E') {
        BeginIncrementalSearch();
        return true;
    }
    if (s && letter == 'I') {
        RunCommand(22);
        return true;
    }
    if (s && letter == 'U') {
        RunCommand(23);
        return true;
    }
    return false;
}

} // namespace panolcd
