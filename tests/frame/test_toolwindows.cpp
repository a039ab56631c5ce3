// The editor program with its tool windows: every tool it opens is registered,
// the status bar follows an editor that a tool creates, and Exit ends the program
// with every other window of it.
#include "frame/Edit.h"
#include "frame/EditorTools.h"
#include "frame/Main.h"
#include "platform/help.h"
#include "platform/toolhost.h"
#include "pointsui/PointsCalc.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ToolWindowsTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;

    void SetUp() override {
        frame = std::make_unique<TFrameForm>();
        frame->show();
    }
    void TearDown() override {
        for (TEditForm* e : frame->editors())
            e->setModified(false);
        frame->close();
        frame.reset();
        korv::registerEditorTools();  // the real openers again
    }
    QStringList panels() const {
        QStringList r;
        for (int i = 0; i < 4; ++i)
            r << frame->statusPanel(i)->text();
        return r;
    }
};

const QStringList kToolNames{korv::tools::Trace,       korv::tools::CoordinatesCalculator, korv::tools::DxfDrawing,
                             korv::tools::Engraving,   korv::tools::RoughPocket,           korv::tools::Communication,
                             korv::tools::SpeedFeed};

}  // namespace

// The program registers its tools as its main does; each command of the editor
// window and of the main window that opens a tool finds its opener.
TEST_F(ToolWindowsTest, EveryToolTheEditorAndTheMainWindowOpenIsRegistered) {
    for (const QString& name : kToolNames)
        korv::registerToolOpener(name, {});
    korv::registerEditorTools();
    QStringList opened;
    for (const QString& name : kToolNames) {
        ASSERT_TRUE(korv::hasToolOpener(name)) << name.toStdString();
        korv::registerToolOpener(name, [&opened, name](const korv::ToolRequest&) {
            opened << name;
            return 0;
        });
    }
    TEditForm* ed = frame->createEditor();
    ed->setProgramText("G0 X1 Y2\r\n");
    ed->setSelection(0, 8);
    ed->Upload1Click();
    ed->PointsClick();
    ed->TraceClick();
    ed->TransferToDXFWindow1Click();
    ed->DXFFile1Click();
    ed->Engraving1Click();
    ed->Contour1Click();
    ed->DownLoad1Click();
    ed->FeedSpeedCalc1Click();
    frame->DownLoad1Click();
    frame->SpedFeedCalcClick();
    opened.removeDuplicates();
    opened.sort();
    QStringList all = kToolNames;
    all.sort();
    EXPECT_EQ(opened, all);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A tool missing from the table is a programming error, never a message.
    korv::registerToolOpener(korv::tools::Engraving, {});
    EXPECT_THROW(ed->Engraving1Click(), korv::KorvError);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// "Open for EDIT" of the Communication window: a tool window is active and the
// main window disabled while the tool host creates the editor; the status bar and
// the commands follow the new editor at once, and the bar is empty when the last
// editor window has closed.
TEST_F(ToolWindowsTest, TheStatusBarFollowsAnEditorThatAToolCreatesAndEmptiesWithTheLast) {
    TEditForm* first = frame->createEditor();
    first->setProgramText("G0 X1\r\nG1 Y2\r\nG1 X5\r\n");
    first->setCaretPos(14);
    first->UpdateStatusBar();
    ASSERT_EQ(panels()[0], "LnPos: 3: 1");

    QWidget tool(frame.get(), Qt::Tool);
    tool.show();
    tool.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    korv::ToolHost& host = korv::toolHost();
    host.setMainWindowEnabled(false);
    korv::ProgramEditor* received = host.newEditor("N10 G0 X0\r\n", false);
    tool.close();
    host.setMainWindowEnabled(true);
    QTest::qWait(1);
    EXPECT_EQ(frame->ActiveEditor(), received);
    EXPECT_EQ(panels(), (QStringList{"LnPos: 1: 1", "Total: 1", "Char#: 78", "Char Position in File :1"}));

    for (TEditForm* e : frame->editors()) {
        e->setModified(false);
        qobject_cast<QMdiSubWindow*>(e->parentWidget())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!frame->editors().isEmpty()) {
            EXPECT_EQ(panels()[0], "LnPos: 1: 1");  // the received program
        }
    }
    EXPECT_EQ(panels(), (QStringList{"", "", "", ""}));
}

// Exit with the Help window and a tool window open: every window of the program
// closes with the main window, so that nothing keeps the program running.
TEST_F(ToolWindowsTest, ExitClosesTheHelpWindowAndTheToolWindows) {
    korv::registerEditorTools();
    TEditForm* ed = frame->createEditor();
    ed->PointsClick();
    QPointer<TCalcPoints> calc = korv::calcPointsWindow();
    ASSERT_TRUE(calc && calc->isVisible());
    korv::showHelp(63);
    ASSERT_EQ(korv::shownHelpContext(), 63);
    frame->Exit1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(korv::shownHelpContext(), 0);
    EXPECT_TRUE(!calc || !calc->isVisible());
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            open << w->objectName() + " " + w->windowTitle();
    EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
}
