// The Engraving window on the tool seam: opener, fields, font list and "&Do It".
#include "camui/EngrUnit.h"
#include "camui/tools.h"
#include "cam/engrave.h"
#include "platform/radiogroup.h"
#include "platform/toolhost.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace korv;
using korv::test::FakeEditor;

namespace {

// Builds a font file's bytes as a header line and one glyph entry for "A"; any header other than
// the default gives a file the window rejects with "Wrong Font File".
QByteArray fontFile(const QByteArray& header = "Korvane Font File") {
    // "A": one lifting line up the left edge.
    return header + "\r\nA=\x01\x11\x11\x1F\r\n";
}

// The fixture stores the engraving settings and fills the picture folder with three font files,
// one with a wrong header, and a text file that must not be listed as a font.
struct EngravingWindowTest : ::testing::Test {
    test::TestEnv env;
    test::FakeDialogs dialogs;
    test::FakeHost host;
    FakeEditor editor{QStringLiteral("G0 Z.1\r\n")};
    // The guarded pointer becomes null once the window is deleted, which is how the tests tell
    // that a run closed it.
    QPointer<TEngr> window;

    void SetUp() override {
        registerCamTools();
        host.use(&editor);
        // The caret goes to the end of the program so that the Z found before it is the ".1" of
        // "G0 Z.1", which the engraving returns to between lines.
        editor.setCaretPos(editor.programText().size());
        // The font list is read from this folder: Default.nrf comes first and the rest follow in
        // name order, while notes.txt, which is not a font, stays out.
        host.Settings.WMFDir = env.dir();
        host.Settings.EngTextHeight = ".14";
        host.Settings.EngLineSpace = ".06";
        host.Settings.EngCharSpace = ".02";
        host.Settings.EngZDepth = "-.01";
        host.Settings.EngRPoint = ".05";
        host.Settings.EngZFeed = "4.";
        host.Settings.EngCutFeed = "15.";
        env.writeFile("Default.nrf", fontFile());
        env.writeFile("Script.nrf", fontFile());
        env.writeFile("Wide.crf", fontFile());
        env.writeFile("Broken.nrf", fontFile("Some Other File"));
        env.writeFile("notes.txt", "x");
    }
    // Closing and then delivering the deferred deletions frees the window before the fixture ends,
    // so no window outlives its test.
    void TearDown() override {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window is opened for start X "1" in absolute mode and is waited for until shown, so the
    // visibility checks on its fields mean something.
    void open() {
        ToolRequest r;
        r.editor = &editor;
        r.startX = "1";
        r.startMode = "90";
        ASSERT_TRUE(openTool(tools::Engraving, r));
        window = Engr.data();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void chooseFont(const QString& name) {
        window->FontsList->setCurrentIndex(window->FontsList->findText(name));
    }
    // After the click, the deferred deletions are delivered, so that window.isNull() shows whether
    // the run closed the window.
    void doIt() {
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

// While the window is open the main window stays disabled, and closing it enables the main window
// again.
TEST_F(EngravingWindowTest, OpensWithTheStoredValuesAndTheFontsOfThePictureFolder) {
    open();
    EXPECT_EQ(window->windowTitle(), "Engraving");
    EXPECT_FALSE(host.MainEnabled);
    EXPECT_EQ(window->StartX, "1");
    EXPECT_EQ(window->StartMode, "90");
    EXPECT_EQ(window->Edit1->text(), ".14");
    EXPECT_EQ(window->Edit3->text(), ".06");
    EXPECT_EQ(window->Edit4->text(), ".02");
    EXPECT_EQ(window->Edit11->text(), "-.01");
    EXPECT_EQ(window->Edit2->text(), ".57");
    EXPECT_EQ(window->Edit8->text(), "0");
    EXPECT_EQ(window->Edit12->text(), "135");
    QStringList fonts;
    for (int i = 0; i < window->FontsList->count(); ++i)
        fonts << window->FontsList->itemText(i);
    EXPECT_EQ(fonts.join(","), "Default.nrf,Broken.nrf,Script.nrf,Wide.crf");
    EXPECT_EQ(window->FontsList->currentIndex(), 0);
    EXPECT_TRUE(window->Edit2->isReadOnly());

    // F1 asks for the window's help topic.
    QTest::keyClick(window, Qt::Key_F1);
    EXPECT_EQ(host.helpContexts, QList<int>{54});
    window->close();
    EXPECT_TRUE(host.MainEnabled);
}

// The ratio field is editable only with a .crf font; choosing a .nrf font puts back ".57", and
// choosing the .crf again keeps ".57" instead of the ".8" typed earlier.
TEST_F(EngravingWindowTest, OnlyACrfFontUnlocksTheRatio) {
    open();
    chooseFont("Wide.crf");
    EXPECT_FALSE(window->Edit2->isReadOnly());
    window->Edit2->setText(".8");
    chooseFont("Script.nrf");
    EXPECT_TRUE(window->Edit2->isReadOnly());
    EXPECT_EQ(window->Edit2->text(), ".57");
    chooseFont("Wide.crf");
    EXPECT_EQ(window->Edit2->text(), ".57");
    window->Edit2->setText(".8");
    EXPECT_EQ(window->Edit2->text(), ".8");
}

// The second style shows the centre captions, the extra fields and RadioGroup3, and sets the
// character spacing to "7"; going back to the first style sets it to ".025", not to the stored
// ".02".
TEST_F(EngravingWindowTest, StyleSwitchesTheCaptionsAndSpacing) {
    open();
    EXPECT_FALSE(window->Edit10->isVisible());
    window->RadioGroup2->item(1)->click();
    EXPECT_EQ(window->Label9->text(), "X Center");
    EXPECT_EQ(window->Label10->text(), "Y Center");
    EXPECT_TRUE(window->Edit10->isVisible());
    EXPECT_TRUE(window->Edit12->isVisible());
    EXPECT_TRUE(window->RadioGroup3->isVisible());
    EXPECT_TRUE(window->Label12->isVisible());
    EXPECT_EQ(window->Edit4->text(), "7");
    window->RadioGroup2->item(0)->click();
    EXPECT_EQ(window->Label9->text(), "Left Corner X");
    EXPECT_FALSE(window->Edit10->isVisible());
    EXPECT_FALSE(window->RadioGroup3->isVisible());
    EXPECT_EQ(window->Edit4->text(), ".025");
}

// The trailing "x" is refused, and the last valid text is recorded on the editor the window was
// opened on.
TEST_F(EngravingWindowTest, FieldsAreCheckedForTheTargetEditor) {
    open();
    window->Edit1->clear();
    QTest::keyClicks(window->Edit1, "1.5x");
    EXPECT_EQ(window->Edit1->text(), "1.5");
    EXPECT_EQ(editor.FieldState.lastValidText, "1.5");
}

// Switching the active editor after opening does not move the output: everything goes to the first
// editor as one insertion, and a "(" in the text shows up as "[" inside the comment line of the
// output.
TEST_F(EngravingWindowTest, DoItInsertsTheWholeEngravingIntoTheEditorItWasOpenedOn) {
    open();
    FakeEditor other;
    host.use(&other);  // another editor becomes active meanwhile
    window->Text->setPlainText("A\nA(");
    doIt();
    EXPECT_TRUE(window.isNull()) << "the window closes";
    EXPECT_TRUE(host.MainEnabled);
    EXPECT_TRUE(other.inserted.isEmpty());
    ASSERT_EQ(editor.inserted.size(), 1) << "one insertion, one undo step";
    const QStringList lines = editor.inserted[0].split("\r\n");
    EXPECT_EQ(lines[0], "(A[)");
    EXPECT_EQ(lines[1], "G0X0.0Y0.0");
    EXPECT_EQ(lines[3], "G1Z-0.01F4.");
    EXPECT_EQ(lines[5], "G0Z0.1") << "the tool goes back to the Z before the caret";
    EXPECT_EQ(lines[6], "(A)");
    EXPECT_EQ(lines[7], "G0X0.0Y0.2");
    EXPECT_TRUE(editor.inserted[0].endsWith("(END OF ENGRAVING)\r\n"));
    EXPECT_FALSE(editor.TextBeingSet);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A font with the wrong header and a height that is not a number each produce one message, with
// its own title, and leave both the window and the editor untouched.
TEST_F(EngravingWindowTest, FailuresInsertNothingAndKeepTheWindow) {
    struct Case {
        const char* name;
        const char* font;
        const char* height;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"wrong font", "Broken.nrf", ".14", "Engraving", "Wrong Font File"},
        {"field is no number", "Default.nrf", "-", "Quillmark", "'-' is not a valid floating point value."},
    };
    open();
    window->Text->setPlainText("A");
    for (const Case& c : cases) {
        dialogs.messages.clear();
        chooseFont(c.font);
        window->Edit1->setText(c.height);
        doIt();
        ASSERT_FALSE(window.isNull()) << c.name;
        EXPECT_TRUE(editor.inserted.isEmpty()) << c.name;
        EXPECT_FALSE(editor.TextBeingSet) << c.name;
        ASSERT_EQ(dialogs.messages.size(), 1) << c.name;
        EXPECT_EQ(dialogs.messages[0].title, c.title) << c.name;
        EXPECT_EQ(dialogs.messages[0].text, c.message) << c.name;
    }
    // A font file that has gone: the file error, nothing written.
    dialogs.messages.clear();
    window->Edit1->setText(".14");
    // The file is removed after the font list was built, so it can still be chosen, and the run
    // then stops on the file error.
    QFile::remove(QDir(env.dir()).filePath("Script.nrf"));
    chooseFont("Script.nrf");
    doIt();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(editor.inserted.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Cannot open file")) << dialogs.messages[0].text.toStdString();
}

// A Z before the caret that cannot be read stops the run with a conversion message, even though
// the text to engrave is valid.
TEST_F(EngravingWindowTest, ABadZBeforeTheCaretStopsTheRunBeforeAnythingIsWritten) {
    editor.setProgramText("G0 Z1.2.3\r\n");
    editor.setCaretPos(editor.programText().size());
    open();
    window->Text->setPlainText("AA");
    doIt();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(editor.inserted.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "'1.2.3' is not a valid floating point value.");
}
