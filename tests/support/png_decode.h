/*
 * DecodePng checks the signature and walks the chunks one by one, filling a DecodedPng with the
 * header fields, the palette and the concatenated IDAT bytes. It then inflates those bytes in one
 * call and unpacks each row's packed indices into pixels. Be32 reads every big-endian length, size
 * and CRC. Any mismatch returns nullopt rather than a partial image.
 */
#pragma once
// A PNG reader for tests, independent of the writer: chunks with their CRCs checked, the image
// data inflated by zlib, palette pixels unpacked from 1, 2, 4 or 8 bits, unfiltered rows only
// (the writer's only filter).

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panolcd::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    int depth = 0;
    int colourType = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> pixels; // palette indices
    std::vector<std::uint8_t> idat;   // the compressed stream as stored
};

inline std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// None when the bytes are no palette PNG this reader understands.
inline std::optional<DecodedPng> DecodePng(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin()))
        return std::nullopt;
    DecodedPng d;
    bool ended = false;
    // Each chunk needs 12 framing bytes (length, type, CRC) around its data; reading stops at
    // IEND, and any trailing bytes shorter than a chunk are ignored.
    for (std::size_t at = 8; at + 12 <= png.size() && !ended;) {
        const std::uint32_t length = Be32(&png[at]);
        if (at + 12 + length > png.size())
            return std::nullopt;
        const std::uint8_t* type = &png[at + 4];
        const std::uint8_t* data = type + 4;
        // The CRC covers the type and the data but not the length field, so length + 4 bytes are
        // hashed starting at the type.
        if (crc32(0, type, length + 4) != Be32(data + length))
            return std::nullopt;
        const std::string name(type, type + 4);
        if (name == "IHDR") {
            d.width = static_cast<int>(Be32(data));
            d.height = static_cast<int>(Be32(data + 4));
            d.depth = data[8];
            d.colourType = data[9];
        } else if (name == "PLTE") {
            // Only whole three-byte entries are taken; a trailing one or two bytes are dropped.
            for (std::uint32_t i = 0; i + 2 < length; i += 3)
                d.palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (name == "IDAT") {
            // Several IDAT chunks form one zlib stream, so their data is appended in order before
            // inflating.
            d.idat.insert(d.idat.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // Colour type 3 is the PNG palette type; any other type, or a missing IEND, is refused.
    if (!ended || d.colourType != 3 || d.width <= 0 || d.height <= 0)
        return std::nullopt;
    // Packed indices round up to whole bytes: width 5 at depth 4 gives (20 + 7) / 8 = 3 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(d.width) * d.depth + 7) / 8;
    // Each row carries one extra leading byte for its filter type.
    std::vector<std::uint8_t> rows((rowBytes + 1) * static_cast<std::size_t>(d.height));
    uLongf size = static_cast<uLongf>(rows.size());
    // The inflated size must match exactly, so a stream that is too short is refused as well.
    if (uncompress(rows.data(), &size, d.idat.data(), static_cast<uLong>(d.idat.size())) != Z_OK ||
        size != rows.size())
        return std::nullopt;
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t* row = &rows[static_cast<std::size_t>(y) * (rowBytes + 1)];
        if (row[0] != 0)
            return std::nullopt;
        for (int x = 0; x < d.width; ++x) {
            const int bit = x * d.depth;
            // Indices are packed high bits first: at depth 2, x = 3 gives bit 6, byte 0, shift 8 -
            // 2 - 6 = 0, mask 3.
            const int value = row[1 + bit / 8] >> (8 - d.depth - bit % 8) & ((1 << d.depth) - 1);
            d.pixels.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return d;
}

} // namespace panolcd::testing
