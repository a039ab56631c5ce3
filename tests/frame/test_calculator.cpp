/*
 * Tests the calculator window (TForm1) in its two uses: stand-alone, where results go to Edit2 and
 * the window stays open, and field entry, where a result or the remaining text is handed back and
 * the window closes. The fixture owns a main frame and at most one calculator, and drives
 * whichever window `cur` points at with simulated keys and clicks. FakeDialogs takes the place of
 * modal runs and message boxes, so tests that go through `runFieldCalculator` or a numeric field
 * do their typing inside its `onModal` callback. The settings in `frame->Settings` must be set
 * before a calculator is built, because the expectations show its units and result format follow
 * them.
 */
#include "calc/Calc.h"
#include "frame/CalcBridge.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/numericfield.h"
#include "platform/help.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tallivo;

using korv::test::FakeDialogs;
using korv::test::TestEnv;

namespace {

// Shared state for every calculator test; `cur` is either the owned `form` or a modal window
// handed to `onModal`, so the helpers work the same for both.
struct CalculatorTest : ::testing::Test {
    TestEnv env;
    FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;
    std::unique_ptr<TForm1> form;
    TForm1* cur = nullptr;  // the window the helpers drive

    // A fresh main frame per test, so settings changed by one test never reach the next.
    void SetUp() override { frame = std::make_unique<TFrameForm>(); }
    void TearDown() override {
        // The calculator is destroyed before the frame it was built with, and deferred deletions
        // are flushed in between so nothing queued by either outlives the frame.
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.reset();
    }

    // A stand-alone calculator, shown, in a window of the given setting.
    TForm1* open(int progFormat = 0, int tag = cmStandAlone) {
        // Set before construction: the tests expect ProgFormat 0 to give "0.000" and 1 to give
        // "0.0000", chosen when the window opens.
        frame->Settings.ProgFormat = progFormat;
        form = std::make_unique<TForm1>(frame.get());
        form->Tag = tag;
        form->show();
        // Without an active window the simulated key clicks would not reach the focus widget.
        QApplication::setActiveWindow(form.get());
        return cur = form.get();
    }
    void type(const QString& keys) { QTest::keyClicks(focused(), keys); }
    void key(Qt::Key k) { QTest::keyClick(focused(), k); }
    // Falls back to Edit1 when nothing has focus yet, so keys typed straight after opening still
    // land in the expression field.
    QWidget* focused() const { return cur->focusWidget() ? cur->focusWidget() : cur->Edit1; }
    static void clickItem(QGroupBox* group, int index) {
        // The index counts radio buttons in the order `findChildren` returns them.
        QTest::mouseClick(group->findChildren<QRadioButton*>().at(index), Qt::LeftButton);
    }
    // Types an expression over the selected text and presses Enter.
    void evaluate(const QString& expression) {
        cur->Edit1->setFocus();
        // Selecting everything first makes the typed expression replace the prompt or the previous
        // expression instead of being appended to it.
        cur->Edit1->selectAll();
        type(expression);
        key(Qt::Key_Return);
    }
};

}  // namespace

TEST_F(CalculatorTest, OpensWithHelpPromptAndUnitsOfTheSetting) {
    TForm1* f = open(0, cmFieldEntry);
    EXPECT_EQ(f->windowTitle(), "Calculator");
    EXPECT_EQ(korv::helpContextOf(f->Edit1), 53);
    EXPECT_EQ(f->Memo1->toPlainText().split('\n'),
              (QStringList{"                  Use standard operators + - * /  sqrt()",
                           "     Trig functions sin() cos() tan() asin() acos() atan()",
                           "            switch input unit using  'in' or 'mm' 1.5mm",
                           "Use fractional inches in format  #0-3/16  \"in\" are default "}));
    EXPECT_EQ(f->Edit1->text(), "Input Expression");
    EXPECT_EQ(f->Edit1->selectedText(), "Input Expression");
    // Field entry (the tag passed above) hides the result field; the second opening below shows
    // it.
    EXPECT_FALSE(f->Edit2->isVisible()) << "the result field belongs to the stand-alone use";
    EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup1), 1);
    EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup2), 1);
    EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup3), 0);
    EXPECT_EQ(f->ResultFormat, "0.000");
    // Freed before reopening so `form` holds one calculator at a time.
    form.reset();

    f = open(1);
    EXPECT_TRUE(f->Edit2->isVisible());
    EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup1), 0);
    EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup2), 0);
    EXPECT_EQ(f->ResultFormat, "0.0000");
}

