#pragma once
// Checked floating point. The arithmetic here is exact IEEE: C++ does not trap, so
// every place that would have raised a floating-point exception checks and throws
// the class library's text itself. Compute in long double where the rules say
// extended precision, store in float where they say single precision.
#include "core/errors.h"

#include <cfloat>
#include <cmath>

namespace korv {

using Extended = long double;

// a / b, raising "Floating point division by zero" (or the invalid-operation text
// for 0/0) instead of giving an infinity or NaN.
inline Extended fdiv(Extended a, Extended b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            throw MathError(kInvalidOp);
        throw MathError(kDivByZero);
    }
    Extended r = a / b;
    if (std::isinf(r))
        throw MathError(kOverflow);
    return r;
}

// Checks an extended result: NaN is an invalid operation, infinity an overflow.
inline Extended checked(Extended v) {
    if (std::isnan(v))
        throw MathError(kInvalidOp);
    if (std::isinf(v))
        throw MathError(kOverflow);
    return v;
}

// Stores an extended value into single precision, raising the overflow text where
// the value does not fit.
inline float toSingle(Extended v) {
    checked(v);
    if (std::fabs(v) > static_cast<Extended>(FLT_MAX)) {
        // Values that round to FLT_MAX still fit.
        float f = static_cast<float>(v);
        if (std::isinf(f))
            throw MathError(kOverflow);
        return f;
    }
    return static_cast<float>(v);
}

// Square root of a negative number is an invalid operation.
inline Extended fsqrt(Extended v) {
    if (v < 0 || std::isnan(v))
        throw MathError(kInvalidOp);
    return std::sqrt(v);
}

}  // namespace korv
