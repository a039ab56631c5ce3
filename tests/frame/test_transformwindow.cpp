// The Transform window and its launchers, driven on a real editor window.
#include "frame/Edit.h"
#include "frame/Error.h"
#include "frame/Main.h"
#include "frame/Transformation.h"
#include "platform/errorhandler.h"
#include "support/fakedialogs.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

struct TransformWindowTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    TFrameForm frame;
    TEditForm* editor = nullptr;
    int handlers = 0;

    void SetUp() override {
        handlers = korv::errorHandlerDepth();
        editor = frame.createEditor();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TErrorForm*>(w))
                w->close();
        flush();
        for (TEditForm* e : frame.editors())
            e->Editor->document()->setModified(false);
        frame.CloseAllEditors();
        flush();
        EXPECT_EQ(korv::errorHandlerDepth(), handlers) << "every window popped its handler";
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void setText(const QString& t) {
        editor->setProgramText(t);
        editor->Editor->document()->setModified(false);
    }
    // Opens a dialog mode, fills the shown fields and presses OK.
    void runDialog(void (*launcher)(TEditForm*), const QString& x, const QString& y = {}, const QString& a = {}) {
        launcher(editor);
        ASSERT_TRUE(Transf);
        EXPECT_FALSE(frame.isEnabled()) << "the main window is disabled while the window is open";
        Transf->XValue->setText(x);
        Transf->YValue->setText(y);
        Transf->Angle->setText(a);
        QPointer<TTransf> t = Transf.data();
        QTest::mouseClick(t->BitBtn1, Qt::LeftButton);
        flush();
        EXPECT_TRUE(t.isNull()) << "the window closes and frees itself";
        EXPECT_TRUE(frame.isEnabled());
    }
};

}  // namespace

TEST_F(TransformWindowTest, LaunchersSetCaptionsPromptsAndFields) {
    struct Case {
        void (*launcher)(TEditForm*);
        const char* caption;
        const char* prompt;
        bool x, y, angle;
        int help;
    } cases[] = {
        {[](TEditForm* e) { e->MirrorX1Click(); }, "MIRROR AROUND Y", "INPUT: X Value for Mirror Axis", true, false, false, 58},
        {[](TEditForm* e) { e->MirrorY1Click(); }, "MIRROR AROUND X", "INPUT: Y Value for Mirror Axis", false, true, false, 59},
        {[](TEditForm* e) { e->Rotate1Click(); }, "ROTATION AROUND POINT", "INPUT:Center of Rotation and Angle", true, true, true, 56},
        {[](TEditForm* e) { e->Transfer1Click(); }, "DISTANCE MOVE", "INPUT:X and Y Distance", true, true, false, 57},
        {[](TEditForm* e) { e->ReNumber1Click(); }, "RENUMBER", "INPUT:START Number and STEP", true, true, false, 0},
    };
    for (const Case& c : cases) {
        c.launcher(editor);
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
        EXPECT_FALSE(frame.isEnabled());
        QTest::mouseClick(Transf->BitBtn2, Qt::LeftButton);  // Cancel
        flush();
        EXPECT_TRUE(Transf.isNull());
        EXPECT_TRUE(frame.isEnabled());
    }
    editor->ReNumber1Click();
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
    editor->Rotate1Click();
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
    runDialog([](TEditForm* e) { e->MirrorX1Click(); }, "");  // an empty field is 0
    EXPECT_EQ(editor->programText(), "G3X-10.0Y5.I2.0J0\r\nG1X-5.0(X5)\r\n");
    EXPECT_TRUE(editor->Editor->document()->isModified());

    // Only the selected line moves; the others and the line ends stay.
    setText("X1\r\nX2\r\nX3");
    editor->setSelection(4, 2);
    runDialog([](TEditForm* e) { e->Transfer1Click(); }, "1", "0");
    EXPECT_EQ(editor->programText(), "X1\r\nX3.0\r\nX3");

    setText("/N5G1\r\nG1X5\r\n");
    runDialog([](TEditForm* e) { e->ReNumber1Click(); }, "10", "10");
    EXPECT_EQ(editor->programText(), "/N0010G1\r\nN0020G1X5\r\n");

    setText("X10.Y0");
    runDialog([](TEditForm* e) { e->Rotate1Click(); }, "0", "0", "90");
    EXPECT_EQ(editor->programText(), "X0.0Y10.0");

    // Nothing to process: the editor stays empty.
    setText("");
    runDialog([](TEditForm* e) { e->MirrorY1Click(); }, "5");
    EXPECT_EQ(editor->programText(), "");
}

