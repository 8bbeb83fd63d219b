/*
 * Reads and writes the ON and SEC keywords of the RECOVERY settings entry, handing any other
 * keyword to TNameObject; SEC is clamped whenever it is read or written.
 */
#include "recovery/recoverysettings.h"

#include "framework/environment/paramscanner.h"

#include <algorithm>

namespace panolcd {
namespace {

std::int32_t ClampDelay(std::int32_t seconds) {
    return std::clamp<std::int32_t>(seconds, 5, 3600);
}

} // namespace

bool TRecoveryNameObject::ParseParam(const std::string& keyword) {
    // Index 1 is ON, 2 is SEC, 0 any other keyword.
    const int item = MatchKeyword(keyword, "ON|SEC|");
    if (item == 0)
        return TNameObject::ParseParam(keyword);
    const std::optional<std::int32_t> value = ScanInteger();
    // True when no integer follows the keyword; false once a value is taken.
    if (!value)
        return true;
    if (item == 1)
        ON = *value != 0;
    else
        SEC = ClampDelay(*value);
    return false;
}

std::string TRecoveryNameObject::BuildParamText() const {
    // Clamped again here, so SEC=2 set in code is written as 5.
    return TNameObject::BuildParamText() + " ON=" + (ON ? "1" : "0") +
           " SEC=" + std::to_string(ClampDelay(SEC));
}

} // namespace panolcd
