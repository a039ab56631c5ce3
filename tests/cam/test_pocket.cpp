// Rough pocket: the contour reader and the tool path.
#include "cam/pocket.h"

#include "core/errors.h"
#include "core/gcodetext.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;
using namespace korv::cam;

namespace {

// Forwards to ReadContour. The refusal slot defaults to null, so tests that expect a clean read
// can leave it out. Tests that pass a slot check it is filled when a block is refused.
Contour read(PocketReader& r, const QStringList& lines, std::optional<PocketMessage>* refused = nullptr) {
    return r.ReadContour(lines, refused);
}

// Builds a reader whose start point comes from text. The start point is parsed here, so an empty
// coordinate or a mode such as "9x" throws ConvertError from this helper. "90" reads absolute
// words and "91" incremental ones.
PocketReader readerAt(const char* x, const char* y, const char* mode = "90") {
    PocketReader r;
    r.setStartPoint(x, y, mode);
    return r;
}

}  // namespace

// Seven lines are given, but the empty sixth line ends the read. That is why "G1 X99" never
// becomes an element and the last index is 4.
TEST(PocketReader, LinesArcsAndModalWords) {
    PocketReader r = readerAt("0", "0");
    const Contour c = read(r, {"G1 X10 Y0", "Y-5", "G2 X10 Y-15 R5", "G3X20Y-15I5J0", "G02 X30", "", "G1 X99"});
    ASSERT_EQ(c.last, 4);
    ASSERT_EQ(c.elements.size(), 5u);
    const ContourElement& l0 = c.elements[0];
    // Kind holds the G number. AngleOrRadius holds a heading in degrees for lines and a radius for
    // arcs.
    EXPECT_EQ(l0.Kind, 1);
    EXPECT_FLOAT_EQ(l0.AngleOrRadius, 0);
    const ContourElement& l1 = c.elements[1];  // G1 repeated, X kept at 10
    EXPECT_EQ(l1.Kind, 1);
    EXPECT_FLOAT_EQ(l1.X2, 10);
    EXPECT_FLOAT_EQ(l1.Y2, -5);
    // From (10,0) to (10,-5) the heading is straight down. Counted counter-clockwise from +X, that
    // is 270.
    EXPECT_FLOAT_EQ(l1.AngleOrRadius, 270);
    const ContourElement& a2 = c.elements[2];  // chord = 2r: a half circle, centre midway
    EXPECT_EQ(a2.Kind, 2);
    EXPECT_FLOAT_EQ(a2.AngleOrRadius, 5);
    EXPECT_FLOAT_EQ(a2.CX, 10);
    EXPECT_FLOAT_EQ(a2.CY, -10);
    // I5 J0 is taken from the arc's start (10,-15), which puts the centre at (15,-15). The
    // distance from there to the start gives radius 5.
    const ContourElement& a3 = c.elements[3];
    EXPECT_EQ(a3.Kind, 3);
    EXPECT_FLOAT_EQ(a3.CX, 15);
    EXPECT_FLOAT_EQ(a3.CY, -15);
    EXPECT_FLOAT_EQ(a3.AngleOrRadius, 5);
    EXPECT_EQ(c.elements[4].Kind, 2);  // "G02", no I J: radius 0
    EXPECT_FLOAT_EQ(c.elements[4].AngleOrRadius, 0);
    // After the read, the reader keeps the last point and the modal G. Here "G02" is stored as 2.
    EXPECT_FLOAT_EQ(r.CurrentX, 30);
    EXPECT_EQ(r.BlockG, 2);
}

