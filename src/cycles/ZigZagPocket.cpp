// Placeholder until the cycle is built: writes nothing.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

void runZigZagPocket(CycleRun& run) {
    (void)run;
}

}  // namespace korv::cycles
