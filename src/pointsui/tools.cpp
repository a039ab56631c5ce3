#include "pointsui/tools.h"

namespace korv {

void registerPointsTools() {}

}  // namespace korv
