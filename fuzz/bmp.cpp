// BMP files: any bytes read or are refused with a reason; a picture read writes as a one-bit
// BMP that reads back to the same pixels; the bitmap bank's check takes or refuses the file.

#include "support.h"

#include "project/bmpfile.h"
#include "project/lcdbitmap.h"

using namespace panolcd;
using namespace panolcd::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    const BmpReadResult read = ReadBmp(std::span(data, size));
    if (!read.ok) {
        if (read.error.empty())
            Fail("a refused bitmap has no reason");
    } else {
        const BmpImage& image = read.image;
        if (image.width <= 0 || image.height <= 0 ||
            image.ink.size() !=
                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            Fail("a bitmap read has pixels that do not match its size");
        const std::vector<std::uint8_t> written = WriteMonoBmp(image);
        const BmpReadResult back = ReadBmp(written);
        if (!back.ok || back.image.width != image.width || back.image.height != image.height ||
            back.image.ink != image.ink)
            Fail("a bitmap written does not read back the same");
    }
    const TLCDBitmapObject bank(0, ScratchFile("INPUT.BMP", AsText(data, size)));
    if (bank.Bitmap() == nullptr && MessagesShown() == 0)
        Fail("the bank refuses a file without a message");
    if (const BmpImage* kept = bank.Bitmap()) {
        if (!read.ok || kept->ink != read.image.ink)
            Fail("the bank keeps a picture the reader does not read");
    }
    return 0;
}
