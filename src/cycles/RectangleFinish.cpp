// Rectangle finishing: one pass around a rectangle, inside (cycle 19) or outside
// (cycle 20), with rounded, chamfered or sharp corners, entered and left on quarter
// circles at the middle of the first side.
#include "cycles/CycleFrame.h"

#include <algorithm>
#include <cmath>

namespace korv::cycles {

namespace {

enum class Corner { Radius, Sharp, Chamfer };

// The chamfer factor, a double constant of exactly this decimal value.
constexpr double kChamferFactor = 0.4142;

// The largest value of a + b cos(phi) + c sin(phi) for phi in [lo, hi].
Extended maxOnArc(Extended a, Extended b, Extended c, Extended lo, Extended hi) {
    auto f = [&](Extended phi) { return a + b * std::cos(phi) + c * std::sin(phi); };
    Extended m = std::max(f(lo), f(hi));
    const Extended top = std::atan2(c, b);
    if (top > lo && top < hi)
        m = std::max(m, f(top));
    return m;
}

// Whether the lead arcs of an inside pass stay within the region the tool centre may
// reach: the rectangle I by J (corner at 0, 0) inset by Kc, with its corners rounded
// (radius Bc) or cut (chamfer legs Bc). The lead-out arc is the lower right quarter
// of the circle of radius R about (I/2, Kc + R); the lead-in is its mirror image in
// the line x = I/2, as is the region.
bool leadArcsFitInside(Extended I, Extended J, Extended Kc, Extended Bc, Corner kind, Extended R) {
    const Extended tol = 1e-6L * (1 + I + J);
    if (R <= 0)
        return true;
    const Extended cx = I * 0.5L;
    const Extended cy = Kc + R;
    if (cx + R > I - Kc + tol || cy > J - Kc + tol)
        return false;
    if (kind == Corner::Sharp || Bc <= 0)
        return true;
    const Extended pi = std::acos(-1.0L);
    // The part of the arc right of the corners' start, x > xc: phi from `from` to 0.
    const Extended xc = I - Kc - Bc;
    const Extended cosFrom = (xc - cx) / R;
    if (cosFrom >= 1)
        return true;
    const Extended from = std::max(-pi / 2, -std::acos(std::max<Extended>(-1, cosFrom)));
    // Lower corner, y below yb: phi below asin((yb - cy) / R).
    const Extended yb = Kc + Bc;
    const Extended sinLow = (yb - cy) / R;
    if (sinLow > -1) {
        const Extended to = sinLow >= 0 ? 0 : std::asin(sinLow);
        if (to > from) {
            const Extended dx = cx - xc;
            const Extended dy = cy - yb;
            const bool out = kind == Corner::Radius
                                 ? maxOnArc(dx * dx + dy * dy + R * R, 2 * R * dx, 2 * R * dy, from, to) >
                                       (Bc + tol) * (Bc + tol)
                                 : maxOnArc(dx - dy, R, -R, from, to) > Bc + tol;
            if (out)
                return false;
        }
    }
    // Upper corner, y above yt: phi above asin((yt - cy) / R).
    const Extended yt = J - Kc - Bc;
    const Extended sinHigh = (yt - cy) / R;
    if (sinHigh < 0) {
        const Extended at = std::max(from, sinHigh <= -1 ? -pi / 2 : std::asin(sinHigh));
        const Extended dx = cx - xc;
        const Extended dy = cy - yt;
        const bool out = kind == Corner::Radius
                             ? maxOnArc(dx * dx + dy * dy + R * R, 2 * R * dx, 2 * R * dy, at, 0) >
                                   (Bc + tol) * (Bc + tol)
                             : maxOnArc(dx + dy, R, R, at, 0) > Bc + tol;
        if (out)
            return false;
    }
    return true;
}

}  // namespace

void runRectangleFinish(CycleRun& run) {
    const bool inside = run.index == 19;
    if (!inside && run.index != 20)
        return;
    const float X = run.single(0);
    const float Y = run.single(1);
    float I = run.single(2);
    float J = run.single(3);
    const float D = run.single(4);
    run.defaultIfEmpty(5, QStringLiteral("0"));
    const float B = run.single(5);
    const float K = run.single(6);
    const float R = run.single(7);
    const Extended F = run.extended(8);
    const Extended E = run.extended(9);

    Corner kind = Corner::Sharp;
    float Bc = 0;  // B': corner radius of the tool-centre path, or the chamfer's cut
    const Extended chamferPart = static_cast<Extended>(kChamferFactor) * D;
    if (B > 0) {
        kind = Corner::Radius;
        Bc = toSingle(inside ? static_cast<Extended>(B) - D : static_cast<Extended>(B) + D);
    } else if (B < 0) {
        kind = Corner::Chamfer;
        Bc = toSingle(inside ? fabsE(B) - D + chamferPart : fabsE(B) + D - chamferPart);
    }
    run.findStart();

    const float Kc = toSingle(static_cast<Extended>(K) + D);  // K': path from the sides
    const int s = I >= 0 ? 1 : -1;
    const int t = J >= 0 ? 1 : -1;
    I = toSingle(fabsE(I));
    J = toSingle(fabsE(J));

    // Refused before anything is written: corners the tool cannot cut from inside,
    // and sides too short for the corners and the allowance (the contour would run
    // backwards across itself).
    if (inside && kind == Corner::Radius && B < D)
        throw CycleRefused(QStringLiteral("The corner radius is smaller than the tool radius: B must be at least D."));
    if (inside && kind == Corner::Chamfer && Bc < 0)
        throw CycleRefused(QStringLiteral("The chamfer is too small for the tool: -B must be at least 0.5858 x D."));
    const Extended sideX = inside ? static_cast<Extended>(I) - 2.0L * Kc - 2.0L * Bc
                                  : static_cast<Extended>(I) + 2.0L * Kc - 2.0L * Bc;
    const Extended sideY = inside ? static_cast<Extended>(J) - 2.0L * Kc - 2.0L * Bc
                                  : static_cast<Extended>(J) + 2.0L * Kc - 2.0L * Bc;
    if (sideX < 0 || sideY < 0)
        throw CycleRefused(QStringLiteral(
            "The corners and the allowance do not fit on the rectangle: check I, J, B, K and D."));

    // The lead arcs stand on the middle of the first side: a negative R puts the start
    // point within the allowance, and inside the rectangle they must stay clear of the
    // other sides and of the corners.
    if (R < 0)
        throw CycleRefused(QStringLiteral("The lead radius R must not be negative."));
    if (inside && !leadArcsFitInside(I, J, Kc, Bc, kind, R))
        throw CycleRefused(QStringLiteral("The lead radius R is too large for the rectangle."));

    run.closePanel();

    const char* lead = s == t ? "G3" : "G2";
    const char* corner = inside ? lead : (s == t ? "G2" : "G3");
    const int o = inside ? 1 : -1;  // the outside pass mirrors the inside one across the sides

    // A line's moves: the coordinates it writes start from 0 in mode "91".
    auto moveX = [&](Extended dx) {
        if (run.incremental())
            run.WordValueX = 0;
        run.WordValueX += dx;
    };
    auto moveY = [&](Extended dy) {
        if (run.incremental())
            run.WordValueY = 0;
        run.WordValueY += dy;
    };
    auto cornerLine = [&](int cx, int cy) {
        if (kind == Corner::Sharp)
            return;
        moveX(cx * static_cast<Extended>(Bc));
        moveY(cy * static_cast<Extended>(Bc));
        LineText l = run.line();
        if (kind == Corner::Radius)
            l.code(corner);
        l.word('X', run.WordValueX).word('Y', run.WordValueY);
        if (kind == Corner::Radius)
            l.word('R', Bc);
        run.write(l);
    };

    const Extended sR = s * static_cast<Extended>(R);
    const Extended tR = t * static_cast<Extended>(R);
    const Extended halfSide = inside ? static_cast<Extended>(I) * 0.5L - Kc - Bc
                                     : static_cast<Extended>(I) * 0.5L + Kc - Bc;

    // 1: the start point, the centre of both lead arcs
    run.WordValueX = X + s * static_cast<Extended>(I) * 0.5L;
    run.WordValueY = Y + o * t * (static_cast<Extended>(R) + K + D);
    run.write(run.line().code("G1").word('X', run.WordValueX).word('Y', run.WordValueY).word('F', E));
    // 2, 3: out to the lead circle and in along its quarter onto the first side
    moveX(-o * sR);
    run.write(run.line().word('X', run.WordValueX));
    moveX(o * sR);
    moveY(-o * tR);
    run.write(run.line().code(lead).word('X', run.WordValueX).word('Y', run.WordValueY)
                  .word('I', toSingle(o * sR)).code("J0"));
    // 4 to 12: around the contour
    moveX(o * s * halfSide);
    run.write(run.line().code("G1").word('X', run.WordValueX).word('F', F));
    cornerLine(o * s, t);
    moveY(t * sideY);
    run.write(run.line().code("G1").word('Y', run.WordValueY));
    cornerLine(-o * s, t);
    moveX(-o * s * sideX);
    run.write(run.line().code("G1").word('X', run.WordValueX));
    cornerLine(-o * s, -t);
    moveY(-t * sideY);
    run.write(run.line().code("G1").word('Y', run.WordValueY));
    cornerLine(o * s, -t);
    moveX(o * s * halfSide);
    run.write(run.line().code("G1").word('X', run.WordValueX));
    // 13, 14: the lead-out quarter and back to the start point
    moveX(o * sR);
    moveY(o * tR);
    run.write(run.line().code(lead).word('X', run.WordValueX).word('Y', run.WordValueY).code("I0")
                  .word('J', toSingle(o * tR)));
    moveX(-o * sR);
    run.write(run.line().code("G1").word('X', run.WordValueX));
}

}  // namespace korv::cycles
