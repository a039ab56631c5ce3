// The constructions' worked examples and edge cases as table rows: the panel's
// texts before a solve and every text that changes, the message and whether a
// double click may insert.
#include "points/constructions.h"

#include "core/errors.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace korv::points;
using korv::Extended;

namespace {

// At least one decimal and at most three: 2.8867513459 becomes "2.887" and 5 becomes "5.0". The
// inch pattern below allows four.
const QString kMetric = QStringLiteral("0.0##");

// "0=10 1=-5 4=" : slot 0 holds "10", slot 1 "-5", slot 4 is empty.
std::map<int, QString> texts(const char* spec) {
    // Items are split on spaces, so a trailing space adds nothing, and a slot named twice keeps
    // its last text.
    std::map<int, QString> m;
    for (const QString& item : QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = item.indexOf(QLatin1Char('='));
        m[item.left(eq).toInt()] = item.mid(eq + 1);
    }
    return m;
}

// Rows are filled from the front. A row that stops after out expects no message, no title, a valid
// result, no error and both groups 0.
struct Row {
    const char* name;
    const char* in;   // the texts before the solve (others as the panel is built)
    const char* out;  // every text the solve changes
    const char* message = "";
    const char* title = "";
    bool valid = true;
    const char* error = "";  // the text of a conversion or floating-point failure
    // Copied into the panel before the solve. Nonzero values choose which solution is found, as
    // the tangent-circle and fillet rows show.
    int group1 = 0, group2 = 0;
};

// Every slot up to kMaxSlots is checked. A slot named in out must hold that text, and any other
// the text it had before the solve. A slot past the layout's fields must stay empty.
PanelState run(int kind, const Row& r, const QString& pattern = kMetric) {
    SCOPED_TRACE(r.name);
    PanelState s = PanelState::initial(kind);
    s.resultValid = true;  // a solve starts by clearing it
    s.group1 = r.group1;
    s.group2 = r.group2;
    const auto in = texts(r.in);
    for (const auto& [slot, text] : in)
        s.text[slot] = text;
    // Taken after the typing, so out lists only the slots the solve changes.
    const PanelState before = s;
    SolveOutcome outcome;
    QString error;
    // A KorvError leaves outcome default, so such rows expect an empty message and title. The
    // texts are still checked as the throw left them, which is how the chamfer row with a lone
    // minus sees its angles written.
    try {
        outcome = solve(kind, s, pattern);
    } catch (const korv::KorvError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QString::fromLatin1(r.error));
    EXPECT_EQ(outcome.message, QString::fromLatin1(r.message));
    EXPECT_EQ(outcome.title, QString::fromLatin1(r.title));
    EXPECT_EQ(s.resultValid, r.valid);
    const auto out = texts(r.out);
    const int n = static_cast<int>(layoutOf(kind).fields.size());
    for (int i = 0; i < kMaxSlots; ++i) {
        const auto it = out.find(i);
        const QString expected = it != out.end() ? it->second : before.text[i];
        EXPECT_EQ(s.text[i], expected) << "slot " << i;
        if (i >= n) {
            EXPECT_EQ(s.text[i], QString()) << "slot " << i << " is not on the panel";
        }
    }
    return s;
}

void runAll(int kind, std::initializer_list<Row> rows, const QString& pattern = kMetric) {
    for (const Row& r : rows)
        run(kind, r, pattern);
}

// The program number pattern of inch programs: the special configurations below
// are typed as machinists type them, short decimals such as 0.2 or 825.774.
const QString kInch = QStringLiteral("0.0###");

// Compared exactly with the message of the KorvError caught in run().
const char* kInvalid = "Invalid floating point operation";
const char* kDivZero = "Floating point division by zero";

}  // namespace

// Slots: A 0,1  B 6,7  C 2,3  D 4,5  angles 10, 11  intersection 8, 9.
TEST(TwoLinesIntersection, CasesAnglesAndFailures) {
    // In case 1, A (0, 0) to B (10, 10) runs at 45 and C (0, 10) to D (10, 0) at -45, written 315;
    // they meet at (5, 5). A negative angle gains one turn, so -400 becomes -40 while 400 stays
    // 400. A line at 40 from (0, 0) meets one at -40 through (10, 0) at (5, 5·tan 40) = (5,
    // 4.195). A typed angle for the second line clears D, but points given for a line override its
    // typed angle. Equal A and B throw before any slot changes.
    runAll(kTwoLinesIntersection, {
        {"case 1", "0=0 1=0 6=10 7=10 2=0 3=10 4=10 5=0", "10=45.0 11=315.0 8=5.0 9=5.0"},
        {"B behind A", "0=0 1=0 6=-10 7=-10 2=0 3=10 4=10 5=0", "10=225.0 11=315.0 8=5.0 9=5.0"},
        {"case 4 clears D", "0=0 1=0 10=30 2=10 3=0 11=150 4=10 5=10", "4= 5= 10=30.0 11=150.0 8=5.0 9=2.887"},
        {"-90 becomes 270", "0=0 1=10 10=-90 2=10 3=0 11=180", "10=270.0 11=180.0 8=0.0 9=0.0"},
        {"case 6", "0=0 1=5 10=0 2=10 3=0 4=10 5=10", "10=0.0 11=90.0 8=10.0 9=5.0"},
        {"case 7", "6=10 7=10 10=45 2=0 3=10 11=-45", "10=45.0 11=315.0 8=5.0 9=5.0"},
        {"parallel", "0=0 1=0 6=10 7=0 2=0 3=5 4=10 5=5 8=1 9=2", "10=0.0 11=0.0 8= 9=", "No Intersection Found",
         "Lines", false},
        {"equal typed angles", "0=0 1=0 10=45 2=0 3=5 11=45", "10=45.0 11=45.0", "No Intersection Found", "Lines",
         false},
        // A far point is written in full.
        {"far intersection", "0=0 1=0 6=10 7=0 2=0 3=1 4=1073741824 5=0", "10=0.0 11=360.0 8=1073741824.0 9=0.0"},
        {"typed angles lose to points", "0=0 1=0 6=10 7=10 2=0 3=10 4=10 5=0 10=30 11=60",
         "10=45.0 11=315.0 8=5.0 9=5.0"},
        {"case 2 clears half a D", "0=0 1=0 6=10 7=10 2=0 3=10 11=-45 4=7", "4= 10=45.0 11=315.0 8=5.0 9=5.0"},
        {"400 and -400", "0=0 1=0 10=400 2=10 3=0 11=-400", "10=400.0 11=-40.0 8=5.0 9=4.195"},
        {"no case", "0=0 1=0 10=30 8=1 9=2", "8= 9=", "", "", false},
        {"A equals B", "0=1 1=1 6=1 7=1 2=0 3=10 4=10 5=0 8=7 10=3", "", "", "", false, kInvalid},
        {"a lone minus", "0=- 1=0 6=10 7=10 2=0 3=10 4=10 5=0", "", "", "", false,
         "'-' is not a valid floating point value"},
    });
}

TEST(TwoLinesIntersection, HalfATurnApartIsParallel) {
    // Angles 45 and 225 give one direction: the lines are parallel, whatever the
    // last digits of the two tangents.
    runAll(kTwoLinesIntersection, {
        {"45 and 225", "0=0 1=0 10=45 2=0 3=5 11=225 8=1 9=1", "10=45.0 11=225.0 8= 9=", "No Intersection Found",
         "Lines", false},
    });
}

