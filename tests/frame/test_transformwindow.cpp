// The Transform window and its launchers, driven on a fake editor and a fake tool
// host (no main window).
#include "frame/Transformation.h"
#include "platform/errorhandler.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace korv;
using korv::test::FakeEditor;

namespace {

struct TransformWindowTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    korv::test::FakeHost host;
    FakeEditor editor;
    int handlers = 0;

    void SetUp() override {
        handlers = korv::errorHandlerDepth();
        host.use(&editor);
    }
    void TearDown() override {
        if (Transf)
            Transf->close();
        flush();
        EXPECT_EQ(korv::errorHandlerDepth(), handlers) << "every window popped its handler";
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void setText(const QString& t) {
        editor.setProgramText(t);
        editor.Modified = false;
    }
    // The Error Report asked for last (nullptr: none).
    const korv::test::ReportedError* report() const { return host.errors.isEmpty() ? nullptr : &host.errors.last(); }
    // Opens a dialog mode, fills the shown fields and presses OK.
    void runDialog(TransformMode mode, const QString& x, const QString& y = {}, const QString& a = {}) {
        host.errors.clear();
        openTransform(mode);
        ASSERT_TRUE(Transf);
        EXPECT_FALSE(host.MainEnabled) << "the main window is disabled while the window is open";
        Transf->XValue->setText(x);
        Transf->YValue->setText(y);
        Transf->Angle->setText(a);
        QPointer<TTransf> t = Transf.data();
        QTest::mouseClick(t->BitBtn1, Qt::LeftButton);
        flush();
        EXPECT_TRUE(t.isNull()) << "the window closes and frees itself";
        EXPECT_TRUE(host.MainEnabled);
    }
};

}  // namespace

