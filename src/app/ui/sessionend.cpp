#include "app/ui/sessionend.h"

#include "app/ui/mainwindow.h"

#include <QTimer>

#include <csignal>

namespace panolcd {
namespace {

volatile std::sig_atomic_t endAsked = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

} // namespace

void CatchSessionEndSignals() {
    endAsked = 0;
    for (const int signal : kSignals) {
        std::signal(signal, [](int received) {
            std::signal(received, SIG_DFL);
            endAsked = 1;
        });
    }
}

void RestoreSessionEndSignals() {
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
}

} // namespace panolcd
