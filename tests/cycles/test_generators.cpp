// The cycles' worked examples, line for line, and the frame's rules.
#include "cycles/CycleFrame.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv::cycles;

namespace {

// The two number patterns the cases use. Both require one decimal; metric allows up to three and
// inch up to four.
const QString kMetric = QStringLiteral("0.0##");
const QString kInch = QStringLiteral("0.0###");

// One generator run. The index selects the cycle in kCycles; the fields are the panel texts in
// panel order; the start holds the X, Y and mode texts from before the caret. The program is read
// only by face milling, when it looks for a Z before the caret.
struct Case {
    const char* name;
    int index;
    QStringList fields;  // panel order
    StartTexts start;
    QString expected;    // lines separated by " / "
    QString pattern = kMetric;
    QString program = {};  // program text before the caret (face milling Z scan)
};

// The mode defaults to 90. kInc leaves X and Y empty in mode 91, so every line of such a case is a
// move relative to the one before.
StartTexts at(const char* x, const char* y, const char* mode = "90") {
    return {QString::fromLatin1(x), QString::fromLatin1(y), QString::fromLatin1(mode)};
}
const StartTexts kInc = at("", "", "91");

// The caret is put at the end of the program text, so the Z scan looks back over all of it.
CycleResult run(const Case& c) {
    CycleRun r(c.index, c.fields, c.pattern, c.start);
    r.programText = c.program;
    r.caret = static_cast<int>(c.program.size());
    return runCycle(r);
}

// A case passes only with no error message, with closes() true and with the lines equal to the
// expected text once they are joined by " / ".
void expectLines(const Case& c) {
    SCOPED_TRACE(c.name);
    const CycleResult r = run(c);
    EXPECT_EQ(r.error, QString());
    EXPECT_TRUE(r.closes());
    EXPECT_EQ(r.lines.join(QStringLiteral(" / ")), c.expected);
}

}  // namespace

