// F1 in every window of the editor program shows that window's own help topic,
// also while the main window (which has a topic of its own) lies behind it.
#include "frame/CodeHlp.h"
#include "frame/Edit.h"
#include "frame/Error.h"
#include "frame/Main.h"
#include "frame/ShortKey.h"
#include "frame/Transformation.h"
#include "platform/help.h"
#include "pointsui/PointsCalc.h"
#include "pointsui/tools.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"
#include "traceui/GCodeSetUp.h"
#include "traceui/TraceViewSetUp.h"
#include "traceui/Unit1.h"
#include "traceui/tools.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

void closeHelpViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Activates the window of w, presses F1 in w (its focused child when it has one)
// and answers the context of the topic the help viewer then shows (0: none).
int pressF1(QWidget* w) {
    closeHelpViewer();
    QWidget* window = w->window();
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return -1;
    QWidget* target = w;
    if (w == window && window->focusWidget())
        target = window->focusWidget();
    QTest::keyClick(target, Qt::Key_F1);
    // The Help window opens inside the screen of the window asked from.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QTextBrowser*>(w) && w->isVisible()) {
            EXPECT_TRUE(window->screen()->availableGeometry().contains(w->frameGeometry()))
                << window->objectName().toStdString();
        }
    }
    return korv::shownHelpContext();
}

template <class T>
T* visibleTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

struct HelpKeyTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;
    TEditForm* ed = nullptr;

    void SetUp() override {
        frame = std::make_unique<TFrameForm>();
        frame->show();
        ed = frame->createEditor();
        ed->setProgramText("G0 X0 Y0\r\nG1 X10 F100\r\n");
    }
    void TearDown() override {
        closeHelpViewer();
        for (TEditForm* e : frame->editors())
            e->setModified(false);
        frame->close();
        frame.reset();
    }
};

}  // namespace

TEST_F(HelpKeyTest, ToolWindowsOfTheMainWindowShowTheirOwnTopic) {
    EXPECT_EQ(pressF1(ed->Editor), 64);
    EXPECT_EQ(pressF1(frame.get()), 64);  // the focus is in the editor
    EXPECT_EQ(pressF1(frame->SpeedBar()), 63);

    // A tool window of the main window with a help context and nothing else.
    QWidget tool(frame.get(), Qt::Tool);
    korv::setHelpContext(&tool, 77);
    auto* field = new QLineEdit(&tool);
    tool.show();
    field->setFocus();
    EXPECT_EQ(pressF1(field), 77);

    // A tool window whose own key handling gives its topic.
    korv::registerPointsTools();
    ed->PointsClick();
    QPointer<TCalcPoints> calc = korv::calcPointsWindow();
    ASSERT_TRUE(calc);
    EXPECT_EQ(pressF1(calc), 66);
    calc->close();

    // The windows of the editor program.
    std::map<std::string, int> seen;
    ed->MirrorX1Click();
    ASSERT_TRUE(Transf);
    seen["Transform"] = pressF1(Transf);
    Transf->BitBtn2Click();
    QTest::qWait(1);

    korv::showErrorReport("Floating point division by zero");
    ASSERT_TRUE(ErrorForm);
    seen["Error Report"] = pressF1(ErrorForm);
    ErrorForm->close();

    ed->F21Click();
    ASSERT_TRUE(KeySetUp);
    seen["Speed key text"] = pressF1(KeySetUp->KeyTXT);
    seen["Speed key window"] = pressF1(KeySetUp);
    KeySetUp->close();

    ASSERT_TRUE(GcodeHelpForm);
    GcodeHelpForm->setEnabled(true);
    seen["G-code help"] = pressF1(GcodeHelpForm);
    GcodeHelpForm->hide();

    dialogs.onModal = [&](QDialog* d) {
        seen[d->objectName().toStdString()] = pressF1(d);
        d->hide();
        return 0;
    };
    frame->Options1Click();
    frame->CalculatorClick();
    frame->About1Click();

    const std::map<std::string, int> want{{"Transform", 58},      {"Error Report", 118}, {"Speed key text", 60},
                                          {"Speed key window", 60}, {"G-code help", 65},  {"Option", 86},
                                          {"Form1", 53},            {"About", 70}};
    EXPECT_EQ(seen, want);
}

TEST_F(HelpKeyTest, TheTraceAndItsDialogsShowTheirOwnTopics) {
    korv::registerTraceTools();
    std::map<std::string, int> seen;
    dialogs.onModal = [&](QDialog* d) {
        auto* trace = qobject_cast<TTrace1*>(d);
        if (!trace)
            return 0;
        seen["Trace"] = pressF1(trace);
        trace->ViewSetupClick();
        if (auto* view = visibleTopLevel<TViewSetUp>()) {
            seen["View Set Up"] = pressF1(view);
            view->close();
        }
        QTest::qWait(1);
        trace->GCodeSetBtnClick();
        if (auto* sets = visibleTopLevel<TGCodeSet>()) {
            seen["G Functions Set Up"] = pressF1(sets);
            sets->close();
        }
        QTest::qWait(1);
        return 0;
    };
    ed->TraceClick();
    const std::map<std::string, int> want{{"Trace", 55}, {"View Set Up", 61}, {"G Functions Set Up", 62}};
    EXPECT_EQ(seen, want);
}
