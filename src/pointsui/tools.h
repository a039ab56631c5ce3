#pragma once
// The tool windows of this library in the opener table (platform/toolhost.h).

namespace korv {

void registerPointsTools();

}  // namespace korv
