// The editor's settings, its line states and the elements it paints.

#include "editor/editcore.h"

#include "common/text.h"

#include <algorithm>

namespace panolcd {
// Highlighting needs the option bit and the file's extension in the ';'-separated list, trimmed
// and compared ignoring ASCII case; e.g. "src/a.Vb" with " vb; bas" matches the first item.
bool IsHighlightActive(std::uint32_t options, std::string_view fileName,
                       std::string_view extensions) {
    if ((options & eo::kSyntaxHighlight) == 0)
        return false;
    // Only the base name counts, so a dot in a directory name is never taken for the extension.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = base.substr(dot + 1);
    while (!extensions.empty()) {
        const std::size_t end = std::min(extensions.find(';'), extensions.size());
        const std::string_view item = TrimBlanks(extensions.substr(0, end));
        // Empty items are skipped, so a name ending in '.' (an empty extension) never matches.
        if (!item.empty() && SameTextAscii(item, extension))
            return true;
        // The last item has no ';' after it, so the removed prefix is clamped to the view's size
        // and the loop ends.
        extensions.remove_prefix(std::min(end + 1, extensions.size()));
    }
    return false;
}

void SmartEditCore::SetSyntax(std::unique_ptr<EditorSyntax> syntax) {
    syntax_ = std::move(syntax);
    // The element map restarts from the new syntax's defaults. Every line state is marked dirty,
    // since the old syntax's states are not valid starts for the new one.
    elementMap = syntax_->DefaultElementMap(0);
    text_.MarkAllDirty();
}

// Values are clamped, not rejected: tab size at least 1, widths, indent, margin and undo limit at
// least 0, a font size of 0 or less becomes 10, and any key mapping but 0 means Classic. Only as
// many element entries are copied as both maps hold.
void SmartEditCore::ApplySettings(const TSmartEditorSettings& settings) {
    options = settings.Options;
    tabSize = std::max(1, settings.TabSize);
    blockIndent = std::max(0, settings.BlockIndent);
    history_.SetLimit(std::max(0, settings.UndoLimit));
    gutterWidth = std::max(0, settings.GutterWidth);
    lineNumbers = settings.LineNumbers;
    rightMargin = std::max(0, settings.RightMargin);
    fontName = settings.FontName;
    fontSize = settings.FontSize > 0 ? settings.FontSize : 10;
    keyMapping = settings.KeyMapping == 0 ? KeyMapping::Default : KeyMapping::Classic;
    syntaxExtensions = settings.SyntaxExtensions;
    const std::size_t count = std::min(settings.ElementMap.size(), elementMap.size());
    std::copy_n(settings.ElementMap.begin(), count, elementMap.begin());
    UpdateHighlightActive();
}

// Holds the clamped values, so applying a record and reading it back can give a different record.
TSmartEditorSettings SmartEditCore::Settings() const {
    TSmartEditorSettings settings;
    settings.Options = options;
    settings.TabSize = tabSize;
    settings.BlockIndent = blockIndent;
    settings.UndoLimit = history_.Limit();
    settings.GutterWidth = gutterWidth;
    settings.LineNumbers = lineNumbers;
    settings.RightMargin = rightMargin;
    settings.FontName = fontName;
    settings.FontSize = fontSize;
    settings.KeyMapping = keyMapping == KeyMapping::Default ? 0 : 1;
    settings.SyntaxExtensions = syntaxExtensions;
    settings.ElementMap = elementMap;
    return settings;
}

void SmartEditCore::SetFileName(const std::string& name) {
    fileName_ = name;
    UpdateHighlightActive();
}

void SmartEditCore::UpdateHighlightActive() {
    SetHighlightActive(IsHighlightActive(options, fileName_, syntaxExtensions));
}

// Line states are only brought up to date while highlighting is on, so switching it on marks every
// line dirty.
void SmartEditCore::SetHighlightActive(bool active) {
    if (active && !highlightActive_)
        text_.MarkAllDirty();
    highlightActive_ = active;
}

// Updates the stored end states for the lines before `line`, starting at dirtyFirst with the
// previous line's end state (0 before the first line). Work stops at `line`, and dirtyFirst is
// left there for a later call.
void SmartEditCore::UpdateLineStates(std::size_t line) {
    if (text_.dirtyLast < 0)
        return;
    auto at = static_cast<std::size_t>(text_.dirtyFirst);
    const std::size_t feeds = text_.LineCount();
    std::uint8_t state = at == 0 ? 0 : text_.LineState(at - 1);
    std::string scratch;
    std::size_t start = text_.LineStart(at);
    // Line k's slot holds the state at its end. Past the dirty range, a state that comes out as
    // it was stored means every later one is right too.
    while (at < line && at < feeds) {
        const std::size_t next = text_.LineStart(at + 1);
        const std::uint8_t end =
            syntax_->LineEndState(text_.Span(start, next - start, scratch), state);
        start = next;
        const bool unchanged = text_.LineState(at) == end;
        text_.SetLineState(at, end);
        if (unchanged && static_cast<std::int64_t>(at) >= text_.dirtyLast) {
            text_.dirtyFirst = 0;
            text_.dirtyLast = -1;
            return;
        }
        text_.dirtyLast = std::max(text_.dirtyLast, static_cast<std::int64_t>(at) + 1);
        state = end;
        ++at;
    }
    // Every line followed by a feed is done. The last line's end state is never a start for
    // another line, so nothing is left dirty.
    if (at >= feeds) {
        text_.dirtyFirst = 0;
        text_.dirtyLast = -1;
        return;
    }
    text_.dirtyFirst = static_cast<std::int64_t>(at);
}

std::vector<std::uint8_t> SmartEditCore::LineElements(std::size_t line) {
    return LineElements(line, 0, text_.Length());
}

std::vector<std::uint8_t> SmartEditCore::LineElements(std::size_t line, std::size_t from,
                                                      std::size_t to) {
    // The line is clamped to the last one, and from and to are clamped to the line's length.
    line = std::min(line, text_.LineCount());
    const std::size_t start = text_.LineStart(line);
    const std::size_t length = text_.LineEnd(line) - start;
    to = std::min(to, length);
    from = std::min(from, to);
    std::vector<std::uint8_t> elements(to - from, element::kPlainText);
    // A nonzero override from the syntax paints the whole range with it, with no highlighting,
    // selection or search mark.
    if (const int override = syntax_->LineElementOverride(line); override != 0) {
        std::fill(elements.begin(), elements.end(), static_cast<std::uint8_t>(override));
        return elements;
    }
    if (highlightActive_ && from < to) {
        // The previous line's end state must be current before colouring. The whole line is passed
        // so that the colourer also sees the text before `from`.
        UpdateLineStates(line);
        const std::uint8_t state = line == 0 ? 0 : text_.LineState(line - 1);
        std::string scratch;
        syntax_->ColourRange(text_.Span(start, length, scratch), state, from, to, elements.data());
    }
    const auto inside = [](std::size_t at, std::int32_t begin, std::int32_t end) {
        return begin >= 0 && begin < end && at >= static_cast<std::size_t>(begin) &&
               at < static_cast<std::size_t>(end);
    };
    // A search hit wins over the selection. Both ranges hold text offsets, hence start + from + i,
    // and an empty or negative range marks nothing.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::size_t at = start + from + i;
        if (inside(at, text_.foundBegin, text_.foundEnd))
            elements[i] = element::kSearchHit;
        else if (inside(at, text_.blockBegin, text_.blockEnd))
            elements[i] = element::kSelection;
    }
    return elements;
}

