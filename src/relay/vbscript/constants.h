#pragma once

#include "relay/vbscript/value.h"

#include <utility>
#include <vector>

namespace vbs {

// The predefined constants (vbCrLf, vbTextCompare, vbYes, ...), names in lower case.
std::vector<std::pair<QString, Value>> standardConstants();

} // namespace vbs
