// The editor's Trace command and the command line's /T, through the opener the
// Trace window library registers.
#include "frame/Edit.h"
#include "frame/Error.h"
#include "frame/Main.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"
#include "traceui/Unit1.h"
#include "traceui/tools.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TraceCommandTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;

    void SetUp() override {
        korv::registerTraceTools();
        frame = std::make_unique<TFrameForm>();
        frame->Settings.RapidFeed = "1000";
        frame->Settings.RadError = "0.01";
        frame->Settings.FastTrace = true;
        frame->Settings.MachINIDir = env.dir();
        frame->show();
        QTest::qWait(1);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TErrorForm*>(w))
                delete w;
        frame.reset();
    }
    // A modal run that activates the Trace as the window system would.
    static void activate(TTrace1* t) {
        t->show();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(t, &activate);
    }
};

}  // namespace

TEST_F(TraceCommandTest, EditorTraceCommandHandsOverItsLinesAndMark) {
    TEditForm* ed = frame->createEditor();
    ed->setProgramText("G0 X1\r\nG1 X5 F100\r\n");
    ed->Tag = TEditForm::emTraceAndQuit;
    frame->Settings.TraceLeft = 7;
    bool checked = false;
    dialogs.onModal = [&](QDialog* d) {
        auto* t = qobject_cast<TTrace1*>(d);
        EXPECT_TRUE(t != nullptr);
        EXPECT_EQ(t->Tag, TTrace1::emTraceAndQuit);
        EXPECT_EQ(t->Engine.Lines, (QStringList{"G0 X1", "G1 X5 F100"}));
        EXPECT_FALSE(frame->isEnabled());
        activate(t);
        EXPECT_EQ(t->BlockIndex(), 2);  // started by itself
        t->close();
        checked = true;
        return 0;
    };
    ed->TraceClick();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->Settings.TraceLeft, 7);  // a command-line trace keeps no rectangle
}

TEST_F(TraceCommandTest, CommandLineTraceRunsEachFileThenCloses) {
    const QString a = env.writeFile("a.prg", "G1 X1 F100\r\n");
    const QString b = env.writeFile("b.prg", "G1 X2 F100\r\nX3\r\n");
    QList<int> counts;
    dialogs.onModal = [&](QDialog* d) {
        auto* t = qobject_cast<TTrace1*>(d);
        activate(t);
        counts << t->BlockIndex();
        t->close();
        return 0;
    };
    frame->CommandLine = QStringList{"/T", a, b};
    frame->ProcessCommandLine();
    EXPECT_EQ(counts, (QList<int>{1, 2}));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(TFrameForm::ExitStatus, 0);
}

// A command-line trace that fails keeps the program open until its Error Report is
// read, and the run ends as failed.
TEST_F(TraceCommandTest, CommandLineTraceThatFailsWaitsForItsReport) {
    const QString a = env.writeFile("a.prg", "G0 X0 Y0\r\nG2 X0 Y0 I0 J0\r\nM30\r\n");
    dialogs.onModal = [&](QDialog* d) {
        activate(qobject_cast<TTrace1*>(d));  // starts, and fails on the arc
        return 0;
    };
    frame->CommandLine = QStringList{"/T", a};
    frame->ProcessCommandLine();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ErrorForm);
    EXPECT_TRUE(ErrorForm->isVisible());
    EXPECT_EQ(ErrorForm->reportLine(), "G2 X0 Y0 I0 J0");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(TFrameForm::ExitStatus, 1);
    QTest::mouseClick(ErrorForm->BitBtn1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame->isVisible());
    TFrameForm::ExitStatus = 0;
}

// An impossible arc is reported in a box, not an Error Report: the run still ends
// as failed once the box is closed.
TEST_F(TraceCommandTest, CommandLineTraceEndingOnAnImpossibleArcEndsAsFailed) {
    const QString a = env.writeFile("a.prg", "G0 X0 Y0\r\nG2 X10 Y0 R3 F100\r\n");
    dialogs.onModal = [&](QDialog* d) {
        activate(qobject_cast<TTrace1*>(d));
        return 0;
    };
    frame->CommandLine = QStringList{"/T", a};
    frame->ProcessCommandLine();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "Trace");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(TFrameForm::ExitStatus, 1);
    TFrameForm::ExitStatus = 0;
}
