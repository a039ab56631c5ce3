// Round milling: rectangular laps along the four sides of a rectangle, growing
// outward inside a pocket (cycles 16, 17) or shrinking inward around a boss (18),
// from K + Q + D to K + D from the sides.
#include "cycles/Pockets.h"

namespace korv::cycles {

void runRoundMilling(CycleRun& run) {
    const bool outside = run.index == 18;
    if (run.index != 16 && run.index != 17 && !outside)
        return;
    auto [X, Y, I, J, D, K, P] = readPocketFields(run);
    const float Q = run.single(7);
    const Extended F = run.extended(8);
    const Extended E = run.extended(9);
    run.findStart();

    const float S = pocketStep(D, P);
    int sI = splitSign(I);
    int sJ = splitSign(J);
    const float OFF = toSingle((static_cast<Extended>(K) + Q) + D);

    // Refused before anything is written: a travel that would start the laps past
    // the last one, laps that do not fit between the sides, a step that never
    // advances, and laps that single precision cannot count.
    if (Q < 0)
        throw CycleRefused(QStringLiteral("The travel Q must not be negative."));
    if (!outside) {
        const Extended needed = 2.0L * (static_cast<Extended>(K) + D) + Q;
        if (I < needed || J < needed)
            throw CycleRefused(QStringLiteral(
                "The laps do not fit into the rectangle: I and J must each be at least 2 x (K + D) + Q."));
    }
    if (S <= 0)
        throw CycleRefused(QStringLiteral("The step must be greater than 0: check D and P."));
    refuseStalled(Q, S, QStringLiteral("The travel is too large for the step: the laps would not end."));
    CycleRun::expectLines(5.0L * (static_cast<Extended>(Q) / S + 2.0L) + 1.0L);

    run.closePanel();

    float LX, LY;
    if (!outside) {
        const bool nearCorner =
            run.index == 16 ? static_cast<Extended>(I) * 0.5L > fabsE(static_cast<Extended>(run.StartPointX) - X)
                            : static_cast<Extended>(J) * 0.5L > fabsE(static_cast<Extended>(run.StartPointY) - Y);
        if (nearCorner) {
            run.WordValueX = X + sI * static_cast<Extended>(OFF);
            run.WordValueY = Y + sJ * static_cast<Extended>(OFF);
            sI = -sI;
            sJ = -sJ;
        } else {
            run.WordValueY = Y + sJ * (static_cast<Extended>(J) - OFF);
            run.WordValueX = X + sI * (static_cast<Extended>(I) - OFF);
        }
        LY = toSingle(static_cast<Extended>(J) - 2.0L * OFF);
        LX = toSingle(static_cast<Extended>(I) - 2.0L * OFF);
    } else {
        sI = -sI;
        sJ = -sJ;
        run.WordValueX = X + sI * static_cast<Extended>(OFF);
        run.WordValueY = Y + sJ * static_cast<Extended>(OFF);
        LY = toSingle(2.0L * OFF + J);
        LX = toSingle(2.0L * OFF + I);
    }
    run.write(run.line().code("G1").word('X', run.WordValueX).word('Y', run.WordValueY).word('F', E));

    // A travel shorter than the step gets one lap, cut to what is left, so that the
    // path ends K + D from the sides and never steps past.
    RectangleLaps laps{run, sI, sJ, LX, LY, outside};
    laps.cover(Q, S, S, F);
}

}  // namespace korv::cycles
