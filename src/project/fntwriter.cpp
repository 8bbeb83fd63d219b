/*
 * Builds a raster font file in memory from a RasterFont and returns its bytes. Fits checks the
 * font first. Then a zeroed block is laid out for the header and for a table of width and offset
 * word pairs. Each glyph's bitmap is appended as 8-pixel column strips, followed by the face name.
 * The header fields are filled last from the totals gathered on the way. Table offsets are taken
 * from the vector's size just before each glyph is appended, and the result is refused once the
 * file grows past kMaxFileSize bytes.
 */
#include "project/fntwriter.h"

#include "common/littleendian.h"

#include <algorithm>
#include <cstddef>

namespace panolcd {
namespace {

// Header fields the reader does not use, written as font files usually carry them.
constexpr std::size_t kSizeAt = 2;
constexpr std::size_t kCopyrightAt = 6;
constexpr std::size_t kPointsAt = 68;
constexpr std::size_t kVertResAt = 70;
constexpr std::size_t kHorizResAt = 72;
constexpr std::size_t kAscentAt = 74;
constexpr std::size_t kWeightAt = 83;
constexpr std::size_t kCharSetAt = 85;
constexpr std::size_t kPixWidthAt = 86;
constexpr std::size_t kPixHeightAt = 88;
constexpr std::size_t kPitchFamilyAt = 90;
constexpr std::size_t kAvgWidthAt = 91;
constexpr std::size_t kMaxWidthAt = 93;
constexpr std::size_t kFirstAt = 95;
constexpr std::size_t kLastAt = 96;
constexpr std::size_t kDefaultAt = 97;
constexpr std::size_t kBreakAt = 98;
constexpr std::size_t kWidthBytesAt = 99;
constexpr std::size_t kFaceAt = 105;
constexpr std::size_t kBitsOffsetAt = 113;
constexpr std::size_t kTableAt = 118;
// Face names are cut to 31 characters and followed by a single zero byte.
constexpr std::size_t kFaceCap = 31;
constexpr std::uint8_t kEastEuropeCharSet = 238;
constexpr std::uint8_t kModernFamily = 0x30;
// The largest file size whose byte offsets still fit the 16-bit offset words of the glyph table.
constexpr std::size_t kMaxFileSize = 0xFFFF;

// Stores the low 16 bits of value, little-endian, at `at`; `at` + 1 must lie inside bytes, and
// larger values lose their high bits.
void Word(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t value) {
    WriteLE<std::uint16_t>(bytes.data() + at, static_cast<std::uint16_t>(value));
}

void Text(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& text,
          std::size_t cap) {
    const std::size_t n = std::min(text.size(), cap);
    std::copy_n(text.begin(), n, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Vertical strips of 8 pixels, left strip first, a byte a row; bit 7 is the leftmost pixel.
void AppendStrips(std::vector<std::uint8_t>& bytes, const RasterGlyph& glyph, int height) {
    // Rounds width / 8 up: width 8 gives 1 strip and width 9 gives (8 / 8) + 1 = 2; Fits
    // guarantees a width of at least 1.
    const int strips = (glyph.width - 1) / 8 + 1;
    for (int strip = 0; strip < strips; ++strip) {
        for (int row = 0; row < height; ++row) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = 8 * strip + bit;
                // Columns past the width in the last strip stay zero bits; ink is indexed
                // row-major, which needs ink.size() == width × height as Fits checks.
                if (x < glyph.width &&
                    glyph.ink[static_cast<std::size_t>(row * glyph.width + x)] != 0)
                    bits = static_cast<std::uint8_t>(bits | (0x80u >> bit));
            }
            bytes.push_back(bits);
        }
    }
}

// The test first + count ≤ 256 keeps the last code inside one byte, so first 32 with 224 glyphs
// ends at 255. Each glyph's ink must hold exactly width × height entries for AppendStrips to index
// it.
bool Fits(const RasterFont& font) {
    if (font.glyphs.empty() || font.first + font.glyphs.size() > 256 || font.height < 1 ||
        font.height > 255)
        return false;
    return std::all_of(font.glyphs.begin(), font.glyphs.end(), [&](const RasterGlyph& g) {
        return g.width >= 1 && g.width <= 255 &&
               g.ink.size() == static_cast<std::size_t>(g.width * font.height);
    });
}

} // namespace

std::optional<std::vector<std::uint8_t>> WriteFnt(const RasterFont& font) {
    if (!Fits(font))
        return std::nullopt;
    const std::size_t count = font.glyphs.size();
    // One entry beyond the last code, as font files end their table.
    const std::size_t glyphsAt = kTableAt + 4 * (count + 1);
    // The header and table start zero-filled, so any field not written below reads as 0.
    std::vector<std::uint8_t> bytes(glyphsAt, 0);
    int maxWidth = 0;
    int widthSum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const RasterGlyph& glyph = font.glyphs[i];
        Word(bytes, kTableAt + 4 * i, static_cast<std::size_t>(glyph.width));
        // The offset is the vector's current end, which is exactly where AppendStrips puts this
        // glyph's bitmap next.
        Word(bytes, kTableAt + 4 * i + 2, bytes.size());
        AppendStrips(bytes, glyph, font.height);
        maxWidth = std::max(maxWidth, glyph.width);
        widthSum += glyph.width;
        // Checked after every glyph, so an oversized font stops early instead of building the
        // whole file first.
        if (bytes.size() > kMaxFileSize)
            return std::nullopt;
    }
    // The extra entry's offset marks the end of the last bitmap; its width word stays 0.
    Word(bytes, kTableAt + 4 * count + 2, bytes.size());
    const std::size_t faceAt = bytes.size();
    bytes.insert(bytes.end(), font.face.begin(),
                 font.face.begin() +
                     static_cast<std::ptrdiff_t>(std::min(font.face.size(), kFaceCap)));
    bytes.push_back(0);
    if (bytes.size() > kMaxFileSize)
        return std::nullopt;

