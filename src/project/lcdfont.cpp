/*
 * Reads glyphs from a loaded font block through FontView, whose lookups check every table entry
 * and bitmap against the block's size, and draws them on an LcdCanvas. DrawText and PrintText walk
 * at most 255 characters of a string. For each character they look up the glyph, or the default
 * character's glyph, pass its bitmap to DrawGlyph, and advance by zoom × width. TextWidth and
 * TextInkWidth measure the same walk without drawing. TLCDFontObject reads a whole file into its
 * vector, and a FontView only borrows that buffer.
 */
#include "project/lcdfont.h"

#include "common/paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace panolcd {
namespace {

// Strips of 8 pixels a glyph of `width` takes; at least one, as the truncating division gives.
int StripsOf(int width) {
    return (width - 1) / 8 + 1;
}

// The size of a pixel block at a zoom: 2 × 2 for zoom 2 and 3.
int BlockSize(int zoom) {
    // A zoom of 1 or less gives 1, a zoom of 2 or 3 gives 2, and a zoom of 4 or more gives 4.
    if (zoom >= 4)
        return 4;
    return zoom >= 2 ? 2 : 1;
}

} // namespace

std::optional<FontView::Glyph> FontView::TableEntry(int code) const {
    // A code outside First()..Last() has no entry of its own.
    if (Empty() || code < First() || code > Last())
        return std::nullopt;
    // The entry for a code sits at 118 + 4 × (code − first): with first 32, code 65 lies at 118 +
    // 132 = 250.
    const std::size_t at = kTableAt + 4 * static_cast<std::size_t>(code - First());
    if (at + 4 > size_)
        return std::nullopt;
    Glyph glyph{Word(at), static_cast<std::size_t>(Word(at + 2))};
    const std::size_t bytes =
        static_cast<std::size_t>(StripsOf(glyph.width)) * static_cast<std::size_t>(CellHeight());
    // Comparing against size_ − offset rather than offset + bytes keeps the check from
    // overflowing.
    if (glyph.offset > size_ || bytes > size_ - glyph.offset)
        return std::nullopt;
    return glyph;
}

std::optional<FontView::Glyph> FontView::GlyphOf(std::uint8_t code) const {
    if (Empty())
        return std::nullopt;
    if (code < First() || code > Last())
        return TableEntry(Default());
    return TableEntry(code);
}

bool DrawGlyph(LcdCanvas& canvas, const LcdRect& clip, int x, int y, const LcdBrush& brush,
               int zoom, const std::uint8_t* bitmap, int height, int width) {
    // Only the start point is tested against the clip; the rest of the glyph is cut block by block
    // below.
    if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom)
        return true;
    // In 64 bits: a glyph may start anywhere in the int range (a damaged record's position).
    const std::int64_t z = zoom;
    if (!brush.clear) {
        // The background cell is zoom × width by zoom × height, cut at the clip's right and bottom
        // edges.
        const LcdRect cell{x, y,
                           static_cast<int>(std::min<std::int64_t>(x + z * width, clip.right)),
                           static_cast<int>(std::min<std::int64_t>(y + z * height, clip.bottom))};
        canvas.FillRect(cell, brush.color);
    }
    const int block = BlockSize(zoom);
    const int strips = StripsOf(width);
    for (int strip = 0; strip < strips; ++strip) {
        for (int row = 0; row < height; ++row) {
            // Bitmaps are stored strip after strip: row r of strip s sits at height × s + r, so
            // height 16, strip 1, row 3 gives index 19.
            const std::size_t index =
                static_cast<std::size_t>(height) * static_cast<std::size_t>(strip) +
                static_cast<std::size_t>(row);
            if (index > FontView::kMaxGlyphIndex)
                return false;
            const std::uint8_t bits = bitmap[index];
            for (int bit = 7; bit >= 0; --bit) {
                if ((bits & (1u << bit)) == 0)
                    continue;
                // Bit 7 is the strip's leftmost column: strip 1, bit 7 gives column 8, drawn at x
                // + 8 × zoom.
                const std::int64_t px = x + (8 * std::int64_t{strip} + 7 - bit) * z;
                const std::int64_t py = y + std::int64_t{row} * z;
                // Then px and py lie inside the clip, so in the int range.
                if (px + z - 1 <= clip.right && py + z - 1 <= clip.bottom)
                    canvas.InkBlock(static_cast<int>(px), static_cast<int>(py), block);
            }
        }
    }
    return true;
}

