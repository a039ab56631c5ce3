// Face milling: parallel passes all cut in the same direction; between passes the
// tool rises by R, returns rapidly one spacing further and drops to the cutting level,
// which is the last Z word before the caret.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

void runFaceMilling(CycleRun& run) {
    // alongX: passes along X, steps along Y (cycle 10); cycle 11 is its mirror.
    const bool alongX = run.index == 10;
    if (!alongX && run.index != 11)
        return;
    const float I = run.single(0);
    const float J = run.single(1);
    run.defaultIfEmpty(2, QStringLiteral("70"));
    // Both fields are read as single values first, then scaled.
    const float D = toSingle(static_cast<Extended>(run.single(2)) * kPercent);
    const float P = toSingle(static_cast<Extended>(run.single(3)) * 2.0L);
    const Extended F = run.extended(4);
    const double R = static_cast<double>(fabsE(run.extended(5)));

    const float across = alongX ? J : I;  // the width to cover, signed
    const float length = alongX ? I : J;  // the length of every pass
    const int sign = across >= 0 ? 1 : -1;
    float s = toSingle((sign * static_cast<Extended>(P)) * D);
    float remaining = toSingle(fabsE(across));

    // The passes must advance, and in steps that single precision can still count.
    const float spacing = toSingle(static_cast<Extended>(P) * D);
    if (remaining > 0) {
        if (spacing <= 0)
            throw CycleRefused(QStringLiteral("The pass spacing must be greater than 0: check D and P."));
        if (toSingle(static_cast<Extended>(remaining) - std::fabs(s)) == remaining)
            throw CycleRefused(QStringLiteral("The width is too large for the pass spacing: the passes would not end."));
        CycleRun::expectLines(4.0L * (static_cast<Extended>(remaining) / std::fabs(s) + 2));
    }

    QString zText = run.zText();
    run.findStart();
    if (zText.isEmpty())
        zText = QStringLiteral("0");
    const float startZ = run.incremental() ? 0.0f : CycleRun::convertText(zText);
    run.closePanel();

    Extended& along = alongX ? run.WordValueX : run.WordValueY;
    Extended& step = alongX ? run.WordValueY : run.WordValueX;
    const float startAlong = alongX ? run.StartPointX : run.StartPointY;
    const char alongLetter = alongX ? 'X' : 'Y';
    const char stepLetter = alongX ? 'Y' : 'X';
    run.WordValueX = run.StartPointX;
    run.WordValueY = run.StartPointY;
    Extended z = startZ;

    auto pass = [&] {
        along = static_cast<Extended>(startAlong) + length;
        run.write(run.line().code("G1").word(alongLetter, along).word('F', F));
    };
    auto returnAndDrop = [&] {
        if (run.incremental()) {
            run.WordValueX = 0;
            run.WordValueY = 0;
            z = 0;
        }
        along = along - length;
        step = step + s;
        run.write(run.line().word(alongLetter, along).word(stepLetter, step));
        z = z - R;
        run.write(run.line().word('Z', z));
    };

    for (;;) {
        pass();
        z = static_cast<Extended>(startZ) + R;
        run.write(run.line().code("G0").word('Z', z));
        if (static_cast<Extended>(remaining) - std::fabs(s) <= 0)
            break;
        returnAndDrop();
        remaining = toSingle(static_cast<Extended>(remaining) - std::fabs(s));
    }
    s = toSingle(sign * static_cast<Extended>(remaining));
    returnAndDrop();
    pass();
}

}  // namespace korv::cycles
