// Circle milling: a counterclockwise half-circle lead-in onto the tool path, the full
// circle, and a half-circle lead-out back to where the tool came from.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

namespace {

// Cycle 6: around the outside of a circle centred at the fields X, Y (empty: 0).
void odCircle(CycleRun& run) {
    // All four fields are converted before closePanel, so a conversion error in any of them leaves
    // the panel open.
    const float R = run.single(2);
    const float D = run.single(3);
    run.findStart();
    // In mode "91" the start point is 0, so X and Y then place the centre at that offset from the
    // current position.
    const float X = run.isEmpty(0) ? 0.0f : run.single(0);
    const float Y = run.isEmpty(1) ? 0.0f : run.single(1);
    run.closePanel();

    const float cx = toSingle(static_cast<Extended>(run.StartPointX) - X);
    const float cy = toSingle(static_cast<Extended>(run.StartPointY) - Y);
    const float dist = toSingle(sqrtE(static_cast<Extended>(cx) * cx + static_cast<Extended>(cy) * cy));
    const float uy = toSingle(fdiv(cy, dist));
    const float ux = toSingle(fdiv(cx, dist));
    // e is the gap from the start point to the tool-path circle of radius D + R along the line
    // through the centre; h is half of it. Example: centre (0,0), start (20,0), R 5, D 3: dist 20,
    // u (1,0), e 12, h 6, rr 8.
    const float e = toSingle((static_cast<Extended>(dist) - D) - R);
    const float h = toSingle(static_cast<Extended>(e) * 0.5L);
    const float ay = toSingle(static_cast<Extended>(e) * uy);
    const float ax = toSingle(static_cast<Extended>(e) * ux);
    const float hy = toSingle(static_cast<Extended>(h) * uy);
    const float hx = toSingle(static_cast<Extended>(h) * ux);
    const float rr = toSingle(static_cast<Extended>(D) + R);

    // Lead-in: a half circle of radius h centred at start minus h times u, ending on the path
    // circle, at (8,0) in the example.
    run.WordValueX = -static_cast<Extended>(ax) + run.StartPointX;
    run.WordValueY = -static_cast<Extended>(ay) + run.StartPointY;
    run.write(run.line()
                  .code("G3")
                  .word('X', run.WordValueX)
                  .word('Y', run.WordValueY)
                  .word('I', -static_cast<Extended>(hx))
                  .word('J', -static_cast<Extended>(hy)));

    // The full circle ends where it begins, which in incremental words is X0 Y0.
    if (run.incremental()) {
        run.WordValueX = 0;
        run.WordValueY = 0;
    }
    run.write(run.line()
                  .code("G2")
                  .word('X', run.WordValueX)
                  .word('Y', run.WordValueY)
                  .word('I', -static_cast<Extended>(ux) * rr)
                  .word('J', -static_cast<Extended>(uy) * rr));

    // Lead-out: adding e times u returns to the start point, (20,0) in the example, or moves by
    // +12 in incremental words.
    run.WordValueX = run.WordValueX + ax;
    run.WordValueY = run.WordValueY + ay;
    run.write(run.line()
                  .code("G3")
                  .word('X', run.WordValueX)
                  .word('Y', run.WordValueY)
                  .word('I', hx)
                  .word('J', hy));
}

// Cycle 7: the inside of a bore centred at the start point.
void idCircle(CycleRun& run) {
    const float R = run.single(0);
    const float D = run.single(1);
    // A bore smaller than the tool has no path inside it.
    if (R < D)
        throw CycleRefused(QStringLiteral("The bore is smaller than the tool: R must be at least D."));
    run.findStart();
    run.closePanel();

    const float a = toSingle(static_cast<Extended>(R) - D);
    const float b = toSingle(static_cast<Extended>(R) - D);
    // Example: R 10, D 4 gives a 6 and h 3. The tool leaves the bore centre S on a half circle of
    // radius 3 to S - (6,0), goes once round the circle of radius 6 centred at S, and returns to S
    // on another half circle of radius 3.
    const float h = toSingle(static_cast<Extended>(a) * 0.5L);

    run.WordValueX = -static_cast<Extended>(a) + run.StartPointX;
    run.WordValueY = run.StartPointY;
    run.write(run.line()
                  .code("G3")
                  .word('X', run.WordValueX)
                  .word('Y', run.WordValueY)
                  .word('I', -static_cast<Extended>(h))
                  .word('J', 0));

    if (run.incremental()) {
        run.WordValueX = 0;
        run.WordValueY = 0;
    }
    run.write(
        run.line().code("G3").word('X', run.WordValueX).word('Y', run.WordValueY).word('I', b).word('J', 0));

    run.WordValueX = run.WordValueX + a;
    // Back to the start's Y, which is 0 in incremental mode.
    run.WordValueY = run.StartPointY;
    run.write(
        run.line().code("G3").word('X', run.WordValueX).word('Y', run.WordValueY).word('I', h).word('J', 0));
}

}  // namespace

// Any other index writes nothing.
void runCircleMilling(CycleRun& run) {
    if (run.index == 6)
        odCircle(run);
    else if (run.index == 7)
        idCircle(run);
}

}  // namespace korv::cycles
