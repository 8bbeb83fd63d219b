/*
 * Holds the program's version text as a single constant for the whole program.
 */
#pragma once

#include "common/programtitle.h"

namespace panolcd {

inline constexpr const char* kProgramVersion = "V2.10 11.11.2001";

} // namespace panolcd