TEST(PocketReader, RadiusCentresAndDirections) {
    struct Case {
        const char* block;
        float cx, cy, r;
    };
    // Worked centre for "G2 X6 Y0 R5": the half chord is 3, so the centre lies sqrt(25-9)=4 from
    // the midpoint, on the right of travel, at (3,-4). For R5.0002, 2r exceeds the chord by
    // 0.0004, beyond the 0.0002 tolerance, so the offset is sqrt(5.0002²-25)≈0.0447.
    const Case cases[] = {
        {"G2 X10 Y0 R5", 5, 0, 5},
        {"G3 X10 Y0 R5", 5, 0, 5},
        {"G2 X10 Y0 R5.00005", 5, 0, 5.00005f},  // 2r within 0.0002 of the chord
        {"G2 X10 Y0 R5.0002", 5, -0.0447f, 5.0002f},
        {"G2 X6 Y0 R5", 3, -4, 5},             // clockwise: centre to the right
        {"G3 X6 Y0 R5", 3, 4, 5},
        {"G3 X0 Y6 R5", -4, 3, 5},
    };
    for (const Case& c : cases) {
        PocketReader r = readerAt("0", "0");
        const Contour k = read(r, {c.block});
        ASSERT_EQ(k.elements.size(), 1u) << c.block;
        EXPECT_NEAR(k.elements[0].CX, c.cx, 1e-4) << c.block;
        EXPECT_NEAR(k.elements[0].CY, c.cy, 1e-4) << c.block;
        EXPECT_NEAR(k.elements[0].AngleOrRadius, c.r, 1e-4) << c.block;
    }
    struct Dir {
        float x1, y1, x2, y2, angle;
    };
    // Each heading runs from (x1,y1) to (x2,y2) in degrees counter-clockwise from +X, covering
    // every octant. The caller supplies pi as the last argument.
    const Dir dirs[] = {{0, 0, 5, 0, 0},   {0, 0, 0, 5, 90},  {0, 0, -5, 0, 180}, {0, 0, 0, -5, 270},
                        {0, 0, 1, 1, 45},  {0, 0, -1, 1, 135}, {0, 0, -1, -1, 225}, {0, 0, 1, -1, 315}};
    for (const Dir& d : dirs)
        EXPECT_NEAR(DirectionAngle(d.x1, d.y1, d.x2, d.y2, 3.141592654L), d.angle, 1e-4) << d.angle;

    // A heading just below +X would round to 360: it wraps to 0, as the reader gives it.
    EXPECT_EQ(DirectionAngle(0, 0, 10, -0.000001f, 3.141592654L), 0.0f);
    // The reader applies the same wrap to a line's stored heading.
    PocketReader r = readerAt("0", "0");
    const Contour k = read(r, {"G1 X10 Y-0.000001"});
    ASSERT_EQ(k.elements.size(), 1u);
    EXPECT_EQ(k.elements[0].AngleOrRadius, 0.0f);
}

TEST(PocketReader, WordsModesAndRefusals) {
    // Incremental: words add to the current point from (0, 0), whatever X and Y say.
    PocketReader inc = readerAt("50", "50", "91");
    // Traced: X5 gives (5,0), Y5 gives (5,5), X-5 gives (0,5). The third element therefore ends at
    // (0,5), not near the start (50,50).
    Contour c = read(inc, {"G1 X5", "Y5", "X-5"});
    EXPECT_FLOAT_EQ(c.elements[2].X2, 0);
    EXPECT_FLOAT_EQ(c.elements[2].Y2, 5);

    // "+" ends a value: X+5 reads X as absent; lower case and comments are skipped.
    PocketReader r = readerAt("1", "2");
    // Second block: "g1" and "x7" are skipped, so G1 stays modal and X stays 1. "(X9)" is a
    // comment, so only Y5 moves. Third block: blanks between a letter and its digits are allowed.
    c = read(r, {"G1 X+5 Y3", "g1 x7 Y5 (X9)", "G1 X 8 Y 9 "});
    ASSERT_EQ(c.elements.size(), 3u);
    EXPECT_FLOAT_EQ(c.elements[0].X2, 1);
    EXPECT_FLOAT_EQ(c.elements[0].Y2, 3);
    EXPECT_FLOAT_EQ(c.elements[1].X2, 1);
    EXPECT_FLOAT_EQ(c.elements[1].Y2, 5);
    EXPECT_FLOAT_EQ(c.elements[2].X2, 8);
    EXPECT_FLOAT_EQ(c.elements[2].Y2, 9);

    // An empty first line: a contour with last index 0 and nothing in it.
    c = read(r, {"", "G1 X5"});
    EXPECT_EQ(c.last, 0);
    EXPECT_TRUE(c.elements.empty());

    // Only G1, G2, G3: a fresh reader has no G yet.
    std::optional<PocketMessage> refused;
    PocketReader fresh = readerAt("0", "0");
    // A fresh reader has no modal G, so a block with only X and Y is refused with the "Pocket
    // Milling" title.
    read(fresh, {"X5 Y5"}, &refused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->title, "Pocket Milling");
    EXPECT_TRUE(refused->text.startsWith("Only G1 G2 G3 may be used in Contour Def.")) << refused->text.toStdString();
    refused.reset();
    // The refusal text names the failing block by its 1-based line number and its text.
    read(r, {"G1 X5", "G0 X7"}, &refused);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->text.contains("Line 2: G0 X7"));
    // A line without length has no direction.
    refused.reset();
    PocketReader again = readerAt("0", "0");
    // "(X9)" is only a comment, so the third block does not move from (5,7). A zero-length line
    // has no heading and is refused.
    read(again, {"G1 X5", "Y7", "(X9)"}, &refused);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->text.contains("Line 3: (X9)")) << refused->text.toStdString();

    // A second decimal point, a value of blanks only, and a fractional G number all fail
    // conversion rather than being refused.
    EXPECT_THROW(read(r, {"G1 X1.2.3"}), ConvertError);
    EXPECT_THROW(read(r, {"G1 X  Y5"}), ConvertError);  // blanks only: an empty number
    EXPECT_THROW(read(r, {"G1.5 X1"}), ConvertError);
    EXPECT_THROW(readerAt("", "0"), ConvertError);
    EXPECT_THROW(readerAt("0", "0", "9x"), ConvertError);
}

