// Bitmap files: every pixel format and row order read from files made here, damaged files
// refused without reading past their end, and a round trip that keeps every pixel.

#include "project/bmpfile.h"

#include "common/littleendian.h"

#include <gtest/gtest.h>

#include <random>

namespace panolcd {
namespace {

// Ink where 3x + 7y is a multiple of 5: (0, 0) and (1, 1) are ink, while (1, 0) gives 3 and is
// paper.
bool Pattern(int x, int y) {
    return (x * 3 + y * 7) % 5 == 0;
}

// A bitmap file of the pattern: ink black, the rest white; palettes put black at index 1 so a
// reader that ignores the palette gets every pixel wrong. A core header has no top-down form.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, bool topDown, bool coreHeader) {
    // The core header is 12 bytes with 3-byte palette entries; the info header is 40 bytes with
    // 4-byte entries.
    const std::size_t headerSize = coreHeader ? 12 : 40;
    const std::size_t entry = coreHeader ? 3 : 4;
    // Depths up to 8 have a palette of 2^bits entries and 24 bits has none; pixel data follows the
    // 14-byte file header, the header and the palette, so one bit with an info header starts at 14
    // + 40 + 2 * 4 = 62.
    const std::size_t colours = bits <= 8 ? (1u << bits) : 0;
    const std::size_t dataAt = 14 + headerSize + colours * entry;
    // Rows are padded to whole 32-bit words: 241 pixels take 32 bytes at one bit, 124 at four, 244
    // at eight and 724 at twenty-four.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    // Zero-filled, so pixels left alone are index 0, which the palette makes white, and padding
    // bytes stay zero.
    std::vector<std::uint8_t> out(dataAt + rowBytes * static_cast<std::size_t>(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    // Offset 10 of the file header holds where the pixel data starts.
    WriteLE<std::uint32_t>(out.data() + 10, static_cast<std::uint32_t>(dataAt));
    std::uint8_t* h = out.data() + 14;
    WriteLE<std::uint32_t>(h, static_cast<std::uint32_t>(headerSize));
    if (coreHeader) {
        // The core header stores width and height as unsigned 16-bit values, so it cannot mark
        // top-down rows with a negative height.
        WriteLE<std::uint16_t>(h + 4, static_cast<std::uint16_t>(width));
        WriteLE<std::uint16_t>(h + 6, static_cast<std::uint16_t>(height));
        WriteLE<std::uint16_t>(h + 8, 1);
        WriteLE<std::uint16_t>(h + 10, static_cast<std::uint16_t>(bits));
    } else {
        WriteLE<std::int32_t>(h + 4, width);
        // A negative height declares rows stored top-down.
        WriteLE<std::int32_t>(h + 8, topDown ? -height : height);
        WriteLE<std::uint16_t>(h + 12, 1);
        WriteLE<std::uint16_t>(h + 14, static_cast<std::uint16_t>(bits));
    }
    for (std::size_t i = 0; i < colours; ++i) {
        // Index 1 is black and every other entry white, with all three channels equal.
        const std::uint8_t grey = i == 1 ? 0 : 0xFF;
        std::uint8_t* c = out.data() + 14 + headerSize + i * entry;
        c[0] = c[1] = c[2] = grey;
    }
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last picture row first: with height 13, picture row 0 goes to
        // file row 12.
        const int fileRow = topDown ? y : height - 1 - y;
        std::uint8_t* row = out.data() + dataAt + static_cast<std::size_t>(fileRow) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const bool ink = Pattern(x, y);
            if (bits == 24) {
                const std::uint8_t v = ink ? 0 : 0xFF;
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
            } else if (ink) {
                // Packed depths fill each byte from its most significant bit: at 4 bits, x = 3
                // starts at bit 12, in byte 1, with shift 8 - 4 - 4 = 0, the low nibble; at 1 bit,
                // x = 0 shifts by 7.
                const int bit = x * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(1u << (8 - bits - bit % 8));
            } else if (bits > 1) {
                // index 2 (white) for the rest, so that values above 1 are read too
                const int bit = x * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(2u << (8 - bits - bit % 8));
            }
        }
    }
    return out;
}

void ExpectPattern(const BmpReadResult& read, int width, int height, const std::string& what) {
    // The size is asserted first, so pixels are compared only against a picture of the expected
    // size; mismatches are counted so a failure reports how many pixels differ.
    ASSERT_TRUE(read.ok) << what << ": " << read.error;
    ASSERT_EQ(read.image.width, width) << what;
    ASSERT_EQ(read.image.height, height) << what;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            wrong += read.image.Ink(x, y) != Pattern(x, y);
    }
    EXPECT_EQ(wrong, 0) << what;
}

