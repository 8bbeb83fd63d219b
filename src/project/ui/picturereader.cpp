#include "project/ui/picturereader.h"

#include "common/cp1250.h"
#include "common/ui/qtext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <span>

namespace panolcd {

namespace {

// Far more than any LCD takes, even when only the middle of the picture is kept.
constexpr double kMaxPicturePixels = 512.0 * 512.0;

bool LargerThanNeeded(QSize size) {
    return static_cast<double>(size.width()) * size.height() > kMaxPicturePixels;
}

QSize ReducedSize(QSize size) {
    const double factor =
        std::sqrt(kMaxPicturePixels / (static_cast<double>(size.width()) * size.height()));
    return {std::max(1, static_cast<int>(size.width() * factor)),
            std::max(1, static_cast<int>(size.height() * factor))};
}

// The warnings a decoder gives on this thread while one picture is read: the JPEG decoder fills
// a scan cut short with grey and only warns. Other messages go on where they went before.
class DecoderWarnings {
public:
    DecoderWarnings() : previous_(qInstallMessageHandler(&Take)) { Current() = this; }
    ~DecoderWarnings() {
        Current() = nullptr;
        qInstallMessageHandler(previous_);
    }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    const QString& First() const { return first_; }

private:
    static DecoderWarnings*& Current() {
        thread_local DecoderWarnings* current = nullptr;
        return current;
    }
    static void Take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        DecoderWarnings* const self = Current();
        if (self != nullptr && type == QtWarningMsg) {
            if (self->first_.isEmpty())
                self->first_ = text;
            return;
        }
        if (self != nullptr && self->previous_ != nullptr)
            self->previous_(type, context, text);
    }

    QtMessageHandler previous_;
    QString first_;
};

} // namespace

GreyImage GreyOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    GreyImage grey{argb.width(), argb.height(),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(argb.width()) *
                                             static_cast<std::size_t>(argb.height()))};
    std::uint8_t* level = grey.levels.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            *level++ =
                static_cast<std::uint8_t>((qGray(line[x]) * alpha + 255 * (255 - alpha)) / 255);
        }
    }
    return grey;
}

std::optional<GreyImage> ReadPictureWithQt(const std::string& fileName, std::string& error) {
    constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    const auto refused = [&](const std::string& why) -> std::optional<GreyImage> {
        error = Utf8ToCp1250("Obrázek nelze načíst: ") + FileNameText(fileName) + " (" +
                Utf8ToCp1250(why) + ")";
        return std::nullopt;
    };
    QFile file(FileNameToQString(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString().toStdString());
    if (file.size() > kMaxFileSize)
        return refused("soubor je příliš velký");
    // Checked and decoded from the same bytes: the file may change in between.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString().toStdString());
    if (const auto cut =
            PictureCutShort(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size()))))
        return refused(*cut);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A picture of many megapixels (or a few bytes that claim one) is reduced as it is read:
    // the LCD takes a small part of that, and converting every pixel would keep the user waiting.
    if (const QSize size = reader.size(); size.isValid() && LargerThanNeeded(size))
        reader.setScaledSize(ReducedSize(size));
    DecoderWarnings warnings;
    QImage image = reader.read();
    if (image.isNull())
        return refused(reader.errorString().toStdString());
    if (bytes.startsWith("\xFF\xD8") && !warnings.First().isEmpty())
        return refused("poškozený JPEG: " + warnings.First().toStdString());
    if (LargerThanNeeded(image.size()))
        image = image.scaled(ReducedSize(image.size()), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return GreyOf(image);
}

} // namespace panolcd
