#include "app/ui/sessionend.h"

#include "app/ui/mainwindow.h"

#include <QTimer>

#include <csignal>

namespace panolcd {
namespace {

volatile std::sig_atomic_t endAsked = 0;
// Until the window watches, a signal ends the program as by default: there is nothing to keep,
// and a message at the start must not hold the session's end up.
volatile std::sig_atomic_t watching = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

} // namespace

void CatchSessionEndSignals() {
    endAsked = 0;
    for (const int signal : kSignals) {
        std::signal(signal, [](int received) {
            std::signal(received, SIG_DFL);
            if (watching == 0)
                std::raise(received);
            endAsked = 1;
        });
    }
}

void RestoreSessionEndSignals() {
    watching = 0;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void WatchSessionEnd(TAppMainForm& form) {
    auto* watch = new QTimer(&form);
    QObject::connect(watch, &QTimer::timeout, &form, [watch, &form] {
        if (endAsked == 0)
            return;
        watch->stop();
        form.EndSession();
    });
    watch->start(200);
    watching = 1;
}

} // namespace panolcd
