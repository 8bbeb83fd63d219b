/*
 * Reads and writes the GRD and GON keywords of the designer entry, and leaves every other keyword
 * to TNameObject.
 */
#include "designer/designersettings.h"

#include "framework/environment/paramscanner.h"

namespace panolcd {

bool TDesignerNameObject::ParseParam(const std::string& keyword) {
    const int item = MatchKeyword(keyword, "GRD|GON|");
    // A zero from MatchKeyword means neither keyword; 1 means GRD, and any other value means GON.
    if (item == 0)
        return TNameObject::ParseParam(keyword);
    const std::optional<std::int32_t> value = ScanInteger();
    // When no integer follows, the field keeps its value and true is returned.
    if (!value)
        return true;
    if (item == 1)
        GRD = ClampGridStep(*value);
    else
        GON = *value != 0;
    return false;
}

std::string TDesignerNameObject::BuildParamText() const {
    // GRD is clamped again on writing, so an out-of-range value set directly never reaches the
    // file.
    return TNameObject::BuildParamText() + " GRD=" + std::to_string(ClampGridStep(GRD)) +
           " GON=" + (GON ? "1" : "0");
}

} // namespace panolcd
