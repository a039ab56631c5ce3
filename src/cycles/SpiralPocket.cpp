// Placeholder until the cycle is built: writes nothing.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

void runSpiralPocket(CycleRun& run) {
    (void)run;
}

}  // namespace korv::cycles
