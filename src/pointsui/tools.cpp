#include "pointsui/tools.h"

#include "platform/toolhost.h"
#include "pointsui/PointsCalc.h"

namespace korv {

void registerPointsTools() {
    // "Geometry": one calculator at a time; an open one is neither activated nor
    // brought forward.
    registerToolOpener(tools::CoordinatesCalculator, [](const ToolRequest&) {
        openCalcPoints();
        return 0;
    });
}

}  // namespace korv
