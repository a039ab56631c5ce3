// Hole patterns: positions on a line, on a grid, on a rectangle's border and on a
// circle. Each line holds X and/or Y only; the program's modal drilling cycle acts
// on them. The start point is the first hole and is not written again.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

namespace {

// Cycle 0: K holes on a line at angle A, spacing I.
void lineAtAngle(CycleRun& run) {
    const float I = run.single(0);
    const float A = run.single(1);
    const std::int32_t K = run.count(2);
    run.closePanel();
    run.findStart();
    CycleRun::expectLines(K);
    const float a = radians(A);
    float d = 0;
    for (std::int32_t n = 0; n < K; ++n) {
        if (run.incremental())
            d = 0;
        d = toSingle(static_cast<Extended>(d) + I);
        run.WordValueX = cosE(a) * d + run.StartPointX;
        run.WordValueY = sinE(a) * d + run.StartPointY;
        run.write(run.line().word('X', run.WordValueX).word('Y', run.WordValueY));
    }
}

// Lines written by a walk of `outer` runs of `inner` - 1 moves (at least one each),
// with a step between runs.
Extended gridLines(std::int32_t inner, std::int32_t outer) {
    const Extended perRun = inner > 1 ? inner - 1 : 1;
    const Extended runs = outer > 1 ? outer : 1;
    return perRun * runs + (runs - 1);
}

// One run of moves along X (alongX) or Y, `moves` - 1 moves, at least one.
void walk(CycleRun& run, bool alongX, int sign, float step, std::int32_t first, std::int32_t last) {
    Extended& word = alongX ? run.WordValueX : run.WordValueY;
    const char letter = alongX ? 'X' : 'Y';
    std::int32_t i = first;
    do {
        if (run.incremental())
            word = 0;
        word = sign * static_cast<Extended>(step) + word;
        run.write(run.line().word(letter, word));
        ++i;
    } while (i < last);
}

// The fields of cycles 1 to 3 (spacings I and J, counts K and P), read before the
// panel closes and the start point is found.
struct GridFields {
    float I;
    float J;
    std::int32_t K;
    std::int32_t P;
};

GridFields readGrid(CycleRun& run) {
    const GridFields g{run.single(0), run.single(1), run.count(2), run.count(3)};
    run.closePanel();
    run.findStart();
    return g;
}

// Cycles 1 and 2: a K by P grid walked row by row (GridXY) or column by column.
void grid(CycleRun& run, bool byRows) {
    const auto [I, J, K, P] = readGrid(run);
    CycleRun::expectLines(byRows ? gridLines(K, P) : gridLines(P, K));
    run.WordValueX = run.StartPointX;
    run.WordValueY = run.StartPointY;
    int s = 1;
    std::int32_t outer = 1;
    const std::int32_t outerCount = byRows ? P : K;
    for (;;) {
        if (byRows)
            walk(run, true, s, I, 1, K);
        else
            walk(run, false, s, J, 1, P);
        if (outer >= outerCount)
            break;
        walk(run, !byRows, 1, byRows ? J : I, 0, 1);
        ++outer;
        s = -s;
    }
}

// Cycle 3: the border of a K by P grid, walked once around.
void onRectangle(CycleRun& run) {
    const auto [I, J, K, P] = readGrid(run);
    CycleRun::expectLines(2 * static_cast<Extended>(K) + 2 * static_cast<Extended>(P));
    run.WordValueX = run.StartPointX;
    run.WordValueY = run.StartPointY;
    walk(run, true, 1, I, 1, K);
    walk(run, false, 1, J, 1, P);
    walk(run, true, -1, I, 1, K);
    walk(run, false, -1, J, 2, P);
}

// Cycles 4 and 5: K holes on a circle, evenly spaced (4) or L degrees apart (5).
void onCircle(CycleRun& run, bool evenly) {
    const float I = run.single(2);
    const float J = run.single(3);
    const float L = evenly ? 0.0f : run.single(4);
    const std::int32_t K = run.count(evenly ? 4 : 5);
    run.findStart();
    const float U = run.isEmpty(0) ? run.StartPointX : run.single(0);
    const float V = run.isEmpty(1) ? run.StartPointY : run.single(1);
    run.closePanel();
    const float step = evenly ? toSingle(fdiv(360.0L, static_cast<Extended>(K))) : L;
    CycleRun::expectLines(K);
    float alpha = J;
    std::int32_t n = 0;
    Extended px = 0;
    Extended py = 0;
    do {
        if (!run.incremental()) {
            px = 0;
            py = 0;
        }
        const float a = radians(alpha);
        run.WordValueX = (cosE(a) * I + U) - px;
        run.WordValueY = (sinE(a) * I + V) - py;
        run.write(run.line().word('X', run.WordValueX).word('Y', run.WordValueY));
        px = cosE(a) * I + U;
        py = sinE(a) * I + V;
        alpha = toSingle(static_cast<Extended>(step) + alpha);
        ++n;
    } while (n < K);
}

}  // namespace

void runHolePattern(CycleRun& run) {
    switch (run.index) {
    case 0: lineAtAngle(run); break;
    case 1: grid(run, true); break;
    case 2: grid(run, false); break;
    case 3: onRectangle(run); break;
    case 4: onCircle(run, true); break;
    case 5: onCircle(run, false); break;
    default: break;
    }
}

}  // namespace korv::cycles
