/*
 * Reads the pocket fields in order, derives the step, refuses loops that single precision would
 * stall, and writes rectangular laps. Each lap moves the shared word values, so it starts where
 * the previous one ended.
 */
#include "cycles/Pockets.h"

namespace korv::cycles {

PocketFields readPocketFields(CycleRun& run) {
    PocketFields f;
    f.X = run.single(0);
    f.Y = run.single(1);
    f.I = run.single(2);
    f.J = run.single(3);
    f.D = run.single(4);
    f.K = run.single(5);
    // The default is set before field 6 is read, so single(6) reads it.
    run.defaultIfEmpty(6, QStringLiteral("70"));
    f.P = run.single(6);
    return f;
}

int splitSign(float& size) {
    const int sign = size < 0 ? -1 : 1;
    size = toSingle(fabsE(size));
    return sign;
}

float pocketStep(float D, float P) {
    // The diameter is rounded to single before the percent is applied.
    return toSingle((static_cast<Extended>(toSingle(2.0L * D)) * P) * kPercent);
}

void refuseStalled(float distance, float step, const QString& message) {
    // A distance already at or below the step passes, since the loop then ends by itself.
    if (static_cast<Extended>(distance) - step > 0 && toSingle(static_cast<Extended>(distance) - step) == distance)
        throw CycleRefused(message);
}

void RectangleLaps::lap(float H, Extended F) {
    const Extended grow = shrinking ? -2.0L : 2.0L;
    // In incremental mode each written line starts from 0, so the words are cleared before every
    // move.
    auto resetWords = [&] {
        if (run.incremental()) {
            run.WordValueX = 0;
            run.WordValueY = 0;
        }
    };
    resetWords();
    if (shrinking) {
        sI = -sI;
        sJ = -sJ;
    }
    run.WordValueX += sI * static_cast<Extended>(H);
    run.WordValueY += sJ * static_cast<Extended>(H);
    if (!shrinking) {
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
}

void RectangleLaps::cover(float distance, float first, float step, Extended F) {
    float R = distance;
    float H = first;
    if (R < H) {
        lap(R, F);
        return;
    }
    do {
        lap(H, F);
        R = toSingle(static_cast<Extended>(R) - H);
        H = step;
    } while (static_cast<Extended>(R) - H > 0);
    lap(R, F);
}

}  // namespace korv::cycles
