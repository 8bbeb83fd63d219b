/*
 * Maps message-box style flags to the kind, button set and default button used by UserPort.
 * HeadlessUserPort answers boxes without a user, and SystemClock reads the local wall-clock time.
 */
#include "framework/environment/ports.h"

#include <ctime>

namespace panolcd {

MsgKind MsgKindOf(unsigned flags) {
    // kIconWarning, and any other value of these bits including none, gives Warning.
    switch (flags & 0xF0) {
    case mb::kIconError:
        return MsgKind::Error;
    case mb::kIconQuestion:
        return MsgKind::Confirmation;
    case mb::kIconInformation:
        return MsgKind::Information;
    default:
        return MsgKind::Warning;
    }
}

MsgButtons MsgButtonsOf(unsigned flags) {
    // kOk and the unlisted codes 0x06 to 0x0F give a single OK button.
    switch (flags & 0x0F) {
    case mb::kOkCancel:
        return MsgButtons::OkCancel;
    case mb::kAbortRetryIgnore:
        return MsgButtons::AbortRetryIgnore;
    case mb::kYesNoCancel:
        return MsgButtons::YesNoCancel;
    case mb::kYesNo:
        return MsgButtons::YesNo;
    case mb::kRetryCancel:
        return MsgButtons::RetryCancel;
    default:
        return MsgButtons::Ok;
    }
}

MsgDefault MsgDefaultOf(unsigned flags) {
    // When both default bits are set, Cancel wins.
    if ((flags & mb::kDefaultCancel) != 0)
        return MsgDefault::Cancel;
    return (flags & mb::kDefaultNo) != 0 ? MsgDefault::No : MsgDefault::First;
}

MsgResult HeadlessUserPort::ShowMessage(MsgKind, MsgButtons buttons, MsgDefault defaultButton,
                                        const std::string&, const std::string&) {
    // Nobody answers: a question whose Yes would destroy something takes its safe default.
    switch (buttons) {
    // Abort, and Retry below, are returned whatever the default flags say.
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    case MsgButtons::YesNoCancel:
        // YesNoCancel answers Cancel under kDefaultCancel; otherwise it answers like YesNo, with
        // No under kDefaultNo and Yes otherwise.
        if (defaultButton == MsgDefault::Cancel)
            return MsgResult::Cancel;
        [[fallthrough]];
    case MsgButtons::YesNo:
        return defaultButton == MsgDefault::No ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::RetryCancel:
        return MsgResult::Retry;
    default:
        return MsgResult::Ok;
    }
}

LocalDateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

} // namespace panolcd
