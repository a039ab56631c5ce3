#include "speedfeedui/tools.h"

namespace korv {

void registerSpeedFeedTools() {}

}  // namespace korv
