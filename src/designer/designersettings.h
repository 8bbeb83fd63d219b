#pragma once
// The "DESIGNER" settings entry: the screen design windows' grid, its step in LCD pixels (GRD,
// 1..32) and whether it is on (GON).

#include "designer/snapping.h"
#include "framework/environment/nameobject.h"

#include <cstdint>
#include <string>

namespace panolcd {

class TDesignerNameObject final : public TNameObject {
public:
    // Written back at exit unless the entry says otherwise, so that a settings file made before
    // the entry existed learns it.
    explicit TDesignerNameObject(std::string_view name = "DESIGNER") : TNameObject(name) {
        UPD = 1;
    }

    std::string_view ClassName() const override { return "TDesignerNameObject"; }
    bool ParseParam(const std::string& keyword) override;
    std::string BuildParamText() const override;

    std::int32_t GRD = kGridStepDefault; // kept within 1..32
    bool GON = false;
};

} // namespace panolcd
