#pragma once
// Where and how large the main window opens: as the last run left it when that still fits a
// screen, else wide enough for every toolbar, or maximised where that does not fit.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace panolcd {

// The normal (not maximised) rectangle that a QWidget::saveGeometry() record restores; none for
// bytes that are no such record.
std::optional<QRect> SavedNormalGeometry(const QByteArray& geometry);
// Whether the rectangle lies whole on one of the screens.
bool FitsOnAScreen(const QRect& rect, const QList<QRect>& screens);
// The first start's size, at least the classic 900 x 650 and as wide as `needed`; none when that
// does not fit the available part of the screen, which the window then fills maximised.
std::optional<QSize> FirstStartSize(QSize needed, const QRect& available);

} // namespace panolcd
