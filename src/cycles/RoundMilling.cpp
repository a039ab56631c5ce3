// Round milling: rectangular laps along the four sides of a rectangle, growing
// outward inside a pocket (cycles 16, 17) or shrinking inward around a boss (18),
// from K + Q + D to K + D from the sides.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

void runRoundMilling(CycleRun& run) {
    const bool outside = run.index == 18;
    if (run.index != 16 && run.index != 17 && !outside)
        return;
    const float X = run.single(0);
    const float Y = run.single(1);
    float I = run.single(2);
    float J = run.single(3);
    const float D = run.single(4);
    const float K = run.single(5);
    run.defaultIfEmpty(6, QStringLiteral("70"));
    const float P = run.single(6);
    const float Q = run.single(7);
    const Extended F = run.extended(8);
    const Extended E = run.extended(9);
    run.findStart();

    const float S = toSingle((static_cast<Extended>(toSingle(2.0L * D)) * P) * kPercent);
    int sJ = J < 0 ? -1 : 1;
    int sI = I < 0 ? -1 : 1;
    I = toSingle(fabsE(I));
    J = toSingle(fabsE(J));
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
    if (toSingle(static_cast<Extended>(Q) - S) == Q && static_cast<Extended>(Q) - S > 0)
        throw CycleRefused(QStringLiteral("The travel is too large for the step: the laps would not end."));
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
    float H = S;
    float R = Q;
    run.write(run.line().code("G1").word('X', run.WordValueX).word('Y', run.WordValueY).word('F', E));

    const Extended grow = outside ? -2.0L : 2.0L;
    auto resetWords = [&] {
        if (run.incremental()) {
            run.WordValueX = 0;
            run.WordValueY = 0;
        }
    };
    auto lap = [&] {
        resetWords();
        if (outside) {
            sI = -sI;
            sJ = -sJ;
        }
        run.WordValueX += sI * static_cast<Extended>(H);
        run.WordValueY += sJ * static_cast<Extended>(H);
        if (!outside) {
            sI = -sI;
            sJ = -sJ;
        }
        run.write(run.line().code("G1").word('X', run.WordValueX).word('Y', run.WordValueY).word('F', F));
        LX = toSingle(static_cast<Extended>(LX) + grow * H);
        resetWords();
        run.WordValueX += sI * static_cast<Extended>(LX);
        run.write(run.line().word('X', run.WordValueX));
        LY = toSingle(static_cast<Extended>(LY) + grow * H);
        run.WordValueY += sJ * static_cast<Extended>(LY);
        run.write(run.line().word('Y', run.WordValueY));
        sI = -sI;
        resetWords();
        run.WordValueX += sI * static_cast<Extended>(LX);
        sJ = -sJ;
        run.write(run.line().word('X', run.WordValueX));
        run.WordValueY += sJ * static_cast<Extended>(LY);
        run.write(run.line().word('Y', run.WordValueY));
    };

    // A travel shorter than the step gets one lap, cut to what is left, so that the
    // path ends K + D from the sides and never steps past.
    if (R < H) {
        H = R;
        lap();
        return;
    }
    do {
        lap();
        R = toSingle(static_cast<Extended>(R) - H);
    } while (static_cast<Extended>(R) - H > 0);
    H = R;
    lap();
}

}  // namespace korv::cycles
