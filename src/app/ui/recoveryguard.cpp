/*
 * Ties the recovery store and keeper to the running Qt application. When on, a one-second timer
 * lets the keeper write what is due, and an application-wide event filter reports user input as
 * activity. SessionEnds writes every document and flushes the store; CleanExit removes the copies.
 * The documents callback is called anew each time the current documents are needed. When off,
 * nothing is started or installed and every method returns at once.
 */
#include "app/ui/recoveryguard.h"

#include "framework/environment/trace.h"
#include "recovery/recoverysettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace panolcd {

RecoveryGuard::RecoveryGuard(QObject* parent, const TRecoveryNameObject& settings,
                             Documents documents, std::string folder)
    : QObject(parent), store_(folder), keeper_(store_, std::chrono::seconds(settings.SEC)),
      documents_(std::move(documents)), on_(settings.ON && !folder.empty()) {
    if (!on_)
        return;
    // Writes go to a background writer; Tick collects its errors.
    store_.WriteInBackground();
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

RecoveryGuard::~RecoveryGuard() {
    if (on_)
        QCoreApplication::instance()->removeEventFilter(this);
}

void RecoveryGuard::Tick() {
    if (!on_)
        return;
    const std::optional<std::string> before = keeper_.LastError();
    keeper_.Tick(RecoveryKeeper::Clock::now(), documents_());
    // A failure is traced only when it differs from the error seen before this tick.
    if (keeper_.LastError() && keeper_.LastError() != before)
        TraceError(0, *keeper_.LastError()); // once a failure, not every second
    if (const std::optional<std::string> failed = store_.TakeBackgroundError())
        TraceError(0, *failed);
}

void RecoveryGuard::SessionEnds() {
    if (!on_)
        return;
    timer_.stop();
    // Stopping the timer first keeps a tick from running into this final write.
    keeper_.WriteAll(documents_());
    store_.Flush(); // on the disk before the program ends
    if (keeper_.LastError())
        TraceError(0, *keeper_.LastError());
}

void RecoveryGuard::CleanExit() {
    if (!on_)
        return;
    timer_.stop();
    // Deletes the copies, then waits until the store has done so on disk.
    keeper_.RemoveAll();
    store_.Flush();
}

bool RecoveryGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        keeper_.Activity(RecoveryKeeper::Clock::now());
        break;
    case QEvent::MouseMove:
        // A move without a pressed button is no activity.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            keeper_.Activity(RecoveryKeeper::Clock::now()); // a drag
        break;
    default:
        break;
    }
    // Never consumes the event: every event goes on to its target.
    return QObject::eventFilter(watched, event);
}

} // namespace panolcd