TEST_F(TransformWindowTest, EmptyFieldKeepsItsDefault) {
    setText("A");
    editor->ReNumber1Click();
    Transf->XValue->clear();
    Transf->YValue->clear();
    QPointer<TTransf> t = Transf.data();
    // Run without closing so that the fields can be looked at.
    t->BitBtn1Click();
    EXPECT_EQ(editor->programText(), "N0010A");
    flush();
}

TEST_F(TransformWindowTest, FailureOpensTheReportAndLeavesTheProgram) {
    setText("G1X1\r\nN1.5\r\nG0\r\n");
    runDialog([](TEditForm* e) { e->ReNumber1Click(); }, "10", "10");
    ASSERT_TRUE(ErrorForm);
    EXPECT_EQ(ErrorForm->Label1->text(), "Program Error :'1.5' is not a valid integer value");
    EXPECT_EQ(ErrorForm->Tag, TErrorForm::erHasLine);
    EXPECT_EQ(ErrorForm->reportLine(), "N1.5");
    EXPECT_EQ(ErrorForm->reportLineIndex(), 1);
    EXPECT_EQ(editor->programText(), "G1X1\r\nN1.5\r\nG0\r\n");
    EXPECT_FALSE(editor->Editor->document()->isModified());
    ErrorForm->close();
    flush();

    // A failure before any line (a field of "-") carries no line.
    setText("G1X1");
    runDialog([](TEditForm* e) { e->MirrorX1Click(); }, "-");
    ASSERT_TRUE(ErrorForm);
    EXPECT_EQ(ErrorForm->Label1->text(), "Program Error :'-' is not a valid floating point value");
    EXPECT_EQ(ErrorForm->Tag, TErrorForm::erNoLine);
    EXPECT_EQ(editor->programText(), "G1X1");
    ErrorForm->close();
    flush();

    // The line index counts from the top of the text, also for a selection.
    setText("G1X1\r\nG1X2\r\nG1.5X3\r\n");
    editor->setSelection(6, 14);
    runDialog([](TEditForm* e) { e->MirrorY1Click(); }, "0");
    ASSERT_TRUE(ErrorForm);
    EXPECT_EQ(ErrorForm->reportLine(), "G1.5X3");
    EXPECT_EQ(ErrorForm->reportLineIndex(), 2);
    ErrorForm->close();
}

TEST_F(TransformWindowTest, RemoveLineNumbersRunsAtOnce) {
    setText("N10G1X5\r\nN20G0\r\n");
    editor->RemoveLineNumbers1Click();
    flush();
    EXPECT_EQ(editor->programText(), "G1X5\r\nG0\r\n");
    EXPECT_TRUE(frame.isEnabled());

    setText("N10G1X5\r\nN1.5\r\n");
    editor->RemoveLineNumbers1Click();
    flush();
    EXPECT_EQ(editor->programText(), "N10G1X5\r\nN1.5\r\n");
    ASSERT_TRUE(ErrorForm);
    EXPECT_EQ(ErrorForm->Label1->text(), "Program Error :'1.5' is not a valid integer value");
    EXPECT_TRUE(frame.isEnabled());
    ErrorForm->close();
}

TEST_F(TransformWindowTest, ReverseOrderOfTheSelection) {
    // The start point is taken before the selection, not at the caret after it.
    setText("G0X5Y7\r\nY1\r\nX2\r\nM30\r\n");
    editor->setSelection(8, 8);  // "Y1\r\nX2\r\n"
    editor->Reverse1Click();
    flush();
    EXPECT_EQ(editor->programText(), "G0X5Y7\r\nX2.0Y1.0\r\nX5.0Y1.0\r\nM30\r\n");
    EXPECT_TRUE(frame.isEnabled());

    // A selection of one character does nothing.
    setText("X1\r\nX2");
    editor->setSelection(0, 1);
    editor->Reverse1Click();
    EXPECT_EQ(editor->programText(), "X1\r\nX2");
    EXPECT_FALSE(editor->Editor->document()->isModified());

    // A malformed start point is reported without a line.
    setText("G0X-\r\nX1\r\nX2");
    editor->setSelection(6, 8);
    editor->Reverse1Click();
    flush();
    ASSERT_TRUE(ErrorForm);
    EXPECT_EQ(ErrorForm->Label1->text(), "Program Error :'-' is not a valid floating point value");
    EXPECT_EQ(ErrorForm->Tag, TErrorForm::erNoLine);
    EXPECT_EQ(editor->programText(), "G0X-\r\nX1\r\nX2");
    EXPECT_TRUE(frame.isEnabled());
    ErrorForm->close();
}

// The window asks for values: it comes up active, so the user types at once
// (the disabled main window cannot take the keys).
TEST_F(TransformWindowTest, DialogComesUpActive) {
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    editor->MirrorX1Click();
    ASSERT_TRUE(Transf);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Transf.data(), 500));
    Transf->close();
    flush();
}