    // The font counts as fixed pitch when every glyph has the maximum width. Then the pixel width
    // field holds that width; otherwise it is 0 and the pitch-family low bit is set.
    const bool fixedPitch = std::all_of(font.glyphs.begin(), font.glyphs.end(),
                                        [&](const RasterGlyph& g) { return g.width == maxWidth; });
    // The header is filled only now, because the file size and the face offset are known only
    // after everything has been appended.
    bytes[1] = 2; // version 2.0
    WriteLE<std::uint32_t>(bytes.data() + kSizeAt, static_cast<std::uint32_t>(bytes.size()));
    Text(bytes, kCopyrightAt, font.copyright, kFntCopyrightCap);
    Word(bytes, kPointsAt, static_cast<std::size_t>(font.height));
    Word(bytes, kVertResAt, 96);
    Word(bytes, kHorizResAt, 96);
    Word(bytes, kAscentAt, static_cast<std::size_t>(std::clamp(font.ascent, 0, font.height)));
    Word(bytes, kWeightAt, font.bold ? 700 : 400);
    bytes[kCharSetAt] = kEastEuropeCharSet;
    Word(bytes, kPixWidthAt, fixedPitch ? static_cast<std::size_t>(maxWidth) : 0);
    Word(bytes, kPixHeightAt, static_cast<std::size_t>(font.height));
    bytes[kPitchFamilyAt] = static_cast<std::uint8_t>(kModernFamily | (fixedPitch ? 0 : 1));
    // The average width is an integer mean: widths 5, 6 and 6 give 17 / 3 = 5. Fits has already
    // rejected zero glyphs.
    Word(bytes, kAvgWidthAt, static_cast<std::size_t>(widthSum / static_cast<int>(count)));
    Word(bytes, kMaxWidthAt, static_cast<std::size_t>(maxWidth));
    bytes[kFirstAt] = font.first;
    // Fits keeps first + count − 1 at most 255, so this narrowing loses nothing.
    bytes[kLastAt] = static_cast<std::uint8_t>(font.first + count - 1);
    bytes[kDefaultAt] = font.defaultChar;
    bytes[kBreakAt] = ' ';
    // The bytes needed for the widest row: a maxWidth of 9 gives (9 + 7) / 8 = 2.
    Word(bytes, kWidthBytesAt, static_cast<std::size_t>((maxWidth + 7) / 8));
    WriteLE<std::uint32_t>(bytes.data() + kFaceAt, static_cast<std::uint32_t>(faceAt));
    WriteLE<std::uint32_t>(bytes.data() + kBitsOffsetAt, static_cast<std::uint32_t>(glyphsAt));
    return bytes;
}

} // namespace panolcd
