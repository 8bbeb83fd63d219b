// Pictures read with Qt for the LCD: only a file that holds its whole picture is taken, by the
// batch command as by the window; a cut file leaves one line and writes nothing.

#include "project/ui/picturereader.h"

#include "app/batch.h"
#include "project/bmpfile.h"
#include "support/test_context.h"

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

namespace panolcd::testing {
namespace {

// A 1 × 1 GIF: header, screen with a two-colour table, one image, trailer.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                       "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                       35);

// A noisy picture, so that the JPEG runs well beyond 9000 bytes.
std::string Encoded(const char* format) {
    QImage picture(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format, 95)) << format;
    return bytes.toStdString();
}

// A 240 × 128 run-length bitmap of 8 or 4 bits: the left half black, the right half white, as
// image tools write palette pictures by default.
std::string RunLengthBmp(int bits) {
    std::string runs;
    const char black = 0;
    const char white = bits == 8 ? 1 : 0x11; // a 4-bit run repeats the byte's two pixels
    for (int row = 0; row < 128; ++row)
        runs += std::string{'\x78', black, '\x78', white, 0, 0}; // 120 + 120 pixels, end of line
    runs += std::string{0, 1};                                   // end of bitmap
    std::string bmp(14 + 40 + 8, '\0');
    const auto put = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<std::uint32_t>(bmp.size() + runs.size()), 4);
    put(10, static_cast<std::uint32_t>(bmp.size()), 4);
    put(14, 40, 4);
    put(18, 240, 4);
    put(22, 128, 4);
    put(26, 1, 2);
    put(28, static_cast<std::uint32_t>(bits), 2);
    put(30, bits == 8 ? 1 : 2, 4); // run-length compression
    put(34, static_cast<std::uint32_t>(runs.size()), 4);
    put(46, 2, 4);        // two colours
    put(58, 0xFFFFFF, 4); // colour 1 white; colour 0 stays black
    return bmp + runs;
}

class PictureFiles : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        before_ = CurrentPictureReader();
        SetPictureReader(&ReadPictureWithQt);
    }
    void TearDown() override {
        SetPictureReader(before_);
        ContextTest::TearDown();
    }
    int Import(const std::string& picture, const std::string& output) {
        err_.str("");
        return RunBatchCommand((TempDir() / "panolcd").string(),
                               {"--import-image", Path(picture), Path(output)}, err_);
    }
    std::string Path(const std::string& name) const { return (TempDir() / name).string(); }

    std::ostringstream err_;
    PictureReader before_ = nullptr;
};

TEST_F(PictureFiles, OnlyAWholePictureIsImported) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t cutAt;    // the length of the cut copy
        std::string end = {}; // what the cut copy ends in
    };
    const std::string bmp = Encoded("BMP");
    const std::string jpeg = Encoded("JPEG");
    const std::string png = Encoded("PNG");
    const std::string rle8 = RunLengthBmp(8);
    const std::string rle4 = RunLengthBmp(4);
    ASSERT_GT(jpeg.size(), 9000u);
    const Case cases[] = {
        {"half.bmp", bmp, bmp.size() / 2},        {"cut.jpg", jpeg, 9000},
        {"end-mark.jpg", jpeg, 9000, "\xFF\xD9"}, // a decoder would fill the rest with grey
        {"half.png", png, png.size() / 2},        {"cut.gif", kGif, kGif.size() - 1},
        {"half-rle8.bmp", rle8, rle8.size() / 2}, {"half-rle4.bmp", rle4, rle4.size() - 3},
    };
    for (const Case& c : cases) {
        const std::string whole = std::string("whole-") + c.name;
        WriteFile(whole, c.bytes);
        EXPECT_EQ(Import(whole, "WHOLE.BMP"), 0) << c.name << ": " << err_.str();
        const BmpReadResult written = ReadBmpFile(Path("WHOLE.BMP"));
        EXPECT_TRUE(written.ok) << c.name;
        if (c.bytes == rle8 || c.bytes == rle4) { // the runs decoded pixel for pixel
            EXPECT_TRUE(written.image.Ink(119, 0) && written.image.Ink(0, 127) &&
                        !written.image.Ink(120, 0) && !written.image.Ink(239, 127))
                << c.name;
        }
        std::filesystem::remove(Path("WHOLE.BMP"));

        WriteFile(c.name, c.bytes.substr(0, c.cutAt) + c.end);
        EXPECT_EQ(Import(c.name, "CUT.BMP"), 1) << c.name;
        EXPECT_NE(err_.str().find(Path(c.name)), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
        EXPECT_FALSE(std::filesystem::exists(Path("CUT.BMP"))) << c.name;
    }
    // What the reader does not know it does not take.
    WriteFile("plain.ppm", "P3\n1 1\n255\n0 0 0\n");
    EXPECT_EQ(Import("plain.ppm", "CUT.BMP"), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("CUT.BMP")));
}

