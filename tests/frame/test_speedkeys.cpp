// Speed keys: the set-up window, the "Insert" prompt and the insertion at the caret.
#include "core/settings.h"
#include "frame/Edit.h"
#include "frame/InsertForm.h"
#include "frame/Main.h"
#include "frame/ShortKey.h"
#include "support/fakedialogs.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

struct SpeedKeyTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    TFrameForm frame;
    TEditForm* editor = nullptr;
    QStringList prompts;   // Label2 of each prompt
    QStringList answers;   // typed into each prompt

    void SetUp() override {
        editor = frame.createEditor();
        dialogs.onModal = [this](QDialog* d) {
            auto* p = qobject_cast<TInsertKey*>(d);
            EXPECT_TRUE(p);
            if (!p)
                return 0;
            prompts << p->Label2->text();
            EXPECT_EQ(p->windowTitle(), "Insert");
            d->show();
            QTest::keyClicks(p->Edit1, answers.isEmpty() ? QString() : answers.takeFirst());
            QTest::keyClick(p->Edit1, Qt::Key_Return);
            EXPECT_EQ(d->result(), QDialog::Accepted) << "Enter accepts";
            return d->result();
        };
    }
    void TearDown() override {
        for (TEditForm* e : frame.editors())
            e->Editor->document()->setModified(false);
        frame.CloseAllEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString& store() { return frame.Settings.MacroTXT; }
    bool ticked(const char* name) {
        editor->Macros1Click();
        QAction* a = editor->menuItem(name);
        return a && a->isChecked();
    }
};

}  // namespace

TEST_F(SpeedKeyTest, InsertAsksForEachFieldAndEndsLinesWithCrLf) {
    store() = "[defaultf2]\r\nG0X?Y?\r\nM3\r\n\r\nG1X9\r\n";
    editor->setProgramText("AB");
    editor->setCaretPos(1);
    answers = QStringList{"10", ""};
    editor->F22Click();
    EXPECT_EQ(prompts, (QStringList{"G0X", "G0X10Y"}));
    // The empty answer removed the Y; the empty line ended the key.
    EXPECT_EQ(editor->programText(), "AG0X10\r\nM3\r\nB");

    // Lower-case typing arrives in upper case.
    store() = "[DefaultF3]\r\nT?M6\r\n\r\n";
    editor->setProgramText("");
    answers = QStringList{"ab"};
    editor->F32Click();
    EXPECT_EQ(editor->programText(), "TABM6\r\n");

    // A key without a section inserts nothing and is not ticked.
    editor->setProgramText("");
    editor->F42Click();
    EXPECT_EQ(editor->programText(), "");
    EXPECT_TRUE(ticked("F31"));
    EXPECT_TRUE(ticked("F32"));
    EXPECT_FALSE(ticked("F41"));
    EXPECT_FALSE(ticked("F42"));
}

TEST_F(SpeedKeyTest, EscapeAcceptsToo) {
    auto* prompt = new TInsertKey(editor);
    prompt->show();
    QTest::keyClicks(prompt->Edit1, "5");
    QTest::keyClick(prompt->Edit1, Qt::Key_Escape);
    EXPECT_EQ(prompt->result(), QDialog::Accepted);
    EXPECT_EQ(prompt->Edit1->text(), "5");
    delete prompt;
}

TEST_F(SpeedKeyTest, LongLineSoFarKeepsTheAnswerFieldInsideThePrompt) {
    for (const QString& soFar : {QStringLiteral("G0X"), QStringLiteral("G81 G99 X10.000 Y20.000 Z-5.000 R2.000 F")}) {
        auto* prompt = new TInsertKey(editor);
        prompt->Label2->setText(soFar);
        prompt->show();
        EXPECT_GE(prompt->width(), 379);
        EXPECT_LE(prompt->Edit1->geometry().right(), prompt->width()) << qPrintable(soFar);
        EXPECT_EQ(prompt->Edit1->x(), prompt->Label2->geometry().right() + 1 + 5);
        delete prompt;
    }
}