TEST_F(TransformWindowTest, LaunchersSetCaptionsPromptsAndFields) {
    struct Case {
        TransformMode mode;
        const char* caption;
        const char* prompt;
        bool x, y, angle;
        int help;
    } cases[] = {
        {xfMirrorX, "MIRROR AROUND Y", "INPUT: X Value for Mirror Axis", true, false, false, 58},
        {xfMirrorY, "MIRROR AROUND X", "INPUT: Y Value for Mirror Axis", false, true, false, 59},
        {xfRotate, "ROTATION AROUND POINT", "INPUT:Center of Rotation and Angle", true, true, true, 56},
        {xfMove, "DISTANCE MOVE", "INPUT:X and Y Distance", true, true, false, 57},
        {xfRenumber, "RENUMBER", "INPUT:START Number and STEP", true, true, false, 0},
    };
    for (const Case& c : cases) {
        openTransform(c.mode);
        ASSERT_TRUE(Transf) << c.caption;
        EXPECT_EQ(Transf->windowTitle(), c.caption);
        EXPECT_EQ(Transf->Label4->text(), c.prompt);
        EXPECT_EQ(Transf->XValue->isVisible(), c.x) << c.caption;
        EXPECT_EQ(Transf->Label1->isVisible(), c.x) << c.caption;
        EXPECT_EQ(Transf->YValue->isVisible(), c.y) << c.caption;
        EXPECT_EQ(Transf->Angle->isVisible(), c.angle) << c.caption;
        EXPECT_EQ(Transf->HelpContext, c.help);
        EXPECT_TRUE(Transf->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(Transf->size(), QSize(452, 303));
        EXPECT_FALSE(host.MainEnabled);
        QTest::mouseClick(Transf->BitBtn2, Qt::LeftButton);  // Cancel
        flush();
        EXPECT_TRUE(Transf.isNull());
        EXPECT_TRUE(host.MainEnabled);
    }
    openTransform(xfRenumber);
    EXPECT_EQ(Transf->Label1->text(), " START # ");
    EXPECT_EQ(Transf->Label2->text(), " STEP ");
    EXPECT_EQ(Transf->XValue->text(), "10");
    EXPECT_EQ(Transf->YValue->text(), "10");
    Transf->close();
    flush();
}

TEST_F(TransformWindowTest, LargerFontsCutNoCaption) {
    const QFont old = QApplication::font();
    QFont big = old;
    big.setPointSize(old.pointSize() * 2);
    QApplication::setFont(big);
    openTransform(xfRotate);
    ASSERT_TRUE(Transf);
    for (QWidget* w : std::initializer_list<QWidget*>{Transf->Label4, Transf->Label3, Transf->BitBtn2}) {
        EXPECT_GE(w->width(), w->sizeHint().width()) << qPrintable(w->objectName());
        EXPECT_TRUE(Transf->rect().contains(w->geometry())) << qPrintable(w->objectName());
    }
    Transf->close();
    flush();
    QApplication::setFont(old);
}

TEST_F(TransformWindowTest, WholeTextOrSelectionIsRewritten) {
    setText("G2X10.Y5.I-2.J0\r\nG1X5(X5)\r\n");
    runDialog(xfMirrorX, "");  // an empty field is 0
    EXPECT_EQ(editor.programText(), "G3X-10.0Y5.I2.0J0\r\nG1X-5.0(X5)\r\n");
    EXPECT_TRUE(editor.Modified);

    // Only the selected line moves; the others and the line ends stay.
    setText("X1\r\nX2\r\nX3");
    editor.setSelection(4, 2);
    runDialog(xfMove, "1", "0");
    EXPECT_EQ(editor.programText(), "X1\r\nX3.0\r\nX3");

    setText("/N5G1\r\nG1X5\r\n");
    runDialog(xfRenumber, "10", "10");
    EXPECT_EQ(editor.programText(), "/N0010G1\r\nN0020G1X5\r\n");

    setText("X10.Y0");
    runDialog(xfRotate, "0", "0", "90");
    EXPECT_EQ(editor.programText(), "X0.0Y10.0");

    // Nothing to process: the editor stays empty.
    setText("");
    runDialog(xfMirrorY, "5");
    EXPECT_EQ(editor.programText(), "");
}

TEST_F(TransformWindowTest, EmptyFieldKeepsItsDefault) {
    setText("A");
    openTransform(xfRenumber);
    Transf->XValue->clear();
    Transf->YValue->clear();
    QPointer<TTransf> t = Transf.data();
    // Run without closing so that the fields can be looked at.
    t->BitBtn1Click();
    EXPECT_EQ(editor.programText(), "N0010A");
    flush();
}

TEST_F(TransformWindowTest, FailureOpensTheReportAndLeavesTheProgram) {
    setText("G1X1\r\nN1.5\r\nG0\r\n");
    runDialog(xfRenumber, "10", "10");
    ASSERT_TRUE(report());
    EXPECT_EQ(report()->message, "'1.5' is not a valid integer value");
    EXPECT_EQ(report()->lineText, "N1.5");
    EXPECT_EQ(report()->lineIndex, 1);
    EXPECT_EQ(editor.programText(), "G1X1\r\nN1.5\r\nG0\r\n");
    EXPECT_FALSE(editor.Modified);
    host.errors.clear();

    // A failure before any line (a field of "-") carries no line.
    setText("G1X1");
    runDialog(xfMirrorX, "-");
    ASSERT_TRUE(report());
    EXPECT_EQ(report()->message, "'-' is not a valid floating point value");
    EXPECT_EQ(report()->lineText, "");
    EXPECT_EQ(editor.programText(), "G1X1");
    host.errors.clear();

    // The line index counts from the top of the text, also for a selection.
    setText("G1X1\r\nG1X2\r\nG1.5X3\r\n");
    editor.setSelection(6, 14);
    runDialog(xfMirrorY, "0");
    ASSERT_TRUE(report());
    EXPECT_EQ(report()->lineText, "G1.5X3");
    EXPECT_EQ(report()->lineIndex, 2);
}

TEST_F(TransformWindowTest, RemoveLineNumbersRunsAtOnce) {
    setText("N10G1X5\r\nN20G0\r\n");
    removeLineNumbers();
    flush();
    EXPECT_EQ(editor.programText(), "G1X5\r\nG0\r\n");
    EXPECT_TRUE(host.MainEnabled);

    setText("N10G1X5\r\nN1.5\r\n");
    removeLineNumbers();
    flush();
    EXPECT_EQ(editor.programText(), "N10G1X5\r\nN1.5\r\n");
    ASSERT_TRUE(report());
    EXPECT_EQ(report()->message, "'1.5' is not a valid integer value");
    EXPECT_TRUE(host.MainEnabled);
}

TEST_F(TransformWindowTest, ReverseOrderOfTheSelection) {
    // The start point is taken before the selection, not at the caret after it.
    setText("G0X5Y7\r\nY1\r\nX2\r\nM30\r\n");
    editor.setSelection(8, 8);  // "Y1\r\nX2\r\n"
    reverseOrder(editor.startPoint());
    flush();
    EXPECT_EQ(editor.programText(), "G0X5Y7\r\nX2.0Y1.0\r\nX5.0Y1.0\r\nM30\r\n");
    EXPECT_TRUE(host.MainEnabled);

    // A selection of one character does nothing.
    setText("X1\r\nX2");
    editor.setSelection(0, 1);
    reverseOrder(editor.startPoint());
    EXPECT_EQ(editor.programText(), "X1\r\nX2");
    EXPECT_FALSE(editor.Modified);

    // A malformed start point is reported without a line.
    setText("G0X-\r\nX1\r\nX2");
    editor.setSelection(6, 8);
    reverseOrder(editor.startPoint());
    flush();
    ASSERT_TRUE(report());
    EXPECT_EQ(report()->message, "'-' is not a valid floating point value");
    EXPECT_EQ(report()->lineText, "");
    EXPECT_EQ(editor.programText(), "G0X-\r\nX1\r\nX2");
    EXPECT_TRUE(host.MainEnabled);
}

// The window asks for values: it comes up active, so the user types at once
// (the disabled main window cannot take the keys).
TEST_F(TransformWindowTest, DialogComesUpActive) {
    host.MainWindow.show();
    host.MainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.MainWindow));
    openTransform(xfMirrorX);
    ASSERT_TRUE(Transf);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Transf.data(), 500));
    Transf->close();
    flush();
}

