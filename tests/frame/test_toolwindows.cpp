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
#include <QPointer>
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

// A tool window that keeps the main window disabled while it is open (the Trace,
// Engraving, the Communication window of DownLoad): when it closes, the program it
// was opened from is the active one again with the keyboard where it was, also
// while that program's cycle panel is open (its editor is disabled then, and the
// first program of the main window would take the keys).
TEST_F(ToolWindowsTest, TheProgramAToolWasOpenedFromIsActiveAgainWhenTheToolCloses) {
    korv::registerEditorTools();
    for (const char* name : {"a", "b", "c", "d"})
        frame->createEditor()->setProgramText(QStringLiteral("(%1)\r\nG0 X1 Y1\r\n").arg(name));
    TEditForm* d = frame->editors().last();
    auto activeWindowIs = [](QWidget* w) { return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }); };
    // Tools shown modally (the Trace) are closed here; the window manager then
    // activates the main window again.
    auto closeTheTool = [&](QWidget* tool) {
        tool->activateWindow();
        EXPECT_TRUE(activeWindowIs(tool));
        EXPECT_FALSE(frame->isEnabled());
        tool->close();
    };
    dialogs.onModal = [&](QDialog* tool) {
        tool->show();
        closeTheTool(tool);
        return 0;
    };
    struct Case {
        const char* what;
        void (TEditForm::*open)();
        bool panel;
    };
    const Case cases[] = {
        {"Trace", &TEditForm::TraceClick, false},
        {"Trace, cycle panel open", &TEditForm::TraceClick, true},
        {"Engraving, cycle panel open", &TEditForm::Engraving1Click, true},
        {"DownLoad, cycle panel open", &TEditForm::DownLoad1Click, true},
    };
    for (const Case& c : cases) {
        d->activate();
        ASSERT_TRUE(activeWindowIs(frame.get()));
        if (c.panel && !d->CyclePanelOpen)
            d->LineAtAngle1Click();
        QPointer<QWidget> keys = QApplication::focusWidget();
        ASSERT_TRUE(keys && d->isAncestorOf(keys)) << c.what;
        EXPECT_EQ(keys == d->Editor, !c.panel) << c.what;

        (d->*c.open)();
        if (!frame->isEnabled()) {  // a tool window left open
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != frame.get(); })) << c.what;
            QWidget* tool = QApplication::activeWindow();
            ASSERT_TRUE(tool) << c.what;
            closeTheTool(tool);
        }
        EXPECT_TRUE(frame->isEnabled()) << c.what;
        frame->activateWindow();
        ASSERT_TRUE(activeWindowIs(frame.get())) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->ActiveEditor(), d) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), keys.data()) << c.what;
    }
    d->BitBtn2Click();  // the panel's Cancel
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
