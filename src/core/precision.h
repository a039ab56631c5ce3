#pragma once
// Precision and angle helpers of the generators (cycles, constructions, engraving,
// pocket paths): the single-precision pi, degrees into radians, and the standard
// functions with the argument rounded to double and an extended result.
#include "core/fpu.h"

#include <cstdint>

namespace korv {

// The generators' pi: the single-precision number nearest to pi (3.14159274101257...).
inline constexpr float kPi = 3.14159265358979323846f;
// 1/360 in extended precision, for degrees into radians.
inline constexpr Extended kOneOver360 = 1.0L / 360.0L;
// 0.01 in extended precision (percent fields).
inline constexpr Extended kPercent = 0.01L;

// cos, sin, sqrt, fabs: argument rounded to double, extended result.
Extended cosE(Extended a);
Extended sinE(Extended a);
Extended sqrtE(Extended a);  // "Invalid floating point operation" below 0
Extended fabsE(Extended a);
// Degrees into radians: (2 * pi) * degrees * (1/360), stored single.
float radians(Extended degrees);
// A count: the single value truncated toward zero into 32 bits.
std::int32_t truncCount(float v);

}  // namespace korv
