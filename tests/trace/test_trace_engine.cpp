#include "core/errors.h"
#include "core/gcodetext.h"
#include "trace/TraceEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace korv;

namespace {

constexpr double kPi = 3.141592654;

// Records what the engine hands to the window.
struct RecordingSink : TraceSink {
    QString x, y, z;
    std::map<int, QString> panels;
    QString runningTime;
    int added = 0;
    std::vector<std::pair<QString, int>> errors;

    void showPosition(const QString& a, const QString& b, const QString& c) override {
        x = a;
        y = b;
        z = c;
    }
    void showStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
    void showRunningTime(const QString& text) override { runningTime = text; }
    void segmentsAdded(int first, int count) override {
        if (first == 0)
            added = 0;  // after a Reset
        EXPECT_EQ(first, added);
        added += count;
    }
    void programError(const QString& message, int line) override { errors.emplace_back(message, line); }
};

struct Engine : ::testing::Test {
    RecordingSink sink;
    TraceEngine e{&sink};
    float timeBefore = 0;  // RunTime before the last block of lastBlock

    Engine() {
        e.RapidFeedValue = 1000;
        e.RadiusTolerance = 0.0005f;
    }
    TraceEngine::RunResult run(const QStringList& lines) {
        e.Lines = lines;
        return e.RunAllBlocks();
    }
    // Runs the program, then returns the segments the last line added.
    std::vector<TraceSegment> lastBlock(const QStringList& lines) {
        e.Lines = lines.mid(0, lines.size() - 1);
        e.RunAllBlocks();
        const int before = e.DisplayList.count();
        timeBefore = e.RunTime;
        e.Lines = lines;
        e.RunAllBlocks();
        std::vector<TraceSegment> out;
        for (int i = before; i < e.DisplayList.count(); ++i)
            out.push_back(e.DisplayList[i]);
        return out;
    }
    QString thrown(const QStringList& lines) {
        try {
            run(lines);
        } catch (const KorvError& err) {
            return err.message();
        }
        return {};
    }
};

void expectPoint(const TraceSegment& s, double x, double y, double z, double tol = 1e-4) {
    EXPECT_NEAR(s.X, x, tol);
    EXPECT_NEAR(s.Y, y, tol);
    EXPECT_NEAR(s.Z, z, tol);
}

// The segment nearest to (x, y) in the XY plane, by distance.
double nearest(const std::vector<TraceSegment>& segs, double x, double y) {
    double best = 1e9;
    for (const TraceSegment& s : segs)
        best = std::min(best, std::hypot(s.X - x, s.Y - y));
    return best;
}

}  // namespace

// ---------------------------------------------------------------- block parsing

TEST_F(Engine, CannedCycleDepthAndRPlaneInBothDistanceModes) {
    run({"G0Z50", "G81X10Y10Z-5R2"});
    EXPECT_EQ(e.CycleCode, 81);
    EXPECT_EQ(e.CycleStartZ, 50.0f);
    EXPECT_EQ(e.CycleDepth, -5.0f);
    EXPECT_EQ(e.CycleRPlane, 2.0f);
    EXPECT_EQ(sink.z, "-5.0");  // the label shows the block's Z as parsed
    EXPECT_EQ(e.CurrentZ, 2.0f);  // the tool ends at the R plane

    TraceEngine inc;
    inc.Lines = QStringList{"G0Z50", "G91G81X10Y10Z-5R2"};
    inc.BlockIndex = 0;
    inc.StepBlock();
    inc.PerformMotion();
    inc.BlockIndex = 1;
    inc.StepBlock();
    EXPECT_EQ(inc.CycleDepth, 45.0f);
    EXPECT_EQ(inc.CycleRPlane, 52.0f);
    EXPECT_EQ(inc.TargetZ, 45.0f);
}

TEST_F(Engine, CycleCancelRetractsToStartZ) {
    auto segs = lastBlock({"G0Z50", "G81X10Y10Z-5R2", "G80"});
    ASSERT_EQ(segs.size(), 1u);
    expectPoint(segs[0], 10, 10, 50);
    EXPECT_EQ(segs[0].mode(), PenMode::NotCopy);  // a rapid
    EXPECT_EQ(e.CurrentZ, 50.0f);
    EXPECT_EQ(e.CycleCode, 80);

    segs = lastBlock({"G0Z50", "G81X10Y10Z-5R2", "G80", "X0Y0"});
    ASSERT_EQ(segs.size(), 1u);
    expectPoint(segs[0], 0, 0, 50);

    // G80 without a cycle draws nothing and takes the current Z as the start Z.
    e.Reset();
    EXPECT_TRUE(lastBlock({"G0Z7", "G80"}).empty());
    EXPECT_EQ(e.CycleStartZ, 7.0f);
}