// Each case runs a field-entry opening and checks what it hands back: Enter gives the formatted
// result, BitBtn1 gives the untouched prompt, and closing after Escape gives the typed text "2*3".
TEST_F(CalculatorTest, FieldEntryHandsBackTheResultOrTheTextLeftInTheField) {
    struct Case {
        int progFormat;
        std::function<void(CalculatorTest&)> act;
        std::optional<QString> handedBack;
    } cases[] = {
        {0, [](CalculatorTest& t) { t.type("2*3"); t.key(Qt::Key_Return); }, QString("6.000")},
        {1, [](CalculatorTest& t) { t.type("2*3"); t.key(Qt::Key_Return); }, QString("6.0000")},
        {0, [](CalculatorTest& t) { QTest::mouseClick(t.cur->BitBtn1, Qt::LeftButton); }, QString("Input Expression")},
        {0,
         [](CalculatorTest& t) {
             t.type("2*3");
             t.key(Qt::Key_Escape);
             EXPECT_TRUE(t.cur->isVisible()) << "Escape is no cancel key";
             t.cur->close();
         },
         QString("2*3")},
    };
    for (const Case& c : cases) {
        frame->Settings.ProgFormat = c.progFormat;
        // Stands in for the modal run: it checks that the window is the global Form1 with the
        // field-entry tag, shows it so keys work, runs the case's action and returns the dialog's
        // result code.
        dialogs.onModal = [&](QDialog* d) {
            auto* f = qobject_cast<TForm1*>(d);
            EXPECT_EQ(f, Form1.data());
            EXPECT_EQ(f->Tag, cmFieldEntry);
            cur = f;
            d->show();
            QApplication::setActiveWindow(d);
            c.act(*this);
            EXPECT_FALSE(d->isVisible()) << "the window closes";
            return d->result();
        };
        EXPECT_EQ(korv::runFieldCalculator(nullptr), c.handedBack);
        // The window is freed by deferred deletion, so posted deletes are flushed before checking
        // that the Form1 guard has gone null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Form1.isNull()) << "the window of an opening is freed";
    }
}

// Each bad expression must raise exactly one message, keep the window open with the expression
// unchanged, and hand nothing back.
TEST_F(CalculatorTest, FailuresAreShownAndNeverWrittenAsResults) {
    TForm1* f = open(0, cmFieldEntry);
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"2(3)", "Invalid expression."},
        {"2sin30", "Invalid expression."},
        {"1/0", "Floating point division by zero."},
        {"1.2.3", "'1.2.3' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        // Cleared per case so the size check counts only this evaluation's message.
        dialogs.messages.clear();
        evaluate(c.expression);
        ASSERT_EQ(dialogs.messages.size(), 1) << c.expression;
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_TRUE(f->isVisible()) << "a failed evaluation leaves the window open";
        EXPECT_EQ(f->Edit1->text(), c.expression);
        EXPECT_FALSE(f->HandedBack);
    }
    form.reset();
    // The stand-alone window: a failing "2 3" after a good "2+2" leaves both Edit2 and LastResult
    // at "4.000".
    f = open(0);
    evaluate("2+2");
    evaluate("2 3");
    EXPECT_EQ(f->Edit2->text(), "4.000") << "the last good result stays";
    EXPECT_EQ(f->LastResult, "4.000");
}