TEST(PocketHelpers, CrossingsAndCorners) {
    // Crossing of the line through the first two points with a ray from (5,4.5) at heading 0. The
    // ray meets the vertical x=10 at (10,4.5). At heading 180 against a horizontal line there is
    // no crossing.
    auto p = pocket::LineCrossing(10, 0, 10, 10, 5, 4.5f, 0);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 10);
    EXPECT_FLOAT_EQ(p->y, 4.5f);
    EXPECT_FALSE(pocket::LineCrossing(0, 0, 10, 0, 5, 4.5f, 180));  // parallel

    // The heading 540 acts as 180. Moving towards -X along y=0, the circle at (5,0) radius 2 is
    // met at 7 first (nearPoint) and at 3 later (far). A tangent at y=2 still counts; y=2.1
    // misses.
    auto cc = pocket::LineCircleCrossing(0, 0, 360 + 180, 5, 0, 2);
    ASSERT_TRUE(cc);
    EXPECT_FLOAT_EQ(cc->far.x, 3);  // travelling towards -X
    EXPECT_FLOAT_EQ(cc->nearPoint.x, 7);
    EXPECT_TRUE(pocket::LineCircleCrossing(0, 2, 0, 5, 0, 2));   // tangent
    EXPECT_FALSE(pocket::LineCircleCrossing(0, 2.1f, 0, 5, 0, 2));

    // The first corner of the worked rectangle, and an inside corner.
    auto c1 = pocket::CornerCentre(5, 4.5f, 5.5f, 4.5f, 10, 10, 10, 0, 0.5f, 3);
    ASSERT_TRUE(c1);
    EXPECT_NEAR(c1->x, 9.5, 1e-5);
    EXPECT_NEAR(c1->y, 5, 1e-5);
    auto c2 = pocket::CornerCentre(10, 0, 10, 10, 0, 10, 10, 10, 0.5f, 3);
    ASSERT_TRUE(c2);
    EXPECT_NEAR(c2->x, 9.5, 1e-5);
    EXPECT_NEAR(c2->y, 9.5, 1e-5);
    EXPECT_FALSE(pocket::CornerCentre(0, 0, 10, 0, 10, 5, 0, 5, 0.5f, 3));

    // A line moved by 1 to its left, crossing a circle grown to 3.
    auto o = pocket::OffsetLineCircle(0, 0, 10, 0, 10, 1, 2, 1, true, false);
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->x, 7, 1e-5);
    EXPECT_NEAR(o->y, 1, 1e-5);
    o = pocket::OffsetLineCircle(0, 0, 10, 0, 10, -1, 2, 1, false, true);
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->x, 9, 1e-5);
    EXPECT_NEAR(o->y, -1, 1e-5);
}

