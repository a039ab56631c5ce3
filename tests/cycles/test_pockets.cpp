// Zig-zag and spiral pockets, round milling and rectangle finishing: the worked
// examples line for line, the cut last lap and the refusals.
#include "cycles/CycleFrame.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace korv::cycles;

namespace {

const QString kMetric = QStringLiteral("0.0##");

// Builds the start point from texts rather than numbers, so a case can pass text that does not
// convert, such as "1.2.3", "-" or "x", and expect a Convert refusal. The third text is the mode.
// The cases show that "90" writes absolute targets and "91" writes moves from the previous point:
// the first zig-zag pass ends at G1X45.0 in 90 but at G1X40.0 (5 + 40 = 45) in 91.
StartTexts at(const char* x, const char* y, const char* mode = "90") {
    return {QString::fromLatin1(x), QString::fromLatin1(y), QString::fromLatin1(mode)};
}
// Incremental start with empty X and Y. The rectangle case "inside radius 91" succeeds with the
// start "1.2.3" and "-", so in mode 91 those start texts are never converted.
const StartTexts kInc = at("", "", "91");

// One run that must succeed; it is checked line for line by expectLines.
struct Case {
    const char* name;
    int index;
    // The comment row above each test's table names the field letters in this order; the number of
    // fields differs by cycle (nine for zig-zag and spiral, ten for round milling and rectangle
    // finishing).
    QStringList fields;  // panel order
    StartTexts start;
    QString expected;  // lines separated by " / "
};

// Every case in a table goes through this one helper, so SCOPED_TRACE puts the case name on any
// failure. A pass needs an empty error, closes() true and exactly the expected lines, in order.
void expectLines(const Case& c) {
    SCOPED_TRACE(c.name);
    CycleRun r(c.index, c.fields, kMetric, c.start);
    const CycleResult res = runCycle(r);
    EXPECT_EQ(res.error, QString());
    EXPECT_TRUE(res.closes());
    EXPECT_EQ(res.lines.join(QStringLiteral(" / ")), c.expected);
}

// One run that must be refused: the error kind, the exact message, and which field or start text
// causes it.
struct Refusal {
    const char* name;
    int index;
    QStringList fields;
    StartTexts start;
    CycleErrorKind kind;
    const char* error;
};

// A refusal must write no lines at all and report closes() false, besides matching the kind and
// the message word for word.
void expectRefused(const Refusal& c) {
    SCOPED_TRACE(c.name);
    CycleRun r(c.index, c.fields, kMetric, c.start);
    const CycleResult res = runCycle(r);
    EXPECT_EQ(res.kind, c.kind);
    EXPECT_EQ(res.error, QString::fromLatin1(c.error));
    EXPECT_FALSE(res.closes());
    EXPECT_TRUE(res.lines.isEmpty());
}

// One message is shared by the zig-zag, spiral and round cases that would exceed the line limit it
// names.
const char* const kTooManyLines = "This cycle would write more than 100000 lines. Check its fields.";

}  // namespace