// Chamfer and radius: the slots of the intersection and T2 in 12, 13, distance 14.
TEST(TwoLinesChamfer, CornerPointsAndFailures) {
    // The results are the chamfer's ends, the length from the corner along each line toward A and
    // toward C. With A (0, 10), C (10, 0) and the corner at the origin, length 2 gives (0, 2) and
    // (2, 0). A negative length keeps its sign and puts the ends at (0, -2) and (-2, 0). For 45
    // and 135, a length of √2 puts them one unit in each axis from the corner (10, 10).
    runAll(kTwoLinesChamfer, {
        {"toward A and C", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 14=2",
         "10=270.0 11=180.0 8=0.0 9=2.0 12=2.0 13=0.0"},
        {"the other way", "0=0 1=-5 6=0 7=10 2=-5 3=0 4=10 5=0 14=2", "10=90.0 11=0.0 8=0.0 9=-2.0 12=-2.0 13=0.0"},
        {"45 and 135", "0=0 1=0 6=10 7=10 2=20 3=0 4=10 5=10 14=1.41421356",
         "10=45.0 11=135.0 8=9.0 9=9.0 12=11.0 13=9.0"},
        {"case 4 clears half points", "0=0 1=10 10=-90 6=3 2=10 3=0 11=180 5=4 14=2",
         "6= 5= 10=270.0 11=180.0 8=0.0 9=2.0 12=2.0 13=0.0"},
        {"case 6", "0=0 1=5 10=0 2=10 3=0 4=10 5=10 14=1", "10=0.0 11=90.0 8=9.0 9=5.0 12=10.0 13=4.0"},
        {"parallel", "0=0 1=0 6=10 7=0 2=0 3=5 4=10 5=5 14=2 8=1 13=1", "10=0.0 11=0.0 8= 13=",
         "Chamfer not Possible", "Lines", false},
        {"negative length", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 14=-2",
         "10=270.0 11=180.0 8=0.0 9=-2.0 12=-2.0 13=0.0"},
        {"no length", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 10=12 8=1 9=1 12=1 13=1", "8= 9= 12= 13=", "", "",
         false},
        // A length that is no number: the angles are written, the old results stay
        // but may not be inserted.
        {"a lone minus", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 14=- 8=7 9=7", "10=270.0 11=180.0", "", "", false,
         "'-' is not a valid floating point value"},
    });
}

