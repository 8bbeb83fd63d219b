#pragma once
// PNG files of palette pictures, deflated by zlib. The pixels are packed as tightly as the palette
// allows (1, 2, 4 or 8 bits), so a two-colour LCD picture costs a bit a pixel before compression.

#include <array>
#include <cstdint>
#include <vector>

namespace panolcd {

struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> palette; // 1..256 colours, r g b
    std::vector<std::uint8_t> pixels;                 // width × height indices, top row first
};

// Empty when the picture is inconsistent (no palette, an index past it, sizes that do not match)
// or too large for one file.
std::vector<std::uint8_t> WritePng(const PalettePicture& picture);

// The bits a pixel takes for a palette of `colours` entries: 1, 2, 4 or 8.
int PngBitDepth(std::size_t colours);

// The standard CRC-32 of PNG chunks and zip files.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

} // namespace panolcd
