/*
 * Wraps the standard functions so each argument is first checked for NaN and infinity and then
 * rounded to double before the extended computation; radians and truncCount carry results into
 * single precision and 32-bit counts, raising the class library's texts on failure.
 */
#include "core/precision.h"

#include "core/errors.h"

#include <cmath>
#include <limits>

namespace korv {

Extended cosE(Extended a) {
    return std::cos(static_cast<Extended>(static_cast<double>(checked(a))));
}
Extended sinE(Extended a) {
    return std::sin(static_cast<Extended>(static_cast<double>(checked(a))));
}
Extended sqrtE(Extended a) {
    return fsqrt(static_cast<Extended>(static_cast<double>(checked(a))));
}
Extended fabsE(Extended a) {
    return std::fabs(static_cast<Extended>(static_cast<double>(checked(a))));
}

float radians(Extended degrees) {
    return toSingle(checked((2.0L * static_cast<Extended>(kPi)) * degrees * kOneOver360));
}

std::int32_t truncCount(float v) {
    // Example: 3.9 truncates to 3 and -3.9 to -3; NaN, or a value beyond the int32 range, throws
    // the invalid-operation text.
    const Extended t = std::trunc(static_cast<Extended>(v));
    if (std::isnan(t) || t > std::numeric_limits<std::int32_t>::max() ||
        t < std::numeric_limits<std::int32_t>::min())
        throw MathError(kInvalidOp);
    return static_cast<std::int32_t>(t);
}

}  // namespace korv
