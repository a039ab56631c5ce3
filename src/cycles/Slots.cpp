// Slots with semicircular ends whose axis starts at the tool position: FullSlot cuts
// the axis to the far end and back, then the contour; ContourSlot only the contour.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

void runSlot(CycleRun& run) {
    const bool full = run.index == 8;
    if (!full && run.index != 9)
        return;
    const float D = run.single(0);
    const float L = run.single(1);
    const float W = run.single(2);
    const float A = run.single(3);
    const Extended F = run.extended(4);
    const Extended E = full ? run.extended(5) : 0;
    // A slot narrower than the tool has no path between its walls.
    if (static_cast<Extended>(W) < 2.0L * D)
        throw CycleRefused(QStringLiteral("The slot is narrower than the tool: W must be at least 2 x D."));
    run.findStart();
    run.closePanel();

    const Extended pi = kPi;
    const float a = radians(A);
    const float c = toSingle(static_cast<Extended>(L) - W);
    const float r = toSingle(static_cast<Extended>(W) * 0.5L - D);
    const float h = toSingle(static_cast<Extended>(r) * 0.5L);
    const float w = toSingle(static_cast<Extended>(W) - 2.0L * D);
    const float ax = toSingle(cosE(a) * c);
    const float ay = toSingle(sinE(a) * c);
    const float bx = toSingle(cosE(a + pi) * c);
    const float by = toSingle(sinE(a + pi) * c);
    const Extended u = a + pi * 0.5L;
    const Extended v = a + (3.0L * pi) * 0.5L;

    run.WordValueX = run.StartPointX;
    run.WordValueY = run.StartPointY;
    bool first = true;
    // Before every line but the cycle's first, mode "91" starts the words from 0.
    auto next = [&] {
        if (!first && run.incremental()) {
            run.WordValueX = 0;
            run.WordValueY = 0;
        }
        first = false;
    };
    auto move = [&](Extended dx, Extended dy) {
        next();
        run.WordValueX = run.WordValueX + dx;
        run.WordValueY = run.WordValueY + dy;
    };
    auto xy = [&](const char* code) {
        return run.line().code(code).word('X', run.WordValueX).word('Y', run.WordValueY);
    };

    if (full) {
        move(ax, ay);
        run.write(xy("G1").word('F', E));
        move(bx, by);
        run.write(xy("").word('F', F));
    }
    move(cosE(u) * r, sinE(u) * r);
    LineText third = xy("G3").word('I', cosE(u) * h).word('J', sinE(u) * h);
    if (!full)
        third.word('F', F);
    run.write(third);
    move(cosE(v) * w, sinE(v) * w);
    run.write(xy("G3").word('I', cosE(v) * r).word('J', sinE(v) * r));
    move(ax, ay);
    run.write(xy("G1"));
    move(cosE(u) * w, sinE(u) * w);
    run.write(xy("G3").word('I', cosE(u) * r).word('J', sinE(u) * r));
    move(bx, by);
    run.write(xy("G1"));
    move(cosE(v) * r, sinE(v) * r);
    run.write(xy("G3").word('I', cosE(v) * h).word('J', sinE(v) * h));
}

}  // namespace korv::cycles
