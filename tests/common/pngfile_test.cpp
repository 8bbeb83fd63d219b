// PNG files read back through zlib's inflate: every pixel at each bit depth the palette allows,
// the data really deflated, and no file for an inconsistent picture.

#include "common/pngfile.h"
#include "support/png_decode.h"

#include <gtest/gtest.h>

namespace panolcd::testing {
namespace {

// Gives exactly `colours` distinct palette entries and cycles every pixel through the indexes with
// (x*7+y*3) % colours; with 3 colours, pixel (1,0) is 7 % 3 = 1.
PalettePicture Pattern(int width, int height, std::size_t colours) {
    PalettePicture picture{width, height, {}, {}};
    for (std::size_t c = 0; c < colours; ++c)
        picture.palette.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c * 3),
                                   static_cast<std::uint8_t>(255 - c)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) % colours));
    return picture;
}

TEST(PngFileDeflated, EveryPixelComesBackAtEachBitDepth) {
    struct Case {
        int width;
        std::size_t colours;
        int depth;
    } const cases[] = {
        {1, 1, 1}, {13, 2, 1},  {8, 2, 1},  {7, 3, 2},     {9, 4, 2},
        {5, 5, 4}, {11, 16, 4}, {3, 17, 8}, {300, 256, 8},
    };
    for (const Case& c : cases) {
        const PalettePicture picture = Pattern(c.width, 5, c.colours);
        // The round trip through the test decoder checks the written file itself.
        const auto decoded = DecodePng(WritePng(picture));
        ASSERT_TRUE(decoded) << c.width << " x 5 of " << c.colours;
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, 5);
        EXPECT_EQ(decoded->depth, c.depth) << c.colours;
        EXPECT_EQ(PngBitDepth(c.colours), c.depth);
        EXPECT_EQ(decoded->palette, picture.palette);
        EXPECT_EQ(decoded->pixels, picture.pixels) << c.width << " x 5 of " << c.colours;
    }
}

// At 1 bit per pixel each row is 120 bytes plus a filter byte, 61952 bytes in all, so staying
// under 2000 bytes requires real compression.
TEST(PngFileDeflated, AnEvenPictureTakesAFractionOfItsPixels) {
    // 960 × 512 of white with a black band, as a zoomed LCD is.
    PalettePicture picture{960, 512, {{255, 255, 255}, {0, 0, 0}}, {}};
    picture.pixels.assign(960 * 512, 0);
    std::fill(picture.pixels.begin() + 960 * 100, picture.pixels.begin() + 960 * 120, 1);
    const std::vector<std::uint8_t> png = WritePng(picture);
    const auto decoded = DecodePng(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, picture.pixels);
    EXPECT_LT(png.size(), 2000u);
    // The first deflate block is compressed (type 1 or 2), not stored (type 0).
    ASSERT_GT(decoded->idat.size(), 2u);
    // idat[0] and idat[1] are the zlib header; bits 1 and 2 of the next byte are the first deflate
    // block's type.
    EXPECT_NE((decoded->idat[2] >> 1) & 3, 0);
}

TEST(PngFileDeflated, AnInconsistentPictureMakesNoFile) {
    const PalettePicture good = Pattern(4, 3, 3);
    ASSERT_FALSE(WritePng(good).empty());
    struct Case {
        const char* what;
        void (*spoil)(PalettePicture&);
    } const cases[] = {
        {"no palette", [](PalettePicture& p) { p.palette.clear(); }},
        {"257 colours", [](PalettePicture& p) { p.palette.resize(257); }},
        {"an index past the palette", [](PalettePicture& p) { p.pixels[5] = 3; }},
        {"a pixel missing", [](PalettePicture& p) { p.pixels.pop_back(); }},
        {"no width", [](PalettePicture& p) { p.width = 0; }},
        {"a negative height", [](PalettePicture& p) { p.height = -3; }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy of the good picture; with 3 colours, index 3 is past the
        // palette.
        PalettePicture picture = good;
        c.spoil(picture);
        EXPECT_TRUE(WritePng(picture).empty()) << c.what;
    }
}

TEST(PngFileDeflated, CrcIsTheStandardOne) {
    const std::string text = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
    // In pieces as at once.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The third argument carries the CRC of the first four bytes, so the chained result must equal
    // the one computed at once.
    EXPECT_EQ(Crc32(bytes + 4, 5, Crc32(bytes, 4)), 0xCBF43926u);
}

} // namespace
} // namespace panolcd::testing