SmartEditCore::Cells SmartEditCore::VisibleCells(std::size_t line, std::int32_t first,
                                                 std::int32_t columns) {
    Cells cells;
    line = std::min(line, text_.LineCount());
    first = std::max(first, 0);
    const std::int32_t last = first + std::max(columns, 0);
    const std::size_t start = text_.LineStart(line);
    const std::size_t end = text_.LineEnd(line);
    // A tab fills the cells up to the next multiple of the tab size. With tab size 4, "a\tb"
    // viewed from column 2 over 3 columns gives two spaces for the tab's cells 2 and 3 (its cell 1
    // lies left of the view) and then b.
    const std::int32_t tab = std::max(1, tabSize);
    const auto width = [&](std::size_t at, std::int32_t column) {
        return text_.At(at) == '\t' ? tab - column % tab : 1;
    };
    // The characters whose cells reach into the view: a tab may begin left of it.
    auto [from, column] = text_.SkipColumns(start, end, 0, first, tab);
    const std::int32_t fromColumn = column;
    std::size_t to = from;
    while (to < end && column < last) {
        column += width(to, column);
        ++to;
    }
    const std::vector<std::uint8_t> elements = LineElements(line, from - start, to - start);
    column = fromColumn;
    for (std::size_t at = from; at < to; ++at) {
        const char c = text_.At(at);
        const std::int32_t next = column + width(at, column);
        for (; column < next; ++column) {
            // Cells of a tab that began left of the view, or of a tab reaching past the right
            // edge, are dropped here.
            if (column < first || column >= last)
                continue;
            cells.chars += c == '\t' ? ' ' : c;
            cells.elements.push_back(elements[at - from]);
        }
    }
    return cells;
}

int SmartEditCore::ElementAt(std::int32_t column, std::int32_t line) {
    // A line beyond the text, or a column past the line's end, paints as blanks while highlighting
    // and as plain text otherwise.
    if (line < 0 || static_cast<std::size_t>(line) > text_.LineCount())
        return highlightActive_ ? element::kBlanks : element::kPlainText;
    const auto index = static_cast<std::size_t>(line);
    if (const int override = syntax_->LineElementOverride(index); override != 0)
        return override;
    const std::size_t at = OffsetAt(column, line);
    const bool behind = at >= text_.LineEnd(index);
    if (behind)
        return highlightActive_ ? element::kBlanks : element::kPlainText;
    const std::size_t inLine = at - text_.LineStart(index);
    return LineElements(index, inLine, inLine + 1).front();
}

} // namespace panolcd