TEST_F(SpeedKeyTest, SetUpWindowTakesTheSectionOutAndPutsItBackOnTop) {
    store() = "[DefaultF2]\r\nG0X?\r\n\r\n[DefaultF5]\r\nM5\r\n\r\n";
    editor->F21Click();
    QPointer<TKeySetUp> w = KeySetUp.data();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "DefaultF2");
    EXPECT_EQ(w->KeyTXT->toPlainText(), "G0X?");
    EXPECT_EQ(w->Label1->text(), " Define Speed Code Use:  -? -Character");
    EXPECT_TRUE(frame.isEnabled()) << "not modal";
    // While the window is open the key is absent from the store.
    EXPECT_FALSE(ticked("F21"));
    editor->setProgramText("");
    editor->F22Click();
    EXPECT_EQ(editor->programText(), "");

    // Typed lower case becomes upper case; an empty line inside is kept.
    w->KeyTXT->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->KeyTXT, "y1");
    QTest::keyClick(w->KeyTXT, Qt::Key_Return);
    QTest::keyClick(w->KeyTXT, Qt::Key_Return);
    QTest::keyClicks(w->KeyTXT, "m3");
    frame.Settings.MacroModified = false;
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(frame.Settings.MacroModified);
    EXPECT_EQ(store(), "[DefaultF2]\r\nG0X?Y1\r\n\r\nM3\r\n\r\n[DefaultF5]\r\nM5\r\n\r\n");
    answers = QStringList{"4"};
    editor->F22Click();
    EXPECT_EQ(editor->programText(), "G0X4Y1\r\n") << "the empty line ends the insertion";

    // Defining F3 puts it above F2; clearing a key's text removes the key. Line
    // breaks typed after the last line add no empty lines to the store.
    editor->F31Click();
    QTest::keyClicks(KeySetUp->KeyTXT, "m8");
    QTest::keyClick(KeySetUp->KeyTXT, Qt::Key_Return);
    QTest::keyClick(KeySetUp->KeyTXT, Qt::Key_Return);
    KeySetUp->close();
    EXPECT_TRUE(store().startsWith("[DefaultF3]\r\nM8\r\n\r\n[DefaultF2]\r\n"));
    editor->F51Click();
    KeySetUp->KeyTXT->clear();
    KeySetUp->close();
    EXPECT_FALSE(store().contains("[DefaultF5]"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SpeedKeyTest, KeysFollowTheCurrentSet) {
    store() = "[DefaultF2]\r\nG0\r\n\r\n[FanucF2]\r\nG1\r\n\r\n";
    frame.Settings.GCodeList = QStringList{"1", "Default", "Fanuc"};
    editor->setProgramText("");
    editor->menuItem("F22")->trigger();  // the menu item (shortcut F2) reaches the handler
    EXPECT_EQ(editor->programText(), "G1\r\n");
    EXPECT_TRUE(ticked("F22"));
    EXPECT_FALSE(ticked("F72"));

    // A set list whose first line is no number is reset instead of failing.
    frame.Settings.GCodeList = QStringList{"x", "Fanuc"};
    editor->setProgramText("");
    editor->F22Click();
    EXPECT_EQ(frame.Settings.GCodeList, (QStringList{"0", "Default"}));
    EXPECT_EQ(editor->programText(), "G0\r\n");
}

TEST_F(SpeedKeyTest, ClosingTheProgramPutsAnOpenKeyBack) {
    store() = "[DefaultF2]\r\nG0\r\n\r\n";
    editor->F21Click();
    ASSERT_TRUE(KeySetUp);
    EXPECT_EQ(store(), "");
    QCloseEvent e;
    QCoreApplication::sendEvent(&frame, &e);
    EXPECT_EQ(store(), "[DefaultF2]\r\nG0\r\n\r\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