// The bitmap goes where a bitmap belongs, and never over the picture it is made of.
TEST_F(PictureFiles, TheOutputIsABitmapAndNeverThePictureItself) {
    const struct {
        const char* picture;
        const char* output;
        bool written;
    } cases[] = {
        {"photo.png", "photo.BMP", true},
        {"photo.png", "out.png", false},
        {"photo.png", "photo.png", false},
        {"photo.bmp", "PHOTO.BMP", false}, // the same file in another letter case
    };
    for (const auto& c : cases) {
        const std::string picture =
            c.picture == std::string("photo.bmp") ? Encoded("BMP") : Encoded("PNG");
        WriteFile(c.picture, picture);
        const bool existed = std::filesystem::exists(Path(c.output));
        EXPECT_EQ(Import(c.picture, c.output), c.written ? 0 : 1) << c.output << err_.str();
        EXPECT_EQ(ReadFile(Path(c.picture)), picture) << c.output;
        if (!c.written) {
            EXPECT_NE(err_.str().find(c.output == std::string("out.png") ? "out.png" : c.picture),
                      std::string::npos)
                << err_.str();
            EXPECT_EQ(std::filesystem::exists(Path(c.output)), existed) << c.output;
        }
        std::filesystem::remove(Path(c.picture));
        std::filesystem::remove(Path(c.output));
    }
}

// A picture of many megapixels is reduced as it is read, to the same proportions, so that an
// import does not keep the user waiting; a small one is read as it is.
TEST_F(PictureFiles, AHugePictureIsReducedAsItIsRead) {
    const struct {
        int width;
        int height;
        bool reduced;
    } cases[] = {{320, 240, false}, {3000, 2000, true}, {300, 18000, true}};
    for (const auto& c : cases) {
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        WriteFile("big.png", bytes.toStdString());
        std::string error;
        const std::optional<GreyImage> grey = ReadPictureWithQt(Path("big.png"), error);
        ASSERT_TRUE(grey.has_value()) << error;
        const double pixels = static_cast<double>(grey->width) * grey->height;
        if (!c.reduced) {
            EXPECT_EQ(grey->width, c.width);
            EXPECT_EQ(grey->height, c.height);
            continue;
        }
        EXPECT_LE(pixels, 512.0 * 512.0) << c.width;
        EXPECT_GT(pixels, 0.95 * 512.0 * 512.0) << c.width;
        EXPECT_NEAR(static_cast<double>(grey->width) / grey->height,
                    static_cast<double>(c.width) / c.height, 0.01)
            << c.width;
    }
}

TEST(PictureCutShort, EveryShorterCopyOfAFileIsRefused) {
    for (const std::string& file : {Encoded("BMP"), Encoded("JPEG"), Encoded("PNG"), kGif}) {
        const auto bytes = [&](std::size_t size) {
            return std::span(reinterpret_cast<const std::uint8_t*>(file.data()), size);
        };
        EXPECT_EQ(PictureCutShort(bytes(file.size())), std::nullopt) << file.substr(0, 3);
        // Every length near the end, and a spread of lengths before it.
        for (std::size_t size = 0; size < file.size(); size += size + 40 < file.size() ? 331 : 1)
            EXPECT_NE(PictureCutShort(bytes(size)), std::nullopt) << file.substr(0, 3) << size;
    }
}

} // namespace
} // namespace panolcd::testing