// Escape in a dialog mode is Cancel: the window closes and the program is left as
// it was.
TEST_F(TransformWindowTest, EscapeCancels) {
    setText("G1 X10 Y5\n");
    openTransform(xfRotate);
    ASSERT_TRUE(Transf);
    QPointer<TTransf> t = Transf.data();
    t->XValue->setText("5");
    QTest::keyClick(t->XValue, Qt::Key_Escape);
    flush();
    EXPECT_TRUE(t.isNull());
    EXPECT_TRUE(host.MainEnabled);
    EXPECT_EQ(editor.programText(), "G1 X10 Y5\r\n");
    EXPECT_FALSE(editor.Modified);
}

// Enter in a field presses OK, the button drawn as the default: the transformation
// runs and the window closes.
TEST_F(TransformWindowTest, EnterInAFieldRunsIt) {
    struct Case {
        TransformMode mode;
        const char* field;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {xfMirrorX, "XValue", "5", "G1 X0.0 Y5\r\n"},
        {xfMove, "YValue", "5", "G1 X10.0 Y10.0\r\n"},
        {xfRenumber, "XValue", "5", "N0005G1 X10 Y5\r\n"},
    };
    for (const Case& c : cases) {
        setText("G1 X10 Y5\n");
        openTransform(c.mode);
        ASSERT_TRUE(Transf);
        QPointer<TTransf> t = Transf.data();
        auto* field = t->findChild<QLineEdit*>(c.field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        flush();
        EXPECT_TRUE(t.isNull()) << c.field;
        EXPECT_EQ(editor.programText(), c.result) << c.field;
        EXPECT_TRUE(host.MainEnabled);
    }
}
