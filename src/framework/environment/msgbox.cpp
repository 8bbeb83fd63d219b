/*
 * Each box takes the user port from the environment context, beeps through it and then shows the
 * modal message. The style flags are turned into kind, buttons and default button by the ports
 * helpers, and the port's answer is returned unchanged.
 */
#include "framework/environment/msgbox.h"

#include "framework/environment/envcontext.h"
#include "framework/environment/restext.h"

#include <string>

namespace panolcd {

// The caption argument is dropped: the port always gets an empty caption here, unlike
// CaptionedMsgBox.
MsgResult MsgBox(std::string_view, std::string_view text, unsigned flags) {
    UserPort& user = *EnvCtx().user;
    user.Beep();
    return user.ShowMessage(MsgKindOf(flags), MsgButtonsOf(flags), MsgDefaultOf(flags),
                            std::string(), std::string(text));
}

MsgResult CaptionedMsgBox(std::string_view caption, std::string_view text, unsigned flags) {
    UserPort& user = *EnvCtx().user;
    user.Beep();
    return user.ShowMessage(MsgKindOf(flags), MsgButtonsOf(flags), MsgDefaultOf(flags),
                            std::string(caption), std::string(text));
}

MsgResult MsgBox(int captionId, int textId, unsigned flags) {
    return MsgBox(ResTextZ(captionId, 128), ResTextZ(textId, 128), flags);
}

void MsgBox(std::string_view text) {
    UserPort& user = *EnvCtx().user;
    user.Beep();
    user.ShowMessage(MsgKind::Information, MsgButtons::Ok, MsgDefault::First, std::string(),
                     std::string(text));
}

} // namespace panolcd