TEST_F(Engine, TargetsOfWordsAndModes) {
    struct Case {
        QStringList program;
        float x, z;
    } cases[] = {
        {{"G0X10", "G91X5"}, 15, 20},
        {{"G0X10", "G90X5"}, 5, 20},
        {{"G0X10", "X5G91"}, 15, 20},     // G91 holds for the whole block
        {{"G0Z5", "Z5M6"}, 0, 20},        // M6 is a Z20 word where it stands
        {{"G0Z50", "M6Z5"}, 0, 5},
        {{"G91", "M6"}, 0, 40},           // M6 incremental: up by 20
        {{"G0X3", "G4X2.5"}, 3, 20},      // the X of a dwell is its time
        {{"X9999"}, 0, 20},               // 9999 reads as not given
    };
    for (const Case& c : cases) {
        e.Reset();
        run(c.program);
        EXPECT_EQ(e.CurrentX, c.x) << c.program.join('|').toStdString();
        EXPECT_EQ(e.CurrentZ, c.z) << c.program.join('|').toStdString();
    }
}

TEST_F(Engine, DwellHoldsNoMotionAndStaysModal) {
    run({"G1X5F100", "G4 P2", "X7Y2"});
    EXPECT_EQ(e.MotionMode, 4);
    EXPECT_EQ(e.CurrentX, 5.0f);  // X is the dwell time
    EXPECT_EQ(e.CurrentY, 2.0f);  // the position takes the target without drawing
    EXPECT_EQ(e.DisplayList.count(), 1);

    e.Reset();
    e.Lines = QStringList{"G4 P2"};
    e.StepBlock();
    EXPECT_FALSE(e.MotionPending);
}

TEST_F(Engine, PanelsShowTextsAndLookahead) {
    run({"S12.5.5 T3 F250", "G91", "G1X5Y1", "X2Z-1"});
    EXPECT_EQ(sink.panels[3], "S=12.5.5");
    EXPECT_EQ(sink.panels[4], "F=250");
    EXPECT_EQ(sink.panels[5], "T=3");
    // The last line looks ahead at an empty line: the lookahead shows its target.
    EXPECT_EQ(sink.panels[0], "NX=7.0");
    EXPECT_EQ(sink.panels[1], "NY=1.0");
    EXPECT_EQ(sink.panels[2], "NZ=19.0");
    EXPECT_EQ(sink.x, "7.0");

    // Lookahead in G91 adds to the parsed target.
    e.Reset();
    e.Lines = QStringList{"G0X1", "G91X2.5"};
    e.StepBlock();
    EXPECT_EQ(e.NextDistanceMode, 91);
    EXPECT_EQ(e.NextX, 3.5f);
    EXPECT_EQ(sink.panels[0], "NX=3.5");
}

TEST_F(Engine, BlockSkipAndComments) {
    e.SkipBlock = true;
    run({"/G0X5", "G0X1/X9", "X2(X8"});
    EXPECT_EQ(e.CurrentX, 2.0f);
    EXPECT_EQ(e.DisplayList.count(), 2);
    e.Reset();
    e.SkipBlock = false;
    run({"/G0X5"});
    EXPECT_EQ(e.CurrentX, 5.0f);
}

TEST_F(Engine, ConversionErrorsStopTheStepWhereTheyStand) {
    EXPECT_EQ(thrown({"G1.5X1"}), "'1.5' is not a valid integer value");
    EXPECT_EQ(e.BlockIndex, 0);
    EXPECT_EQ(thrown({"X5-3"}), "'5-3' is not a valid floating point value");
    EXPECT_EQ(thrown({"X1 0"}), "'1 0' is not a valid floating point value");
    EXPECT_EQ(thrown({"X-"}), "'-' is not a valid floating point value");

    // Words before the failing one count; the failing F is already shown.
    e.Reset();
    EXPECT_EQ(thrown({"G0X1", "G1F12.5.5X3"}), "'12.5.5' is not a valid floating point value");
    EXPECT_EQ(e.BlockIndex, 1);
    EXPECT_EQ(e.MotionMode, 1);
    EXPECT_EQ(sink.panels[4], "F=12.5.5");
    EXPECT_EQ(e.CurrentX, 1.0f);
}

