/*
 * Encodes a palette picture as a PNG file in memory. WritePng checks the picture, packs the pixels
 * at the smallest bit depth PngBitDepth allows for the palette size, and compresses the rows with
 * zlib in Deflated. It then appends the signature and the IHDR, PLTE, IDAT and IEND chunks through
 * Chunk, which frames each chunk with its big-endian length and a CRC from Crc32.
 */
#include "common/pngfile.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string_view>

namespace panolcd {
namespace {

// Big-endian, as every PNG integer is.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    Put32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// The rows with their filter bytes, each pixel in `depth` bits, the leftmost in the high bits.
std::vector<std::uint8_t> PackedRows(const PalettePicture& p, int depth) {
    // Each row is rounded up to whole bytes and led by a filter byte, which the zero fill leaves
    // at 0 (no filter). Width 5 at depth 2 takes 2 bytes, or 3 with the filter byte.
    const std::size_t rowBytes = (static_cast<std::size_t>(p.width) * depth + 7) / 8;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(p.height) * (rowBytes + 1), 0);
    const int perByte = 8 / depth;
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * (rowBytes + 1) + 1;
        const std::uint8_t* in = p.pixels.data() + static_cast<std::size_t>(y) * p.width;
        for (int x = 0; x < p.width; ++x) {
            // Example at depth 2 (four pixels a byte): x = 5 goes into byte 1 with shift 8 -
            // 2*(1+1) = 4. Indices must fit the depth, which the palette check in WritePng
            // ensures.
            const int shift = 8 - depth * (x % perByte + 1);
            row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | (in[x] << shift));
        }
    }
    return rows;
}

// A zlib stream of the data, compressed as well as zlib can; empty when zlib failed.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& data) {
    // compress2 takes uLong sizes, so data whose size a uLong cannot hold fails here.
    if (data.size() > std::numeric_limits<uLong>::max())
        return {};
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

int PngBitDepth(std::size_t colours) {
    // Example: 3 colours need 2 bits, and 17 need 8.
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    uLong value = crc;
    while (size > 0) {
        // crc32 takes a uInt length, so large data goes through in slices of at most 1 GiB, each
        // one continuing the CRC computed so far.
        const uInt n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        value = crc32(value, data, n);
        data += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(value);
}

std::vector<std::uint8_t> WritePng(const PalettePicture& p) {
    // One IDAT chunk holds the whole stream: its length must fit the chunk's 31 bits.
    constexpr std::size_t kLargest = 0x7FFFFFFF / 2;
    // The pixel bound keeps the packed rows within 31 bits: they take at most height × (width + 1)
    // ≤ 2 × width × height bytes.
    if (p.width <= 0 || p.height <= 0 || p.palette.empty() || p.palette.size() > 256 ||
        static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) > kLargest ||
        p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        return {};
    if (std::any_of(p.pixels.begin(), p.pixels.end(),
                    [&](std::uint8_t index) { return index >= p.palette.size(); }))
        return {};
    const int depth = PngBitDepth(p.palette.size());
    const std::vector<std::uint8_t> stream = Deflated(PackedRows(p, depth));
    if (stream.empty() || stream.size() > 0x7FFFFFFF)
        return {};
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(p.width));
    Put32(header, static_cast<std::uint32_t>(p.height));
    // Palette, deflate, filter method 0 (every row unfiltered), no interlace.
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), 3, 0, 0, 0});
    Chunk(out, "IHDR", header);
    std::vector<std::uint8_t> palette;
    for (const auto& rgb : p.palette)
        palette.insert(palette.end(), rgb.begin(), rgb.end());
    Chunk(out, "PLTE", palette);
    Chunk(out, "IDAT", stream);
    Chunk(out, "IEND", {});
    return out;
}

} // namespace panolcd
