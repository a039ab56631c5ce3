// Run control of the Trace: Start, ticks, the FastTrace loop, Stop, Reset and the
// M0 / M1 / M30 / M99 / Single Block rules, over the real interpreter.
#include "core/errors.h"
#include "trace/runcontrol.h"

#include <gtest/gtest.h>

using namespace korv;

namespace {

struct Host : RunHost {
    int axes = 0;
    int listings = 0;
    QList<bool> enabled;
    void drawAxes() override { ++axes; }
    void showProgramLines() override { ++listings; }
    void setWindowEnabled(bool on) override { enabled << on; }
};

struct RunTest : ::testing::Test {
    TraceEngine engine;
    Host host;
    TraceRunControl run{engine, &host};

    void load(const QStringList& lines) {
        engine.Lines = lines;
        engine.RapidFeedValue = 1000;
    }
    // Ticks while the timer runs (at most n ticks).
    int tickAll(int n = 100) {
        int ticks = 0;
        while (run.TimerOn && ticks < n) {
            run.Tick();
            ++ticks;
        }
        return ticks;
    }
};

}  // namespace

TEST_F(RunTest, EmptyProgramEndsAtOnce) {
    load({});
    run.Start();
    EXPECT_EQ(host.axes, 1);
    EXPECT_TRUE(run.TimerOn);
    EXPECT_FALSE(run.SetupEnabled);
    EXPECT_EQ(tickAll(), 1);
    EXPECT_FALSE(run.TimerOn);
    EXPECT_TRUE(run.SetupEnabled);
    EXPECT_EQ(run.Pressed, RunButton::Stop);
    EXPECT_EQ(engine.DisplayList.count(), 0);
}

TEST_F(RunTest, M30HaltsWithoutMovingUntilReset) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "FastTrace" : "timer");
        engine.Reset();
        host.axes = 0;
        load({"G1 X10 F100", "G0 X5 M30", "X7"});
        run.FastTrace = fast;
        run.Start();
        tickAll();
        EXPECT_EQ(engine.BlockIndex, 1);
        EXPECT_FLOAT_EQ(engine.CurrentX, 10);
        EXPECT_EQ(engine.DisplayList.count(), 1);
        EXPECT_EQ(engine.PendingM, 9999);
        EXPECT_FALSE(run.TimerOn);
        EXPECT_TRUE(run.SetupEnabled);
        EXPECT_EQ(run.Pressed, RunButton::Stop);

        // Start meets the same block again; the drawing is not cleared.
        run.Start();
        tickAll();
        EXPECT_EQ(engine.BlockIndex, 1);
        EXPECT_FLOAT_EQ(engine.CurrentX, 10);
        EXPECT_EQ(host.axes, 1);

        run.Reset();
        EXPECT_EQ(run.Pressed, RunButton::Reset);
        EXPECT_EQ(engine.BlockIndex, 0);
        EXPECT_EQ(engine.DisplayList.count(), 0);
        run.Start();
        tickAll();
        EXPECT_EQ(host.axes, 2);  // from block 0 the drawing starts over
        EXPECT_EQ(engine.BlockIndex, 1);
    }
    // The loop disabled the window and always enabled it again.
    EXPECT_EQ(host.enabled, (QList<bool>{false, true, false, true, false, true}));
}

TEST_F(RunTest, PausesAfterTheBlocksMotion) {
    struct Case {
        const char* name;
        QStringList program;
        bool optStop, singleBlock, fast;
        int blockAfterFirstStop;  // -1: no pause, runs to the end
    };
    const Case cases[] = {
        {"M0", {"G1 X10 F100 M0", "X20", "X30"}, false, false, false, 1},
        {"M1 without Optional Stop", {"G1 X10 F100 M1", "X20", "X30"}, false, false, false, -1},
        {"M1 with Optional Stop", {"G1 X10 F100 M1", "X20", "X30"}, true, false, false, 1},
        {"single block", {"G1 X10 F100", "X20", "X30"}, false, true, false, 1},
        {"M0 in FastTrace", {"G1 X10 F100 M0", "X20", "X30"}, true, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Reset();
        load(c.program);
        run.OptStop = c.optStop;
        run.SingleBlock = c.singleBlock;
        run.FastTrace = c.fast;
        run.Start();
        tickAll();
        if (c.blockAfterFirstStop < 0) {
            EXPECT_EQ(engine.BlockIndex, 3);
            EXPECT_FLOAT_EQ(engine.CurrentX, 30);
            continue;
        }
        EXPECT_EQ(engine.BlockIndex, c.blockAfterFirstStop);
        EXPECT_FLOAT_EQ(engine.CurrentX, 10);  // the motion was made
        EXPECT_FALSE(run.TimerOn);
        EXPECT_FALSE(run.SetupEnabled);  // a pause keeps the set-up controls off
        EXPECT_EQ(run.Pressed, RunButton::Stop);
        // Start continues with the next block.
        run.Start();
        run.Tick();
        EXPECT_FLOAT_EQ(engine.CurrentX, 20);
        run.Stop();
        EXPECT_TRUE(run.SetupEnabled);
        EXPECT_FALSE(run.TimerOn);
    }
}

TEST_F(RunTest, ProgramListShowsTheNextLineAndFourMore) {
    load({"G0 X1", "X2", "X3", "X4", "X5", "X6"});
    run.ListProgram = true;
    EXPECT_EQ(run.programLines(), (QStringList{"G0 X1", "X2", "X3", "X4", "X5"}));
    run.Start();
    run.Tick();
    run.Tick();
    EXPECT_EQ(host.listings, 2);  // before each step
    EXPECT_EQ(run.programLines(), (QStringList{"X3", "X4", "X5", "X6", ""}));
    run.Reset();
    EXPECT_EQ(host.listings, 3);
    run.ListProgram = false;
    run.Reset();
    EXPECT_EQ(host.listings, 3);
}

TEST_F(RunTest, AFailingBlockStopsOnItsLine) {
    // View All reads G, X, Y and Z of every line before a run, so a bad F is the
    // kind of error a run meets.
    load({"G0 X1", "G1 X5 F1-0", "X3"});
    run.Start();
    run.Tick();
    try {
        run.Tick();
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'1-0' is not a valid floating point value");
    }
    EXPECT_EQ(engine.BlockIndex, 1);

    // In the loop the window is enabled again when the error leaves it.
    engine.Reset();
    host.enabled.clear();
    run.FastTrace = true;
    EXPECT_THROW(run.Start(), ConvertError);
    EXPECT_EQ(engine.BlockIndex, 1);
    EXPECT_EQ(host.enabled, (QList<bool>{false, true}));
}