namespace {

// A null expected means only that a path must be produced. toolD "1." is a diameter, which is why
// walls are cleared by 0.5.
struct PathCase {
    const char* name;
    QStringList outline;
    QStringList island;
    const char* start[2];
    int direction;
    const char* expected;  // blocks joined by " / ", or the message
    const char* title = "Pocket Milling";
    const char* toolD = "1.";
    const char* finish = "0";
};

// One reader serves outline and island. Its start point is set again before the island because
// reading moves the current point. Any refusal from either read fails the case. The formatter
// turns 5 into "5.0".
PocketResult runPath(const PathCase& c, PocketReader& r) {
    PocketInput in;
    r.setStartPoint(c.start[0], c.start[1], "90");
    std::optional<PocketMessage> refused;
    in.outline = r.ReadContour(c.outline, &refused);
    if (!c.island.isEmpty()) {
        r.setStartPoint(c.start[0], c.start[1], "90");
        in.island = r.ReadContour(c.island, &refused);
    }
    EXPECT_FALSE(refused) << c.name;
    in.startX = c.start[0];
    in.startY = c.start[1];
    in.toolD = c.toolD;
    in.finishAllow = c.finish;
    in.cutWidth = "70";
    in.direction = c.direction;
    return GeneratePath(in, [](long double v) { return FormatCoordinate(v, "0.0##"); });
}

// A 10 by 10 square from the origin: kCcw is traced counter-clockwise and kCw clockwise.
const QStringList kCcw{"G1 X0 Y0", "X10", "Y10", "X0", "Y0"};
const QStringList kCw{"G1 X0 Y0", "Y10", "X10", "Y0", "X0"};

}  // namespace

// Traced for "ccw rectangle": from (5,5) heading +X, the wall x=10 less 0.5 gives (9.5,5). Next is
// the corner (9.5,9.5), then along the top to (0.5,9.5). An allowance of .5 pulls every wall in to
// 9.0 and 1.0. Directions 1 to 3 turn the first move to +Y, -X and -Y.
TEST(PocketPath, WorkedCasesAndMessages) {
    const PathCase cases[] = {
        {"ccw rectangle", kCcw, {}, {"5", "5"}, 0, "G1X9.5Y5.0 / G1X9.5Y9.5 / G1X0.5Y9.5"},
        {"cw rectangle", kCw, {}, {"5", "5"}, 0, "G1X9.5Y5.0"},
        {"ccw, Y Plus", kCcw, {}, {"5", "5"}, 1, "G1X5.0Y9.5 / G1X0.5Y9.5 / G1X0.5Y0.5"},
        {"ccw, X Minus", kCcw, {}, {"5", "5"}, 2, "G1X0.5Y5.0 / G1X0.5Y0.5 / G1X9.5Y0.5"},
        {"ccw, Y Minus", kCcw, {}, {"5", "5"}, 3, "G1X5.0Y0.5 / G1X9.5Y0.5 / G1X9.5Y9.5"},
        {"allowance", kCcw, {}, {"5", "5"}, 0, "G1X9.0Y5.0 / G1X9.0Y9.0 / G1X1.0Y9.0", "Pocket Milling", "1.",
         ".5"},
        {"three sides close", {"G1 X0 Y0", "X10", "X5 Y10", "X0 Y0"}, {}, {"5", "3"}, 0, nullptr},
        {"two sides", {"G1 X0 Y0", "X10", "X0"}, {}, {"5", "5"}, 0, "Outside Contour Definition Error"},
        {"not closed", {"G1 X0 Y0", "X10", "Y10", "X0", "Y0.001"}, {}, {"5", "5"}, 0,
         "Outside Contour Definition Error"},
        {"good island", kCcw, {"G1 X4 Y4", "X6", "Y6", "X4", "Y4"}, {"5", "5"}, 1,
         "G1X5.0Y9.5 / G1X0.5Y9.5 / G1X0.5Y0.5"},
        {"open island", kCcw, {"G1 X4 Y4", "X6", "Y6", "X4"}, {"5", "5"}, 0, "Island Contour Definition Error"},
        {"nothing ahead", kCcw, {}, {"5", "5"}, 0, "Contour Definition Error", "Pocket Milling", "30."},
        {"band through a corner", {"G1 X5 Y0", "X10 Y5", "X5 Y10", "X0 Y5", "X5 Y0"}, {}, {"5", "5.5"}, 0,
         "Only One entity is allowed to intersect with first move direction"},
        {"band misses a corner by a hair", {"G1 X5 Y0", "X10 Y5", "X5 Y10", "X0 Y5", "X5 Y0"}, {}, {"5", "5.501"},
         0, nullptr},
        // Going on and back along the top: no corner between those two.
        {"lines in opposite directions", {"G1 X0 Y0", "X10", "Y10", "X12", "X0", "Y0"}, {}, {"5", "5"}, 0,
         "G1X9.5Y5.0 / G1X9.5Y10.5 / G1X0.5Y9.5"},
    };
    for (const PathCase& c : cases) {
        PocketReader r;
        const PocketResult res = runPath(c, r);
        // With no expected text, the case passes on any successful path, and the message is shown
        // if it fails.
        if (!c.expected) {  // the first move is found: a path
            EXPECT_TRUE(res.ok) << c.name << ": " << res.message.text.toStdString();
            continue;
        }
        if (res.ok)
            EXPECT_EQ(res.lines.join(" / "), c.expected) << c.name;
        else
            EXPECT_EQ(res.message.text, c.expected) << c.name;
        if (!res.ok)
            EXPECT_EQ(res.message.title, c.title) << c.name;
    }
}

