#pragma once
// The "MAINWIN" settings entry: the main window's place and size (GEO) and the layout of its
// toolbars (STA) as the window system saved them, kept as hexadecimal bytes.

#include "framework/environment/nameobject.h"

#include <string>

namespace panolcd {

class TMainWinNameObject final : public TNameObject {
public:
    // Written back at exit unless the entry says otherwise, so that the window opens next time
    // as it was left.
    explicit TMainWinNameObject(std::string_view name = "MAINWIN") : TNameObject(name) { UPD = 1; }

    std::string_view ClassName() const override { return "TMainWinNameObject"; }
    // A value that is not whole hexadecimal bytes is an error and leaves the value empty.
    bool ParseParam(const std::string& keyword) override;
    // Keys with an empty value are left out.
    std::string BuildParamText() const override;

    // Raw bytes; empty when nothing was saved.
    std::string GEO;
    std::string STA;
};

} // namespace panolcd
