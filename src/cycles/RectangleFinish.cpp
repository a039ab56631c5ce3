// Rectangle finishing: one pass around a rectangle, inside (cycle 19) or outside
// (cycle 20), with rounded, chamfered or sharp corners, entered and left on quarter
// circles at the middle of the first side.
#include "cycles/CycleFrame.h"

#include <optional>

namespace korv::cycles {

namespace {

enum class Corner { Radius, Sharp, Chamfer };

// The chamfer factor, a double constant of exactly this decimal value.
constexpr double kChamferFactor = 0.4142;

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

    // The lead arcs stand on the middle of the first side: inside they must stay
    // within the straight part of that side and below the opposite side.
    if (R < 0)
        throw CycleRefused(QStringLiteral("The lead radius R must not be negative."));
    if (inside && (static_cast<Extended>(R) > static_cast<Extended>(I) * 0.5L - Kc - Bc ||
                   static_cast<Extended>(R) > static_cast<Extended>(J) - 2.0L * Kc))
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