// Index 12 runs the passes along X and index 13 along Y. The spacing is 2 x D x P / 100: D 5 with
// P 50 gives 5, and P 70 gives 7. With P 70 the passes sit at Y 5, 12, 19, and the last one is
// clamped to 25, which is J 30 minus D + K 5, instead of 26. With I -50 the pocket runs from X 10
// down to -40, and K 1 keeps the tool centre between X 4 and -34 and between Y 26 and 44. The
// absolute cases start at the same X5.0Y5.0 whatever the start point.
TEST(ZigZagPocket, WorkedExamplesAndEdges) {
    // X Y I J D K P F E
    const Case cases[] = {
        {"x 90", 12, {"0", "0", "50", "30", "5", "0", "50", "200", "100"}, at("7", "7"),
         "G1X5.0Y5.0F100.0 / G1X45.0F200.0 / Y10.0 / G1X5.0F200.0 / Y15.0 / G1X45.0F200.0 / Y20.0 / "
         "G1X5.0F200.0 / Y25.0 / G1X45.0"},
        {"x 91", 12, {"0", "0", "50", "30", "5", "0", "50", "200", "100"}, kInc,
         "G1X5.0Y5.0F100.0 / G1X40.0F200.0 / Y5.0 / G1X-40.0F200.0 / Y5.0 / G1X40.0F200.0 / Y5.0 / "
         "G1X-40.0F200.0 / Y5.0 / G1X40.0"},
        {"x P70", 12, {"0", "0", "50", "30", "5", "0", "70", "200", "100"}, at("0", "0"),
         "G1X5.0Y5.0F100.0 / G1X45.0F200.0 / Y12.0 / G1X5.0F200.0 / Y19.0 / G1X45.0F200.0 / Y25.0 / G1X5.0"},
        {"x P empty is 70", 12, {"0", "0", "50", "30", "5", "0", "", "200", "100"}, at("0", "0"),
         "G1X5.0Y5.0F100.0 / G1X45.0F200.0 / Y12.0 / G1X5.0F200.0 / Y19.0 / G1X45.0F200.0 / Y25.0 / G1X5.0"},
        {"x negative I, allowance", 12, {"10", "20", "-50", "30", "5", "1", "50", "200", "100"}, at("0", "0"),
         "G1X4.0Y26.0F100.0 / G1X-34.0F200.0 / Y31.0 / G1X4.0F200.0 / Y36.0 / G1X-34.0F200.0 / Y41.0 / "
         "G1X4.0F200.0 / Y44.0 / G1X-34.0"},
        {"x width below spacing", 12, {"0", "0", "50", "12", "5", "0", "50", "200", "100"}, at("0", "0"),
         "G1X5.0Y5.0F100.0 / G1X45.0F200.0 / Y7.0 / G1X5.0"},
        {"x negative J", 12, {"0", "0", "50", "-12", "5", "0", "50", "200", "100"}, at("0", "0"),
         "G1X5.0Y-5.0F100.0 / G1X45.0F200.0 / Y-7.0 / G1X5.0"},
        {"x exact fit", 12, {"0", "0", "10", "10", "5", "0", "50", "200", "100"}, at("0", "0"),
         "G1X5.0Y5.0F100.0 / G1X5.0F200.0 / Y5.0 / G1X5.0"},
        {"y 90", 13, {"0", "0", "30", "50", "5", "0", "50", "200", "100"}, at("0", "0"),
         "G1X5.0Y5.0F100.0 / G1Y45.0F200.0 / X10.0 / G1Y5.0F200.0 / X15.0 / G1Y45.0F200.0 / X20.0 / "
         "G1Y5.0F200.0 / X25.0 / G1Y45.0"},
        {"y 91", 13, {"0", "0", "30", "12", "5", "0", "50", "200", "100"}, kInc,
         "G1X5.0Y5.0F100.0 / G1Y2.0F200.0 / X5.0 / G1Y-2.0F200.0 / X5.0 / G1Y2.0F200.0 / X5.0 / "
         "G1Y-2.0F200.0 / X5.0 / G1Y2.0"},
    };
    for (const Case& c : cases)
        expectLines(c);

    // An empty P is accepted as 70, and the returned fields carry that value back at index 6.
    CycleRun r(12, {"0", "0", "50", "30", "5", "0", "", "200", "100"}, kMetric, at("0", "0"));
    EXPECT_EQ(runCycle(r).fields[6], "70");
}