// Nine combinations of depth, row order and header; the core header appears only bottom-up, since
// it has no top-down form.
TEST(BmpFile, EveryPixelFormatAndRowOrderReads) {
    struct Case {
        int bits;
        bool topDown;
        bool core;
    } const cases[] = {{1, false, false}, {1, true, false},   {1, false, true},
                       {4, false, false}, {4, true, false},   {8, false, false},
                       {8, false, true},  {24, false, false}, {24, true, false}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.bits) + (c.topDown ? " top-down" : " bottom-up") +
                                 (c.core ? " core" : "");
        // 241 pixels: rows end inside a byte and need padding.
        const BmpReadResult read = ReadBmp(MakeBmp(241, 13, c.bits, c.topDown, c.core));
        ExpectPattern(read, 241, 13, what);
        // bitsPerPixel reports the depth of the file, not of the one-bit ink read from it.
        EXPECT_EQ(read.image.bitsPerPixel, c.bits) << what;
    }
}

// A file, field by field: the info header (40 bytes, `headerTail` lengthening it), `table` (the
// palette or the masks after the header), then `pixels` as they are.
std::vector<std::uint8_t> Bmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
                              std::uint32_t compression, std::vector<std::uint8_t> table,
                              std::vector<std::uint8_t> pixels,
                              std::vector<std::uint8_t> headerTail = {}) {
    // The header size grows by the tail, as in 40 + 16 + 52 = 108 in the long-header case below,
    // and pixels start after the header and the table.
    const std::size_t headerSize = 40 + headerTail.size();
    const std::size_t dataAt = 14 + headerSize + table.size();
    // Only the file header and the 40 fixed header bytes are made here; tail, table and pixels are
    // appended in that order, which puts the masks of a long header inside the header.
    std::vector<std::uint8_t> out(14 + 40, 0);
    out[0] = 'B';
    out[1] = 'M';
    WriteLE<std::uint32_t>(out.data() + 2, static_cast<std::uint32_t>(dataAt + pixels.size()));
    WriteLE<std::uint32_t>(out.data() + 10, static_cast<std::uint32_t>(dataAt));
    std::uint8_t* h = out.data() + 14;
    WriteLE<std::uint32_t>(h, static_cast<std::uint32_t>(headerSize));
    WriteLE<std::int32_t>(h + 4, width);
    WriteLE<std::int32_t>(h + 8, height);
    WriteLE<std::uint16_t>(h + 12, 1);
    WriteLE<std::uint16_t>(h + 14, bits);
    // Compression values used by the cases: 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 4 JPEG.
    WriteLE<std::uint32_t>(h + 16, compression);
    WriteLE<std::uint32_t>(h + 20, static_cast<std::uint32_t>(pixels.size()));
    // Colours used counts 4-byte table entries for palette depths, so kWhiteBlack gives 2; a mask
    // table above 8 bits counts 0.
    WriteLE<std::uint32_t>(h + 32, bits <= 8 ? static_cast<std::uint32_t>(table.size() / 4) : 0);
    for (const auto* part : {&headerTail, &table, &pixels})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Palette entries (blue, green, red, 0): index 0 white, 1 black.
const std::vector<std::uint8_t> kWhiteBlack = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};

// Most variants draw one 4 × 2 picture: top row ink, paper, paper, ink; bottom row paper, ink,
// ink, paper.
const std::vector<std::uint8_t> kInk = {1, 0, 0, 1, 0, 1, 1, 0};

