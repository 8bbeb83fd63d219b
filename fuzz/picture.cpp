// Picture import through Qt's readers (PNG, JPEG, GIF, BMP): any file is converted for the LCD
// in every way, or refused with a reason that names it.

#include "support.h"

#include "project/pictureimport.h"
#include "project/ui/picturereader.h"

#include <QCoreApplication>

using namespace panolcd;
using namespace panolcd::fuzz;

namespace {

// The input is decoded once and converted in every way: decoding four times would spend the
// time limit on Qt's decoder (a few bytes can claim a picture of two gigapixels, which it
// reads and scales down) instead of on what is ours.
struct Decoded {
    std::optional<GreyImage> image;
    std::string error;
};
std::optional<Decoded> decoded;

std::optional<GreyImage> ReadOnce(const std::string& fileName, std::string& error) {
    if (!decoded)
        decoded = Decoded{ReadPictureWithQt(fileName, error), error};
    error = decoded->error;
    return decoded->image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // Qt finds its picture plugins through it
    FreshContext();
    decoded.reset();
    SetPictureReader(&ReadOnce);
    const std::string file = ScratchFile("INPUT.IMG", AsText(data, size));
    const std::string output = ScratchDir() + "OUTPUT.BMP";
    for (const PictureFit fit : {PictureFit::Fit, PictureFit::Crop}) {
        for (const bool dither : {false, true}) {
            const std::optional<std::string> error =
                ImportPicture(file, output, {fit, dither, 100});
            if (error) {
                if (error->find(file) == std::string::npos)
                    Fail("a refused picture does not name its file: " + *error);
                return 0;
            }
            const BmpReadResult written = ReadBmpFile(output);
            if (!written.ok || written.image.width != 240 || written.image.height != 128)
                Fail("an imported picture is not a bitmap of the LCD's size");
        }
    }
    return 0;
}
