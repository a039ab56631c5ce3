// The G-code help window: list, texts, pictures, keys and template insertion.
#include "core/paths.h"
#include "core/settings.h"
#include "core/speedkeys.h"
#include "frame/CodeHlp.h"
#include "frame/Edit.h"
#include "frame/InsertForm.h"
#include "frame/Main.h"
#include "platform/wmf.h"
#include "support/fakedialogs.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty instead
// of failing here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct GCodeHelpTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    TFrameForm frame;
    TEditForm* editor = nullptr;
    std::unique_ptr<TGcodeHelpForm> help;
    QStringList prompts, answers;

    void SetUp() override {
        // Three list entries, but help sections exist only for entries 0 and 2. The second section
        // has a lower-case header and ends at the end of the file, and the picture's name differs
        // in case from the bundled one.
        env.writeFile("mach/GCodes.Ini", "G00 Rapid\r\nG01 Line\r\nG02 Arc\r\n");
        env.writeFile("mach/GCodeHlp.Ini",
                      "[HelpG0]\r\n00X?Y?\r\nRapid move\r\nto X Y\r\n\r\n[helpg2]\r\n02X?Y?R?\r\nArc");
        env.writeFile("pics/g0HELP.wmf", readAll(korv::joinPath(korv::resourceDir(), "pictures/G0help.WMF")));
        frame.Settings.MachINIDir = env.dir() + "/mach";
        frame.Settings.WMFDir = env.dir() + "/pics";
        editor = frame.createEditor();
        help = std::make_unique<TGcodeHelpForm>();
        // Each modal insert dialog records its prompt and answers with the next queued reply, or
        // an empty one once the queue is used up. The dialog is always accepted.
        dialogs.onModal = [this](QDialog* d) {
            prompts << static_cast<TInsertKey*>(d)->Label2->text();
            static_cast<TInsertKey*>(d)->Edit1->setText(answers.isEmpty() ? QString() : answers.takeFirst());
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override {
        help.reset();
        for (TEditForm* e : frame.editors())
            e->Editor->document()->setModified(false);
        frame.CloseAllEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows the window as the editor does after a typed 'G'.
    void offer() {
        help->setEnabled(true);
        help->show();
    }
};

}  // namespace

TEST_F(GCodeHelpTest, CreatedHiddenWithTheListAndPlaced) {
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(help->isEnabled());
    EXPECT_EQ(help->windowTitle(), "G Code Help ");
    EXPECT_EQ(help->size(), QSize(241, 520));
    EXPECT_EQ(help->ListBox1->count(), 3);
    EXPECT_EQ(help->ListBox1->item(1)->text(), "G01 Line");
    // The window is placed at the main window's right edge, 241 wide and 15 in from that edge,
    // just below the speed bar.
    EXPECT_EQ(help->x(), frame.width() - 241 - 15);
    EXPECT_EQ(help->y(), frame.SpeedBar()->y() + frame.SpeedBar()->height());

    // A main window that does not stand at the screen's corner takes it along.
    frame.setGeometry(50, 50, 700, 700);
    TGcodeHelpForm placed;
    // 50 + 700 - 241 - 15 = 494, because the frame's own position is added.
    EXPECT_EQ(placed.x(), 50 + 700 - 241 - 15);
    EXPECT_EQ(placed.y(), 50 + frame.SpeedBar()->y() + frame.SpeedBar()->height());

    // The main window grows after the help window was made (the window manager
    // maximises it): the first offer still stands at its right, and a place the
    // user gave the window afterwards is kept.
    frame.setGeometry(0, 0, 780, 700);
    offer();
    // The first offer places the window again after the frame grew: 780 - 241 - 15 = 524.
    EXPECT_EQ(help->x(), 780 - 241 - 15);
    help->hide();
    help->move(20, 30);
    offer();
    // After the user moved the window, offering it again keeps x at 20.
    EXPECT_EQ(help->x(), 20);
}

TEST_F(GCodeHelpTest, ChoosingAnEntryShowsTextPictureAndTemplate) {
    help->ListBox1->setCurrentRow(0);
    EXPECT_EQ(help->helpHeader(), "[HelpG0]");
    // The section's first line is the template, and the lines after it, up to the blank line, are
    // the help text.
    EXPECT_EQ(help->GCodeHlpTxt->toPlainText(), "Rapid move\nto X Y");
    EXPECT_EQ(help->helpTemplate(), "00X?Y?");
    EXPECT_TRUE(help->GcodeHlpImage->hasPicture());

    // No section: empty text, no template (not the one looked up before), no picture.
    help->ListBox1->setCurrentRow(1);
    EXPECT_EQ(help->GCodeHlpTxt->toPlainText(), "");
    EXPECT_EQ(help->helpTemplate(), "");
    EXPECT_FALSE(help->GcodeHlpImage->hasPicture());
    editor->setProgramText("G");
    editor->setCaretPos(1);
    offer();
    // Double-clicking an entry that has no template inserts nothing but still hides the window.
    help->ListBox1DblClick();
    EXPECT_EQ(editor->programText(), "G");
    EXPECT_FALSE(help->isVisible());

    // A lower-case header matches; a section at the end of the file ends there.
    help->ListBox1->setCurrentRow(2);
    EXPECT_EQ(help->GCodeHlpTxt->toPlainText(), "Arc");
    EXPECT_EQ(help->helpTemplate(), "02X?Y?R?");
}

TEST_F(GCodeHelpTest, EnterInsertsTheTemplateWithoutLineEnd) {
    editor->setProgramText("G\r\nM30");
    editor->setCaretPos(1);
    offer();
    EXPECT_EQ(help->helpEditor(), editor);
    help->ListBox1->setCurrentRow(2);
    // Template "02X?Y?R?" asks once for each '?', showing the text built so far. The empty answer
    // for Y drops the "Y" itself, giving "02X10R5" after the typed G.
    answers = QStringList{"10", "", "5"};
    QTest::keyClick(help->ListBox1, Qt::Key_Return);
    EXPECT_EQ(prompts, (QStringList{"02X", "02X10Y", "02X10R"}));
    EXPECT_EQ(editor->programText(), "G02X10R5\r\nM30");
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(help->isEnabled());
}

TEST_F(GCodeHelpTest, OtherKeysHideTheWindowAndGoOnIntoTheProgram) {
    editor->setProgramText("G");
    editor->setCaretPos(1);
    offer();
    // Any other printable key hides the window and is typed into the program in upper case.
    QTest::keyClick(help->ListBox1, 'a');
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(editor->programText(), "GA") << "lower case arrives in upper case";

    offer();
    QTest::keyClick(help->ListBox1, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    offer();
    QTest::keyClick(help->ListBox1, Qt::Key_Backspace);
    EXPECT_EQ(editor->programText(), "GA") << "Escape and Backspace insert nothing";
    offer();
    // Ctrl+S makes a control character, which hides the window without typing anything.
    QTest::keyClick(help->ListBox1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(editor->programText(), "GA") << "a control character is no program text";

    // Arrow keys move in the list and keep the window.
    offer();
    help->ListBox1->setCurrentRow(0);
    QTest::keyClick(help->ListBox1, Qt::Key_Down);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->ListBox1->currentRow(), 1);
}

TEST_F(GCodeHelpTest, CloseOnlyHides) {
    offer();
    QPointer<TGcodeHelpForm> p = help.get();
    // close() is refused and the window only hides; it is not deleted when the queued deletions
    // run.
    EXPECT_FALSE(help->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p.isNull());
    EXPECT_FALSE(help->isVisible());
}

TEST_F(GCodeHelpTest, TypingGInTheEditorOffersTheWindow) {
    frame.show();  // creates the shared help window
    ASSERT_TRUE(GcodeHelpForm);
    // Turning the option on through the editor's menu sets the setting and checks the menu item;
    // the second call below turns both off.
    editor->ShowGCodeHelp1Click();
    EXPECT_TRUE(frame.Settings.ShowGCodeHlp);
    EXPECT_TRUE(editor->menuItem("ShowGCodeHelp1")->isChecked());
    editor->setProgramText("X1 ");
    editor->setCaretPos(3);
    QTest::keyClicks(editor->Editor, "g");
    EXPECT_TRUE(GcodeHelpForm->isVisible());
    // The typed 'g' arrived as "G". Typing '0' into the list hides the window and passes the key
    // on, completing "G0".
    QTest::keyClick(GcodeHelpForm->ListBox1, '0');
    EXPECT_FALSE(GcodeHelpForm->isVisible());
    EXPECT_EQ(editor->programText(), "X1 G0");
    editor->ShowGCodeHelp1Click();
    EXPECT_FALSE(frame.Settings.ShowGCodeHlp);
}

TEST(BundledMachineFiles, EveryHelpEntryHasSectionTemplateAndPicture) {
    const QString machine = korv::joinPath(korv::resourceDir(), "machine");
    const QString pictures = korv::joinPath(korv::resourceDir(), "pictures");
    const QStringList entries = korv::memoLines(QString::fromLatin1(readAll(korv::joinPath(machine, "GCodes.Ini"))));
    const QStringList help = korv::memoLines(QString::fromLatin1(readAll(korv::joinPath(machine, "GCodeHlp.Ini"))));
    // Guards against an unreadable list, which would read as empty and let the loop below pass
    // without checking anything.
    ASSERT_GT(entries.size(), 10);
    for (int n = 0; n < entries.size(); ++n) {
        const korv::HelpSection s = korv::FindHelpSection(help, korv::HelpHeaderFor(n));
        EXPECT_TRUE(s.found) << n;
        EXPECT_FALSE(s.templ.isEmpty()) << n;
        EXPECT_FALSE(s.text.isEmpty()) << n;
        // The template continues the typed G with the entry's number.
        EXPECT_TRUE(entries[n].startsWith("G" + s.templ.left(2))) << entries[n].toStdString();
        korv::Metafile pic;
        // Picture names are matched regardless of case in the bundled pictures folder.
        EXPECT_TRUE(pic.load(korv::findFileNoCase(pictures, QStringLiteral("G%1help.WMF").arg(n)))) << n;
    }
    const QStringList macros = korv::memoLines(QString::fromLatin1(readAll(korv::joinPath(machine, "Macros.Ini"))));
    // Speed keys 2 to 7 of the Default set must each have a macro body.
    for (int key = 2; key <= 7; ++key)
        EXPECT_FALSE(korv::SpeedKeyBody(macros, korv::SpeedKeyHeader("Default", key)).isEmpty()) << key;
}