// RLE rows come bottom-up while ink lists the top row first: in the first case 01 00, 02 01, 01 00
// give paper, ink, ink, paper; 00 00 ends the line, 00 04 is a literal of indexes 1 0 0 1 and 00
// 01 ends the picture. A 00 02 dx dy jump skips pixels, which read as paper.
TEST(BmpFile, EveryCommonVariantOfTheToolsReads) {
    // Further traces: RLE4 02 11 is two pixels of index 1; at 16 bits 0x7FFF is white and 0 black;
    // the 16-bit masks make 0x7C00 full green where 5-5-5 would read full red; the 108-byte header
    // holds masks R 0xFF, G 0xFF0000, B 0xFF00, A 0xFF000000, so pixel bytes 00 00 FF 00 are
    // green.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        int bits;
        // Only the alternating RLE4 case differs: 04 01 makes four pixels taking nibbles 0, 1, 0,
        // 1 in turn for the bottom row, and 04 10 gives 1, 0, 1, 0 for the top.
        std::vector<std::uint8_t> ink = kInk;
    } const cases[] = {
        {"RLE8",
         Bmp(4, 2, 8, 1, kWhiteBlack,
             {0x01, 0x00, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00,   // bottom row, end of line
              0x00, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01}), // literal top row, end
         8},
        {"RLE8 jumps over paper",
         Bmp(4, 2, 8, 1, kWhiteBlack,
             {0x00, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x00, // jump, run, end of line
              0x01, 0x01, 0x00, 0x02, 0x02, 0x00, 0x01, 0x01, 0x00, 0x01}),
         8},
        {"RLE4",
         Bmp(4, 2, 4, 2, kWhiteBlack,
             {0x01, 0x00, 0x02, 0x11, 0x01, 0x00, 0x00, 0x00, // bottom row, end of line
              0x00, 0x04, 0x10, 0x01, 0x00, 0x01}),           // literal top row, end
         4},
        {"RLE4 run of two alternating colours",
         Bmp(4, 2, 4, 2, kWhiteBlack,
             {0x04, 0x01, 0x00, 0x00,   // paper, ink, paper, ink
              0x04, 0x10, 0x00, 0x01}), // ink, paper, ink, paper
         4,
         {1, 0, 1, 0, 0, 1, 0, 1}},
        {"16 bits 5-5-5",
         Bmp(4, 2, 16, 0, {},
             {0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F, //
              0x00, 0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}),
         16},
        {"16 bits, bit fields after the header: paper is green, not red",
         Bmp(4, 2, 16, 3, {0x1F, 0, 0, 0, 0x00, 0x7C, 0, 0, 0xE0, 0x03, 0, 0},
             {0x00, 0x7C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7C, //
              0x00, 0x00, 0x00, 0x7C, 0x00, 0x7C, 0x00, 0x00}),
         16},
        {"32 bits", Bmp(4, 2, 32, 0, {}, {0xFF, 0xFF, 0xFF, 0,    0,    0, 0, 0, 0, 0,    0,
                                          0,    0xFF, 0xFF, 0xFF, 0,    0, 0, 0, 0, 0xFF, 0xFF,
                                          0xFF, 0,    0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}),
         32},
        {"32 bits top-down",
         Bmp(4, -2, 32, 0, {},
             {0,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0,    0,    0,    0,
              0xFF, 0xFF, 0xFF, 0, 0,    0,    0,    0, 0,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0}),
         32},
        {"32 bits, bit fields in a long header: paper is green, not red",
         Bmp(4, 2, 32, 3, {}, {0, 0, 0xFF, 0, 0, 0, 0,    0, 0, 0, 0,    0, 0, 0, 0xFF, 0,
                               0, 0, 0,    0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0,    0},
             Joined({0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF}, // R G B A
                    std::vector<std::uint8_t>(52, 0))),                           // to 108 bytes
         32},
        {"8 bits top-down",
         Bmp(4, -2, 8, 0, kWhiteBlack, {0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00}), 8},
        {"4 bits", Bmp(4, 2, 4, 0, kWhiteBlack, {0x01, 0x10, 0, 0, 0x10, 0x01, 0, 0}), 4},
    };
    for (const Case& c : cases) {
        const BmpReadResult read = ReadBmp(c.file);
        ASSERT_TRUE(read.ok) << c.name << ": " << read.error;
        EXPECT_EQ(read.image.width, 4) << c.name;
        EXPECT_EQ(read.image.height, 2) << c.name;
        EXPECT_EQ(read.image.bitsPerPixel, c.bits) << c.name;
        EXPECT_EQ(read.image.ink, c.ink) << c.name;
    }
}

