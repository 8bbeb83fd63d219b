#include "framework/environment/msgbox.h"

#include "framework/environment/envcontext.h"
#include "framework/environment/restext.h"

#include <string>

namespace panolcd {

MsgResult CaptionedMsgBox(std::string_view caption, std::string_view text, unsigned flags) {
    UserPort& user = *EnvCtx().user;
    user.Beep();
    const MsgButtons buttons = MsgButtonsOf(flags);
    const bool defaultNo = (flags & mb::kDefaultNo) != 0 &&
                           (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel);
    return defaultNo ? user.AskDefaultNo(MsgKindOf(flags), buttons, std::string(caption),
                                         std::string(text))
                     : user.ShowMessage(MsgKindOf(flags), buttons, std::string(caption),
                                        std::string(text));
}

MsgResult MsgBox(std::string_view, std::string_view text, unsigned flags) {
    return CaptionedMsgBox("", text, flags);
}

MsgResult MsgBox(int captionId, int textId, unsigned flags) {
    return MsgBox(ResTextZ(captionId, 128), ResTextZ(textId, 128), flags);
}

void MsgBox(std::string_view text) {
    UserPort& user = *EnvCtx().user;
    user.Beep();
    user.ShowMessage(MsgKind::Information, MsgButtons::Ok, std::string(), std::string(text));
}

} // namespace panolcd
