/*
 * Reads a Windows bitmap from its bytes into a one-bit ink image, and writes such an image back
 * out. ReadBmp reads the file header, then either the 12-byte core header or an info header of 40
 * to 1024 bytes. It checks the size and pixel format, builds a table of dark palette indices and
 * turns each pixel into ink by its luminance. Run-length data goes through DecodeRle, which
 * RleRowsFault also uses to walk rows without storing them. Once the size is known, a refusal
 * still returns it with headerRead set. ReadBmpFile loads a whole file of up to 64 MiB for
 * ReadBmp. WriteMonoBmp emits a 1-bit bottom-up file with a two-colour palette.
 */
#include "project/bmpfile.h"

#include "common/littleendian.h"
#include "common/paths.h"

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace panolcd {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 16384; // far above any LCD; keeps a damaged size from a huge buffer
// A file larger than this is refused before any buffer is allocated.
constexpr std::uintmax_t kMaxFileSize = 64u * 1024 * 1024;
constexpr std::size_t kMaxHeaderSize = 1024; // the longest known header is 124 bytes
// A few run bytes can claim any size; this is still above any picture worth converting.
constexpr std::size_t kMaxRlePixels = 2048u * 2048u;

// Values of the header's compression field.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

// One colour of a 16 or 32 bit pixel, scaled to 0..255.
struct Channel {
    // The colour's bits in the pixel, narrowed to at most eight. shift moves them down to bit 0,
    // and max is the largest value they can hold.
    std::uint32_t mask = 0;
    unsigned shift = 0;
    std::uint32_t max = 0;

    std::uint8_t Of(std::uint32_t pixel) const {
        // A colour with a zero mask counts as none of that colour.
        if (max == 0)
            return 0;
        // Example: mask 0x7C00 has shift 10 and max 31, so a field value of 16 gives 16 × 255 / 31
        // = 131.
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255u / max);
    }
};

Channel ChannelOf(std::uint32_t mask) {
    Channel channel;
    if (mask == 0)
        return channel;
    channel.mask = mask;
    channel.shift = static_cast<unsigned>(std::countr_zero(mask));
    const std::uint32_t value = mask >> channel.shift;
    // Only the top eight bits count, so that a wide mask cannot overflow the scaling.
    const unsigned width = static_cast<unsigned>(std::bit_width(value));
    // Example: mask 0xFFC00 has ten bits from bit 10. Width is 10, so shift becomes 12, the mask
    // 0xFF000 and max 255, and the two low bits are dropped.
    if (width > 8) {
        channel.shift += width - 8;
        channel.mask = (value >> (width - 8) << channel.shift);
    }
    channel.max = channel.mask >> channel.shift;
    return channel;
}