TEST(BmpFile, BrokenVariantsAreRefusedButTheirHeaderIsKnown) {
    // Other refusals: RLE8 needs 8 bits and top-down RLE counts as a damaged header; bit fields
    // need 16 or 32 bits and masks inside the pixel, where red 0x1F0000 exceeds 16 bits; 4 by 2
    // needs 32 bytes at 32 bits and 16 at 16 bits; compression 4 is refused as a format.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        // Traces: 05 01 is five pixels in a four-pixel row; two 00 00 line ends move past both
        // rows, so the next run has no row; 00 02 00 03 jumps three rows down and 00 02 05 00 five
        // pixels right, both past the picture; 00 04 promises four literal bytes but has two.
        const char* error;
    } const cases[] = {
        {"RLE8 run past the row", Bmp(4, 2, 8, 1, kWhiteBlack, {0x05, 0x01, 0x00, 0x01}),
         "compressed run past the row"},
        {"RLE8 literal past the row",
         Bmp(4, 2, 8, 1, kWhiteBlack, {0x00, 0x05, 1, 1, 1, 1, 1, 0, 0x00, 0x01}),
         "compressed run past the row"},
        {"RLE4 run past the row", Bmp(4, 2, 4, 2, kWhiteBlack, {0x05, 0x11, 0x00, 0x01}),
         "compressed run past the row"},
        {"RLE8 run after the last row",
         Bmp(4, 2, 8, 1, kWhiteBlack, {0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01}),
         "compressed run past the row"},
        {"RLE8 jump past the picture",
         Bmp(4, 2, 8, 1, kWhiteBlack, {0x00, 0x02, 0x00, 0x03, 0x00, 0x01}),
         "compressed run past the picture"},
        {"RLE8 jump past the row",
         Bmp(4, 2, 8, 1, kWhiteBlack, {0x00, 0x02, 0x05, 0x00, 0x00, 0x01}),
         "compressed run past the picture"},
        {"RLE8 without an end", Bmp(4, 2, 8, 1, kWhiteBlack, {0x04, 0x01, 0x00, 0x00}),
         "bitmap file cut short"},
        {"RLE8 literal cut short", Bmp(4, 2, 8, 1, kWhiteBlack, {0x00, 0x04, 0x01, 0x01}),
         "bitmap file cut short"},
        {"RLE8 jump cut short", Bmp(4, 2, 8, 1, kWhiteBlack, {0x00, 0x02, 0x01}),
         "bitmap file cut short"},
        {"RLE8 of 4 bits", Bmp(4, 2, 4, 1, kWhiteBlack, {0x00, 0x01}), "unsupported pixel format"},
        {"RLE top-down", Bmp(4, -2, 8, 1, kWhiteBlack, {0x00, 0x01}), "damaged bitmap header"},
        {"bit fields of 24 bits",
         Bmp(4, 2, 24, 3, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0},
             std::vector<std::uint8_t>(24, 0)),
         "unsupported pixel format"},
        {"16-bit mask wider than the pixel",
         Bmp(4, 2, 16, 3, {0, 0, 0x1F, 0, 0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0},
             std::vector<std::uint8_t>(16, 0)),
         "damaged bit fields"},
        {"32 bits cut short", Bmp(4, 2, 32, 0, {}, std::vector<std::uint8_t>(31, 0)),
         "bitmap file cut short"},
        {"16 bits cut short", Bmp(4, 2, 16, 0, {}, std::vector<std::uint8_t>(15, 0)),
         "bitmap file cut short"},
        {"2 bits", Bmp(4, 2, 2, 0, {}, std::vector<std::uint8_t>(8, 0)),
         "unsupported pixel format"},
        {"JPEG inside", Bmp(4, 2, 24, 4, {}, {0xFF, 0xD8}), "unsupported pixel format"},
    };
    for (const Case& c : cases) {
        const BmpReadResult read = ReadBmp(c.file);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
        // A refused file still reports headerRead with the declared 4 by 2 size.
        EXPECT_TRUE(read.headerRead) << c.name;
        EXPECT_EQ(read.image.width, 4) << c.name;
        EXPECT_EQ(read.image.height, 2) << c.name;
    }
    // A few compressed bytes claiming a huge picture are not unpacked.
    const BmpReadResult bomb = ReadBmp(Bmp(1024, 8192, 8, 1, kWhiteBlack, {0x00, 0x01}));
    // Refused by its declared size before any unpacking, with the width still taken from the
    // header.
    EXPECT_EQ(bomb.error, "damaged bitmap size");
    EXPECT_TRUE(bomb.headerRead);
    EXPECT_EQ(bomb.image.width, 1024);
    // Bit fields whose masks the file does not hold.
    std::vector<std::uint8_t> noMasks = Bmp(4, 2, 16, 3, {}, {});
    EXPECT_EQ(ReadBmp(noMasks).error, "damaged bitmap header");
    EXPECT_FALSE(ReadBmp(noMasks).headerRead);
}