void DrawText(LcdCanvas& canvas, const LcdRect& clip, int x, int y, const LcdBrush& brush, int zoom,
              const FontView& font, std::string_view text) {
    const int height = font.CellHeight();
    std::int64_t at = x;
    for (const char c : text.substr(0, 255)) {
        // Glyphs only move right: once one starts beyond the clip, so do all that follow.
        if (at >= clip.right)
            return;
        const std::optional<FontView::Glyph> glyph = font.GlyphOf(static_cast<std::uint8_t>(c));
        if (!glyph)
            continue; // nothing to draw that stays inside the file
        if (!DrawGlyph(canvas, clip, static_cast<int>(at), y, brush, zoom, font.Bitmap(*glyph),
                       height, glyph->width))
            return;
        // The position is kept in 64 bits, so a long string that starts far right cannot overflow
        // int.
        at += std::int64_t{zoom} * glyph->width;
    }
}

// Widths are summed at zoom 1; characters without a usable glyph add nothing, matching how
// DrawText skips them.
int TextWidth(const FontView& font, std::string_view text) {
    int width = 0;
    for (const char c : text.substr(0, 255)) {
        if (const std::optional<FontView::Glyph> glyph = font.GlyphOf(static_cast<std::uint8_t>(c)))
            width += glyph->width;
    }
    return width;
}

void PrintText(LcdCanvas& canvas, int x, int y, int zoom, const FontView& font,
               std::string_view text) {
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    // PrintText hands DrawGlyph an unbounded clip, so only the canvas cuts what lands outside it.
    const LcdRect everywhere{lo, lo, hi, hi};
    const LcdRect reach = canvas.Reach();
    const int height = font.CellHeight();
    const std::int64_t z = zoom;
    // Worked out once, because every glyph shares y and the cell height: the rows y .. y + zoom ×
    // height must overlap the reach's top..bottom.
    const bool rowsMeet = y < reach.bottom && std::int64_t{y} + z * std::max(height, 0) > reach.top;
    std::int64_t at = x;
    for (const char c : text.substr(0, 255)) {
        // Glyphs only move right: once one starts beyond the reach, so do all that follow.
        if (at >= reach.right)
            return;
        const std::optional<FontView::Glyph> glyph = font.GlyphOf(static_cast<std::uint8_t>(c));
        if (!glyph)
            continue;
        // Ink reaches the end of whole strips, not just the glyph's width: width 5 at zoom 2
        // reaches at + 16.
        const std::int64_t inkRight = at + z * 8 * StripsOf(glyph->width);
        if (rowsMeet && inkRight > reach.left &&
            !DrawGlyph(canvas, everywhere, static_cast<int>(at), y, LcdBrush{}, zoom,
                       font.Bitmap(*glyph), height, glyph->width))
            return;
        at += z * glyph->width;
    }
}

int TextInkWidth(const FontView& font, std::string_view text) {
    std::int64_t at = 0;
    std::int64_t ink = 0;
    for (const char c : text.substr(0, 255)) {
        if (const std::optional<FontView::Glyph> glyph =
                font.GlyphOf(static_cast<std::uint8_t>(c))) {
            // The furthest strip end seen so far: widths 5 and 5 give max(8, 5 + 8) = 13.
            ink = std::max(ink, at + 8 * StripsOf(glyph->width));
            at += glyph->width;
        }
    }
    // Clamped, because long strings of wide strips can exceed the int range in the 64-bit sum.
    return static_cast<int>(std::min<std::int64_t>(ink, std::numeric_limits<int>::max()));
}

// ---- TLCDFontObject

TLCDFontObject::TLCDFontObject(std::uint8_t bankNumber, std::string_view fileName)
    : BankEntry(bankNumber) {
    Load(fileName);
}

bool TLCDFontObject::Load(std::string_view fileName) {
    Unload();
    fileName_ = std::string(fileName); // kept also when the load fails
    const std::optional<std::filesystem::path> path = FindExistingFile(fileName);
    if (!path)
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    // Only sizes from 1 byte up to 16 MiB are read.
    if (error || size == 0 || size > 16u * 1024 * 1024)
        return false; // no font is that large: not a font
    std::ifstream in(*path, std::ios::binary);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    // A short or failed read returns false with data_ still empty, while the file name stays set.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
        return false;
    data_ = std::move(data);
    return true;
}

void TLCDFontObject::Unload() {
    data_.clear();
    // shrink_to_fit releases the buffer's capacity instead of keeping it for the next load.
    data_.shrink_to_fit();
    fileName_.clear();
}

} // namespace panolcd