TEST(TraceValues, WordValuesConvertLikeTheSharedConversion) {
    // The engine reads values without the shared reader's temporaries; the values
    // must be the same, bit for bit, as reading and converting them the shared way.
    const char* values[] = {"10.5",  " 10",         "+5",     ".",          "5.",   "-0.0001",
                            "0.1",   "010.50",      "-.5",    "3.14159265358979323846",
                            "12345678901234567890123", "99999.99999", "0.000000000000000000000000000001",
                            "16777217", "-0", "2.5 ", "3.141592653589793238", "9999999999999999999",
                            "1.000000059604644775", "-123.4567890123456789"};
    for (const char* v : values) {
        const QString line = QStringLiteral("X") + QString::fromLatin1(v);
        TraceEngine e;
        e.Lines = QStringList{line};
        e.ParseBlock(line);
        const float expected = toSingle(StrToFloat(QString::fromLatin1(v)));
        EXPECT_EQ(e.TargetX, expected) << v;
    }
}

TEST(TraceValues, CodeValuesConvertLikeTheSharedConversion) {
    // M values land in PendingM unchanged, so they show the integer reading.
    const char* values[] = {"01", " 1", "+2", "-0", "30", "123456789", "1234567890", "-2147483648"};
    for (const char* v : values) {
        const QString line = QStringLiteral("M") + QString::fromLatin1(v);
        TraceEngine e;
        e.ParseBlock(line);
        EXPECT_EQ(e.PendingM, StrToInt(QString::fromLatin1(v))) << v;
    }
    TraceEngine e;
    for (const char* bad : {"M2147483648", "M1 0", "M 1+", "M "}) {
        QString expected;
        try {
            // The value as written, without its trailing blanks.
            QString value = QString::fromLatin1(bad + 1);
            while (value.endsWith(' '))
                value.chop(1);
            StrToInt(value);
        } catch (const ConvertError& err) {
            expected = err.message();
        }
        try {
            e.ParseBlock(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const ConvertError& err) {
            EXPECT_EQ(err.message(), expected) << bad;
        }
    }
}

// ---------------------------------------------------------------- motion and time

TEST_F(Engine, CannedCyclePictureAndTime) {
    auto segs = lastBlock({"G0Z50", "F100G81X10Y10Z-5R2"});
    ASSERT_EQ(segs.size(), 4u);
    expectPoint(segs[0], 10, 10, 50);
    expectPoint(segs[1], 10, 10, 2);
    expectPoint(segs[2], 10, 10, -5);
    expectPoint(segs[3], 10, 10, 2);
    EXPECT_EQ(segs[2].style(), PenStyle::Solid);
    EXPECT_EQ(segs[3].style(), PenStyle::DashDotDot);
    EXPECT_NEAR(e.RunTime - timeBefore, (std::sqrt(200.0) + 48 + 7) / 1000 + 7.0 / 100, 1e-5);
}

TEST_F(Engine, CircleG12TakesItsThreeArcs) {
    auto segs = lastBlock({"G0X0Y0Z0F100", "G1", "G12I10"});
    EXPECT_NEAR(e.RunTime - timeBefore, 30 * kPi / 100, 1e-4);
    EXPECT_LT(nearest(segs, 5, 5), 1e-3);    // out along a half circle through Y 5
    EXPECT_LT(nearest(segs, 0, -10), 1e-3);  // the full circle of radius 10
    EXPECT_LT(nearest(segs, 5, -5), 1e-3);   // back through Y -5
    expectPoint(segs.back(), 0, 0, 0);
    EXPECT_EQ(e.MotionMode, 1);  // restored
    EXPECT_LE(segs.size(), 78u);

    // G13 mirrors it to the other side.
    e.Reset();
    segs = lastBlock({"G0X0Y0Z0F100", "G13I10"});
    EXPECT_LT(nearest(segs, -5, -5), 1e-3);
    EXPECT_LT(nearest(segs, -5, 5), 1e-3);
}

TEST_F(Engine, CircleWithoutDiameterIsAProgramError) {
    EXPECT_EQ(run({"G1X1F100", "G12X2", "X5"}), TraceEngine::RunResult::ProgramError);
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].first, "Program Error in: G12X2");
    EXPECT_EQ(sink.errors[0].second, 1);
    EXPECT_EQ(e.MotionMode, 1);
    EXPECT_EQ(e.BlockIndex, 1);
}