// Clicking a unit item evaluates again at once; for example, input 1 in inches with output in
// millimetres gives 25.400, and switching the output to inches gives 1.000.
TEST_F(CalculatorTest, UnitClicksReevaluateInStandAloneMode) {
    TForm1* f = open(0);
    clickItem(f->RadioGroup1, 0);  // input Inches: nothing to evaluate yet
    EXPECT_EQ(f->Edit1->text(), "Input Expression");
    EXPECT_EQ(f->Edit2->text(), "");
    evaluate("1");
    EXPECT_EQ(f->Edit2->text(), "25.400");
    clickItem(f->RadioGroup2, 0);
    EXPECT_EQ(f->Edit2->text(), "1.000");
    evaluate("sin(30)");
    EXPECT_EQ(f->Edit2->text(), "0.500");
    // With this item, sin(30) gives -0.988, the sine of 30 radians, where the default item gave
    // 0.500.
    clickItem(f->RadioGroup3, 1);
    EXPECT_EQ(f->Edit2->text(), "-0.988");
    EXPECT_TRUE(f->isVisible()) << "Enter evaluates and never closes the window";
    EXPECT_EQ(f->Edit1->selectedText(), "sin(30)");
}

// The first "q" clears the selected prompt without being typed. An operator typed right after a
// result is prefixed by that result, and typing "-" at position 0 yields "-6.000*2" rather than a
// second copy of the result.
TEST_F(CalculatorTest, KeysReuseTheLastResult) {
    TForm1* f = open(0);
    type("q");
    EXPECT_EQ(f->Edit1->text(), "") << "q removes the selected prompt and is never typed";
    type("2*3");
    key(Qt::Key_Return);
    EXPECT_EQ(f->Edit2->text(), "6.000");
    type("*2");  // an operator right after a result continues from it
    EXPECT_EQ(f->Edit1->text(), "6.000*2");
    f->Edit1->setCursorPosition(0);
    type("-");
    EXPECT_EQ(f->Edit1->text(), "-6.000*2") << "the result is taken once per fresh entry";
    key(Qt::Key_Return);
    EXPECT_EQ(f->Edit2->text(), "-12.000");
    type("q");
    EXPECT_EQ(f->Edit1->text(), "-12.000");
    type("+1");  // the caret is no longer at the start: typed as it is
    EXPECT_EQ(f->Edit1->text(), "-12.000+1");
}

// After a result, a function button writes just its name and sets PendingFunction; Enter then
// wraps the last result, so 30 becomes "sin(30.000)" and evaluates to 0.500.
TEST_F(CalculatorTest, FunctionButtonAppliesToTheLastResultUnlessAKeyIsTyped) {
    TForm1* f = open(0);
    evaluate("30");
    QTest::mouseClick(f->FunctionButtons[1], Qt::LeftButton);  // sin
    EXPECT_EQ(f->Edit1->text(), "sin");
    EXPECT_TRUE(f->PendingFunction);
    key(Qt::Key_Return);
    EXPECT_EQ(f->Edit1->text(), "sin(30.000)");
    EXPECT_EQ(f->Edit2->text(), "0.500");

    QTest::mouseClick(f->FunctionButtons[0], Qt::LeftButton);  // sqrt
    // Typing after the button clears PendingFunction, so Enter evaluates the typed "sqrt(81)" and
    // not the last result.
    type("(81)");
    EXPECT_FALSE(f->PendingFunction);
    key(Qt::Key_Return);
    EXPECT_EQ(f->Edit2->text(), "9.000");

    // Inside an expression a button only inserts its name.
    f->Edit1->setText("2*");
    f->Edit1->setCursorPosition(2);
    QTest::mouseClick(f->FunctionButtons[0], Qt::LeftButton);
    EXPECT_EQ(f->Edit1->text(), "2*sqrt");
    EXPECT_FALSE(f->PendingFunction);
}