TEST(BmpFile, DamagedFilesAreRefusedWithoutReadingPastTheEnd) {
    // At 240 by 128 and one bit, the file is 62 header and palette bytes plus 128 rows of 32, 4158
    // bytes; each prefix cut every 37 bytes from length 0 must be refused.
    const std::vector<std::uint8_t> good = MakeBmp(240, 128, 1, false, false);
    for (std::size_t length = 0; length < good.size(); length += 37) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + long(length));
        EXPECT_FALSE(ReadBmp(cut).ok) << length;
    }
    std::vector<std::uint8_t> hugeSize = good;
    // Offset 18 is the width in the info header.
    WriteLE<std::int32_t>(hugeSize.data() + 18, 0x7FFFFFFF);
    std::vector<std::uint8_t> badOffset = good;
    // Puts the pixel data offset far past the end of the file.
    WriteLE<std::uint32_t>(badOffset.data() + 10, 0xFFFFFFF0u);
    std::vector<std::uint8_t> compressed = good;
    // Offset 30 is the compression field; 1 declares RLE8 on a one-bit picture.
    WriteLE<std::uint32_t>(compressed.data() + 30, 1);
    std::vector<std::uint8_t> sixteenBits = good;
    // Offset 28 is the depth; 16 bits need far more pixel data than the one-bit rows hold.
    WriteLE<std::uint16_t>(sixteenBits.data() + 28, 16);
    for (const auto& damaged : {hugeSize, badOffset, compressed, sixteenBits})
        EXPECT_FALSE(ReadBmp(damaged).ok);
    // A fixed seed repeats the same damage on every run; each round overwrites 8 bytes among the
    // first 60, the headers and most of the palette.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> garbage = good;
        for (int i = 0; i < 8; ++i)
            garbage[random() % 60] = static_cast<std::uint8_t>(random());
        const BmpReadResult read = ReadBmp(garbage); // never a crash, whatever it says
        // Whatever a damaged header makes of the picture, an accepted read must hold one ink entry
        // per pixel.
        if (read.ok) {
            EXPECT_EQ(read.image.ink.size(), static_cast<std::size_t>(read.image.width) *
                                                 static_cast<std::size_t>(read.image.height));
        }
    }
    // A path that does not exist is refused.
    EXPECT_FALSE(ReadBmpFile("/nonexistent/X.BMP").ok);
}

TEST(BmpFile, AWrittenBitmapReadsBackPixelForPixel) {
    BmpImage image;
    image.width = 240;
    image.height = 128;
    // Ink is row-major, with pixel (x, y) at index y * 240 + x.
    image.ink.resize(240 * 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 240; ++x)
            image.ink[static_cast<std::size_t>(y) * 240 + static_cast<std::size_t>(x)] =
                Pattern(x, y) ? 1 : 0;
    }
    // WriteMonoBmp writes one bit per pixel, so the file read back reports depth 1.
    const BmpReadResult read = ReadBmp(WriteMonoBmp(image));
    ExpectPattern(read, 240, 128, "round trip");
    EXPECT_EQ(read.image.bitsPerPixel, 1);
}

} // namespace
} // namespace panolcd