TEST_F(Engine, RunningTimeText) {
    e.RapidFeedValue = 1;
    run({"X90.5"});
    EXPECT_EQ(e.RunTime, 90.5f);
    EXPECT_EQ(sink.runningTime, "Estimated  Running Time: 1h 30m 30s");
}

TEST_F(Engine, RunningTimePastTwoToThe31HoursStaysPositive) {
    run({"F0.0001", "G1 X300000000"});
    EXPECT_EQ(sink.runningTime, "Estimated  Running Time: 50000000887h 28m 0s");
}

// A tool change in a modal arc mode goes straight up to the change height; the arc
// mode stays for the blocks after it.
TEST_F(Engine, ToolChangeAfterAnArcIsAStraightMove) {
    for (const char* arc : {"G2", "G3"}) {
        e.Reset();
        const QString g = arc;
        auto segs = lastBlock({"G0 X0 Y0 Z5", g + " X10 Y0 I5 J0 F100", "T1 M6"});
        ASSERT_EQ(segs.size(), 1u) << arc;
        expectPoint(segs[0], 10, 0, 20);
        EXPECT_EQ(segs[0].style(), PenStyle::Solid) << arc;
        EXPECT_EQ(e.MotionMode, g.mid(1).toInt());
        segs = lastBlock({"G0 X0 Y0 Z5", g + " X10 Y0 I5 J0 F100", "T1 M6", "X0 I-5"});
        EXPECT_GT(segs.size(), 2u) << "the next block is an arc again";
    }
}

TEST_F(Engine, ZeroFeedFailsTheTimeDivision) {
    EXPECT_EQ(thrown({"F0", "G1X10"}), kDivByZero);
    EXPECT_EQ(e.BlockIndex, 1);
    e.Reset();
    EXPECT_EQ(thrown({"F0", "G1I5"}), kInvalidOp);  // zero length over zero feed
    e.Reset();
    e.RapidFeedValue = 0;
    EXPECT_EQ(thrown({"X10"}), kDivByZero);
}

TEST_F(Engine, RunningTimeTooLongForWholeHoursFailsOnItsLine) {
    // Hours past the 64-bit range cannot be cut to a whole number: the move that
    // gets there fails, in the whole-program run as in single steps.
    EXPECT_EQ(thrown({"G1F.000000000000000001", "X1000", "X0"}), kInvalidOp);
    EXPECT_EQ(e.BlockIndex, 1);
}

TEST_F(Engine, RepeatedPositionDrawsNothing) {
    e.ShowPoints = true;
    run({"G0X5", "X5", "G81X5Y0Z-1R1", "X5Y0"});
    // The first block: move and marker; the others repeat the position.
    EXPECT_EQ(e.DisplayList.count(), 1 + 3 + 4 + 3);
}

TEST_F(Engine, MarkerIsATriangleWithoutTime) {
    e.ShowPoints = true;
    auto segs = lastBlock({"G0X1", "G4X2.5"});
    ASSERT_EQ(segs.size(), 3u);  // the dwell's marker only, at the unchanged X
    expectPoint(segs[0], 0.98, 0.02, 20);
    expectPoint(segs[1], 1.02, 0.02, 20);
    expectPoint(segs[2], 1, 0, 20);
    EXPECT_EQ(segs[0].mode(), PenMode::NotCopy);
    EXPECT_EQ(segs[0].width(), 2);
    EXPECT_NEAR(e.RunTime, 1.0 / 1000, 1e-7);
}

TEST_F(Engine, SegmentsKeepTheirPen) {
    e.ShowRapid = false;
    e.PenColor = 0x00FF00FF;
    run({"G0X1", "G1X2F10"});
    ASSERT_EQ(e.DisplayList.count(), 2);
    EXPECT_EQ(e.DisplayList[0].style(), PenStyle::Clear);  // stored and timed, not visible
    EXPECT_EQ(e.DisplayList[0].width(), 1);
    EXPECT_EQ(e.DisplayList[1].style(), PenStyle::Solid);
    EXPECT_EQ(e.DisplayList[1].mode(), PenMode::Copy);
    EXPECT_EQ(e.DisplayList[1].width(), 2);
    EXPECT_EQ(e.DisplayList[1].color(), 0x00FF00FF);
    EXPECT_NEAR(e.RunTime, 1.0 / 1000 + 1.0 / 10, 1e-6);
}