TEST(TwoLinesRadius, ContactPointsAndFailures) {
    // Unlike the chamfer, the sign of the radius is dropped: -2 gives the points of 2. Each
    // contact lies r / tan(θ/2) from the corner, θ being the angle between the lines. At the 120
    // degree corner (10, 0) that is 2 / tan 60 = 1.155, giving x 8.845 on the first line. For 45
    // and 135 it is 5, and 10 - 5/√2 = 6.464. Radius 0 puts both contacts on the corner.
    runAll(kTwoLinesRadius, {
        {"radius 2", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 14=2", "10=270.0 11=180.0 8=0.0 9=2.0 12=2.0 13=0.0"},
        {"radius -2", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 14=-2", "10=270.0 11=180.0 8=0.0 9=2.0 12=2.0 13=0.0"},
        {"45 and 135", "0=0 1=0 6=10 7=10 2=20 3=0 4=10 5=10 14=5",
         "10=45.0 11=135.0 8=6.464 9=6.464 12=13.536 13=6.464"},
        {"120 degree corner", "0=0 1=0 6=10 7=0 2=15 3=8.660254 4=10 5=0 14=2",
         "10=0.0 11=240.0 8=8.845 9=0.0 12=10.577 13=1.0"},
        {"radius 0", "0=0 1=10 6=0 7=-5 2=10 3=0 4=-5 5=0 14=0", "10=270.0 11=180.0 8=0.0 9=0.0 12=0.0 13=0.0"},
        {"parallel", "0=0 1=0 6=10 7=0 2=0 3=5 4=10 5=5 14=2", "10=0.0 11=0.0", "Radius not Possible", "Lines",
         false},
    });
}

// Slots: centre 0,1  P1 2,3  P2 4,5  second point 6,7  first point 8,9  radius 10  angle 11.
TEST(LineCircleIntersection, CasesAndFailures) {
    // The first point (8, 9) has the larger X, or the smaller Y on a vertical line. At angle 0
    // through (-10, 0) with R 5 it is (5, 0), and the second is (-5, 0). The line x = 3 cuts at y
    // ±4, since 3² + 4² = 5². Angles are brought into 0..360, so 720 is 0 and 450 is 90. A typed
    // angle clears P2, and a line at y 6 misses and clears the old results.
    runAll(kLineCircleIntersection, {
        {"case 1", "0=0 1=0 10=5 2=-10 3=0 11=0", "11=0.0 8=5.0 9=0.0 6=-5.0 7=0.0"},
        {"vertical by points", "0=0 1=0 10=5 2=3 3=-10 4=3 5=10", "11=90.0 8=3.0 9=-4.0 6=3.0 7=4.0"},
        {"-90 reduced", "0=0 1=0 10=5 2=3 3=0 11=-90", "11=270.0 8=3.0 9=-4.0 6=3.0 7=4.0"},
        {"360", "0=0 1=0 10=5 2=-10 3=0 11=360", "11=0.0 8=5.0 9=0.0 6=-5.0 7=0.0"},
        {"720", "0=0 1=0 10=5 2=-10 3=0 11=720", "11=0.0 8=5.0 9=0.0 6=-5.0 7=0.0"},
        {"450 is vertical", "0=0 1=0 10=5 2=3 3=0 11=450", "11=90.0 8=3.0 9=-4.0 6=3.0 7=4.0"},
        {"touching", "0=0 1=0 10=5 2=-10 3=5 11=0", "11=0.0 8=0.0 9=5.0 6=0.0 7=5.0"},
        {"missing", "0=0 1=0 10=5 2=-10 3=6 11=0 8=1 7=1", "11=0.0 8= 7=", "No Intersection Found", "Line_Circle",
         false},
        {"sloped", "0=1 1=2 10=3 2=0 3=0 11=30", "11=30.0 8=3.985 9=2.301 6=-0.753 7=-0.435"},
        {"by points backwards", "0=1 1=2 10=3 2=0 3=0 4=-4 5=-4", "11=225.0 8=3.562 9=3.562 6=-0.562 7=-0.562"},
        {"angle wins over P2", "0=0 1=0 10=5 2=-10 3=0 4=5 5=5 11=360", "4= 5= 11=0.0 8=5.0 9=0.0 6=-5.0 7=0.0"},
        {"radius missing", "0=0 1=0 2=-10 3=0 11=0 8=1 9=1 6=1 7=1", "8= 9= 6= 7=", "", "", false},
        {"P1 equals P2", "0=0 1=0 10=5 2=1 3=1 4=1 5=1", "", "", "", false, kInvalid},
    });
}

// Slots: centre 0,1  P 2,3  angles 4,5  contact 1 6,7  contact 2 8,9  radius 10.
TEST(TangentToCircle, TangentsAndFailures) {
    // From 10 away, each tangent leaves the line to the centre of a circle of R 5 at asin(5/10) =
    // 30 degrees, so from (-10, 0) the angles are 30 and 330. From (-5, -10) the line x = -5
    // touches at (-5, 0). The other tangent touches at (3, -4), where the radius (3, -4) is at
    // right angles to the direction (8, 6) from P, an angle of 36.87. A point on the circle counts
    // as inside.
    runAll(kTangentToCircle, {
        {"from the left", "0=0 1=0 10=5 2=-10 3=0", "4=30.0 5=330.0 6=-2.5 7=4.33 8=-2.5 9=-4.33"},
        {"from the right", "0=0 1=0 10=5 2=10 3=0", "4=30.0 5=330.0 6=2.5 7=-4.33 8=2.5 9=4.33"},
        {"from below", "0=0 1=0 10=5 2=0 3=-10", "4=300.0 5=60.0 6=-4.33 7=-2.5 8=4.33 9=-2.5"},
        {"sloped", "0=10 1=10 10=5 2=0 3=0", "4=65.705 5=24.295 6=5.443 7=12.057 8=12.057 9=5.443"},
        // P exactly R beside the centre: the vertical line is one tangent; the
        // other touches at its true point of contact.
        {"vertical tangent", "0=0 1=0 10=5 2=-5 3=-10", "4=90.0 5=36.87 6=-5.0 7=0.0 8=3.0 9=-4.0"},
        {"vertical tangent, larger", "0=0 1=0 10=100 2=-100 3=-200",
         "4=90.0 5=36.87 6=-100.0 7=0.0 8=60.0 9=-80.0"},
        {"vertical tangent, from above right", "0=0 1=0 10=100 2=100 3=200",
         "4=270.0 5=216.87 6=100.0 7=0.0 8=-60.0 9=80.0"},
        {"at the centre", "0=0 1=0 10=5 2=0 3=0 4=1 9=1", "4= 9=", "Point is Inside", "Tangent_Circle", false},
        {"on the circle", "0=0 1=0 10=5 2=5 3=0", "", "Point is Inside", "Tangent_Circle", false},
        {"radius missing", "0=0 1=0 2=-10 3=0 4=1 5=1 6=1 7=1 8=1 9=1", "4= 5= 6= 7= 8= 9=", "", "", false},
    });
}

// Slots: circles 0-2 and 3-5; I1 6,7-12,13  I2 8,9-10,11  E1 16,17-20,21  E2 14,15-18,19.
TEST(TangentToTwoCircles, TangentsAndFailures) {
    // Circles of R 2 at (0, 0) and (10, 0): the external tangents are y = ±2. The internal ones
    // cross at the midpoint (5, 0) with sin θ = 2/5, touching at (2·0.4, 2·√0.84) = (0.8, 1.833)
    // and its mirror images.
    const char* equal = "0=0.0 1=0.0 2=2.0 3=10.0 4=0.0 5=2.0 16=0.0 17=2.0 20=10.0 21=2.0 14=0.0 15=-2.0 18=10.0 "
                        "19=-2.0 6=0.8 7=1.833 12=9.2 13=-1.833 8=0.8 9=-1.833 10=9.2 11=1.833";
    // Here the circle of smaller X is written first, so typing the circles the other way fills the
    // same slots. Overlapping circles have no internal tangents: those slots are cleared while the
    // external pair is written and the result stays valid. A zero radius throws after the circles
    // are written back.
    runAll(kTangentToTwoCircles, {
        {"equal circles", "0=0 1=0 2=2 3=10 4=0 5=2", equal},
        {"typed the other way", "0=10 1=0 2=2 3=0 4=0 5=2", equal},
        {"unequal", "0=0 1=0 2=3 3=10 4=0 5=1",
         "0=0.0 1=0.0 2=3.0 3=10.0 4=0.0 5=1.0 16=0.6 17=2.939 20=10.2 21=0.98 14=0.6 15=-2.939 18=10.2 19=-0.98 "
         "6=1.2 7=2.75 12=9.6 13=-0.917 8=1.2 9=-2.75 10=9.6 11=0.917"},
        {"overlapping", "0=0 1=0 2=3 3=4 4=0 5=2 6=1 9=1 13=1",
         "0=0.0 1=0.0 2=3.0 3=4.0 4=0.0 5=2.0 6= 9= 13= 16=0.75 17=2.905 20=4.5 21=1.936 14=0.75 15=-2.905 18=4.5 "
         "19=-1.936"},
        {"second below", "0=0 1=0 2=2 3=0 4=-10 5=1",
         "0=0.0 1=0.0 2=2.0 3=0.0 4=-10.0 5=1.0 16=1.99 17=-0.2 20=0.995 21=-10.1 14=-1.99 15=-0.2 18=-0.995 "
         "19=-10.1 6=1.908 7=-0.6 12=-0.954 13=-9.7 8=-1.908 9=-0.6 10=0.954 11=-9.7"},
        {"second above", "0=0 1=0 2=2 3=0 4=10 5=1",
         "0=0.0 1=0.0 2=2.0 3=0.0 4=10.0 5=1.0 16=-1.99 17=0.2 20=-0.995 21=10.1 14=1.99 15=0.2 18=0.995 19=10.1 "
         "6=-1.908 7=0.6 12=0.954 13=9.7 8=1.908 9=0.6 10=-0.954 11=9.7"},
        {"inside touching", "0=0 1=0 2=3 3=1 4=0 5=1 6=1 21=1",
         "0=0.0 1=0.0 2=3.0 3=1.0 4=0.0 5=1.0 6= 21=", "No Tangent found", "Tangent_2Circle", false},
        {"concentric", "0=0 1=0 2=3 3=0 4=0 5=3", "0=0.0 1=0.0 2=3.0 3=0.0 4=0.0 5=3.0", "No Tangent found",
         "Tangent_2Circle", false},
        {"radius missing", "0=0 1=0 2=3 3=1 4=0 6=1 21=1", "", "", "", false},
        {"zero radius apart", "0=0 1=0 2=0 3=10 4=0 5=2", "0=0.0 1=0.0 2=0.0 3=10.0 4=0.0 5=2.0", "", "", false,
         kInvalid},
    });
}

// Slots: circles 0-2 and 3-5; upper point 6,7; lower point 8,9.
TEST(TwoCirclesIntersection, PointsAndFailures) {
    // Circles of R 5 at (0, 0) and (8, 0) meet at (4, ±3), since 4² + 3² = 5², with the upper
    // point in 6, 7. Only X reorders the circles: with equal X they stay as typed, and the two
    // points trade slots. So (-3, 4) comes first for (0, 0) before (0, 8), but (3, 4) comes first
    // the other way. Touching circles give one point twice.
    runAll(kTwoCirclesIntersection, {
        {"level", "0=0 1=0 2=5 3=8 4=0 5=5", "0=0.0 1=0.0 2=5.0 3=8.0 4=0.0 5=5.0 6=4.0 7=3.0 8=4.0 9=-3.0"},
        {"sloped", "0=0 1=0 2=5 3=7 4=1 5=5", "0=0.0 1=0.0 2=5.0 3=7.0 4=1.0 5=5.0 6=3.0 7=4.0 8=4.0 9=-3.0"},
        {"typed the other way", "0=8 1=0 2=5 3=0 4=0 5=5",
         "0=0.0 1=0.0 2=5.0 3=8.0 4=0.0 5=5.0 6=4.0 7=3.0 8=4.0 9=-3.0"},
        {"same X", "0=0 1=0 2=5 3=0 4=8 5=5", "0=0.0 1=0.0 2=5.0 3=0.0 4=8.0 5=5.0 6=-3.0 7=4.0 8=3.0 9=4.0"},
        {"same X the other way", "0=0 1=8 2=5 3=0 4=0 5=5",
         "0=0.0 1=8.0 2=5.0 3=0.0 4=0.0 5=5.0 6=3.0 7=4.0 8=-3.0 9=4.0"},
        {"uneven", "0=1 1=2 2=3 3=4 4=-1 5=2.5",
         "0=1.0 1=2.0 2=3.0 3=4.0 4=-1.0 5=2.5 6=3.958 7=1.5 8=1.5 9=-0.958"},
        {"touching", "0=0 1=0 2=5 3=10 4=0 5=5", "0=0.0 1=0.0 2=5.0 3=10.0 4=0.0 5=5.0 6=5.0 7=0.0 8=5.0 9=0.0"},
        {"apart", "0=0 1=0 2=2 3=10 4=0 5=2 6=1 9=1", "0=0.0 1=0.0 2=2.0 3=10.0 4=0.0 5=2.0 6= 9=",
         "No Intersection found", "Intersection_2Circle", false},
        {"inside", "0=0 1=0 2=5 3=1 4=0 5=1", "0=0.0 1=0.0 2=5.0 3=1.0 4=0.0 5=1.0", "No Intersection found",
         "Intersection_2Circle", false},
        {"equal", "0=1 1=1 2=2 3=1 4=1 5=2", "0=1.0 1=1.0 2=2.0 3=1.0 4=1.0 5=2.0", "No Intersection found",
         "Intersection_2Circle", false},
        {"radius missing", "0=0 1=0 3=8 4=0 5=5 6=4 7=3", "", "", "", false},
        {"a lone minus", "0=0 1=- 2=5 3=8 4=0 5=5", "", "", "", false, "'-' is not a valid floating point value"},
    });
}

TEST(CircleIntersections, PointsLeftAndRight) {
    struct C {
        Extended x1, y1, r1, x2, y2, r2;
        int result;
        Extended xA, yA, xB, yB;
    };
    // A lies to the left of the way from the first centre to the second: from (0, 0) toward (8, 0)
    // it is (4, 3), and with the circles swapped it is (4, -3). Circles touching outside or inside
    // return 1 with both points on the touch. Apart, nested or equal circles return 0 with every
    // output 0.
    const C cases[] = {
        {0, 0, 5, 8, 0, 5, 1, 4, 3, 4, -3},
        {8, 0, 5, 0, 0, 5, 1, 4, -3, 4, 3},
        {0, 0, 5, 0, 8, 5, 1, -3, 4, 3, 4},
        {0, 0, 5, 10, 0, 5, 1, 5, 0, 5, 0},
        {0, 0, 5, 3, 0, 2, 1, 5, 0, 5, 0},
        {0, 0, 5, 11, 0, 5, 0, 0, 0, 0, 0},
        {0, 0, 5, 0, 0, 3, 0, 0, 0, 0, 0},
        {2, 3, 4, 2, 3, 4, 0, 0, 0, 0, 0},
        // About 1.6e-7, below the tolerance: taken as touching at the midpoint.
        {1, 1, 2, 1.0001L, 1, 2, 1, 1.00005L, 1, 1.00005L, 1},
    };
    for (const C& c : cases) {
        Extended xA = 0, yA = 0, xB = 0, yB = 0;
        EXPECT_EQ(CircleIntersections(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, xA, yA, xB, yB), c.result);
        EXPECT_NEAR(double(xA), double(c.xA), 1e-9);
        EXPECT_NEAR(double(yA), double(c.yA), 1e-9);
        EXPECT_NEAR(double(xB), double(c.xB), 1e-9);
        EXPECT_NEAR(double(yB), double(c.yB), 1e-9);
    }
    // The same variables for both points receive B.
    Extended x = 0, y = 0;
    ASSERT_EQ(CircleIntersections(0, 0, 5, 8, 0, 5, x, y, x, y), 1);
    EXPECT_NEAR(double(x), 4, 1e-12);
    EXPECT_NEAR(double(y), -3, 1e-12);
}

// Slots: angle 0, length 1, height 2, radius 3.
TEST(Chord, AnyTwoGiveTheOthers) {
    // For 90 degrees and R 10 the length is 2·10·sin 45 = 14.142 and the height 10·(1 - cos 45) =
    // 2.929. Length 16 with R 10 gives sin(θ/2) = 0.8, θ = 106.26 and height 10 - 6 = 4. A
    // negative angle makes the length negative. A radius of zero or less, or a chord or height
    // beyond the diameter, gives "Can't calculate". A zero angle with a length or height divides
    // by zero.
    runAll(kChord, {
        {"angle radius", "0=90 3=10", "0=90.0 1=14.142 2=2.929 3=10.0"},
        {"length radius", "1=16 3=10", "0=106.26 1=16.0 2=4.0 3=10.0"},
        {"height radius", "2=4 3=10", "0=106.26 1=16.0 2=4.0 3=10.0"},
        {"length height", "1=16 2=4", "0=106.26 1=16.0 2=4.0 3=10.0"},
        {"angle length", "0=60 1=10", "0=60.0 1=10.0 2=1.34 3=10.0"},
        {"half circle", "1=20 3=10", "0=180.0 1=20.0 2=10.0 3=10.0"},
        {"height above radius", "2=15 3=10", "0=120.0 1=17.321 2=15.0 3=10.0"},
        {"negative angle", "0=-90 3=10", "0=-90.0 1=-14.142 2=2.929 3=10.0"},
        {"zero height", "2=0 3=10", "0=0.0 1=0.0 2=0.0 3=10.0"},
        {"zero angle", "0=0 3=10", "0=0.0 1=0.0 2=0.0 3=10.0"},
        {"disagreeing: angle and radius win", "0=90 1=3 2=3 3=10", "0=90.0 1=14.142 2=2.929 3=10.0"},
        {"zero radius", "0=90 3=0", "", "Can't calculate", "Chord", false},
        {"negative radius", "1=5 3=-1", "", "Can't calculate", "Chord", false},
        {"chord over the diameter", "1=25 3=10", "", "Can't calculate", "Chord", false},
        {"height over the diameter", "2=25 3=10", "", "Can't calculate", "Chord", false},
        {"zero height with length", "1=16 2=0", "", "Can't calculate", "Chord", false},
        {"one given", "3=10", "", "", "", false},
        {"zero angle with height", "0=0 2=4", "", "", "", false, kDivZero},
        {"zero angle with length", "0=0 1=4", "", "", "", false, kDivZero},
        {"a lone minus", "0=- 3=10", "", "", "", false, "'-' is not a valid floating point value"},
    });
}

// Slots: circles 0-2, 3-5; centres A 6,7  B 8,9; tangent radius 10; contacts
// A-circle 1 11,12  B-circle 1 13,14  A-circle 2 15,16  B-circle 2 17,18.
TEST(CircleTanTwoCircles, SolutionsAndFailures) {
    // Circles of R 10 at (0, 0) and (40, 0), with a tangent circle of R 15 outside both. Its
    // centre lies 25 from each, at (20, ±15), and it touches circle 1 10/25 of the way to it, at
    // (8, 6).
    const char* apart = "0=0.0 1=0.0 2=10.0 3=40.0 4=0.0 5=10.0 6=20.0 7=15.0 8=20.0 9=-15.0 11=8.0 12=6.0 "
                        "13=8.0 14=-6.0 15=32.0 16=6.0 17=32.0 18=-6.0";
    const char* circles = "0=0 1=0 2=10 3=40 4=0 5=10";
    // The static vector keeps each joined text alive, so the pointer stored in a Row stays usable
    // after the lambda returns. It gains one entry per call.
    auto with = [](const char* c, const char* more) {
        static std::vector<QByteArray> keep;
        keep.push_back(QByteArray(c) + ' ' + more);
        return keep.back().constData();
    };
    // A group set to 1 asks for a centre R - r from that circle, and 0 asks for R + r. Groups 1
    // and 1 with R 30 give (20, 0), 20 from both: a circle around both, touching at (-10, 0) and
    // (50, 0). Groups 1 and 0 give 20 from circle 1 and 40 from circle 2, so x = 5 and y = ±√(400
    // - 25) = ±19.365.
    const std::initializer_list<Row> rows = {
        {"external", with(circles, "10=15"), apart},
        {"typed the other way", "0=40 1=0 2=10 3=0 4=0 5=10 10=15", apart},
        {"around both", with(circles, "10=30"),
         "0=0.0 1=0.0 2=10.0 3=40.0 4=0.0 5=10.0 6=20.0 7=0.0 8=20.0 9=0.0 11=-10.0 12=0.0 13=-10.0 14=0.0 "
         "15=50.0 16=0.0 17=50.0 18=0.0",
         "", "", true, "", 1, 1},
        {"internal too small", with(circles, "10=15 6=1 18=1"),
         "0=0.0 1=0.0 2=10.0 3=40.0 4=0.0 5=10.0 6= 18=", "No Tangent found", "Tangent2_2Circles", false, "", 1,
         1},
        {"external too small", with(circles, "10=5"), "0=0.0 1=0.0 2=10.0 3=40.0 4=0.0 5=10.0",
         "No Tangent found", "Tangent2_2Circles", false},
        {"internal and external", with(circles, "10=30"),
         "0=0.0 1=0.0 2=10.0 3=40.0 4=0.0 5=10.0 6=5.0 7=19.365 8=5.0 9=-19.365 11=-2.5 12=-9.682 13=-2.5 "
         "14=9.682 15=31.25 16=4.841 17=31.25 18=-4.841",
         "", "", true, "", 1, 0},
        {"same X", "0=0 1=0 2=10 3=0 4=40 5=10 10=15",
         "0=0.0 1=0.0 2=10.0 3=0.0 4=40.0 5=10.0 6=-15.0 7=20.0 8=15.0 9=20.0 11=-6.0 12=8.0 13=6.0 14=8.0 "
         "15=-6.0 16=32.0 17=6.0 18=32.0"},
        {"same X the other way", "0=0 1=40 2=10 3=0 4=0 5=10 10=15",
         "0=0.0 1=40.0 2=10.0 3=0.0 4=0.0 5=10.0 6=15.0 7=20.0 8=-15.0 9=20.0 11=6.0 12=32.0 13=-6.0 14=32.0 "
         "15=6.0 16=8.0 17=-6.0 18=8.0"},
        {"tangent radius missing", with(circles, "6=1"), "", "", "", false},
        {"a lone minus", with(circles, "10=-"), "", "", "", false, "'-' is not a valid floating point value"},
    };
    runAll(kCircleTanTwoCircles, rows);
}

// Slots: arc centre 0,1  P1 2,3  P2 4,5  fillet 1 arc 6,7 line 8,9  arc radius 10
// angle 11  fillet 2 line 12,13 arc 14,15  fillet radius 16.
TEST(LineArcRadius, FilletsAndFailures) {
    // About the arc (50, 15), R 10, a fillet of 5 on y = 0 has its centre at y 5 and 15 from the
    // arc centre, 11.18 to the side. That gives x 38.82, line contact (38.82, 0), and arc contact
    // 10/15 of the way from (50, 15), at (42.546, 8.333). With group1 1 and R 20 the distance is
    // 20 - 5 = 15 again, so the arc contact lies 20/15 of the way, at (35.093, 1.667). The line's
    // direction picks the fillet: 0 gives the first set, 180 the second at x 61.18, and the other
    // set is cleared.
    runAll(kLineArcRadius, {
        {"external", "0=50 1=15 10=10 16=5 2=0 3=0 11=0 12=1 15=1",
         "11=0.0 6=42.546 7=8.333 8=38.82 9=0.0 12= 15="},
        {"by two points", "0=50 1=15 10=10 16=5 2=0 3=0 4=100 5=0", "11=0.0 6=42.546 7=8.333 8=38.82 9=0.0"},
        {"internal", "0=50 1=15 10=20 16=5 2=0 3=0 11=0", "11=0.0 6=35.093 7=1.667 8=38.82 9=0.0", "", "", true,
         "", 1},
        {"run the other way", "0=50 1=15 10=10 16=5 2=100 3=0 4=0 5=0 6=1 9=1",
         "11=180.0 6= 9= 14=57.454 15=8.333 12=61.18 13=0.0"},
        {"no fillet", "0=50 1=100 10=10 16=5 2=0 3=0 11=0 6=1 13=1", "11=0.0 6= 13=", "", "", false},
        {"points beat the angle", "0=50 1=15 10=10 16=5 2=0 3=0 4=100 5=0 11=30",
         "11=0.0 6=42.546 7=8.333 8=38.82 9=0.0"},
        {"half a P2", "0=50 1=15 10=10 16=5 2=0 3=0 11=0 4=100", "4= 11=0.0 6=42.546 7=8.333 8=38.82 9=0.0"},
        {"no case", "0=50 1=15 10=10 2=0 3=0 11=0 6=1", "", "", "", false},
        {"P1 equals P2", "0=50 1=15 10=10 16=5 2=1 3=1 4=1 5=1", "", "", "", false, kInvalid},
    });
}

TEST(LineArcRadius, TypedAnglesAreReducedFirst) {
    // A vertical line through (40, 0) beside the arc about (50, 15), R 10, fillet
    // 5: typed as 90, -270 or 450 it runs up; as -90 it runs down. 540 is 180.
    const char* up = "11=90.0 6=40.0 7=15.0 8=40.0 9=15.0 12=40.0 13=0.858 14=46.667 15=5.572";
    // The line x = 40 touches the arc at (40, 15), so one fillet collapses onto that point. Going
    // up, the first set holds (40, 15) twice; going down, the second does.
    const char* down = "11=270.0 6=46.667 7=24.428 8=40.0 9=29.142 12=40.0 13=15.0 14=40.0 15=15.0";
    // The typed angle is written back reduced into 0..360, and 540 takes the 180 branch, clearing
    // the first set.
    runAll(kLineArcRadius, {
        {"90", "0=50 1=15 10=10 16=5 2=40 3=0 11=90", up},
        {"-270", "0=50 1=15 10=10 16=5 2=40 3=0 11=-270", up},
        {"450", "0=50 1=15 10=10 16=5 2=40 3=0 11=450", up},
        {"-90", "0=50 1=15 10=10 16=5 2=40 3=0 11=-90", down},
        {"270", "0=50 1=15 10=10 16=5 2=40 3=0 11=270", down},
        {"540", "0=50 1=15 10=10 16=5 2=40 3=0 11=540 6=1 9=1",
         "11=180.0 6= 7= 8= 9= 12=61.18 13=0.0 14=57.454 15=8.333"},
        {"180", "0=50 1=15 10=10 16=5 2=40 3=0 11=180", "11=180.0 12=61.18 13=0.0 14=57.454 15=8.333"},
    });
}

TEST(Fields, ALonePointOrSignIsNoNumber) {
    // Program text reads "X." as 0; a field of the calculator does not.
    for (const char* text : {".", "-.", "+.", "-", "+"}) {
        const std::string in = std::string("0=0 1=0 2=10 3=40 4=0 10=15 5=") + text;
        const std::string error = std::string("'") + text + "' is not a valid floating point value";
        run(kCircleTanTwoCircles, {text, in.c_str(), "", "", "", false, error.c_str()});
        const std::string chord = std::string("3=10 0=") + text;
        run(kChord, {text, chord.c_str(), "", "", "", false, error.c_str()});
    }
    // A point after digits is a number; ".5e", an exponent sign with no digits, is not.
    run(kChord, {"a point with digits", "3=10 0=90.", "0=90.0 1=14.142 2=2.929 3=10.0"});
    run(kChord, {"digits after a point", "3=10 0=.5e", "", "", "", false, "'.5e' is not a valid floating point value"});
}

TEST(LineArcRadius, SlopedAndVerticalLinesTouchAtTheFootOfThePerpendicular) {
    // The fillet's contact with the line is the foot of the perpendicular from its
    // centre, and the contact with the arc lies at R from the arc's centre and at
    // r from the fillet's centre, whatever the direction of the line.
    for (const char* angle : {"-45", "30", "60", "90", "135", "200", "270"}) {
        SCOPED_TRACE(angle);
        PanelState s = PanelState::initial(kLineArcRadius);
        s.text[0] = "5", s.text[1] = "20", s.text[10] = "10", s.text[16] = "4", s.text[2] = "0", s.text[3] = "0";
        s.text[11] = angle;
        // Five decimals keep the rounding of the written results far below the 1e-3 tolerances.
        solve(kLineArcRadius, s, QStringLiteral("0.0####"));
        EXPECT_TRUE(s.resultValid);
        const double a = QString::fromLatin1(angle).toDouble() * M_PI / 180;
        const double dx = std::cos(a), dy = std::sin(a);
        for (auto [lx, ly, ax, ay] : {std::array{8, 9, 6, 7}, std::array{12, 13, 14, 15}}) {
            // A side without a fillet is left empty and skipped.
            if (s.text[lx].isEmpty())
                continue;
            const double px = s.text[lx].toDouble(), py = s.text[ly].toDouble();
            // A point is on the line through the origin in direction (dx, dy) exactly when px·dy -
            // py·dx is zero.
            EXPECT_NEAR(px * dy - py * dx, 0, 1e-3) << "on the line";
            const double qx = s.text[ax].toDouble(), qy = s.text[ay].toDouble();
            EXPECT_NEAR(std::hypot(qx - 5, qy - 20), 10, 1e-3) << "on the arc";
            // Both contacts lie on the fillet circle of radius 4, so they are at most its diameter
            // 8 apart.
            EXPECT_LE(std::hypot(qx - px, qy - py), 8.001) << "both on one fillet";
        }
    }
}

// Slots: P1 0,1  P2 2,3  Q 4,5  angle 6.
TEST(PointOnLine, CompletesThePoint) {
    // P1 (0, 0) and P2 (10, 5) give slope 0.5 and angle atan 0.5 = 26.565, so X 4 gives Y 2. On a
    // vertical line a given X leaves Y empty, and on a horizontal one a given Y divides by zero.
    // With both X and Y typed, the solve clears them and writes only the angle. A negative angle
    // gains a turn, -30 becoming 330.
    runAll(kPointOnLine, {
        {"X given", "0=0 1=0 2=10 3=5 4=4", "4=4.0 5=2.0 6=26.565"},
        {"Y given", "0=0 1=0 2=10 3=5 5=3", "4=6.0 5=3.0 6=26.565"},
        {"by angle", "0=0 1=0 6=45 4=7", "4=7.0 5=7.0 6=45.0"},
        {"vertical, Y given", "0=3 1=0 6=90 5=5", "4=3.0 5=5.0 6=90.0"},
        {"vertical, X given", "0=3 1=0 6=90 4=3 ", "4=3.0 5= 6=90.0"},
        {"horizontal, X given", "0=0 1=2 6=0 4=5", "4=5.0 5=2.0 6=0.0"},
        {"horizontal, Y given", "0=0 1=2 6=0 5=4 4=", "6=0.0", "", "", false, kDivZero},
        {"negative angle", "0=0 1=0 6=-30", "6=330.0"},
        {"by P2 and angle", "0= 1= 2=1 3=1 6=45 5=3", "4=3.0 5=3.0 6=45.0"},
        {"points beat the angle", "0=0 1=0 2=10 3=5 6=10", "6=26.565"},
        {"starts over", "0=0 1=0 2=10 3=5 4=4.0 5=2.0", "4= 5= 6=26.565"},
        {"only P1", "0=0 1=0 4=1", "4=", "", "", false},
        {"P1 equals P2", "0=1 1=1 2=1 3=1 4=3", "", "", "", false, kInvalid},
    });
}

// Slots: centre 0,1  angle 2  other solution 3  X 4  Y 5  radius 6.
TEST(PointOnCircle, CompletesThePoint) {
    // About (10, 20) with R 5, X 13 is 3 right of the centre, so Y is 4 away: 24, with the other
    // solution 16 in slot 3 and angle atan(4/3) = 53.13. An angle of 400 is used and written
    // unreduced, giving (10 + 5·cos 40, 20 + 5·sin 40) = (13.83, 23.214). An X or Y beyond R, or a
    // radius of zero or less, clears the radius and the other results and shows the message.
    runAll(kPointOnCircle, {
        {"angle", "0=10 1=20 6=5 2=30", "2=30.0 4=14.33 5=22.5"},
        {"X given", "0=10 1=20 6=5 4=13", "2=53.13 4=13.0 5=24.0 3=16.0"},
        {"Y given", "0=10 1=20 6=5 5=23", "2=36.87 4=14.0 5=23.0 3=6.0"},
        {"Y below", "0=10 1=20 6=5 5=17", "2=-36.87 4=14.0 5=17.0 3=6.0"},
        {"X at the left", "0=10 1=20 6=5 4=5", "2=180.0 4=5.0 5=20.0 3=20.0"},
        {"X too far", "0=10 1=20 6=5 4=16 5=1 3=1", "6= 5= 3=", "Are You Kiddy", "Circle", false},
        {"Y too far", "0=10 1=20 6=5 5=26 3=1", "6= 3=", "Are You Kiddy", "Circle", false},
        {"zero radius", "0=10 1=20 6=0 2=30 4=1", "6= 4=", "Are You Kiddy", "Circle", false},
        {"negative radius", "0=10 1=20 6=-5 2=30", "6=", "Are You Kiddy", "Circle", false},
        {"starts over", "0=10 1=20 6=5 2=30.0 4=14.33 5=22.5 3=1", "2= 4= 5= 3=", "", "", false},
        {"angle wins over X", "0=10 1=20 6=5 2=30 4=1", "2=30.0 4=14.33 5=22.5"},
        {"400", "0=10 1=20 6=5 2=400", "2=400.0 4=13.83 5=23.214"},
        {"a lone minus", "0=10 1=20 6=- 2=30", "", "", "", false, "'-' is not a valid floating point value"},
    });
}

TEST(PointOnCircle, TheOtherSolutionNamesItsCoordinate) {
    PanelState s = PanelState::initial(kPointOnCircle);
    EXPECT_EQ(s.slot3Label, QString());
    EXPECT_EQ(s.slot3Tag, tagNone);
    // Only X is given, so slot 3 receives the other Y.
    s.text = {"10", "20", "", "", "13", "", "5"};
    solve(kPointOnCircle, s, kMetric);
    EXPECT_EQ(s.slot3Label, "Y:");
    EXPECT_EQ(s.slot3Tag, rtY);
    s.text = {"10", "20", "", "", "", "23", "5"};
    solve(kPointOnCircle, s, kMetric);
    EXPECT_EQ(s.slot3Label, "X:");
    EXPECT_EQ(s.slot3Tag, rtX);
    // An angle leaves label and Tag as they were.
    s.text = {"10", "20", "30", "", "", "", "5"};
    solve(kPointOnCircle, s, kMetric);
    EXPECT_EQ(s.slot3Label, "X:");
    EXPECT_EQ(s.text[3], QString());
}

TEST(Insertion, LetterByTagOnlyForValidNonEmptyFields) {
    PanelState s;
    s.resultValid = true;
    EXPECT_EQ(insertionText(s, rtX, "12.5"), "X12.5");
    EXPECT_EQ(insertionText(s, rtY, "3.0"), "Y3.0");
    EXPECT_EQ(insertionText(s, rtR, "2.0"), "R2.0");
    EXPECT_EQ(insertionText(s, tagNone, "45.0"), "45.0");
    EXPECT_EQ(insertionText(s, rtX, ""), "X");  // an empty field: the letter alone
    EXPECT_EQ(insertionText(s, rtR, ""), "R");
    EXPECT_EQ(insertionText(s, tagNone, ""), "");
    s.resultValid = false;
    // An invalid result inserts nothing, even with a tag and a value.
    EXPECT_EQ(insertionText(s, rtX, "12.5"), "");
}

TEST(CoordinateText, PatternGeneralFormatAndLongNumbers) {
    EXPECT_EQ(coordinateText(2.8867513459L, "0.0##"), "2.887");
    EXPECT_EQ(coordinateText(2.8867513459L, "0.0###"), "2.8868");
    EXPECT_EQ(coordinateText(2.5L, ""), "2.5");
    EXPECT_EQ(coordinateText(-123456.125L, "0.0##"), "-123456.125");
    // Longer than 11 characters: written in full, never cut.
    EXPECT_EQ(coordinateText(-1234567.125L, "0.0##"), "-1234567.125");
    EXPECT_EQ(coordinateText(30000000000.5L, "0.0###"), "30000000000.5");
    // Only what the arithmetic cannot hold fails.
    EXPECT_THROW(coordinateText(INFINITY, "0.0##"), korv::MathError);
}

TEST(Layouts, ButtonsPanelsAndFocus) {
    struct L {
        int kind;
        int fields;
        int firstSlot;
        int groups;
    };
    // In the order of the buttons; help contexts run 12, 13, ... in that order.
    const L expected[] = {{kTwoLinesIntersection, 12, 0, 0}, {kLineCircleIntersection, 12, 0, 0},
                          {kTangentToCircle, 11, 0, 0},      {kTangentToTwoCircles, 22, 0, 0},
                          {kTwoCirclesIntersection, 10, 0, 0}, {kChord, 4, 3, 0},
                          {kCircleTanTwoCircles, 19, 0, 2},  {kTwoLinesChamfer, 15, 0, 0},
                          {kTwoLinesRadius, 15, 0, 0},       {kLineArcRadius, 17, 16, 1},
                          {kPointOnLine, 7, 2, 0},           {kPointOnCircle, 7, 0, 0}};
    // The table follows the order of constructions(), so every construction needs a row here.
    ASSERT_EQ(constructions().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ConstructionLayout& c = constructions()[i];
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.helpContext, 12 + static_cast<int>(i));
        EXPECT_EQ(static_cast<int>(c.fields.size()), expected[i].fields);
        EXPECT_EQ(c.firstSlot(), expected[i].firstSlot);
        EXPECT_EQ(static_cast<int>(c.groups.size()), expected[i].groups);
        // Inputs take the tab orders 1..n once each; results none.
        std::vector<int> tabs;
        for (const SlotLayout& f : c.fields)
            if (!f.result)
                tabs.push_back(f.tab);
        std::sort(tabs.begin(), tabs.end());
        // After sorting, the input tabs must read 1, 2, ..., n, so a gap or a repeat fails.
        for (size_t t = 0; t < tabs.size(); ++t)
            EXPECT_EQ(tabs[t], static_cast<int>(t) + 1);
        const PanelState s = PanelState::initial(c.kind);
        for (size_t f = 0; f < c.fields.size(); ++f)
            EXPECT_EQ(s.text[f], c.kind == kPointOnLine && f < 2 ? "0" : "");
    }
}

TEST(TouchingCircles, ContactPointsOfLargePartsAreWrittenNotLeftStale) {
    // At these sizes rounding moves the touching circles a hair apart: the points
    // of contact are still written, on the given circle.
    for (const char* tangent : {"1233", "1370", "1781"}) {
        SCOPED_TRACE(tangent);
        PanelState s = PanelState::initial(kCircleTanTwoCircles);
        s.text = {"0", "0", "1030", "4070", "310", "1090"};
        s.text[10] = tangent;
        // A slot left unwritten keeps "stale", which reads as 0. That puts the point at the
        // centre's distance from the origin rather than the radius, failing the check below.
        for (int i : {11, 12, 13, 14, 15, 16, 17, 18})
            s.text[i] = "stale";
        solve(kCircleTanTwoCircles, s, QStringLiteral("0.0###"));
        ASSERT_TRUE(s.resultValid);
        auto near = [&](int xs, double cx, double cy, double r) {
            EXPECT_NEAR(std::hypot(s.text[xs].toDouble() - cx, s.text[xs + 1].toDouble() - cy), r, 1e-3)
                << "slot " << xs;
        };
        near(11, 0, 0, 1030);
        near(13, 0, 0, 1030);
        near(15, 4070, 310, 1090);
        near(17, 4070, 310, 1090);
    }
    PanelState s = PanelState::initial(kLineArcRadius);
    s.text[0] = "50000", s.text[1] = "15000", s.text[10] = "10000", s.text[16] = "5000";
    s.text[2] = "0", s.text[3] = "0", s.text[11] = "22";
    s.text[6] = s.text[7] = s.text[14] = s.text[15] = "stale";
    solve(kLineArcRadius, s, QStringLiteral("0.0###"));
    ASSERT_TRUE(s.resultValid);
    for (int xs : {6, 14}) {
        if (s.text[xs].isEmpty())
            continue;  // no fillet on that side
        EXPECT_NEAR(std::hypot(s.text[xs].toDouble() - 50000, s.text[xs + 1].toDouble() - 15000), 10000, 1e-2)
            << "slot " << xs;
    }
    // At least one fillet must exist, so the loop above checks something.
    EXPECT_FALSE(s.text[6].isEmpty() && s.text[14].isEmpty());
}

// ---- Configurations exact as typed ---------------------------------------------
// Decimals that form a special configuration exactly (a point R beside a centre,
// circles that touch, lines parallel as typed) take its branch, whatever their
// binary rounding; each row holds the true answer, in the inch pattern.

// Slots: centre 0,1  P 2,3  angles 4,5  contact 1 6,7  contact 2 8,9  radius 10.
TEST(ExactAsTyped, TangentToCircle) {
    // The centre (0.2, 0) plus R 0.1 is x 0.3 as typed, so P (0.3, -3) lies exactly beside the
    // circle, and one tangent is the vertical touching at (0.3, 0). In the 3-4-5 row, P (0.5, 0.5)
    // is (0.3, 0.4) from the centre, 0.5 = R, and counts as inside.
    runAll(kTangentToCircle, {
        {"R right of the centre, centre above left", "0=0.2 1=0 10=0.1 2=0.3 3=-3",
         "4=90.0 5=93.8183 6=0.3 7=0.0 8=0.1002 9=-0.0067"},
        {"R right, far from the origin", "0=-712.4 1=571.5 10=189.7 2=-522.7 3=-354.626",
         "4=90.0 5=113.1517 6=-522.7 7=571.5 8=-886.8228 9=496.9161"},
        {"R left of the centre, centre above right", "0=2.1 1=0 10=1.1 2=1 3=-3",
         "4=90.0 5=49.7274 6=1.0 7=0.0 8=2.9393 9=-0.7111"},
        {"R left, centre below right", "0=0.2 1=0.7 10=0.1 2=0.1 3=3.3",
         "4=270.0 5=274.4052 6=0.1 7=0.7 8=0.2997 9=0.7077"},
        {"extreme X and Y", "0=99999.9 1=-99999.9 10=0.1 2=100000 3=12345.678",
         "4=270.0 5=269.9999 6=100000.0 7=-99999.9 8=99999.8 9=-99999.9"},
        {"on the circle beside the centre", "0=0.2 1=0 10=0.1 2=0.3 3=0 4=1 8=1", "4= 8=", "Point is Inside",
         "Tangent_Circle", false},
        {"on the circle, 3-4-5", "0=0.2 1=0.1 10=0.5 2=0.5 3=0.5", "", "Point is Inside", "Tangent_Circle", false},
    }, kInch);
}

// Slots: circles 0-2 and 3-5; I1 6,7-12,13  I2 8,9-10,11  E1 16,17-20,21  E2 14,15-18,19.
TEST(ExactAsTyped, TangentToTwoCircles) {
    // The centres (2.16, -6.1) and (6.96, -7.5) are √(4.8² + 1.4²) = 5 apart, the sum of radii
    // 0.491 and 4.509. The far pair are √(180² + 240²) = 300 apart, with radii 110.3 and 189.7.
    // The inside pair are 0.5 apart, which is 1 - 0.5.
    runAll(kTangentToTwoCircles, {
        // Touching from outside: the external pair; the internal pair collapses
        // into the tangent at the touching point and is left empty, as for
        // circles that touch in binary.
        {"touching outside", "0=2.16 1=-6.1 2=0.491 3=6.96 4=-7.5 5=4.509 6=1 13=1",
         "6= 13= 16=1.863 17=-5.709 20=4.2329 21=-3.9092 14=1.6994 15=-6.2701 18=2.7301 19=-9.0617"},
        {"touching outside, far from the origin", "0=-532.4 1=811.5 2=110.3 3=-712.4 4=571.5 5=189.7",
         "0=-712.4 1=571.5 2=189.7 3=-532.4 4=811.5 5=110.3 16=-828.6239 17=721.427 20=-599.9777 21=898.6742 "
         "14=-535.9274 15=501.9046 18=-429.791 19=771.0342"},
        {"touching inside", "0=0.1 1=0.2 2=0.5 3=0.4 4=0.6 5=1 16=1", "5=1.0 16=", "No Tangent found",
         "Tangent_2Circle", false},
    }, kInch);
}

// Slots: circles 0-2 and 3-5; upper point 6,7; lower point 8,9.
TEST(ExactAsTyped, TwoCirclesIntersection) {
    // These touching pairs meet at one point, written as both results. Inside, (0.1, 0.2) plus 0.5
    // along (-0.6, -0.8), away from (0.4, 0.6), gives (-0.2, -0.2).
    runAll(kTwoCirclesIntersection, {
        {"touching outside", "0=2.16 1=-6.1 2=0.491 3=6.96 4=-7.5 5=4.509",
         "6=2.6314 7=-6.2375 8=2.6314 9=-6.2375"},
        {"touching outside, far from the origin", "0=-712.4 1=571.5 2=189.7 3=-532.4 4=811.5 5=110.3",
         "6=-598.58 7=723.26 8=-598.58 9=723.26"},
        {"touching inside", "0=0.1 1=0.2 2=0.5 3=0.4 4=0.6 5=1", "5=1.0 6=-0.2 7=-0.2 8=-0.2 9=-0.2"},
        {"touching outside, large circles", "0=100.342 1=119.668 2=679.785 3=1783.987 4=1017.612 5=1228.346",
         "6=700.1523 7=439.5668 8=700.1523 9=439.5668"},
    }, kInch);
}

// Slots: angle 0, length 1, height 2, radius 3.
TEST(ExactAsTyped, Chord) {
    // Height 1.44 is half of length 2.88, a half circle of R 1.44. A height of twice R, 0.6 for R
    // 0.3, gives angle and length 0, while a length a hair over 0.6 fails.
    runAll(kChord, {
        {"half circle by length and height", "1=2.88 2=1.44", "0=180.0 1=2.88 2=1.44 3=1.44"},
        {"half circle, binary exact", "1=2.5 2=1.25", "0=180.0 1=2.5 2=1.25 3=1.25"},
        {"half circle by length and radius", "1=0.6 3=0.3", "0=180.0 1=0.6 2=0.3 3=0.3"},
        {"half circle by height and radius", "2=0.3 3=0.3", "0=180.0 1=0.6 2=0.3 3=0.3"},
        {"height of the diameter", "2=0.6 3=0.3", "0=0.0 1=0.0 2=0.6 3=0.3"},
        {"half circle by angle", "0=180 3=0.3", "0=180.0 1=0.6 2=0.3 3=0.3"},
        {"a hair over the diameter", "1=0.6000001 3=0.3", "", "Can't calculate", "Chord", false},
        // A whole turn has no chord of a length, nor a height with no turn at all.
        {"360 with a length", "0=360 1=4", "", "", "", false, kDivZero},
        {"720 with a height", "0=720 2=4", "", "", "", false, kDivZero},
    }, kInch);
}

// Slots: centre 0,1  angle 2  other solution 3  X 4  Y 5  radius 6.
TEST(ExactAsTyped, PointOnCircle) {
    // 18.307 is 10.657 + 7.65 and -105.901 is -74.141 - 31.76, so the point lies exactly R right
    // of or below the centre, at angle 0 or -90.
    runAll(kPointOnCircle, {
        {"X exactly R right", "0=10.657 1=483.646 6=7.65 4=18.307", "2=0.0 4=18.307 5=483.646 3=483.646"},
        {"Y exactly R below", "0=25.303 1=-74.141 6=31.76 5=-105.901", "2=-90.0 4=25.303 5=-105.901 3=25.303"},
        {"X exactly R left", "0=0.3 1=0.1 6=0.1 4=0.2", "2=180.0 4=0.2 5=0.1 3=0.1"},
        {"Y exactly R above", "0=0.3 1=0.1 6=0.1 5=0.2", "2=90.0 4=0.3 5=0.2 3=0.3"},
        {"a hair beyond", "0=0.3 1=0.1 6=0.1 4=0.4000001 3=7", "6= 3=", "Are You Kiddy", "Circle", false},
    }, kInch);
}

// Slots: A 0,1  B 6,7  C 2,3  D 4,5  angles 10, 11  intersection 8, 9.
TEST(ExactAsTyped, TwoLinesParallelOrEqual) {
    const char* none = "No Intersection Found";
    // A (825.774, 780.387) to B (875.624, 796.087) is (49.85, 15.7), five times the step (-9.97,
    // -3.14) from C to D. So the lines are parallel as typed, their directions half a turn apart.
    // In the equal row both steps are (0.2, 0.3) and A to C is (0.4, 0.6): one line.
    runAll(kTwoLinesIntersection, {
        {"parallel by points", "0=825.774 1=780.387 6=875.624 7=796.087 2=99.94 3=529.4 4=89.97 5=526.26 8=1 9=1",
         "10=17.4816 11=197.4816 8= 9=", none, "Lines", false},
        {"equal by points", "0=0.1 1=0.3 6=0.3 7=0.6 2=0.5 3=0.9 4=0.7 5=1.2", "10=56.3099 11=56.3099", none,
         "Lines", false},
        {"30 and 210", "0=0 1=0 10=30 2=0 3=5 11=210", "10=30.0 11=210.0", none, "Lines", false},
        {"360 and 0", "0=0 1=0 10=360 2=0 3=1 11=0", "10=360.0 11=0.0", none, "Lines", false},
        {"540 against a horizontal line by points", "0=-0.518 1=1 10=540 2=-0.715 3=0.04 4=-0.987 5=0.04",
         "10=540.0 11=180.0", none, "Lines", false},
        {"-90 against a vertical line by points", "0=0.3 1=1 10=-90 2=0.7 3=0 4=0.7 5=3", "10=270.0 11=90.0", none,
         "Lines", false},
        {"-180 against a horizontal line by points", "0=1 1=2 10=-180 2=0 3=0 4=5 5=0", "10=180.0 11=0.0", none,
         "Lines", false},
        {"45 against a diagonal by points", "0=0.1 1=0.1 10=45 2=0.3 3=0 4=0.5 5=0.2", "10=45.0 11=45.0", none,
         "Lines", false},
        // Not parallel: 450 is vertical, and meets a horizontal line where it should.
        {"450 meets a horizontal line", "0=0.2 1=0.3 10=450 2=5 3=0.1 4=7 5=0.1", "10=450.0 11=0.0 8=0.2 9=0.1"},
    }, kInch);
    // The chamfer and the radius refuse the same parallel lines, each with its own message.
    runAll(kTwoLinesChamfer, {
        {"30 and 210", "0=0 1=0 10=30 2=0 3=5 11=210 14=1", "10=30.0 11=210.0", "Chamfer not Possible", "Lines",
         false},
        {"parallel by points", "0=825.774 1=780.387 6=875.624 7=796.087 2=99.94 3=529.4 4=89.97 5=526.26 14=1",
         "10=17.4816 11=197.4816", "Chamfer not Possible", "Lines", false},
    }, kInch);
    runAll(kTwoLinesRadius, {
        {"30 and 210", "0=0 1=0 10=30 2=0 3=5 11=210 14=1", "10=30.0 11=210.0", "Radius not Possible", "Lines",
         false},
        {"540 against a horizontal line by points", "0=-0.518 1=1 10=540 2=-0.715 3=0.04 4=-0.987 5=0.04 14=1",
         "10=540.0 11=180.0", "Radius not Possible", "Lines", false},
        {"equal by points", "0=0.1 1=0.3 6=0.3 7=0.6 2=0.5 3=0.9 4=0.7 5=1.2 14=1", "10=56.3099 11=56.3099",
         "Radius not Possible", "Lines", false},
    }, kInch);
}

// Slots: P1 0,1  P2 2,3  Q 4,5  angle 6. The angle is written back as typed.
TEST(ExactAsTyped, PointOnLineAxisAnglesBeyondATurn) {
    // Angles of a turn or more are written as typed, while -360 and -90 gain one turn, becoming 0
    // and 270. At 540 or 720 the line is horizontal, so a given X keeps P1's Y.
    runAll(kPointOnLine, {
        {"360 is horizontal: no X for a Y", "0=3 1=0 6=360 5=5", "6=360.0", "", "", false, kDivZero},
        {"540, X given", "0=3 1=0 6=540 4=7", "4=7.0 5=0.0 6=540.0"},
        {"720, X given", "0=3 1=0 6=720 4=7", "4=7.0 5=0.0 6=720.0"},
        {"-360, X given", "0=3 1=0.2 6=-360 4=7", "4=7.0 5=0.2 6=0.0"},
        {"450 is vertical", "0=3 1=0 6=450 5=5", "4=3.0 5=5.0 6=450.0"},
        {"-90 is vertical", "0=0.3 1=0 6=-90 5=5", "4=0.3 5=5.0 6=270.0"},
    }, kInch);
}

// Slots: centre 0,1  P1 2,3  P2 4,5  second point 6,7  first point 8,9  radius 10  angle 11.
TEST(ExactAsTyped, LineTouchingACircle) {
    // From P1 (601.8, 2302.7) to P2 (5001.8, -997.3) is 1100·(4, -3). The contact (1001.8, 2002.7)
    // is (1.5, 2) from the centre, length 2.5 = R, and at right angles to (4, -3), so the line
    // touches and both points coincide.
    runAll(kLineCircleIntersection, {
        {"horizontal", "0=0.2 1=0.1 10=0.3 2=-10 3=0.4 11=0", "11=0.0 8=0.2 9=0.4 6=0.2 7=0.4"},
        {"sloped by points", "0=1000.3 1=2000.7 10=2.5 2=601.8 3=2302.7 4=5001.8 5=-997.3",
         "11=323.1301 8=1001.8 9=2002.7 6=1001.8 7=2002.7"},
        {"steep by points far from the origin", "0=4000.3 1=-3000.7 10=10.1 2=2010.2 3=-12902.7 4=4210.2 5=-2012.7",
         "11=78.5788 8=4010.2 9=-3002.7 6=4010.2 7=-3002.7"},
    }, kInch);
}

// Slots: circles 0-2, 3-5; centres A 6,7  B 8,9; tangent radius 10; contacts
// A-circle 1 11,12  B-circle 1 13,14  A-circle 2 15,16  B-circle 2 17,18.
TEST(ExactAsTyped, CircleTangentWhereTheCentresCirclesTouch) {
    // The circles of possible centres (radii 679.785 and 1228.346) touch as typed:
    // one tangent circle, between the two, given as both solutions.
    runAll(kCircleTanTwoCircles, {
        {"one solution", "0=100.342 1=119.668 2=679.285 3=1783.987 4=1017.612 5=1227.846 10=0.5",
         "6=700.1523 7=439.5668 8=700.1523 9=439.5668 11=699.7111 12=439.3315 13=699.7111 14=439.3315 "
         "15=700.5935 16=439.8021 17=700.5935 18=439.8021"},
    }, kInch);
}
