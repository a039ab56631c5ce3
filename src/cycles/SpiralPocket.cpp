// Spiral pockets: rectangular laps around the pocket's middle line, each one step
// wider, until the last keeps the tool centre K + D from every wall.
#include "cycles/Pockets.h"

namespace korv::cycles {

void runSpiralPocket(CycleRun& run) {
    // alongX: the middle line runs along X (cycle 14); cycle 15 along Y.
    const bool alongX = run.index == 14;
    if (!alongX && run.index != 15)
        return;
    auto [X, Y, I, J, D, K, P] = readPocketFields(run);
    const Extended F = run.extended(7);
    const Extended E = run.extended(8);
    run.findStart();

    const float S = pocketStep(D, P);
    int sI = splitSign(I);
    int sJ = splitSign(J);

    float LX, LY;
    float H = toSingle(static_cast<Extended>(S) * 0.5L);
    float R;
    bool nearEnd;
    if (alongX) {
        nearEnd = static_cast<Extended>(I) * 0.5L > fabsE(static_cast<Extended>(run.StartPointX) - X);
        LX = toSingle(static_cast<Extended>(I) - J);
        LY = 0;
        R = toSingle(static_cast<Extended>(J) * 0.5L - K - D);
    } else {
        nearEnd = static_cast<Extended>(J) * 0.5L > fabsE(static_cast<Extended>(run.StartPointY) - Y);
        LX = 0;
        LY = toSingle(static_cast<Extended>(J) - I);
        R = toSingle(static_cast<Extended>(I) * 0.5L - K - D);
    }

    // Refused before anything is written: a pocket with no room for the tool, a step
    // that never advances, and laps that single precision cannot count.
    if (R < 0)
        throw CycleRefused(QStringLiteral(
            "The pocket is too narrow for the tool and the allowance: its width must be at least 2 x (D + K)."));
    // The laps are centred on the middle line and grow along it; a pocket much
    // longer across the middle line than along it would put the entry and the first
    // laps beyond the end walls.
    const Extended length = alongX ? I : J;
    const Extended width = alongX ? J : I;
    if (width - length > length - 2.0L * (static_cast<Extended>(K) + D))
        throw CycleRefused(alongX ? QStringLiteral("The pocket is longer in Y than the laps allow: use Spiral Ydir.")
                                  : QStringLiteral("The pocket is longer in X than the laps allow: use Spiral Xdir."));
    if (S <= 0)
        throw CycleRefused(QStringLiteral("The step must be greater than 0: check D and P."));
    refuseStalled(R, S, QStringLiteral("The pocket is too large for the step: the laps would not end."));
    CycleRun::expectLines(5.0L * (static_cast<Extended>(R) / S + 2.0L) + 1.0L);

    run.closePanel();

    const Extended half = alongX ? static_cast<Extended>(J) * 0.5L : static_cast<Extended>(I) * 0.5L;
    if (alongX) {
        run.WordValueX = nearEnd ? X + sI * half : X + sI * (static_cast<Extended>(I) - half);
        run.WordValueY = Y + sJ * half;
    } else {
        run.WordValueY = nearEnd ? Y + sJ * half : Y + sJ * (static_cast<Extended>(J) - half);
        run.WordValueX = X + sI * half;
    }
    if (nearEnd) {
        sI = -sI;
        sJ = -sJ;
    }
    run.write(run.line().code("G1").word('X', run.WordValueX).word('Y', run.WordValueY).word('F', E));

    // A pocket narrower than the first half step gets one lap, cut to what is left,
    // so that the path stays K + D inside the walls.
    RectangleLaps laps{run, sI, sJ, LX, LY};
    laps.cover(R, H, S, F);
}

}  // namespace korv::cycles
