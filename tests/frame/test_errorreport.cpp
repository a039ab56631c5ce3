/*
 * Checks the error report window. korv::showErrorReport opens a new non-modal, always-on-top
 * report on each call and points ErrorForm at the newest one. Pressing its OK button, by click or
 * by Enter, selects the failing program line in the active editor, and the report then deletes
 * itself. The line is found by its index when one is given, otherwise by its first whole-word
 * match regardless of case. A line that does not match, the close box or a missing editor leaves
 * the caret where it was.
 */
#include "frame/Edit.h"
#include "frame/Error.h"
#include "frame/Main.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

struct ErrorReportTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    TFrameForm frame;
    TEditForm* editor = nullptr;

    void SetUp() override {
        editor = frame.createEditor();
        // Lines start at 0, 5, 12, 19 and 25, and "G2X5R1" stands at both 12 and 25. The caret is
        // put at 2 so that an untouched cursor can be told apart from a selection.
        editor->Editor->setPlainText("G0X0\nG1X100\nG2X5R1\nG1X10\nG2X5R1\n");
        QTextCursor c = editor->Editor->textCursor();
        c.setPosition(2);
        editor->Editor->setTextCursor(c);
    }
    void TearDown() override {
        // Editor windows go before the main window.
        for (TEditForm* e : frame.editors())
            e->Editor->document()->setModified(false);
        frame.CloseAllEditors();
        // Runs the deletions the closed windows queued, so they are gone before the fixture's main
        // window is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString selected() const { return editor->Editor->textCursor().selectedText(); }
    int selStart() const { return editor->Editor->textCursor().selectionStart(); }
    void clickOk(TErrorForm* f) {
        QPointer<TErrorForm> p = f;
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull()) << "a closed report frees itself";
    }
};

}  // namespace

TEST_F(ErrorReportTest, ShowsTheMessageNonModalAndOnTop) {
    TErrorForm* f = korv::showErrorReport("Floating point division by zero", "G2X5R1", 2);
    EXPECT_EQ(ErrorForm.data(), f);
    EXPECT_EQ(f->windowTitle(), "Error Report");
    EXPECT_EQ(f->Label1->text(), "Program Error :Floating point division by zero");
    EXPECT_EQ(f->Tag, TErrorForm::erHasLine);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    TErrorForm* g = korv::showErrorReport("second");
    EXPECT_EQ(ErrorForm.data(), g) << "every report is a window of its own";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(g->Tag, TErrorForm::erNoLine);
    f->close();
    g->close();
}

TEST_F(ErrorReportTest, OkSelectsTheFailingLine) {
    // Index 4 counts lines from 0 and so names the second "G2X5R1", at position 25.
    clickOk(korv::showErrorReport("x", "G2X5R1", 4));
    EXPECT_EQ(selected(), "G2X5R1");
    EXPECT_EQ(selStart(), 25) << "the repeated line where it failed, not the first";
}

// The report has the keys while the editor behind it had them: Enter acknowledges
// the report and never reaches the program.
TEST_F(ErrorReportTest, EnterOnTheReportPressesOk) {
    frame.show();
    QApplication::setActiveWindow(&frame);
    editor->Editor->setFocus();
    const QString before = editor->Editor->toPlainText();
    QPointer<TErrorForm> f = korv::showErrorReport("x", "G2X5R1", 4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.data()));
    // The report takes the focus onto its OK button, so Return presses OK and no line break
    // reaches the editor behind it.
    EXPECT_EQ(QApplication::focusWidget(), f->BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(editor->Editor->toPlainText(), before);
    EXPECT_EQ(selected(), "G2X5R1");
}

TEST_F(ErrorReportTest, OkWithoutIndexSelectsFirstWholeWordOccurrence) {
    // With no index, "g1x10" matches "G1X10" at 19 regardless of case, while the "G1X10" inside
    // "G1X100" at 5 is not a whole word.
    clickOk(korv::showErrorReport("x", "g1x10"));
    EXPECT_EQ(selected(), "G1X10");
    EXPECT_EQ(selStart(), 19) << "G1X10 is not found inside G1X100";
}

TEST_F(ErrorReportTest, NothingChangesWithoutLineMatchOrEditor) {
    clickOk(korv::showErrorReport("x"));
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(editor->Editor->textCursor().position(), 2);

    clickOk(korv::showErrorReport("x", "G3X1", 1));
    EXPECT_EQ(editor->Editor->textCursor().position(), 2);

    // Closing with the close box selects nothing.
    TErrorForm* f = korv::showErrorReport("x", "G1X10", 3);
    f->close();
    EXPECT_EQ(editor->Editor->textCursor().position(), 2);

    // Closes every editor here so the next report finds no ActiveEditor; when the framework runs
    // TearDown again later, there are no editors left to clear.
    TearDown();
    ASSERT_EQ(ActiveEditor(), nullptr);
    clickOk(korv::showErrorReport("x", "G1X10", 3));  // no editor: just closes
}
