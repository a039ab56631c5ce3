#pragma once
// The end point of a program block read for a drawing (the DXF window's blocks, the
// rough pocket's outline): X and Y as the block gives them (9999 when not given),
// made absolute from the current point.
#include "core/fpu.h"
#include "core/wordscan.h"

namespace korv {

// In mode 91 a missing X or Y moves by 0 and a given one is added to the current
// point; in mode 90 a missing one keeps the current point's.
inline void completeBlockPoint(float& x, float& y, int mode, float currentX, float currentY) {
    constexpr float notGiven = NotGivenValue;
    if (mode == 91) {
        if (x == notGiven)
            x = 0;
        if (y == notGiven)
            y = 0;
        x = toSingle(static_cast<Extended>(x) + currentX);
        y = toSingle(static_cast<Extended>(y) + currentY);
    } else {
        if (x == notGiven)
            x = currentX;
        if (y == notGiven)
            y = currentY;
    }
}

}  // namespace korv