TEST_F(Engine, DisplayListHasNoFixedLimitAndResets) {
    QStringList program;
    for (int i = 0; i < 20000; ++i)
        program << QStringLiteral("G1X%1F1000").arg(i % 2 ? 1 : 0.5);
    EXPECT_EQ(run(program), TraceEngine::RunResult::Ended);
    EXPECT_EQ(e.DisplayList.count(), 20000);
    EXPECT_EQ(sink.added, 20000);
    EXPECT_EQ(e.DisplayList.startOf(0).Z, 20.0f);
    EXPECT_EQ(e.DisplayList.startOf(1).X, e.DisplayList[0].X);
    EXPECT_LT(e.DisplayList.bytesAllocated(), 20000 * 16 + TraceDisplayList::kChunkSize * 16 + 1024);

    e.Reset();
    EXPECT_EQ(e.DisplayList.count(), 0);
    EXPECT_EQ(e.RunTime, 0.0f);
    EXPECT_EQ(e.BlockIndex, 0);
    EXPECT_EQ(e.FeedValue, 1000.0f);  // kept by Reset
}

TEST_F(Engine, StopsAtM30WithoutTheBlocksMotion) {
    EXPECT_EQ(run({"G0X1", "X2M30", "X3"}), TraceEngine::RunResult::Stopped);
    EXPECT_EQ(e.BlockIndex, 1);
    EXPECT_EQ(e.CurrentX, 1.0f);
    EXPECT_EQ(e.PendingM, 9999);
}

// ---------------------------------------------------------------- arcs

TEST_F(Engine, HalfCirclesByRadiusAndByCentre) {
    struct Case {
        const char* block;
        double throughY;
    } cases[] = {
        {"G2X10Y0R5", 5}, {"G3X10Y0R5", -5}, {"G2X10Y0I5J0", 5}, {"G3X10Y0I5", -5},
    };
    for (const Case& c : cases) {
        e.Reset();
        auto segs = lastBlock({"G0X0Y0Z0F100", c.block});
        EXPECT_LT(nearest(segs, 5, c.throughY), 1e-4) << c.block;
        expectPoint(segs.back(), 10, 0, 0);
        EXPECT_NEAR(e.RunTime - timeBefore, 5 * M_PI / 100, 1e-5) << c.block;
    }
}

TEST_F(Engine, ImpossibleArcsAreReportedOnTheirLine) {
    struct Case {
        const char* block;
        const char* message;
    } cases[] = {
        {"G2X10Y0R4.99", "Program Error in: G2X10Y0R4.99?"},
        {"G3X10Y0R-5", "Program Error in: G3X10Y0R-5?"},
        {"G2X10Y1I5J0", "Program Error in: G2X10Y1I5J0"},
    };
    for (const Case& c : cases) {
        e.Reset();
        sink.errors.clear();
        EXPECT_EQ(run({"G0X0Y0Z0", c.block, "G2X0Y0R4.99", "G1X1"}), TraceEngine::RunResult::ProgramError);
        // One report: the run stops at the first impossible arc.
        ASSERT_EQ(sink.errors.size(), 1u) << c.block;
        EXPECT_EQ(sink.errors[0].first, c.message);
        EXPECT_EQ(sink.errors[0].second, 1);
        EXPECT_EQ(e.BlockIndex, 1);
        EXPECT_EQ(e.DisplayList.count(), 1);  // not drawn
        EXPECT_NEAR(e.RunTime, 20.0 / 1000, 1e-7);  // no time
    }
    // An end point nearer to the centre is no error.
    e.Reset();
    EXPECT_EQ(run({"G0X0Y0Z0", "G2X9.9Y0I5J0"}), TraceEngine::RunResult::Ended);
}

