#pragma once
// The window side of recovery copies: a timer that lets the keeper write what is due, the
// user's input as the sign that changes go on, and the two ends of a session — a clean exit
// that removes the copies and an ended session (a signal, a logout) that writes them all.

#include "recovery/recoverykeeper.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace panolcd {

class TRecoveryNameObject;

class RecoveryGuard final : public QObject {
public:
    using Documents = std::function<std::vector<RecoveryDocument>()>;

    // Off when the settings turn it off or there is no folder for the copies.
    RecoveryGuard(QObject* parent, const TRecoveryNameObject& settings, Documents documents,
                  std::string folder = RecoveryFolderFromEnvironment());
    ~RecoveryGuard() override;

    bool IsOn() const { return on_; }
    RecoveryStore& Store() { return store_; }
    RecoveryKeeper& Keeper() { return keeper_; }
    // What the timer does every second.
    void Tick();
    void SessionEnds();
    void CleanExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecoveryStore store_;
    RecoveryKeeper keeper_;
    Documents documents_;
    QTimer timer_;
    bool on_;
};

} // namespace panolcd
