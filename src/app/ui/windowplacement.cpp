/*
 * Pure helpers for placing the main window, working only on bytes and rectangles, never on a
 * widget. They read the normal rectangle out of a saved geometry record, test it against the
 * screens, and choose the first start's size from the toolbar width that is needed.
 */
#include "app/ui/windowplacement.h"

#include <QDataStream>

#include <algorithm>

namespace panolcd {
namespace {

// The head of Qt's saved geometry: magic number, version, frame and normal rectangles.
constexpr quint32 kGeometryMagic = 0x1D9D0CB;
constexpr QSize kClassicSize(900, 650);

} // namespace

std::optional<QRect> SavedNormalGeometry(const QByteArray& geometry) {
    QDataStream stream(geometry);
    // A fixed stream version gives the rectangles one known layout.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    stream >> magic >> major >> minor >> frame >> normal;
    // A short read, a wrong magic number, a major version 0 or an invalid rectangle gives none.
    if (stream.status() != QDataStream::Ok || magic != kGeometryMagic || major < 1 ||
        !normal.isValid())
        return std::nullopt;
    return normal;
}

bool FitsOnAScreen(const QRect& rect, const QList<QRect>& screens) {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QRect& screen) { return screen.contains(rect); });
}

std::optional<QSize> FirstStartSize(QSize needed, const QRect& available) {
    // For example, needed 1200 x 400 gives 1200 x 650.
    const QSize size = needed.expandedTo(kClassicSize);
    if (size.width() > available.width() || size.height() > available.height())
        return std::nullopt;
    return size;
}

} // namespace panolcd
