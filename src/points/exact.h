#pragma once
// The numbers as typed. A coordinate typed as 0.2 or 825.774 is a decimal that
// binary floating point only comes near: 0.3 - 0.2 is not 0.1 there, and 4.8 is
// not 6.96 - 2.16. The constructions compute their points in extended precision,
// but wherever the answer turns on a special configuration (a point exactly R
// beside a centre, on a circle, circles that touch, lines that are parallel as
// typed, an angle that names an axis) they decide it here, exactly, from the
// decimals the fields hold. So a configuration that is exact as typed takes its
// own branch whatever the rounding, and one that is not keeps the general one.
//
// Exact numbers are fractions (GMP rationals): every decimal is one, and sums,
// differences and products of them stay exact.
#include "core/fpu.h"

#include <QString>
#include <gmpxx.h>
#include <optional>

namespace korv::points {

using Exact = mpq_class;

// The decimal a number text names, as the fields' conversion reads it (blanks
// around it, a sign, digits and one point). Only for a text that has already been
// converted: anything else is 0.
Exact exactOf(const QString& text);

int signOf(const Exact& v);

struct ExactPoint {
    Exact x, y;
};

// A typed angle in degrees reduced into [0, 360).
Exact reducedDegrees360(const Exact& degrees);

// Where a typed angle points along an axis (0, 90, 180, 270 once reduced).
enum class Axis { None, Horizontal, Vertical };
Axis axisOf(const Exact& degrees);

// The direction of a line as typed: a vector where the typed numbers give one
// (two points; an angle on a multiple of 45 degrees), otherwise the angle itself.
// No other rational angle has a rational tangent, so such a line is parallel
// only to a line at the same angle or half a turn from it.
struct TypedDirection {
    bool vector = false;
    Exact dx, dy;     // with vector
    Exact degrees;    // without: the typed angle reduced into [0, 360)
};
TypedDirection directionThrough(const ExactPoint& p, const ExactPoint& q);
TypedDirection directionAt(const Exact& degrees);
// Parallel or equal as typed (a zero vector counts as parallel to everything).
bool parallelAsTyped(const TypedDirection& d1, const TypedDirection& d2);

// The sign of the discriminant of a line and a circle as typed: positive when the
// line cuts the circle, 0 when it touches, negative when it misses; nothing where
// the line's direction is not exact (an angle off the multiples of 45 degrees).
std::optional<int> lineCircleSide(const ExactPoint& p, const TypedDirection& d, const ExactPoint& centre,
                                  const Exact& radius);

// The sign of ((r1 + r2)^2 - d^2) * (d^2 - (r1 - r2)^2) for two circles: positive
// when they cross, 0 when they touch, negative when they are apart or one lies
// inside the other.
int circlesSide(const ExactPoint& c1, const Exact& r1, const ExactPoint& c2, const Exact& r2);

// A discriminant computed in extended precision (after any tolerance of its rule),
// put on the side the typed numbers give it: exactly 0 where they make it 0; a
// rounding that crossed zero is taken back to 0 (a cut as typed) or made negative
// (a miss as typed). Without a side as typed it is returned as it is.
Extended onTypedSide(Extended computed, std::optional<int> typedSign);

// sin and cos of half a typed angle, exact where the half angle is a multiple of
// 90 degrees (sin 180 is 0, not the rounding of pi); theta is the angle in radians.
void halfAngleSinCos(const Exact& degrees, Extended theta, Extended& sinHalf, Extended& cosHalf);

}  // namespace korv::points
