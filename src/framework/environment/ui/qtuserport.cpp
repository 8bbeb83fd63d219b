/*
 * Implements the UserPort with Qt. Message kinds, button sets and results are mapped to and from
 * QMessageBox values, and the box runs modally over the active window. Any button code outside the
 * map comes back as Cancel. The main window is held in a QPointer, so a close request after that
 * window is gone does nothing.
 */
#include "framework/environment/ui/qtuserport.h"

#include "common/ui/qtext.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace panolcd {
namespace {

QMessageBox::Icon IconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    }
    // A value outside the enum gets the warning icon.
    return QMessageBox::Warning;
}

QString StandardTitle(MsgKind kind) {
    switch (kind) {
    case MsgKind::Error:
        return QStringLiteral("Chyba");
    case MsgKind::Confirmation:
        return QStringLiteral("Potvrzení");
    case MsgKind::Information:
        return QStringLiteral("Informace");
    case MsgKind::Warning:
        return QStringLiteral("Upozornění");
    }
    // A value outside the enum gets an empty title.
    return {};
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    }
    return QMessageBox::Ok;
}

MsgResult ResultOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Abort:
        return MsgResult::Abort;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Ignore:
        return MsgResult::Ignore;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        return MsgResult::Cancel;
    }
}

} // namespace

void QtUserPort::Beep() {
    QApplication::beep();
}

MsgResult QtUserPort::ShowMessage(MsgKind kind, MsgButtons buttons, MsgDefault defaultButton,
                                  const std::string& caption, const std::string& text) {
    // An empty caption takes the kind's standard title, so MsgKind::Error shows "Chyba".
    const QString title = caption.empty() ? StandardTitle(kind) : ToQString(caption);
    // Messages name files as the file system spells them.
    QMessageBox box(IconOf(kind), title, FileNameToQString(text), ButtonsOf(buttons),
                    QApplication::activeWindow());
    // Left to itself the box makes its first accepting button (Yes, OK) the default.
    if (defaultButton == MsgDefault::No && box.button(QMessageBox::No) != nullptr)
        box.setDefaultButton(QMessageBox::No);
    else if (defaultButton != MsgDefault::First && box.button(QMessageBox::Cancel) != nullptr)
        box.setDefaultButton(QMessageBox::Cancel);
    // exec returns the value of the pressed standard button, which ResultOf maps back to a port
    // result.
    return ResultOf(box.exec());
}

void QtUserPort::RequestAppClose() {
    if (mainWindow_)
        QMetaObject::invokeMethod(mainWindow_, &QWidget::close, Qt::QueuedConnection);
}

} // namespace panolcd
