#pragma once
// The Trace window in the opener table (platform/toolhost.h): tools::Trace opens
// the backplot of the request's editor modally.

namespace korv {

void registerTraceTools();

}  // namespace korv