TEST(HolePatterns, WorkedExamplesAndEdges) {
    const Case cases[] = {
        {"line 90", 0, {"10", "30", "3"}, at("10", "5"), "X18.66Y10.0 / X27.321Y15.0 / X35.981Y20.0"},
        {"line 91", 0, {"10", "30", "3"}, kInc, "X8.66Y5.0 / X8.66Y5.0 / X8.66Y5.0"},
        {"line K0", 0, {"10", "30", "0"}, at("1", "1"), ""},
        {"line from X.", 0, {"10", "0", "1"}, at(".", "-."), "X10.0Y0.0"},
        {"line K-2.9", 0, {"10", "30", "-2.9"}, at("1", "1"), ""},
        {"gridxy 90", 1, {"10", "5", "3", "2"}, at("0", "0"), "X10.0 / X20.0 / Y5.0 / X10.0 / X0.0"},
        {"gridxy 91", 1, {"10", "5", "3", "2"}, kInc, "X10.0 / X10.0 / Y5.0 / X-10.0 / X-10.0"},
        {"gridxy K1 P3", 1, {"10", "5", "1", "3"}, at("0", "0"), "X10.0 / Y5.0 / X0.0 / Y10.0 / X10.0"},
        {"gridyx 90", 2, {"10", "5", "3", "2"}, at("0", "0"), "Y5.0 / X10.0 / Y0.0 / X20.0 / Y5.0"},
        {"onrect 90", 3, {"10", "5", "3", "3"}, at("0", "0"),
         "X10.0 / X20.0 / Y5.0 / Y10.0 / X10.0 / X0.0 / Y5.0"},
        {"onrect 91", 3, {"10", "5", "3", "3"}, kInc, "X10.0 / X10.0 / Y5.0 / Y5.0 / X-10.0 / X-10.0 / Y-5.0"},
        {"onrect K2 P2", 3, {"10", "5", "2", "2"}, at("0", "0"), "X10.0 / Y5.0 / X0.0 / Y0.0"},
        {"bolt 90", 4, {"", "", "20", "0", "4"}, at("50", "50"), "X70.0Y50.0 / X50.0Y70.0 / X30.0Y50.0 / X50.0Y30.0"},
        {"bolt 91", 4, {"", "", "20", "0", "4"}, kInc,
         "X20.0Y0.0 / X-20.0Y20.0 / X-20.0Y-20.0 / X20.0Y-20.0"},
        {"bolt K2.7", 4, {"0", "0", "10", "0", "2.7"}, at("", ""), "X10.0Y0.0 / X-10.0Y0.0"},
        {"bolt K-4", 4, {"0", "0", "10", "0", "-4"}, at("", ""), "X10.0Y0.0"},
        {"arc 90", 5, {"0", "0", "10", "45", "90", "3"}, at("3", "4"),
         "X7.071Y7.071 / X-7.071Y7.071 / X-7.071Y-7.071"},
        {"arc L0 91", 5, {"10", "0", "5", "0", "0", "3"}, kInc, "X15.0Y0.0 / X0.0Y0.0 / X0.0Y0.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
}

// For the ID circle, R = 10 and D = 4 give a path radius of 6 about the start point 20,20: an arc
// of radius 3 leads out to 14,20, a full circle follows, and a final arc leads back. With R equal
// to D every arc has radius 0 and stays at 3,4.
TEST(CircleMilling, WorkedExamples) {
    const Case cases[] = {
        {"od 90", 6, {"0", "0", "10", "5"}, at("30", "0"),
         "G3X15.0Y0.0I-7.5J0.0 / G2X15.0Y0.0I-15.0J0.0 / G3X30.0Y0.0I7.5J0.0"},
        {"od empty centre", 6, {"", "", "10", "2"}, at("20", "20"),
         "G3X8.485Y8.485I-5.757J-5.757 / G2X8.485Y8.485I-8.485J-8.485 / G3X20.0Y20.0I5.757J5.757"},
        {"od inch", 6, {"", "", "10", "2"}, at("20", "20"),
         "G3X8.4853Y8.4853I-5.7574J-5.7574 / G2X8.4853Y8.4853I-8.4853J-8.4853 / G3X20.0Y20.0I5.7574J5.7574",
         kInch},
        {"od inside path", 6, {"5", "", "10", "5"}, at("5", "3"),
         "G3X5.0Y15.0I0.0J6.0 / G2X5.0Y15.0I0.0J-15.0 / G3X5.0Y3.0I0.0J-6.0"},
        {"od 91", 6, {"-30", "", "10", "5"}, kInc,
         "G3X-15.0Y0.0I-7.5J0.0 / G2X0.0Y0.0I-15.0J0.0 / G3X15.0Y0.0I7.5J0.0"},
        {"id 90", 7, {"10", "4"}, at("20", "20"),
         "G3X14.0Y20.0I-3.0J0.0 / G3X14.0Y20.0I6.0J0.0 / G3X20.0Y20.0I3.0J0.0"},
        {"id 91", 7, {"10", "4"}, kInc, "G3X-6.0Y0.0I-3.0J0.0 / G3X0.0Y0.0I6.0J0.0 / G3X6.0Y0.0I3.0J0.0"},
        {"id tool as large as the bore", 7, {"5", "5"}, at("3", "4"),
         "G3X3.0Y4.0I0.0J0.0 / G3X3.0Y4.0I0.0J0.0 / G3X3.0Y4.0I0.0J0.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
}

// D = 2, L = 30, W = 10, A = 0, then the two feeds. The centre line runs L - W = 20 from 10,20 to
// 30,20, and the outline arcs have radius W/2 - D = 3, with lead arcs of 1.5. The contour cycle
// takes the first five fields and leaves out the centre pass at F50. With W equal to 2D every arc
// shrinks to radius 0.
TEST(Slots, WorkedExamples) {
    const QStringList slot{"2", "30", "10", "0", "100", "50"};
    QStringList slot90 = slot;
    slot90[3] = "90";
    QStringList slot45 = slot;
    slot45[3] = "45";
    const Case cases[] = {
        {"full 90", 8, slot, at("10", "20"),
         "G1X30.0Y20.0F50.0 / X10.0Y20.0F100.0 / G3X10.0Y23.0I0.0J1.5 / G3X10.0Y17.0I0.0J-3.0 / "
         "G1X30.0Y17.0 / G3X30.0Y23.0I0.0J3.0 / G1X10.0Y23.0 / G3X10.0Y20.0I0.0J-1.5"},
        {"contour", 9, slot.mid(0, 5), at("10", "20"),
         "G3X10.0Y23.0I0.0J1.5F100.0 / G3X10.0Y17.0I0.0J-3.0 / G1X30.0Y17.0 / G3X30.0Y23.0I0.0J3.0 / "
         "G1X10.0Y23.0 / G3X10.0Y20.0I0.0J-1.5"},
        {"full 91", 8, slot, kInc,
         "G1X20.0Y0.0F50.0 / X-20.0Y0.0F100.0 / G3X0.0Y3.0I0.0J1.5 / G3X0.0Y-6.0I0.0J-3.0 / "
         "G1X20.0Y0.0 / G3X0.0Y6.0I0.0J3.0 / G1X-20.0Y0.0 / G3X0.0Y-3.0I0.0J-1.5"},
        {"contour 91 first line", 9, slot.mid(0, 5), kInc,
         "G3X0.0Y3.0I0.0J1.5F100.0 / G3X0.0Y-6.0I0.0J-3.0 / G1X20.0Y0.0 / G3X0.0Y6.0I0.0J3.0 / "
         "G1X-20.0Y0.0 / G3X0.0Y-3.0I0.0J-1.5"},
        {"full 45 inch", 8, slot45, at("0", "0"),
         "G1X14.1421Y14.1421F50.0 / X0.0Y0.0F100.0 / G3X-2.1213Y2.1213I-1.0607J1.0607 / "
         "G3X2.1213Y-2.1213I2.1213J-2.1213 / G1X16.2635Y12.0208 / G3X12.0208Y16.2635I-2.1213J2.1213 / "
         "G1X-2.1213Y2.1213 / G3X0.0Y0.0I1.0607J-1.0607",
         kInch},
        {"W equal 2D", 9, {"5", "30", "10", "0", "100"}, at("0", "0"),
         "G3X0.0Y0.0I0.0J0.0F100.0 / G3X0.0Y0.0I0.0J0.0 / G1X20.0Y0.0 / G3X20.0Y0.0I0.0J0.0 / "
         "G1X0.0Y0.0 / G3X0.0Y0.0I0.0J0.0"},
    };
    for (const Case& c : cases)
        expectLines(c);
    // A = 90: the first three lines.
    const CycleResult r = run({"full A90", 8, slot90, at("10", "20"), ""});
    // At A = 90 the centre pass runs along Y instead, from 10,20 to 10,40.
    EXPECT_EQ(r.lines.mid(0, 3).join(" / "), "G1X10.0Y40.0F50.0 / X10.0Y20.0F100.0 / G3X7.0Y20.0I-1.5J0.0");
}

// I = 100 is the cut length, J = 12 the width, D = 50 and P = 5 give a spacing of 5 (50 % of 10),
// F = 300, and R = 5 lifts the tool above the cutting level. The Z-2.0 found in the program gives
// a retract to Z3.0, and the last step stops at Y12.0. In mode 91 the tool moves up 5, back -100,
// then down again. "Z+2", "Z 3" and the lower-case "z7" are passed over, so Z-4 is found.
TEST(FaceMilling, WorkedExamplesAndZScan) {
    const QStringList face{"100", "12", "50", "5", "300", "5"};
    const QString prog = QStringLiteral("G0X0Y0\r\nG1Z-2.0F100\r\n");
    const Case cases[] = {
        {"x 90", 10, face, at("0", "0"),
         "G1X100.0F300.0 / G0Z3.0 / X0.0Y5.0 / Z-2.0 / G1X100.0F300.0 / G0Z3.0 / X0.0Y10.0 / Z-2.0 / "
         "G1X100.0F300.0 / G0Z3.0 / X0.0Y12.0 / Z-2.0 / G1X100.0F300.0",
         kMetric, prog},
        {"x 91", 10, face, kInc,
         "G1X100.0F300.0 / G0Z5.0 / X-100.0Y5.0 / Z-5.0 / G1X100.0F300.0 / G0Z5.0 / X-100.0Y5.0 / Z-5.0 / "
         "G1X100.0F300.0 / G0Z5.0 / X-100.0Y2.0 / Z-5.0 / G1X100.0F300.0",
         kMetric, prog},
        {"y 90", 11, {"12", "100", "50", "5", "300", "5"}, at("0", "0"),
         "G1Y100.0F300.0 / G0Z3.0 / Y0.0X5.0 / Z-2.0 / G1Y100.0F300.0 / G0Z3.0 / Y0.0X10.0 / Z-2.0 / "
         "G1Y100.0F300.0 / G0Z3.0 / Y0.0X12.0 / Z-2.0 / G1Y100.0F300.0",
         kMetric, prog},
        {"no Z, width 0, R negative", 10, {"100", "0", "50", "5", "300", "-5"}, at("0", "0"),
         "G1X100.0F300.0 / G0Z5.0 / X0.0Y0.0 / Z0.0 / G1X100.0F300.0", kMetric, "G0X0Y0\r\n"},
        {"Z+ and z passed over", 10, {"100", "0", "50", "5", "300", "5"}, at("0", "0"),
         "G1X100.0F300.0 / G0Z1.0 / X0.0Y0.0 / Z-4.0 / G1X100.0F300.0", kMetric, "Z-4\r\nZ+2 Z 3 z7"},
        {"negative J and I", 10, {"-100", "-10", "50", "5", "300", "5"}, at("0", "0"),
         "G1X-100.0F300.0 / G0Z5.0 / X0.0Y-5.0 / Z0.0 / G1X-100.0F300.0 / G0Z5.0 / X0.0Y-10.0 / Z0.0 / "
         "G1X-100.0F300.0",
         kMetric, ""},
    };
    for (const Case& c : cases)
        expectLines(c);
}

TEST(FaceMilling, SpacingScalesTheSingleFieldValues) {
    // D is rounded to single precision before it is scaled to a fraction: 14.697 % of
    // 10 then takes 198 full steps across 291 and a last step of almost nothing
    // (scaling the extended field value gives one full step fewer).
    CycleRun r(10, {"100", "291", "14.697", "5", "300", "5"}, kMetric, at("0", "0"));
    const CycleResult res = runCycle(r);
    ASSERT_EQ(res.error, QString());
    // The first pass is one line, and each of the 199 steps adds four (retract, move, plunge,
    // cut): 1 + 4 * 199 = 4 * 198 + 5. The last step moves so little that both of the last two
    // moves print as Y291.001.
    EXPECT_EQ(res.lines.size(), 4 * 198 + 5);
    EXPECT_EQ(res.lines.mid(res.lines.size() - 7).join(" / "),
              "X0.0Y291.001 / Z0.0 / G1X100.0F300.0 / G0Z5.0 / X0.0Y291.001 / Z0.0 / G1X100.0F300.0");
}

TEST(FaceMilling, EmptyDBecomesSeventyAndStaysOnAFailedRun) {
    // D is empty and R is "x". The conversion of R fails with the panel open, but the fields the
    // result hands back already show D as 70.
    CycleRun r(10, {"100", "12", "", "5", "300", "x"}, kMetric, at("0", "0"));
    const CycleResult res = runCycle(r);
    EXPECT_EQ(res.kind, CycleErrorKind::Convert);
    EXPECT_EQ(res.error, "'x' is not a valid floating point value");
    EXPECT_FALSE(res.panelClosed);
    EXPECT_EQ(res.fields[2], "70");
}

TEST(FaceMilling, ZScanRunsPastTheCaretAndFindsZInComments) {
    // The caret at 5 stands after "G1Z-1", yet the whole "-12.5" is returned. A Z inside a comment
    // counts. A lone sign comes back as "-", and text without a Z gives an empty text.
    EXPECT_EQ(scanZText("G1Z-12.5X3", 5), "-12.5");
    EXPECT_EQ(scanZText("(Z7)\r\nX1", 9), "7");
    EXPECT_EQ(scanZText("Z-A", 3), "-");
    EXPECT_EQ(scanZText("X1Y2", 4), "");
    // A Z text that does not convert fails in mode 90 with the panel open, and is
    // ignored in mode 91.
    for (const char* mode : {"90", "91"}) {
        CycleRun r(10, {"100", "0", "50", "5", "300", "5"}, kMetric, at("0", "0", mode));
        r.programText = "Z-A";
        r.caret = 3;
        const CycleResult res = runCycle(r);
        if (QLatin1String(mode) == QLatin1String("90")) {
            EXPECT_EQ(res.error, "'-' is not a valid floating point value");
            EXPECT_FALSE(res.panelClosed);
        } else {
            EXPECT_EQ(res.error, QString());
            // In mode 91 the bad Z text is ignored. Width 0 leaves one pass with a step of zero,
            // which is five lines.
            EXPECT_EQ(res.lines.size(), 5);
        }
    }
}

// The frame: where an error stops the run, and what it leaves.
TEST(CycleFrame, ErrorsStopBeforeOrAfterThePanelCloses) {
    // panelClosed tells whether the error came after the panel would already have closed. An error
    // then still writes nothing, and the editor is enabled again.
    struct ErrCase {
        const char* name;
        int index;
        QStringList fields;
        StartTexts start;
        CycleErrorKind kind;
        const char* error;
        bool panelClosed;
    };
    // The line pattern converts its start only after closing, so a bad start there leaves the
    // panel closed, while the circle's bad start keeps it open. Math errors can come on either
    // side. Every Refused case, such as more than 100000 lines from 100001 holes or a 1000 x 1000
    // grid, keeps the panel open.
    const ErrCase cases[] = {
        {"empty field", 7, {"10", ""}, at("0", "0"), CycleErrorKind::Convert, "'' is not a valid floating point value", false},
        {"lone minus", 1, {"-", "5", "3", "2"}, at("0", "0"), CycleErrorKind::Convert,
         "'-' is not a valid floating point value", false},
        // A field needs a digit, although program text reads "X." as 0.
        {"lone point", 0, {"10", ".", "1"}, at("0", "0"), CycleErrorKind::Convert,
         "'.' is not a valid floating point value", false},
        {"lone signed point", 7, {"10", "-."}, at("0", "0"), CycleErrorKind::Convert,
         "'-.' is not a valid floating point value", false},
        // Hole patterns close the panel before the start point is converted.
        {"bad start, line", 0, {"10", "0", "2"}, at("1.2.3", "0"), CycleErrorKind::Convert,
         "'1.2.3' is not a valid floating point value", true},
        {"bad start, circle", 7, {"10", "4"}, at("-", "0"), CycleErrorKind::Convert,
         "'-' is not a valid floating point value", false},
        {"bad U after start", 4, {"u", "", "20", "0", "4"}, at("0", "0"), CycleErrorKind::Convert,
         "'u' is not a valid floating point value", false},
        {"bolt K0", 4, {"", "", "20", "0", "0.5"}, at("0", "0"), CycleErrorKind::Math,
         "Floating point division by zero", true},
        {"od on centre", 6, {"", "", "10", "5"}, kInc, CycleErrorKind::Math, "Invalid floating point operation",
         true},
        {"overflow", 7, {"999999999999999999999999999999999999999", "4"}, at("0", "0"), CycleErrorKind::Math,
         "Floating point overflow", false},
        {"bore smaller than the tool", 7, {"3", "5"}, at("0", "0"), CycleErrorKind::Refused,
         "The bore is smaller than the tool: R must be at least D.", false},
        {"slot narrower than tool", 8, {"6", "30", "10", "0", "100", "50"}, at("0", "0"), CycleErrorKind::Refused,
         "The slot is narrower than the tool: W must be at least 2 x D.", false},
        {"face spacing 0", 10, {"100", "12", "0", "5", "300", "5"}, at("0", "0"), CycleErrorKind::Refused,
         "The pass spacing must be greater than 0: check D and P.", false},
        {"face stalls", 10, {"100", "1000000000000", "50", "0.0001", "300", "5"}, at("0", "0"), CycleErrorKind::Refused,
         "The width is too large for the pass spacing: the passes would not end.", false},
        {"face too many passes", 10, {"100", "100000", "50", "1", "300", "5"}, at("0", "0"),
         CycleErrorKind::Refused, "This cycle would write more than 100000 lines. Check its fields.", false},
        {"too many holes", 0, {"1", "0", "100001"}, at("0", "0"), CycleErrorKind::Refused,
         "This cycle would write more than 100000 lines. Check its fields.", true},
        {"too large grid", 1, {"1", "1", "1000", "1000"}, at("0", "0"), CycleErrorKind::Refused,
         "This cycle would write more than 100000 lines. Check its fields.", true},
    };
    for (const ErrCase& c : cases) {
        SCOPED_TRACE(c.name);
        CycleRun r(c.index, c.fields, kMetric, c.start);
        const CycleResult res = runCycle(r);
        EXPECT_EQ(res.kind, c.kind);
        EXPECT_EQ(res.error, QString::fromLatin1(c.error));
        EXPECT_EQ(res.panelClosed, c.panelClosed);
        // A refused run never reports closes(), and no failed run hands back any lines.
        EXPECT_FALSE(res.closes() && c.kind == CycleErrorKind::Refused);
        EXPECT_TRUE(res.lines.isEmpty());
    }
}

TEST(CycleFrame, PrecisionCountsAndFormatting) {
    // truncCount cuts toward zero: 2.9 gives 2, -0.5 gives 0, -2.9 gives -2. kPi is pi rounded to
    // single precision.
    EXPECT_EQ(truncCount(2.9f), 2);
    EXPECT_EQ(truncCount(-0.5f), 0);
    EXPECT_EQ(truncCount(-2.9f), -2);
    EXPECT_EQ(static_cast<double>(kPi), 3.1415927410125732);
    // A residue that rounds to zero has no sign; one that rounds to the last place keeps it.
    EXPECT_EQ(LineText(kMetric).word('Y', -0.0004L).text(), "Y0.0");
    EXPECT_EQ(LineText(kInch).word('Y', -0.00006L).text(), "Y-0.0001");
    EXPECT_EQ(LineText(kMetric).code("G3").word('X', 27.3205080757L).text(), "G3X27.321");
    // Every line, the last one included, ends with CRLF.
    EXPECT_EQ(insertionText({"X1.0", "Y2.0"}), "X1.0\r\nY2.0\r\n");
    // No start point: 0, 0 in mode 90; any index outside 0..20 writes nothing.
    CycleRun none(21, {}, kMetric);
    EXPECT_TRUE(runCycle(none).lines.isEmpty());
}

TEST(CycleFrame, PanelLayoutAndTables) {
    // The editor gets what the panel leaves: 669 - 252 = 417. The buttons sit 30 px above the
    // editor's bottom (500 - 30). Fields start at pictureSize + 15 = 267 with rows 35 px apart,
    // and the second column starts at x = 165. The resized flag moves them 10 px lower.
    const PanelLayout l = panelLayout(669, 500, 89, false);
    EXPECT_EQ(l.editorWidth, 417);
    EXPECT_EQ(l.panelWidth, 252);
    EXPECT_EQ(l.pictureSize, 252);
    EXPECT_EQ(l.pictureLeft, 0);
    EXPECT_EQ(l.buttonWidth, 96);
    EXPECT_EQ(l.cancelLeft, 136);
    EXPECT_EQ(l.buttonTop, 470);
    EXPECT_EQ(l.field(0), QRect(30, 267, 80, 25));
    EXPECT_EQ(l.label(4), QRect(10, 267 + 140, 15, 25));
    EXPECT_EQ(l.field(5), QRect(165, 267, 80, 25));
    EXPECT_EQ(panelLayout(669, 500, 89, true).field(0).top(), 277);

    // A low window shrinks the picture so that the fields end 10 px above the
    // buttons; a narrow one keeps the second column of fields on the panel.
    const PanelLayout low = panelLayout(1200, 500, 44, false, 10);
    EXPECT_EQ(low.panelWidth, 414);
    EXPECT_EQ(low.pictureSize, 470 - 190);
    EXPECT_EQ(low.pictureLeft, (414 - 280) / 2);
    EXPECT_EQ(low.field(4).bottom() + 1 + 10, low.buttonTop);
    EXPECT_EQ(panelLayout(1200, 500, 44, false, 2).pictureSize, 470 - 85);
    // The panel keeps at least kMinPanelWidth, here leaving 350 of 600 to the editor, and field 9
    // still ends inside the panel.
    const PanelLayout narrow = panelLayout(600, 800, 44, false);
    EXPECT_EQ(narrow.panelWidth, kMinPanelWidth);
    EXPECT_EQ(narrow.editorWidth, 350);
    EXPECT_LE(narrow.field(9).right(), narrow.panelWidth);
    EXPECT_EQ(fieldCount(7), 2);
    EXPECT_EQ(fieldCount(19), 10);
    EXPECT_EQ(fieldLabel(5, 4), "L=");
    // Grid cycles 1 and 2 share one picture, and so do the full and contour slot cycles 8 and 9.
    EXPECT_EQ(QString(kCycles[1].picture), QString(kCycles[2].picture));
    EXPECT_EQ(QString(kCycles[8].picture), QString(kCycles[9].picture));
    EXPECT_EQ(fixedOpeningText(12, 5), "0");
    EXPECT_EQ(fixedOpeningText(19, 6), "0");
    // A null text means the field has no fixed opening text and shows its remembered one.
    EXPECT_TRUE(fixedOpeningText(11, 5).isNull());
}