// Run-length rows (bottom-up) into palette indices, top row first, or only walked when there
// are no indices. Every run and jump is kept inside its row and the picture; pixels no run
// reaches keep index 0.
std::string DecodeRle(std::span<const std::uint8_t> data, unsigned bits, std::size_t columns,
                      std::size_t rows, std::vector<std::uint8_t>* indices) {
    std::size_t at = 0;
    std::size_t x = 0;
    std::size_t line = 0; // from the bottom
    // Writes to row rows - 1 - line because the file's first row is the bottom one. x advances
    // even without indices, so a walk keeps the same bounds as a decode.
    const auto put = [&](unsigned index) {
        if (indices != nullptr)
            (*indices)[(rows - 1 - line) * columns + x] = static_cast<std::uint8_t>(index);
        ++x;
    };
    while (true) {
        // Data may end without an end-of-bitmap mark only after every row has been ended, that is,
        // once line has reached rows.
        if (data.size() - at < 2)
            return line >= rows ? std::string() : "bitmap file cut short";
        const unsigned count = data[at];
        const unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {
            // columns - x cannot wrap because x never passes columns. A run on line rows would
            // fall outside the picture.
            if (line >= rows || count > columns - x)
                return "compressed run past the row";
            for (unsigned i = 0; i < count; ++i)
                put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++line;
            continue;
        }
        if (value == 1) // end of bitmap
            return std::string();
        if (value == 2) { // jump right and up
            if (data.size() - at < 2)
                return "bitmap file cut short";
            const std::size_t dx = data[at];
            const std::size_t dy = data[at + 1];
            at += 2;
            // A jump may bring line up to rows. After that, only the end of the data or an end
            // mark is accepted.
            if (dx > columns - x || dy > rows - line)
                return "compressed run past the picture";
            x += dx;
            line += dy;
            continue;
        }
        // Literal pixels, padded to a 16-bit boundary.
        const std::size_t length = bits == 8 ? value : (value + 1) / 2;
        const std::size_t padded = (length + 1) / 2 * 2;
        // Both bounds are checked before any literal pixel is written.
        if (data.size() - at < padded)
            return "bitmap file cut short";
        if (line >= rows || value > columns - x)
            return "compressed run past the row";
        for (unsigned i = 0; i < value; ++i) {
            const std::uint8_t byte = data[at + (bits == 8 ? i : i / 2)];
            put(bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
        }
        at += padded;
    }
}

BmpReadResult Refused(std::string why) {
    BmpReadResult result;
    result.error = std::move(why);
    return result;
}

template <class T> bool ReadAt(std::span<const std::uint8_t> bytes, std::size_t at, T& value) {
    // at is tested first so that size - at cannot wrap.
    if (at > bytes.size() || sizeof(T) > bytes.size() - at)
        return false;
    value = ReadLE<T>(bytes.data() + at);
    return true;
}

bool IsDark(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Integer Rec. 601 luma weights scaled by 1000. Grey 128 gives exactly 128000, which is not
    // below, so it is not dark; grey 127 is dark.
    return 299 * red + 587 * green + 114 * blue < 128 * 1000;
}

} // namespace

