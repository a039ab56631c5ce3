// The editor program with its tool windows: every tool it opens is registered,
// the status bar follows an editor that a tool creates, and Exit ends the program
// with every other window of it.
#include "frame/Edit.h"
#include "frame/EditorTools.h"
#include "frame/Main.h"
#include "platform/help.h"
#include "platform/toolhost.h"
#include "points/layouts.h"
#include "pointsui/PointsCalc.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <functional>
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

// The calculator run by "=" in a field of a tool window hands its result to that
// field and the keys with it: the next digit typed goes into the field, never into
// the program behind the tool window.
TEST_F(ToolWindowsTest, TheFieldCalculatorGivesTheKeysBackToTheFieldThatAskedInItsWindow) {
    korv::registerEditorTools();
    TEditForm* ed = frame->createEditor();
    ed->setProgramText("G21 G90\r\n");
    auto topLevel = [](const char* name) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        return nullptr;
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* window;
        std::function<QLineEdit*(QWidget*)> field;
    };
    const Case cases[] = {
        {"Coordinates Calculator, 2 Lines Intersection", [&] { ed->PointsClick(); }, "CalcPoints",
         [](QWidget* w) {
             auto* calc = static_cast<TCalcPoints*>(w);
             calc->buildPanel(korv::points::kTwoLinesIntersection);
             return calc->PanelEdits[0];
         }},
        {"Engraving, Text Height", [&] { ed->Engraving1Click(); }, "Engr",
         [](QWidget* w) { return w->findChild<QLineEdit*>("Edit1"); }},
        {"Mirror X", [&] { ed->MirrorX1Click(); }, "Transf",
         [](QWidget* w) { return w->findChild<QLineEdit*>("XValue"); }},
    };
    for (const Case& c : cases) {
        ed->activate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get())) << c.what;
        c.open();
        QWidget* tool = topLevel(c.window);
        ASSERT_TRUE(tool) << c.what;
        QLineEdit* field = c.field(tool);
        ASSERT_TRUE(field) << c.what;
        tool->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool)) << c.what;
        field->setFocus();
        field->clear();
        dialogs.onModal = [&](QDialog* calc) {
            calc->show();
            calc->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(calc)) << c.what;
            QTest::keyClicks(calc->focusWidget(), "2*3");
            QTest::keyClick(calc->focusWidget(), Qt::Key_Return);
            return 0;
        };
        QTest::keyClicks(field, "=");
        dialogs.onModal = nullptr;
        EXPECT_EQ(field->text(), "6.000") << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool; })) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), field) << c.what;
        if (QWidget* keys = QApplication::focusWidget())
            QTest::keyClicks(keys, "7");
        EXPECT_EQ(field->text(), "6.0007") << c.what;
        EXPECT_EQ(ed->programText(), "G21 G90\r\n") << c.what;
        tool->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another program made active and this one again: the keys come back to the field
// of the cycle panel they left, never to the next one (or to OK, where the next
// Enter would run the cycle on values not finished).
TEST_F(ToolWindowsTest, TheKeysComeBackToTheCycleFieldTheyLeftAfterAnotherProgramWasActive) {
    for (const char* name : {"a", "b", "c", "d"})
        frame->createEditor()->setProgramText(QStringLiteral("(%1)\r\nG0 X1 Y1\r\n").arg(name));
    TEditForm* d = frame->editors().last();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    d->LineAtAngle1Click();
    ASSERT_TRUE(d->CyclePanelOpen);
    // The Window menu's item of the program at place n (1-based).
    auto windowItem = [&](int n) {
        emit frame->windowMenu()->aboutToShow();
        for (QAction* a : frame->windowMenu()->actions())
            if (a->text().startsWith(QStringLiteral("&%1 ").arg(n)))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    for (int k : {0, 1, d->CycleFieldCount - 1}) {
        QLineEdit* field = d->CycleEdits[k];
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, "3");
        windowItem(3)->trigger();
        QCoreApplication::processEvents();
        EXPECT_NE(frame->ActiveEditor(), d);
        windowItem(4)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->ActiveEditor(), d) << k;
        EXPECT_EQ(QApplication::focusWidget(), field) << k;
        if (QWidget* keys = QApplication::focusWidget())
            QTest::keyClicks(keys, "6");
        EXPECT_EQ(field->text(), "36") << k;
    }
    d->BitBtn2Click();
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
