// Zig-zag pockets: passes that alternate in direction, joined by short steps, from
// the corner given by X and Y, inset by the tool radius and the allowance.
#include "cycles/Pockets.h"

namespace korv::cycles {

void runZigZagPocket(CycleRun& run) {
    // alongX: passes along X, steps along Y (cycle 12); cycle 13 is its mirror.
    const bool alongX = run.index == 12;
    if (!alongX && run.index != 13)
        return;
    const auto [X, Y, I, J, D, K, P] = readPocketFields(run);
    const Extended F = run.extended(7);
    const Extended E = run.extended(8);
    run.findMode();

    const float d = toSingle(2.0L * D);
    const float s = pocketStep(D, P);
    const int sx = I < 0 ? -1 : 1;
    const int sy = J < 0 ? -1 : 1;
    const float lx = toSingle((fabsE(I) - 2.0L * K) - d);
    const float ly = toSingle((fabsE(J) - 2.0L * K) - d);

    // Refused before anything is written: a path that would leave the pocket, a
    // spacing that never advances, and a loop that single precision cannot count.
    if (lx < 0 || ly < 0)
        throw CycleRefused(QStringLiteral(
            "The pocket is too small for the tool and the allowance: I and J must each be at least 2 x (D + K)."));
    if (s <= 0)
        throw CycleRefused(QStringLiteral("The pass spacing must be greater than 0: check D and P."));
    float remaining = alongX ? ly : lx;
    refuseStalled(remaining, s,
                  QStringLiteral("The pocket is too large for the pass spacing: the passes would not end."));
    CycleRun::expectLines(2.0L * (static_cast<Extended>(remaining) / s) + 4.0L);

    run.closePanel();

    float passMove = alongX ? toSingle(sx * static_cast<Extended>(lx)) : toSingle(sy * static_cast<Extended>(ly));
    const int stepSign = alongX ? sy : sx;
    Extended& along = alongX ? run.WordValueX : run.WordValueY;
    Extended& across = alongX ? run.WordValueY : run.WordValueX;
    const char alongLetter = alongX ? 'X' : 'Y';
    const char acrossLetter = alongX ? 'Y' : 'X';

    run.WordValueX = sx * (static_cast<Extended>(D) + K) + X;
    run.WordValueY = sy * (static_cast<Extended>(D) + K) + Y;
    run.write(run.line().code("G1").word('X', run.WordValueX).word('Y', run.WordValueY).word('F', E));

    for (;;) {
        if (run.incremental())
            along = 0;
        along = along + passMove;
        run.write(run.line().code("G1").word(alongLetter, along).word('F', F));
        if (static_cast<Extended>(remaining) - s <= 0)
            break;
        if (run.incremental())
            across = 0;
        across = across + stepSign * static_cast<Extended>(s);
        run.write(run.line().word(acrossLetter, across));
        remaining = toSingle(static_cast<Extended>(remaining) - s);
        passMove = -passMove;
    }
    const float t = toSingle(stepSign * static_cast<Extended>(remaining));
    passMove = -passMove;
    if (run.incremental()) {
        run.WordValueX = 0;
        run.WordValueY = 0;
    }
    across = across + t;
    run.write(run.line().word(acrossLetter, across));
    along = along + passMove;
    run.write(run.line().code("G1").word(alongLetter, along));
}

}  // namespace korv::cycles