TEST_F(Engine, ProgramErrorTextIsShortenedTo251Characters) {
    const QString line(300, QChar('X'));
    const QString text = TraceEngine::ProgramErrorText(line, true);
    EXPECT_EQ(text.size(), 251);
    EXPECT_TRUE(text.startsWith("Program Error in: XXX"));
    EXPECT_TRUE(text.endsWith("...?"));
    EXPECT_EQ(TraceEngine::ProgramErrorText("G2", false), "Program Error in: G2");
}

TEST_F(Engine, FullCircleChordsAndTime) {
    auto segs = lastBlock({"G0X0Y0Z0F100", "G2X0Y0I5J0"});
    ASSERT_TRUE(segs.size() == 37u || segs.size() == 38u) << segs.size();
    expectPoint(segs.front(), 0, 0, 0);  // the first chord point lies at the start
    expectPoint(segs[9], 5, 5, 0);       // a quarter turn clockwise from the left
    expectPoint(segs.back(), 0, 0, 0);
    EXPECT_NEAR(e.RunTime - timeBefore, 10 * kPi / 100, 1e-5);
}

TEST_F(Engine, HelixStepsAlongTheThirdAxis) {
    auto segs = lastBlock({"G0X0Y0Z0F100", "G2X10Y0Z-3I5J0"});
    ASSERT_GE(segs.size(), 19u);
    EXPECT_NEAR(segs[0].Z, -3.0 / 18, 1e-5);
    EXPECT_NEAR(segs[1].Z - segs[0].Z, -3.0 / 18, 1e-5);
    expectPoint(segs.back(), 10, 0, -3);
    // The helix travel is not counted: only the half circle in the plane.
    EXPECT_NEAR(e.RunTime - timeBefore, 5 * M_PI / 100, 1e-5);
}

TEST_F(Engine, ArcsInTheOtherPlanes) {
    // ZX: angles from Z towards X; the clockwise half circle passes X 5, Z 5.
    auto segs = lastBlock({"G0X0Y0Z0F100", "G18G2X10Z0I5K0"});
    bool through = false;
    for (const TraceSegment& s : segs)
        through |= std::hypot(s.X - 5, s.Z + 5) < 1e-4;
    EXPECT_TRUE(through);
    for (const TraceSegment& s : segs)
        EXPECT_EQ(s.Y, 0.0f);
    expectPoint(segs.back(), 10, 0, 0);

    // YZ: angles from Y towards Z.
    e.Reset();
    segs = lastBlock({"G0X0Y0Z0F100", "G19G2Y10Z0J5K0"});
    through = false;
    for (const TraceSegment& s : segs)
        through |= std::hypot(s.Y - 5, s.Z - 5) < 1e-4;
    EXPECT_TRUE(through);
}

TEST_F(Engine, WrappedClockwiseArcSweeps290Degrees) {
    const double r = 10, a1 = 10 * M_PI / 180, a2 = 80 * M_PI / 180;
    const QString sx = FormatFloat("0.000000", r * std::cos(a1)), sy = FormatFloat("0.000000", r * std::sin(a1));
    const QString ex = FormatFloat("0.000000", r * std::cos(a2)), ey = FormatFloat("0.000000", r * std::sin(a2));
    auto segs = lastBlock({"G0X" + sx + "Y" + sy + "Z0F1", "G2X" + ex + "Y" + ey + "I-" + sx + "J-" + sy});
    EXPECT_NEAR(e.RunTime - timeBefore, 290 * M_PI / 180 * r, 1e-3);
    EXPECT_TRUE(segs.size() == 30u || segs.size() == 31u) << segs.size();  // 29 chord points and the end
}

TEST_F(Engine, ArcOfRadiusZeroIsAnInvalidOperation) {
    EXPECT_EQ(thrown({"G0X0Y0Z0", "G2X0Y0I0J0"}), kInvalidOp);
}

TEST_F(Engine, TimerStepsReachTheSinkAtOnce) {
    e.Lines = QStringList{"G1X2.5F10", "X4"};
    e.StepBlock();
    EXPECT_EQ(sink.x, "2.5");
    EXPECT_EQ(sink.panels[0], "NX=4.0");
    EXPECT_EQ(sink.added, 0);
    EXPECT_TRUE(e.PerformMotion());
    EXPECT_EQ(sink.added, 1);
    EXPECT_EQ(sink.runningTime, "Estimated  Running Time: 0h 0m 15s");  // 2.5 / 10 minutes
    EXPECT_EQ(e.CurrentX, 2.5f);
}