// Slot: the right end arc has centre (10,5) and radius 5, so it reaches x=15 and the tool stops at
// 14.5. Bump: the arc from (0,8) to (0,2) with R3 bulges to x=3, so heading -X stops at 3.5.
TEST(PocketPath, ArcsInTheOutline) {
    const PathCase cases[] = {
        // A slot with a round right end: the tool touches the arc on the line of the
        // first move, inside the arc.
        {"ccw slot", {"G1 X0 Y0", "X10", "G3 X10 Y10 R5", "G1 X0", "Y0"}, {}, {"5", "5"}, 0,
         "G1X14.5Y5.0 / G1X0.5Y9.5"},
        {"cw slot", {"G1 X0 Y0", "Y10", "X10", "G2 X10 Y0 R5", "G1 X0"}, {}, {"5", "5"}, 0, "G1X14.5Y5.0"},
        // A bump into the pocket: the tool stops outside it.
        {"ccw bump", {"G1 X0 Y0", "X20", "Y10", "X0", "Y8", "G2 X0 Y2 R3", "G1 Y0"}, {}, {"10", "5"}, 2,
         "G1X3.5Y5.0 / G1X0.5Y0.5 / G1X19.5Y0.5"},
        {"cw bump", {"G1 X0 Y0", "Y2", "G3 X0 Y8 R3", "G1 Y10", "X20", "Y0", "X0"}, {}, {"10", "5"}, 2,
         "G1X3.5Y5.0"},
        // A rounded corner after the first side, then the top.
        {"rounded corner", {"G1 X0 Y0", "X10", "Y8", "G3 X8 Y10 R2", "G1 X0", "Y0"}, {}, {"5", "5"}, 0,
         "G1X9.5Y5.0 / G1X9.5Y8.0 / G1X0.5Y9.5"},
        {"corner tighter than the tool", {"G1 X0 Y0", "X10", "Y9.75", "G3 X9.75 Y10 R0.25", "G1 X0", "Y0"}, {},
         {"5", "5"}, 0, "Tool Radius too big", "Contour Def ERROR"},
    };
    for (const PathCase& c : cases) {
        PocketReader r;
        const PocketResult res = runPath(c, r);
        // Failing cases compare the message text. In "corner tighter than the tool", the 0.25
        // corner radius is below the tool radius 0.5, so it fails with the "Contour Def ERROR"
        // title.
        EXPECT_EQ(res.ok ? res.lines.join(" / ") : res.message.text, c.expected) << c.name;
        if (!res.ok)
            EXPECT_EQ(res.message.title, c.title) << c.name;
    }
}

TEST(PocketPath, FieldsThatAreNoNumberThrow) {
    // toolD is empty while every contour word is valid, so the ConvertError comes from
    // GeneratePath reading the tool field.
    PathCase c{"bad tool", kCcw, {}, {"5", "5"}, 0, nullptr, "Pocket Milling", ""};
    PocketReader r;
    EXPECT_THROW(runPath(c, r), ConvertError);
}
