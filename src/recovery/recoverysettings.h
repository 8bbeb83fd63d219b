#pragma once
// The "RECOVERY" settings entry: whether recovery copies are written (ON) and how many seconds
// after the user's last change (SEC, 5..3600).

#include "framework/environment/nameobject.h"

#include <cstdint>
#include <string>

namespace panolcd {

class TRecoveryNameObject final : public TNameObject {
public:
    // Written back at exit unless the entry says otherwise, so that an older settings file
    // learns the entry and the user finds where to change it.
    explicit TRecoveryNameObject(std::string_view name = "RECOVERY") : TNameObject(name) {
        UPD = 1;
    }

    std::string_view ClassName() const override { return "TRecoveryNameObject"; }
    bool ParseParam(const std::string& keyword) override;
    std::string BuildParamText() const override;

    bool ON = true;
    std::int32_t SEC = 30; // kept within 5..3600
};

} // namespace panolcd
