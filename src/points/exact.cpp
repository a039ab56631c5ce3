/*
 * Turns typed decimal texts into exact rationals and classifies angles, directions and line–circle
 * or circle–circle meetings exactly, so that borderline cases (parallel, tangent, on an axis) are
 * decided without rounding. Angles are first reduced into [0, 360) degrees, and multiples of 45
 * become exact integer vectors. The extended-precision results can then be corrected to the exact
 * sign (onTypedSide) or replaced by exact half-angle values.
 */
#include "points/exact.h"

#include <cmath>
#include <string>

namespace korv::points {

namespace {

// Relies on the value being canonical, so a whole number has denominator 1.
bool isWhole(const Exact& v) { return v.get_den() == 1; }

// The whole number n with n <= v < n + 1.
mpz_class floorOf(const Exact& v) {
    mpz_class n;
    mpz_fdiv_q(n.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
    return n;
}

}  // namespace

Exact exactOf(const QString& text) {
    const QString t = text.trimmed();
    std::string digits;
    long decimals = 0;
    bool negative = false, point = false;
    // A sign counts only as the first character; any other character than digits and points makes
    // the value 0. Example: "-12.50" gives digits 1250 and 2 decimals, so 1250/100 = 25/2, negated
    // to -25/2.
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            negative = c == QLatin1Char('-');
        else if (c == QLatin1Char('.'))
            point = true;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += char(c.unicode());
            decimals += point ? 1 : 0;
        } else
            return 0;
    }
    if (digits.empty())
        return 0;
    mpz_class den;
    mpz_ui_pow_ui(den.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    Exact v(mpz_class(digits, 10), den);
    v.canonicalize();
    return negative ? Exact(-v) : v;
}

int signOf(const Exact& v) { return sgn(v); }

// Subtracts whole turns with a floored quotient, so negatives wrap upward: -90 gives turns -1/4,
// floor -1, result 270.
Exact reducedDegrees360(const Exact& degrees) {
    const Exact turns = degrees / 360;
    return Exact(degrees - 360 * Exact(floorOf(turns)));
}

Axis axisOf(const Exact& degrees) {
    const Exact r = reducedDegrees360(degrees);
    if (r == 0 || r == 180)
        return Axis::Horizontal;
    if (r == 90 || r == 270)
        return Axis::Vertical;
    return Axis::None;
}

TypedDirection directionThrough(const ExactPoint& p, const ExactPoint& q) {
    TypedDirection d;
    d.vector = true;
    d.dx = q.x - p.x;
    d.dy = q.y - p.y;
    return d;
}

TypedDirection directionAt(const Exact& degrees) {
    TypedDirection d;
    const Exact r = reducedDegrees360(degrees);
    const Exact eighths = r / 45;
    if (!isWhole(eighths)) {
        d.degrees = r;
        return d;
    }
    // Diagonals are (±1, ±1), not unit length; only the direction is used. Since r is in [0, 360),
    // k is 0 to 7: 225 gives 5, so (-1, -1).
    static const int unit[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const long k = eighths.get_num().get_si();
    d.vector = true;
    d.dx = unit[k][0];
    d.dy = unit[k][1];
    return d;
}

bool parallelAsTyped(const TypedDirection& d1, const TypedDirection& d2) {
    if (d1.vector && d2.vector)
        return d1.dx * d2.dy - d1.dy * d2.dx == 0;
    if (!d1.vector && !d2.vector)
        return isWhole(Exact((d1.degrees - d2.degrees) / 180));
    // A vector direction and a degree direction are never reported parallel.
    return false;
}

std::optional<int> lineCircleSide(const ExactPoint& p, const TypedDirection& d, const ExactPoint& centre,
                                  const Exact& radius) {
    if (!d.vector)
        return std::nullopt;
    const Exact wx = centre.x - p.x, wy = centre.y - p.y;
    const Exact across = d.dx * wy - d.dy * wx;  // |u| times the centre's distance from the line
    // The across term is |u| times the centre's distance, so this is the sign of r² − distance²:
    // positive crosses, zero touches, negative misses.
    return sgn(Exact(radius * radius * (d.dx * d.dx + d.dy * d.dy) - across * across));
}

int circlesSide(const ExactPoint& c1, const Exact& r1, const ExactPoint& c2, const Exact& r2) {
    const Exact dx = c1.x - c2.x, dy = c1.y - c2.y;
    const Exact d2 = dx * dx + dy * dy;
    const Exact sum = r1 + r2, difference = r1 - r2;
    // Positive when |r1 − r2| < d < r1 + r2 (two meeting points), zero when tangent. Example:
    // centres 3 apart with radii 1 and 1 give sgn(4 − 9) · sgn(9 − 0) = −1.
    return sgn(Exact(sum * sum - d2)) * sgn(Exact(d2 - difference * difference));
}

Extended onTypedSide(Extended computed, std::optional<int> typedSign) {
    if (!typedSign)
        return computed;
    // The exact sign wins over rounding: zero or a wrong-signed positive case becomes 0, and a
    // wrong-signed negative case is negated.
    if (*typedSign == 0 || (*typedSign > 0 && computed < 0))
        return 0;
    if (*typedSign < 0 && computed > 0)
        return -computed;
    return computed;
}

void halfAngleSinCos(const Exact& degrees, Extended theta, Extended& sinHalf, Extended& cosHalf) {
    const Exact quarters = degrees / 180;  // the half angle in quarter turns
    if (!isWhole(quarters)) {
        sinHalf = std::sin(theta * 0.5L);
        cosHalf = std::cos(theta * 0.5L);
        return;
    }
    mpz_class k;
    // The floored remainder is 0 to 3 even for negatives: −180 degrees gives quarters −1, so k is
    // 3, which yields sin −1 and cos 0.
    mpz_fdiv_r_ui(k.get_mpz_t(), quarters.get_num_mpz_t(), 4);
    static const int table[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    sinHalf = table[k.get_si()][0];
    cosHalf = table[k.get_si()][1];
}

}  // namespace korv::points