BmpReadResult ReadBmp(std::span<const std::uint8_t> bytes) {
    // Anything shorter than the 26 bytes of file and core headers, or without the signature, is
    // refused.
    if (bytes.size() < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return Refused("not a bitmap file");
    std::uint32_t dataAt = 0;
    std::uint32_t headerSize = 0;
    // These two reads need no check: the 26-byte minimum covers offsets 10 and 14.
    ReadAt(bytes, 10, dataAt);
    ReadAt(bytes, kFileHeaderSize, headerSize);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t paletteCount = 0;
    std::size_t paletteEntry = 4;
    std::size_t paletteAt = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue
    bool topDown = false;
    const std::size_t h = kFileHeaderSize;
    if (headerSize == kCoreHeaderSize) {
        std::uint16_t w16 = 0;
        std::uint16_t h16 = 0;
        // The core header's fields end at byte 26, within the minimum length checked above.
        ReadAt(bytes, h + 4, w16);
        ReadAt(bytes, h + 6, h16);
        ReadAt(bytes, h + 10, bits);
        width = w16;
        height = h16;
        paletteEntry = 3;
        paletteAt = h + headerSize;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= kMaxHeaderSize) {
        std::int32_t w32 = 0;
        std::int32_t h32 = 0;
        if (!ReadAt(bytes, h + 4, w32) || !ReadAt(bytes, h + 8, h32) ||
            !ReadAt(bytes, h + 14, bits) || !ReadAt(bytes, h + 16, compression) ||
            !ReadAt(bytes, h + 32, paletteCount))
            return Refused("damaged bitmap header");
        width = w32;
        topDown = h32 < 0;
        // Widening to 64 bits before negating keeps the most negative 32-bit height from
        // overflowing.
        height = topDown ? -static_cast<std::int64_t>(h32) : h32;
        paletteAt = h + headerSize;
        if (compression == kBitFields || compression == kAlphaBitFields) {
            // The masks end a longer header, or follow a short one before the palette.
            for (std::size_t i = 0; i < masks.size(); ++i) {
                // Masks are read at offset 40 of the info header, whether they end a longer header
                // or follow a 40-byte one.
                if (!ReadAt(bytes, h + kInfoHeaderSize + 4 * i, masks[i]))
                    return Refused("damaged bitmap header");
            }
            if (headerSize == kInfoHeaderSize)
                paletteAt += compression == kBitFields ? 12 : 16;
        }
    } else {
        return Refused("unknown bitmap header");
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Refused("damaged bitmap size");

    // From here on the size and depth are known, so a check can name what is wrong even when
    // the pixels cannot be read.
    BmpReadResult result;
    BmpImage& image = result.image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.bitsPerPixel = bits;
    result.headerRead = true;
    // Keeps the size and depth already stored in result while adding the reason.
    const auto refuse = [&result](std::string why) {
        result.error = std::move(why);
        return std::move(result);
    };

    const bool rle = compression == kRle8 || compression == kRle4;
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    if (!(compression == kRgb &&
          (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
        !(compression == kRle8 && bits == 8) && !(compression == kRle4 && bits == 4) &&
        !(fields && (bits == 16 || bits == 32)))
        return refuse("unsupported pixel format");
    if (rle && topDown)
        return refuse("damaged bitmap header"); // compressed rows are always bottom-up
    // Uncompressed 16-bit pixels have fixed 5-5-5 masks, and uncompressed 32-bit pixels 8-8-8.
    if (compression == kRgb && bits == 16)
        masks = {0x7C00, 0x03E0, 0x001F};
    if (compression == kRgb && bits == 32)
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    std::array<Channel, 3> channels{};
    if (bits == 16 || bits == 32) {
        for (std::size_t i = 0; i < masks.size(); ++i) {
            // A 16-bit pixel has no bits above bit 15 for a mask to select.
            if (bits == 16 && masks[i] > 0xFFFF)
                return refuse("damaged bit fields");
            channels[i] = ChannelOf(masks[i]);
        }
    }

    // The palette, black and white where the file has none.
    std::vector<std::uint8_t> darkIndex;
    if (bits <= 8) {
        // full is the number of indices the depth allows, 2 for 1 bit up to 256 for 8. A palette
        // count of 0, or one above full, means full.
        const std::uint32_t full = 1u << bits;
        const std::uint32_t count = paletteCount == 0 || paletteCount > full ? full : paletteCount;
        // Indices that the palette's count does not reach stay dark.
        darkIndex.assign(full, 1);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = paletteAt + i * paletteEntry;
            // An entry may run neither past the bytes nor into the pixel data. With a 40-byte
            // header and two entries, the last entry ends at byte 61, within data at 62.
            if (at + 3 > bytes.size() || at + 3 > dataAt)
                return refuse("damaged bitmap palette");
            // Palette entries are stored blue, green, red.
            darkIndex[i] = IsDark(bytes[at + 2], bytes[at + 1], bytes[at]) ? 1 : 0;
        }
    }

    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t rows = static_cast<std::size_t>(height);
    if (dataAt > bytes.size())
        return refuse("bitmap file cut short");
    if (rle) {
        // Indices start at 0 where the runs leave pixels out; `image.ink` holds them until the
        // palette turns them into ink.
        if (columns * rows > kMaxRlePixels)
            return refuse("damaged bitmap size");
        image.ink.assign(columns * rows, 0);
        std::string why = DecodeRle(bytes.subspan(dataAt), bits, columns, rows, &image.ink);
        if (!why.empty())
            return refuse(std::move(why));
        // Every decoded index is below full (at most 15 or 255), so darkIndex has an entry for
        // each.
        for (std::uint8_t& pixel : image.ink)
            pixel = darkIndex[pixel];
        result.ok = true;
        return result;
    }

    // Rows are padded to 4 bytes. Ten pixels at 1 bit take 4 bytes, and ten pixels at 24 bits take
    // 30 bytes, padded to 32.
    const std::size_t rowBytes = (columns * bits + 31) / 32 * 4;
    // The subtraction cannot wrap because dataAt was checked against the size above.
    if (rowBytes * rows > bytes.size() - dataAt)
        return refuse("bitmap file cut short");
    image.ink.assign(columns * rows, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t fileRow = topDown ? y : rows - 1 - y;
        const std::uint8_t* row = bytes.data() + dataAt + fileRow * rowBytes;
        for (std::size_t x = 0; x < columns; ++x) {
            bool dark = false;
            if (bits == 24) {
                dark = IsDark(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            } else if (bits == 16 || bits == 32) {
                const std::uint32_t value = bits == 16 ? ReadLE<std::uint16_t>(row + 2 * x)
                                                       : ReadLE<std::uint32_t>(row + 4 * x);
                dark = IsDark(channels[0].Of(value), channels[1].Of(value), channels[2].Of(value));
            } else {
                // Packed pixels start at the high bits. At 4 bits, x = 3 starts at bit 12, so byte
                // 1 is shifted by 8 - 4 - 4 = 0 and its low nibble is kept.
                const std::size_t bit = x * bits;
                const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
                const unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
                dark = darkIndex[index] != 0;
            }
            image.ink[y * columns + x] = dark ? 1 : 0;
        }
    }
    result.ok = true;
    return result;
}

std::string RleRowsFault(std::span<const std::uint8_t> data, unsigned bits, std::size_t columns,
                         std::size_t rows) {
    // Only 4- or 8-bit runs over a non-empty picture can be walked.
    if ((bits != 4 && bits != 8) || columns == 0 || rows == 0)
        return "unsupported pixel format";
    return DecodeRle(data, bits, columns, rows, nullptr);
}

BmpReadResult ReadBmpFile(std::string_view fileName) {
    const auto path = FindExistingFile(fileName);
    if (!path)
        return Refused("file not found");
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    // A size error and a file over 64 MiB get the same refusal.
    if (error || size > kMaxFileSize)
        return Refused("file cannot be read");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(*path, std::ios::binary);
    // A short read is refused as well.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Refused("file cannot be read");
    return ReadBmp(bytes);
}

std::vector<std::uint8_t> WriteMonoBmp(const BmpImage& image) {
    const std::size_t width = static_cast<std::size_t>(std::max(image.width, 0));
    const std::size_t height = static_cast<std::size_t>(std::max(image.height, 0));
    const std::size_t rowBytes = (width + 31) / 32 * 4;
    // Pixel data follows the 14-byte file header, the 40-byte info header and two 4-byte palette
    // entries, at offset 62.
    const std::size_t dataAt = kFileHeaderSize + kInfoHeaderSize + 2 * 4;
    // Zero-filled: palette entry 0 is black, unset header fields are 0 (no compression), and every
    // pixel starts as index 0, ink.
    std::vector<std::uint8_t> out(dataAt + rowBytes * height, 0);
    out[0] = 'B';
    out[1] = 'M';
    WriteLE<std::uint32_t>(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    WriteLE<std::uint32_t>(out.data() + 10, static_cast<std::uint32_t>(dataAt));
    std::uint8_t* info = out.data() + kFileHeaderSize;
    WriteLE<std::uint32_t>(info, kInfoHeaderSize);
    WriteLE<std::int32_t>(info + 4, static_cast<std::int32_t>(width));
    WriteLE<std::int32_t>(info + 8, static_cast<std::int32_t>(height));
    // One plane, one bit per pixel.
    WriteLE<std::uint16_t>(info + 12, 1);
    WriteLE<std::uint16_t>(info + 14, 1);
    WriteLE<std::uint32_t>(info + 20, static_cast<std::uint32_t>(rowBytes * height));
    WriteLE<std::int32_t>(info + 24, 2835); // 72 dpi
    WriteLE<std::int32_t>(info + 28, 2835);
    // Two palette colours are used.
    WriteLE<std::uint32_t>(info + 32, 2);
    // Palette: 0 black (ink), 1 white.
    std::uint8_t* palette = info + kInfoHeaderSize;
    // Entry 1 is white; entry 0 stays black from the zero fill.
    palette[4] = palette[5] = palette[6] = 0xFF;
    for (std::size_t y = 0; y < height; ++y) {
        // The file's last row is the picture's top.
        std::uint8_t* row = out.data() + dataAt + (height - 1 - y) * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            // Only pixels without ink set their bit, pointing at white. The leftmost pixel is the
            // high bit, so x = 9 sets 0x40 in byte 1.
            if (!image.Ink(static_cast<int>(x), static_cast<int>(y)))
                row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    return out;
}

} // namespace panolcd
