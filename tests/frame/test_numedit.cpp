/*
 * Tests numeric-field checking: attachNumericField hooks QLineEdits to an editor's field state,
 * and validateNumericField runs the calculator on "=". The same file also tests
 * TEditForm::GetStartPoint. The fixture builds a frame with one editor and two fields on a shown
 * panel.
 */
#include "core/errors.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/numericfield.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

struct NumEditTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    TFrameForm frame;
    TEditForm* editor = nullptr;
    QWidget panel;
    // Both fields are created with the panel as parent, which owns and deletes them.
    QLineEdit* a = new QLineEdit(&panel);
    QLineEdit* b = new QLineEdit(&panel);

    void SetUp() override {
        editor = frame.createEditor();
        korv::attachNumericField(a, korv::editorFields(editor));
        korv::attachNumericField(b, korv::editorFields(editor));
        panel.show();
    }
    // Flags are cleared so no save question is asked; flushing deferred deletes destroys the
    // editors before the frame goes.
    void TearDown() override {
        for (TEditForm* e : frame.editors())
            e->Editor->document()->setModified(false);
        frame.CloseAllEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST_F(NumEditTest, RejectedKeyLeavesTextAndCaret) {
    QTest::keyClicks(a, "3.2");
    // The caret moves from 3 to 2, between the point and the 2, so the second point is rejected
    // with text and caret unchanged.
    QTest::keyClick(a, Qt::Key_Left);
    QTest::keyClicks(a, ".");
    EXPECT_EQ(a->text(), "3.2");
    EXPECT_EQ(a->cursorPosition(), 2);
    // Of these keys only 1 is accepted, inserted at caret 2, which gives 3.12; a minus is accepted
    // only at the start, as Home shows.
    QTest::keyClicks(a, "x+ 1e,");
    EXPECT_EQ(a->text(), "3.12") << "only the digit passed";
    QTest::keyClick(a, Qt::Key_Home);
    QTest::keyClicks(a, "-");
    EXPECT_EQ(a->text(), "-3.12");
    EXPECT_FALSE(editor->FieldState.busy);
}

TEST_F(NumEditTest, EachFieldRestoresItsOwnText) {
    a->setText("7");
    b->setText("3");
    a->setText("77");  // field A changed last
    b->setFocus();
    b->setCursorPosition(1);
    // A minus at position 1 is rejected; b must come back to its own 3, not to 77, the text that
    // changed last.
    QTest::keyClicks(b, "-");
    EXPECT_EQ(b->text(), "3");
    EXPECT_EQ(b->cursorPosition(), 1);
    EXPECT_EQ(a->text(), "77");
}

TEST_F(NumEditTest, FieldFilledBeforeAttachKeepsItsText) {
    QLineEdit c(&panel);
    c.setText("12.5");
    korv::attachNumericField(&c, korv::editorFields(editor));
    c.setCursorPosition(2);
    // Text set before the attach counts as the field's last good text, so the rejected letter
    // restores 12.5 and caret 2.
    QTest::keyClicks(&c, "A");
    EXPECT_EQ(c.text(), "12.5");
    EXPECT_EQ(c.cursorPosition(), 2);
}

TEST_F(NumEditTest, EqualsSignRunsTheCalculator) {
    korv::NumericFieldState state;
    bool& busy = state.busy;
    QString& calcResult = state.calcResult;
    QLineEdit f(&panel);
    korv::FieldCalculator calc;
    QWidget* parentSeen = nullptr;
    // Installs a calculator that returns the given answer, then puts "=" in the field; the
    // connection below also validates on each text change.
    auto run = [&](std::optional<QString> answer) {
        calc = [&, answer](QWidget* parent) {
            parentSeen = parent;
            EXPECT_TRUE(busy) << "nested change events are ignored during the run";
            return answer;
        };
        f.setText("=");
        korv::validateNumericField(&f, state, calc);
    };
    QObject::connect(&f, &QLineEdit::textChanged, [&] { korv::validateNumericField(&f, state, calc); });

    f.setText("1.5");
    run(QString("6"));
    EXPECT_EQ(f.text(), "6");
    EXPECT_EQ(calcResult, "6");
    EXPECT_EQ(parentSeen, &panel);
    // A result that is not a number is refused, and the last good text, 6, returns.
    run(QString("2*"));  // not a number: the field's text comes back
    EXPECT_EQ(f.text(), "6");
    run(std::nullopt);   // left without a result
    EXPECT_EQ(f.text(), "6");
    EXPECT_FALSE(busy);

    calc = [](QWidget*) -> std::optional<QString> { throw korv::MathError("Invalid floating point operation"); };
    // Signals are blocked so that only the direct call runs the throwing calculator.
    f.blockSignals(true);
    f.setText("=");
    f.blockSignals(false);
    EXPECT_THROW(korv::validateNumericField(&f, state, calc), korv::MathError);
    EXPECT_FALSE(busy) << "a failing calculator does not leave the holder's fields dead";
}

TEST_F(NumEditTest, StartPointOfTheEditor) {
    // One thousand lines without X, Y or G words lie between the caret and the first line, so the
    // backward scan must reach it for X 10., Y -2.5 and mode 91.
    QString text = "G91 X10. Y-2.5\n";
    for (int i = 0; i < 1000; ++i)
        text += "M3 (NO WORDS)\n";
    text += "G1 X";
    editor->Editor->setPlainText(text);
    editor->Editor->moveCursor(QTextCursor::End);
    QString x, mode, y;
    editor->GetStartPoint(x, mode, y);
    EXPECT_EQ(x, "10.");
    EXPECT_EQ(y, "-2.5");
    EXPECT_EQ(mode, "91");

    editor->Editor->setPlainText("X5Y6\nX7");
    QTextCursor c = editor->Editor->textCursor();
    // Position 2 falls after X5; Y6 lies past the caret and is not seen, and with no G word the
    // mode is 90.
    c.setPosition(2);
    editor->Editor->setTextCursor(c);
    editor->GetStartPoint(x, mode, y);
    EXPECT_EQ(x, "5");
    EXPECT_EQ(y, "");
    EXPECT_EQ(mode, "90");

    // A selection made downwards has its caret at the end: the scan still starts at
    // its lower end, where a tool inserts.
    c.setPosition(2);
    c.setPosition(7, QTextCursor::KeepAnchor);
    editor->Editor->setTextCursor(c);
    editor->GetStartPoint(x, mode, y);
    EXPECT_EQ(x, "5");
    EXPECT_EQ(y, "");
}