TEST_F(CalculatorTest, UnitButtonsAndBlankExpressions) {
    TForm1* f = open(0);
    // On the bare prompt Button9 changes nothing; after "1" with the caret at the end it appends
    // "in", and "1in" evaluates to 25.400 mm.
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    EXPECT_EQ(f->Edit1->text(), "Input Expression");
    f->Edit1->setText("1");
    f->Edit1->setCursorPosition(1);
    QTest::mouseClick(f->Button9, Qt::LeftButton);
    EXPECT_EQ(f->Edit1->text(), "1in");
    key(Qt::Key_Return);
    EXPECT_EQ(f->Edit2->text(), "25.400");
    // A blank expression restores the prompt and keeps the previous result.
    evaluate("   ");
    EXPECT_EQ(f->Edit1->text(), "Input Expression");
    EXPECT_EQ(f->Edit2->text(), "25.400");
    QTest::mouseClick(f->FunctionButtons[2], Qt::LeftButton);
    EXPECT_EQ(f->Edit1->text(), "cos") << "a function button empties the prompt";
}

TEST_F(CalculatorTest, MainWindowAndEditorOpenTheStandAloneCalculator) {
    int runs = 0;
    // Returns 0 without running the window; the counter proves both the frame's and the editor's
    // command opened a stand-alone calculator.
    dialogs.onModal = [&](QDialog* d) {
        auto* f = qobject_cast<TForm1*>(d);
        EXPECT_EQ(f->Tag, cmStandAlone);
        ++runs;
        return 0;
    };
    frame->CalculatorClick();
    TEditForm* editor = frame->createEditor();
    editor->Calculator1Click();
    EXPECT_EQ(runs, 2);
    // The new editor is marked unmodified before all editors are closed.
    editor->Editor->document()->setModified(false);
    frame->CloseAllEditors();
}

// Typing "=" over a numeric field's selected text opens the calculator; the field receives the
// formatted result, or keeps "1.5" when evaluation fails.
TEST_F(CalculatorTest, EqualsSignInANumericFieldFetchesTheResult) {
    TEditForm* editor = frame->createEditor();
    QWidget panel;
    // Owned by the stack `panel`, so it is freed with it at the end of the test.
    auto* field = new QLineEdit(&panel);
    korv::attachNumericField(field, korv::editorFields(editor));
    panel.show();
    struct Case {
        int progFormat;
        const char* expression;
        const char* fieldText;
    } cases[] = {
        {0, "2*3", "6.000"},
        {1, "2*3", "6.0000"},
        {0, "2(3)", "1.5"},  // invalid: nothing is written, the window is closed by hand
    };
    for (const Case& c : cases) {
        frame->Settings.ProgFormat = c.progFormat;
        field->setText("1.5");
        dialogs.messages.clear();
        dialogs.onModal = [&](QDialog* d) {
            cur = qobject_cast<TForm1*>(d);
            d->show();
            QApplication::setActiveWindow(d);
            type(c.expression);
            key(Qt::Key_Return);
            // Still visible after Enter means evaluation failed; the window is closed by hand, and
            // the field must keep its text.
            if (d->isVisible()) {
                EXPECT_EQ(dialogs.lastMessage(), "Invalid expression.");
                d->close();
            }
            return d->result();
        };
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "=");
        EXPECT_EQ(field->text(), c.fieldText) << c.expression;
        // Frees the calculator between cases so each "=" gets a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    editor->Editor->document()->setModified(false);
    frame->CloseAllEditors();
}

// Checks, for both program variants, that every help line fits the memo's viewport inside the
// document margin on each side, so neither scroll bar appears.
TEST_F(CalculatorTest, HelpLinesFitTheMemoWithoutScrolling) {
    for (CalcProgram program : {CalcProgram::Editor, CalcProgram::Tallivo}) {
        TForm1 f(frame.get(), program);
        f.show();
        const QFontMetrics fm(f.Memo1->font());
        const QRect room = f.Memo1->viewport()->contentsRect();
        const int margin = static_cast<int>(f.Memo1->document()->documentMargin());
        const QStringList lines = tallivo::calculatorHelpLines(program);
        // Height needed is line spacing times the line count; for example, 4 lines at 16 pixels
        // need 64 pixels of room after removing both margins.
        EXPECT_LE(fm.lineSpacing() * lines.size(), room.height() - 2 * margin);
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), room.width() - 2 * margin) << line.toStdString();
        EXPECT_FALSE(f.Memo1->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(f.Memo1->verticalScrollBar()->isVisible());
    }
}