// Step 5 comes from D 5 and P 50. The tool centre may reach X 6..54 and Y 6..24, since D + K is 6.
// The laps grow around the middle line Y 15, first 2.5 from it, then 7.5, then cut to 9 so they
// end exactly at 6 and 24. A start near X 0 enters at X15; a start at X 50 enters at X45 and runs
// each lap the other way round.
TEST(SpiralPocket, WorkedExamples) {
    // X Y I J D K P F E
    const QStringList x6030 = {"0", "0", "60", "30", "5", "1", "50", "200", "100"};
    // With the pocket long in Y (index 15), the entry stays at Y15 next to start Y 0 even though
    // start X is 99.
    const Case cases[] = {
        {"x near end", 14, x6030, at("0", "0"),
         "G1X15.0Y15.0F100.0 / G1X12.5Y12.5F200.0 / X47.5 / Y17.5 / X12.5 / Y12.5 / G1X7.5Y7.5F200.0 / X52.5 / "
         "Y22.5 / X7.5 / Y7.5 / G1X6.0Y6.0F200.0 / X54.0 / Y24.0 / X6.0 / Y6.0"},
        {"x far end", 14, x6030, at("50", "0"),
         "G1X45.0Y15.0F100.0 / G1X47.5Y17.5F200.0 / X12.5 / Y12.5 / X47.5 / Y17.5 / G1X52.5Y22.5F200.0 / X7.5 / "
         "Y7.5 / X52.5 / Y22.5 / G1X54.0Y24.0F200.0 / X6.0 / Y6.0 / X54.0 / Y24.0"},
        {"x half way is far", 14, x6030, at("-30", "0"),
         "G1X45.0Y15.0F100.0 / G1X47.5Y17.5F200.0 / X12.5 / Y12.5 / X47.5 / Y17.5 / G1X52.5Y22.5F200.0 / X7.5 / "
         "Y7.5 / X52.5 / Y22.5 / G1X54.0Y24.0F200.0 / X6.0 / Y6.0 / X54.0 / Y24.0"},
        {"x 91", 14, x6030, kInc,
         "G1X15.0Y15.0F100.0 / G1X-2.5Y-2.5F200.0 / X35.0 / Y5.0 / X-35.0 / Y-5.0 / G1X-5.0Y-5.0F200.0 / X45.0 / "
         "Y15.0 / X-45.0 / Y-15.0 / G1X-1.5Y-1.5F200.0 / X48.0 / Y18.0 / X-48.0 / Y-18.0"},
        {"y near end", 15, {"0", "0", "30", "60", "5", "1", "50", "200", "100"}, at("99", "0"),
         "G1X15.0Y15.0F100.0 / G1X12.5Y12.5F200.0 / X17.5 / Y47.5 / X12.5 / Y12.5 / G1X7.5Y7.5F200.0 / X22.5 / "
         "Y52.5 / X7.5 / Y7.5 / G1X6.0Y6.0F200.0 / X24.0 / Y54.0 / X6.0 / Y6.0"},
        // R - H exactly 0 after the first lap: the last lap steps a full S.
        {"x laps 2.5 and 5", 14, {"0", "0", "60", "27", "5", "1", "50", "200", "100"}, at("0", "0"),
         "G1X13.5Y13.5F100.0 / G1X11.0Y11.0F200.0 / X49.0 / Y16.0 / X11.0 / Y11.0 / G1X6.0Y6.0F200.0 / X54.0 / "
         "Y21.0 / X6.0 / Y6.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
}

// Width 14 with walls 6 in leaves Y 6..8 around the middle line Y 7. With width 12 the range
// shrinks to Y 6 alone, and the lap is written with zero height.
TEST(SpiralPocket, NarrowPocketGetsOneLapCutToWhatIsLeft) {
    // Width 14: the last lap lies 1 from the middle line, less than the half step
    // 2.5. One lap of 1 keeps the tool 6 from the walls (Y between 6 and 8).
    const Case cases[] = {
        {"x cut", 14, {"0", "0", "60", "14", "5", "1", "50", "200", "100"}, at("0", "0"),
         "G1X7.0Y7.0F100.0 / G1X6.0Y6.0F200.0 / X54.0 / Y8.0 / X6.0 / Y6.0"},
        {"x no room to step", 14, {"0", "0", "60", "12", "5", "1", "50", "200", "100"}, at("0", "0"),
         "G1X6.0Y6.0F100.0 / G1X6.0Y6.0F200.0 / X54.0 / Y6.0 / X6.0 / Y6.0"},
        {"y cut 91", 15, {"0", "0", "14", "60", "5", "1", "50", "200", "100"}, kInc,
         "G1X7.0Y7.0F100.0 / G1X-1.0Y-1.0F200.0 / X2.0 / Y48.0 / X-2.0 / Y-48.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
}

// The inside cases (16, 17) begin Q 12 in from the outer lap, which is D + K = 6 from the walls,
// so the entry is at 18. Each lap then moves 5 outward, to 13 and 8, and the last one is cut to 6.
// Index 18 mills outside the rectangle: the entry is at -18 and the laps narrow to -13, -8 and -6.
// The same start point selects A for 16 but B for 17, so the two indices choose the near and far
// ends differently.
TEST(RoundMilling, WorkedExamples) {
    // X Y I J D K P Q F E
    const QStringList inside = {"0", "0", "60", "40", "5", "1", "50", "12", "200", "100"};
    const QStringList outside = {"0", "0", "40", "20", "5", "1", "50", "12", "200", "100"};
    const QString A =
        "G1X18.0Y18.0F100.0 / G1X13.0Y13.0F200.0 / X47.0 / Y27.0 / X13.0 / Y13.0 / G1X8.0Y8.0F200.0 / X52.0 / "
        "Y32.0 / X8.0 / Y8.0 / G1X6.0Y6.0F200.0 / X54.0 / Y34.0 / X6.0 / Y6.0";
    const QString B =
        "G1X42.0Y22.0F100.0 / G1X47.0Y27.0F200.0 / X13.0 / Y13.0 / X47.0 / Y27.0 / G1X52.0Y32.0F200.0 / X8.0 / "
        "Y8.0 / X52.0 / Y32.0 / G1X54.0Y34.0F200.0 / X6.0 / Y6.0 / X54.0 / Y34.0";
    const QString C =
        "G1X-18.0Y-18.0F100.0 / G1X-13.0Y-13.0F200.0 / X53.0 / Y33.0 / X-13.0 / Y-13.0 / G1X-8.0Y-8.0F200.0 / "
        "X48.0 / Y28.0 / X-8.0 / Y-8.0 / G1X-6.0Y-6.0F200.0 / X46.0 / Y26.0 / X-6.0 / Y-6.0";
    // The start point is given to index 18 too, yet C comes out for X 500: the outside laps in
    // absolute mode do not depend on it.
    const Case cases[] = {
        {"16 near", 16, inside, at("0", "0"), A},
        {"16 far", 16, inside, at("50", "0"), B},
        {"16 half way is far", 16, inside, at("30", "99"), B},
        {"17 near", 17, inside, at("50", "0"), A},
        {"17 far", 17, inside, at("0", "30"), B},
        {"18", 18, outside, at("500", "-7"), C},
        {"18 91", 18, outside, kInc,
         "G1X-18.0Y-18.0F100.0 / G1X5.0Y5.0F200.0 / X66.0 / Y46.0 / X-66.0 / Y-46.0 / G1X5.0Y5.0F200.0 / X56.0 / "
         "Y36.0 / X-56.0 / Y-36.0 / G1X2.0Y2.0F200.0 / X52.0 / Y32.0 / X-52.0 / Y-32.0"},
        // Q 10 with S 5: R - H exactly 0, two laps of 5.
        {"16 Q10", 16, {"0", "0", "60", "40", "5", "1", "50", "10", "200", "100"}, at("0", "0"),
         "G1X16.0Y16.0F100.0 / G1X11.0Y11.0F200.0 / X49.0 / Y29.0 / X11.0 / Y11.0 / G1X6.0Y6.0F200.0 / X54.0 / "
         "Y34.0 / X6.0 / Y6.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
}

// With Q below the step 5 there is a single lap: Q 3 goes from 9 to 6, and Q 0 writes a
// zero-length entry move at 6.
TEST(RoundMilling, TravelBelowTheStepGetsOneLapCutToWhatIsLeft) {
    const Case cases[] = {
        {"inside Q3", 16, {"0", "0", "60", "40", "5", "1", "50", "3", "200", "100"}, at("0", "0"),
         "G1X9.0Y9.0F100.0 / G1X6.0Y6.0F200.0 / X54.0 / Y34.0 / X6.0 / Y6.0"},
        {"outside Q3", 18, {"0", "0", "40", "20", "5", "1", "50", "3", "200", "100"}, at("0", "0"),
         "G1X-9.0Y-9.0F100.0 / G1X-6.0Y-6.0F200.0 / X46.0 / Y26.0 / X-6.0 / Y-6.0"},
        {"outside Q0", 18, {"0", "0", "40", "20", "5", "1", "50", "0", "200", "100"}, at("0", "0"),
         "G1X-6.0Y-6.0F100.0 / G1X-6.0Y-6.0F200.0 / X46.0 / Y26.0 / X-6.0 / Y-6.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
}

TEST(RectangleFinish, WorkedExamples) {
    // X Y I J D B K R F E
    const Case cases[] = {
        {"inside radius", 19, {"0", "0", "60", "40", "5", "8", "0", "10", "300", "100"}, at("3", "4"),
         "G1X30.0Y15.0F100.0 / X20.0 / G3X30.0Y5.0I10.0J0 / G1X52.0F300.0 / G3X55.0Y8.0R3.0 / G1Y32.0 / "
         "G3X52.0Y35.0R3.0 / G1X8.0 / G3X5.0Y32.0R3.0 / G1Y8.0 / G3X8.0Y5.0R3.0 / G1X30.0 / G3X40.0Y15.0I0J10.0 / "
         "G1X30.0"},
        {"inside radius 91", 19, {"0", "0", "60", "40", "5", "8", "0", "10", "300", "100"}, at("1.2.3", "-", "91"),
         "G1X30.0Y15.0F100.0 / X-10.0 / G3X10.0Y-10.0I10.0J0 / G1X22.0F300.0 / G3X3.0Y3.0R3.0 / G1Y24.0 / "
         "G3X-3.0Y3.0R3.0 / G1X-44.0 / G3X-3.0Y-3.0R3.0 / G1Y-24.0 / G3X3.0Y-3.0R3.0 / G1X22.0 / "
         "G3X10.0Y10.0I0J10.0 / G1X-10.0"},
        {"inside negative I", 19, {"0", "0", "-60", "40", "5", "8", "0", "10", "300", "100"}, at("0", "0"),
         "G1X-30.0Y15.0F100.0 / X-20.0 / G2X-30.0Y5.0I-10.0J0 / G1X-52.0F300.0 / G2X-55.0Y8.0R3.0 / G1Y32.0 / "
         "G2X-52.0Y35.0R3.0 / G1X-8.0 / G2X-5.0Y32.0R3.0 / G1Y8.0 / G2X-8.0Y5.0R3.0 / G1X-30.0 / "
         "G2X-40.0Y15.0I0J10.0 / G1X-30.0"},
        {"inside sharp", 19, {"0", "0", "60", "40", "5", "0", "0", "10", "300", "100"}, at("0", "0"),
         "G1X30.0Y15.0F100.0 / X20.0 / G3X30.0Y5.0I10.0J0 / G1X55.0F300.0 / G1Y35.0 / G1X5.0 / G1Y5.0 / G1X30.0 / "
         "G3X40.0Y15.0I0J10.0 / G1X30.0"},
        {"inside B empty", 19, {"0", "0", "60", "40", "5", "", "0", "10", "300", "100"}, at("0", "0"),
         "G1X30.0Y15.0F100.0 / X20.0 / G3X30.0Y5.0I10.0J0 / G1X55.0F300.0 / G1Y35.0 / G1X5.0 / G1Y5.0 / G1X30.0 / "
         "G3X40.0Y15.0I0J10.0 / G1X30.0"},
        {"outside chamfer", 20, {"0", "0", "60", "40", "5", "-4", "0", "10", "300", "100"}, at("0", "0"),
         "G1X30.0Y-15.0F100.0 / X40.0 / G3X30.0Y-5.0I-10.0J0 / G1X1.929F300.0 / X-5.0Y1.929 / G1Y38.071 / "
         "X1.929Y45.0 / G1X58.071 / X65.0Y38.071 / G1Y1.929 / X58.071Y-5.0 / G1X30.0 / G3X20.0Y-15.0I0J-10.0 / "
         "G1X30.0"},
        {"outside radius", 20, {"0", "0", "60", "40", "5", "8", "0", "10", "300", "100"}, at("0", "0"),
         "G1X30.0Y-15.0F100.0 / X40.0 / G3X30.0Y-5.0I-10.0J0 / G1X8.0F300.0 / G2X-5.0Y8.0R13.0 / G1Y32.0 / "
         "G2X8.0Y45.0R13.0 / G1X52.0 / G2X65.0Y32.0R13.0 / G1Y8.0 / G2X52.0Y-5.0R13.0 / G1X30.0 / "
         "G3X20.0Y-15.0I0J-10.0 / G1X30.0"},
    };
    for (const Case& c : cases)
        expectLines(c);

    // An empty B runs as 0 and is written back as "0" at index 5.
    CycleRun r(19, {"0", "0", "60", "40", "5", "", "0", "10", "300", "100"}, kMetric, at("0", "0"));
    EXPECT_EQ(runCycle(r).fields[5], "0");
}

// Each message quotes the rule it checks. I 8 is below 2 x (5 + 0) = 10. For round milling, J 20
// is below 2 x (1 + 5) + 12 = 24. For the chamfer, 2 is below 0.5858 x 5 = 2.929. The "too many"
// cases use a spacing of 0.1 over 100000, which means about a million passes. The "stalls" cases
// make the step tiny next to a huge size. An empty F or an unreadable start text is a Convert
// error that quotes the text.
TEST(PocketCycles, RefusalsWriteNothingAndLeaveThePanelOpen) {
    using K = CycleErrorKind;
    const Refusal cases[] = {
        // zig-zag: X Y I J D K P F E
        {"zigzag narrower than tool along the passes", 12, {"0", "0", "8", "30", "5", "0", "50", "200", "100"},
         at("0", "0"), K::Refused,
         "The pocket is too small for the tool and the allowance: I and J must each be at least 2 x (D + K)."},
        {"zigzag narrower than tool across", 13, {"0", "0", "30", "8", "5", "0", "50", "200", "100"}, at("0", "0"),
         K::Refused,
         "The pocket is too small for the tool and the allowance: I and J must each be at least 2 x (D + K)."},
        {"zigzag spacing 0", 12, {"0", "0", "50", "30", "5", "0", "0", "200", "100"}, at("0", "0"), K::Refused,
         "The pass spacing must be greater than 0: check D and P."},
        {"zigzag stalls", 12, {"0", "0", "50", "1000000000000", "0.0001", "0", "50", "200", "100"}, at("0", "0"),
         K::Refused, "The pocket is too large for the pass spacing: the passes would not end."},
        {"zigzag too many passes", 12, {"0", "0", "50", "100000", "0.5", "0", "10", "200", "100"}, at("0", "0"),
         K::Refused, kTooManyLines},
        {"zigzag field", 12, {"0", "0", "50", "30", "5", "0", "50", "", "100"}, at("0", "0"), K::Convert,
         "'' is not a valid floating point value"},
        // spiral: X Y I J D K P F E
        {"spiral narrower than tool", 14, {"0", "0", "60", "10", "5", "1", "50", "200", "100"}, at("0", "0"),
         K::Refused,
         "The pocket is too narrow for the tool and the allowance: its width must be at least 2 x (D + K)."},
        {"spiral step 0", 15, {"0", "0", "30", "60", "5", "1", "0", "200", "100"}, at("0", "0"), K::Refused,
         "The step must be greater than 0: check D and P."},
        {"spiral stalls", 14, {"0", "0", "2000000000000", "1000000000000", "0.0001", "0", "50", "200", "100"}, at("0", "0"),
         K::Refused, "The pocket is too large for the step: the laps would not end."},
        {"spiral too many laps", 14, {"0", "0", "200000", "100000", "0.5", "0", "10", "200", "100"}, at("0", "0"),
         K::Refused, kTooManyLines},
        {"spiral bad start", 14, {"0", "0", "60", "30", "5", "1", "50", "200", "100"}, at("1.2.3", "0"),
         K::Convert, "'1.2.3' is not a valid floating point value"},
        {"spiral x on a pocket long in Y", 14, {"0", "0", "30", "60", "5", "1", "50", "200", "100"}, at("0", "0"),
         K::Refused, "The pocket is longer in Y than the laps allow: use Spiral Ydir."},
        {"spiral y on a pocket long in X", 15, {"0", "0", "60", "30", "5", "1", "50", "200", "100"}, at("0", "0"),
         K::Refused, "The pocket is longer in X than the laps allow: use Spiral Xdir."},
        // round milling: X Y I J D K P Q F E
        {"round negative travel", 16, {"0", "0", "60", "40", "5", "1", "50", "-2", "200", "100"}, at("0", "0"),
         K::Refused, "The travel Q must not be negative."},
        {"round laps do not fit", 17, {"0", "0", "60", "20", "5", "1", "50", "12", "200", "100"}, at("0", "0"),
         K::Refused, "The laps do not fit into the rectangle: I and J must each be at least 2 x (K + D) + Q."},
        {"round step 0", 18, {"0", "0", "60", "40", "0", "1", "50", "12", "200", "100"}, at("0", "0"), K::Refused,
         "The step must be greater than 0: check D and P."},
        {"round stalls", 18, {"0", "0", "60", "40", "0.0001", "1", "50", "1000000000000", "200", "100"}, at("0", "0"),
         K::Refused, "The travel is too large for the step: the laps would not end."},
        {"round too many laps", 18, {"0", "0", "60", "40", "0.5", "1", "10", "100000", "200", "100"}, at("0", "0"),
         K::Refused, kTooManyLines},
        {"round outside converts the start", 18, {"0", "0", "40", "20", "5", "1", "50", "12", "200", "100"},
         at("-", "0"), K::Convert, "'-' is not a valid floating point value"},
        // rectangle finishing: X Y I J D B K R F E
        {"rect radius below tool", 19, {"0", "0", "60", "40", "5", "3", "0", "10", "300", "100"}, at("0", "0"),
         K::Refused, "The corner radius is smaller than the tool radius: B must be at least D."},
        {"rect chamfer below tool", 19, {"0", "0", "60", "40", "5", "-2", "0", "10", "300", "100"}, at("0", "0"),
         K::Refused, "The chamfer is too small for the tool: -B must be at least 0.5858 x D."},
        {"rect inside too small", 19, {"0", "0", "12", "40", "5", "8", "0", "10", "300", "100"}, at("0", "0"),
         K::Refused, "The corners and the allowance do not fit on the rectangle: check I, J, B, K and D."},
        {"rect outside radius too large", 20, {"0", "0", "10", "40", "5", "8", "0", "10", "300", "100"},
         at("0", "0"), K::Refused,
         "The corners and the allowance do not fit on the rectangle: check I, J, B, K and D."},
        {"rect negative lead", 20, {"0", "0", "60", "40", "5", "8", "0", "-10", "300", "100"}, at("0", "0"),
         K::Refused, "The lead radius R must not be negative."},
        {"rect lead wider than the side", 19, {"0", "0", "60", "40", "5", "8", "0", "26", "300", "100"},
         at("0", "0"), K::Refused, "The lead radius R is too large for the rectangle."},
        {"rect lead through the corner radius", 19, {"0", "0", "60", "40", "5", "15", "0", "24.5", "300", "100"},
         at("0", "0"), K::Refused, "The lead radius R is too large for the rectangle."},
        {"rect lead through the chamfer", 19, {"0", "0", "60", "40", "5", "-15", "0", "23", "300", "100"},
         at("0", "0"), K::Refused, "The lead radius R is too large for the rectangle."},
        {"rect lead higher than the pocket", 19, {"0", "0", "60", "25", "5", "8", "0", "16", "300", "100"},
         at("0", "0"), K::Refused, "The lead radius R is too large for the rectangle."},
        {"rect bad start", 20, {"0", "0", "60", "40", "5", "8", "0", "10", "300", "100"}, at("0", "x"),
         K::Convert, "'x' is not a valid floating point value"},
    };
    for (const Refusal& c : cases)
        expectRefused(c);
}

// Index 14 (laps along X) still runs when I 50 is a little below J 60, and no coordinate written
// may leave X 6..44 or Y 6..54.
TEST(SpiralPocket, SlightlyShortPocketStillFitsTheLaps) {
    // I 50 below J 60: the X sides start negative and run the other way, yet every
    // lap stays 6 from the walls (X 6 to 44, Y 6 to 54).
    CycleRun r(14, {"0", "0", "50", "60", "5", "1", "50", "200", "100"}, kMetric, at("0", "0"));
    const CycleResult res = runCycle(r);
    EXPECT_EQ(res.error, QString());
    for (const QString& line : res.lines)
        for (const QString& word : line.split(QRegularExpression(QStringLiteral("(?=[XY])")), Qt::SkipEmptyParts)) {
            if (!word.startsWith('X') && !word.startsWith('Y'))
                continue;
            // Cuts off a trailing F word, so "Y6.0F200.0" reads as 6.0. The 1e-9 margins allow for
            // rounding in the printed values.
            const double v = word.mid(1).section('F', 0, 0).toDouble();
            const double far = word.startsWith('X') ? 44.0 : 54.0;
            EXPECT_GE(v, 6.0 - 1e-9) << line.toStdString();
            EXPECT_LE(v, far + 1e-9) << line.toStdString();
        }
}

// B 5 equals D 5, so the path's corner radius B - D is 0. Each corner still gets a G3 with R0.0 at
// the point the side ends, and the line count stays at the 14 of the radius case.
TEST(RectangleFinish, RadiusEqualToTheToolIsASharpPathCorner) {
    CycleRun r(19, {"0", "0", "60", "40", "5", "5", "0", "10", "300", "100"}, kMetric, at("0", "0"));
    const CycleResult res = runCycle(r);
    ASSERT_EQ(res.lines.size(), 14);
    EXPECT_EQ(res.lines[3], "G1X55.0F300.0");
    EXPECT_EQ(res.lines[4], "G3X55.0Y5.0R0.0");
}

// R 23 with B 8 is accepted. The entry sits at Y 28, and the lead-out ends at X53Y28, above the
// corner arc that reaches to Y 35. With B 15, R 24 passes while 24.5 is refused in the refusal
// test above. With the chamfer B -15, R 18 passes while 23 is refused.
TEST(RectangleFinish, LeadArcsMayReachPastTheStraightSideWhileTheyStayInside) {
    // X Y I J D B K R F E: the lead-out ends above a corner arc (B 8), or within the
    // rounded corner above it (B 15, 0.15 inside its arc); a chamfer (B -15) leaves
    // room for R 18 (R 23 is refused above).
    const Case cases[] = {
        {"past the straight part", 19, {"0", "0", "60", "40", "5", "8", "0", "23", "300", "100"}, at("0", "0"),
         "G1X30.0Y28.0F100.0 / X7.0 / G3X30.0Y5.0I23.0J0 / G1X52.0F300.0 / G3X55.0Y8.0R3.0 / G1Y32.0 / "
         "G3X52.0Y35.0R3.0 / G1X8.0 / G3X5.0Y32.0R3.0 / G1Y8.0 / G3X8.0Y5.0R3.0 / G1X30.0 / G3X53.0Y28.0I0J23.0 / "
         "G1X30.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
    // Only an empty error is required here; the fields are printed with any failure, so it shows
    // which of the two sets failed.
    for (const QStringList& fields : {QStringList{"0", "0", "60", "40", "5", "15", "0", "24", "300", "100"},
                                      QStringList{"0", "0", "60", "40", "5", "-15", "0", "18", "300", "100"}}) {
        CycleRun r(19, fields, kMetric, at("0", "0"));
        EXPECT_EQ(runCycle(r).error, QString()) << fields.join(' ').toStdString();
    }
}
