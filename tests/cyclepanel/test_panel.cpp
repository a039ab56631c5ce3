// The cycle panel in an editor window, driven offscreen.
#include "core/paths.h"
#include "cycles/CycleFrame.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/wmf.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own test environment, fake dialogs whose messages the tests read back, a
// shown 1000 x 700 frame and one editor. The frame's pictures folder is set before the editor
// exists, so that opening a panel can load a picture.
struct PanelTest : ::testing::Test {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    TFrameForm frame;
    TEditForm* editor = nullptr;

    void SetUp() override {
        frame.Settings.WMFDir = korv::joinPath(korv::resourceDir(), "pictures");
        frame.resize(1000, 700);
        frame.show();
        // The frame is made the active window so that the setFocus calls in fill and the key
        // clicks below act as they would for a user, moving the focus from field to field.
        QApplication::setActiveWindow(&frame);
        editor = frame.createEditor();
    }
    // Every document is marked unmodified before all editors are closed, so the edits a test made
    // do not count as unsaved changes when the windows go.
    void TearDown() override {
        for (TEditForm* e : frame.editors())
            e->Editor->document()->setModified(false);
        frame.CloseAllEditors();
        // Widgets released with deleteLater are deleted here, before the frame member itself is
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Types the texts into the fields, moving the focus from one to the next.
    void fill(TEditForm* ed, const QStringList& texts) {
        // Text k goes into field k. The field gets the focus first, so the field before it loses
        // the focus, which is when a field's text is remembred (see
        // FieldMemoryKeyFilterAndFixedTexts). Fields past the end of the list keep their texts.
        for (int k = 0; k < texts.size(); ++k) {
            ed->CycleEdits[k]->setFocus();
            ed->CycleEdits[k]->setText(texts[k]);
        }
    }
    // Only the first CycleFieldCount edits are read, the fields the open cycle uses.
    QStringList fieldTexts(TEditForm* ed) {
        QStringList t;
        for (int k = 0; k < ed->CycleFieldCount; ++k)
            t << ed->CycleEdits[k]->text();
        return t;
    }
    // Counts the editor's menus whose titles are cycle submenus. There must be eight of them, all
    // in the same state. The result is true only when none is disabled: 8 on and 0 off gives true,
    // 0 on and 8 off gives false.
    bool submenusEnabled(TEditForm* ed) {
        int on = 0, off = 0;
        for (QMenu* m : ed->findChildren<QMenu*>())
            for (const char* title : korv::cycles::kCycleSubmenus)
                if (m->title() == QLatin1String(title))
                    (m->menuAction()->isEnabled() ? on : off)++;
        EXPECT_EQ(on + off, 8);
        EXPECT_TRUE(on == 0 || off == 0);
        return off == 0;
    }
};

}  // namespace

TEST_F(PanelTest, OpeningLaysOutPictureFieldsAndDisablesTheEditor) {
    // The bolt circle opens with five fields, labelled U, V, I, J and K, and help context 28.
    // While the panel is open, the editor, the submenus and the frame's cycle and mirror buttons
    // are disabled.
    editor->BoltCircle1Click();
    ASSERT_TRUE(editor->CyclePanelOpen);
    EXPECT_TRUE(editor->CyclePanel->isVisible());
    EXPECT_FALSE(editor->Editor->isEnabled());
    EXPECT_FALSE(submenusEnabled(editor));
    EXPECT_FALSE(frame.button("BoltCircleBtn")->isEnabled());
    EXPECT_FALSE(frame.button("MirrorXBtn")->isEnabled());
    EXPECT_EQ(editor->CycleFieldCount, 5);
    QStringList labels;
    for (int k = 0; k < 5; ++k)
        labels << editor->CycleLabels[k]->text();
    EXPECT_EQ(labels, (QStringList{"U=", "V=", "I=", "J=", "K="}));
    EXPECT_EQ(editor->CyclePanel->property("helpContext").toInt(), 28);

    // The false flag asks for the layout before any resize. The editor and panel widths, the
    // square picture and field 2 must match it.
    const korv::cycles::PanelLayout l =
        korv::cycles::panelLayout(editor->width(), editor->Editor->height(), frame.ToolBar1()->width(), false);
    EXPECT_EQ(editor->Editor->width(), l.editorWidth);
    EXPECT_EQ(editor->CyclePanel->width(), l.panelWidth);
    EXPECT_EQ(editor->CycleImage->geometry(), QRect(0, 0, l.panelWidth, l.panelWidth));
    EXPECT_EQ(editor->CycleEdits[2]->geometry(), l.field(2));
    EXPECT_TRUE(editor->CycleImage->hasPicture());

    // The first resize lays the panel out again, the fields 10 px lower.
    EXPECT_EQ(editor->CycleEdits[0]->geometry().top(), l.pictureSize + 15);
    // A resize event whose old and new sizes are equal still counts as the first resize: field 0
    // moves from pictureSize + 15 to pictureSize + 25.
    QResizeEvent once(editor->size(), editor->size());
    QCoreApplication::sendEvent(editor, &once);
    EXPECT_EQ(editor->CycleEdits[0]->geometry().top(), l.pictureSize + 25);
    // A real shrink of 30 px is laid out with the resized flag true, from the editor's new
    // heights. The picture stays square.
    editor->resize(editor->width(), editor->height() - 30);
    QCoreApplication::processEvents();
    const korv::cycles::PanelLayout r =
        korv::cycles::panelLayout(editor->width(), editor->Editor->height(), frame.ToolBar1()->width(), true);
    EXPECT_EQ(editor->CycleEdits[0]->geometry(), r.field(0));
    EXPECT_EQ(r.field(0).top(), r.pictureSize + 25);
    EXPECT_EQ(editor->CycleImage->width(), editor->CycleImage->height());

    // Cancel gives the editor the whole window width again and writes nothing into the empty
    // program.
    editor->CycleCancelButton->click();
    EXPECT_FALSE(editor->CyclePanelOpen);
    EXPECT_FALSE(editor->CyclePanel->isVisible());
    EXPECT_TRUE(editor->Editor->isEnabled());
    EXPECT_TRUE(submenusEnabled(editor));
    EXPECT_TRUE(frame.button("BoltCircleBtn")->isEnabled());
    EXPECT_EQ(editor->Editor->width(), editor->width());
    EXPECT_TRUE(editor->programText().isEmpty());
}

TEST_F(PanelTest, OkWritesTheLinesAtTheCaretAndClosesThePanel) {
    editor->setProgramText("G0X50Y50\r\nM30");
    editor->setCaretPos(10);  // start of the second line
    editor->BoltCircle1Click();
    // U and V are left empty, so the centre comes from the start point before the caret, 50, 50.
    // With I = 20 and K = 4 the holes are 20 away at 0, 90, 180 and 270 degrees: 70,50; 50,70;
    // 30,50 and 50,30.
    fill(editor, {"", "", "20", "0", "4"});
    editor->CycleOkButton->click();
    EXPECT_FALSE(editor->CyclePanelOpen);
    EXPECT_TRUE(editor->Editor->isEnabled());
    EXPECT_EQ(editor->programText(), "G0X50Y50\r\nX70.0Y50.0\r\nX50.0Y70.0\r\nX30.0Y50.0\r\nX50.0Y30.0\r\nM30");
    // After OK the caret stands just behind the inserted lines, at the start of M30.
    EXPECT_EQ(editor->caretPos(), editor->programText().indexOf("M30"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The first line continues the caret's line, the last hole is the new centre;
    // the remembered texts come back, and Enter in a field presses OK.
    editor->setCaretPos(editor->programText().size());
    editor->BoltCircle1Click();
    EXPECT_EQ(fieldTexts(editor), (QStringList{"", "", "20", "0", "4"}));
    // Events are processed before checking, so whatever the Return key set off has run. The new
    // centre 50,30 gives the holes 70,30; 50,50; 30,30 and 50,10.
    QTest::keyClick(editor->CycleEdits[0], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->CyclePanelOpen);
    EXPECT_EQ(editor->programText(), "G0X50Y50\r\nX70.0Y50.0\r\nX50.0Y70.0\r\nX30.0Y50.0\r\nX50.0Y30.0\r\nM30X70.0Y30.0\r\nX50.0Y50.0\r\nX30.0Y30.0\r\nX50.0Y10.0\r\n");
}

TEST_F(PanelTest, FaceMillingFindsTheCuttingLevelBeforeTheCaret) {
    // The Z text runs on past the caret (which stands inside -2.0) to the end of the
    // number; the lines go in at the caret all the same.
    editor->setProgramText("G0X0Y0Z9\r\nG1Z-2.0F100\r\n");
    // "G0X0Y0Z9\r\n" is 10 characters and "G1Z-" 4 more, so caret 14 splits "-2.0". The lines
    // still go in there, leaving "G1Z-" before them and "2.0F100" after.
    editor->setCaretPos(14);  // after "G1Z-"
    editor->Xdir1Click();
    // The cut runs 100 along X in passes 5 apart across a width of 5, so there is one step to
    // Y5.0. The retract Z3.0 is the found level -2.0 raised by the last field, 5.
    fill(editor, {"100", "5", "50", "5", "300", "5"});
    editor->CycleOkButton->click();
    EXPECT_EQ(editor->programText(),
              "G0X0Y0Z9\r\nG1Z-G1X100.0F300.0\r\nG0Z3.0\r\nX0.0Y5.0\r\nZ-2.0\r\nG1X100.0F300.0\r\n2.0F100\r\n");
}

TEST_F(PanelTest, AFieldThatDoesNotConvertLeavesThePanelOpen) {
    editor->setProgramText("G0X1Y1\r\n");
    editor->setCaretPos(8);
    editor->IDCircle1Click();
    // The second field of the ID circle is left empty. Its conversion error keeps the panel and
    // the disabled editor as they were, and the dialog shows the message with a final period.
    fill(editor, {"10", ""});
    editor->CycleOkButton->click();
    EXPECT_TRUE(editor->CyclePanelOpen);
    EXPECT_FALSE(editor->Editor->isEnabled());
    EXPECT_EQ(dialogs.lastMessage(), "'' is not a valid floating point value.");
    EXPECT_EQ(editor->programText(), "G0X1Y1\r\n");

    // A refused cycle leaves it open too; an empty D is written back as 70.
    editor->BitBtn2Click();
    editor->Xdir1Click();
    // D, the third face-milling field, is empty and P, the fourth, is 0. The run is refused, yet
    // the empty D has already been written back into its field as 70.
    fill(editor, {"100", "12", "", "0", "300", "5"});
    editor->CycleOkButton->click();
    EXPECT_TRUE(editor->CyclePanelOpen);
    EXPECT_EQ(dialogs.lastMessage(), "The pass spacing must be greater than 0: check D and P.");
    EXPECT_EQ(editor->CycleEdits[2]->text(), "70");
    EXPECT_EQ(editor->programText(), "G0X1Y1\r\n");

    // An error after the panel closed (division by zero) closes it and writes nothing.
    editor->BitBtn2Click();
    editor->BoltCircle1Click();
    fill(editor, {"", "", "20", "0", "0"});
    editor->CycleOkButton->click();
    EXPECT_FALSE(editor->CyclePanelOpen);
    EXPECT_TRUE(editor->Editor->isEnabled());
    EXPECT_EQ(dialogs.lastMessage(), "Floating point division by zero.");
    EXPECT_EQ(editor->programText(), "G0X1Y1\r\n");
}

TEST_F(PanelTest, FieldMemoryKeyFilterAndFixedTexts) {
    editor->ZigZagXdir1Click();
    ASSERT_EQ(editor->CycleFieldCount, 9);
    // The key filter keeps digits and the point: from "1a2,B.5" only "12.5" is left.
    QTest::keyClicks(editor->CycleEdits[0], "1a2,B.5");
    EXPECT_EQ(editor->CycleEdits[0]->text(), "12.5");
    // Keys as the X server sends them: Ctrl+V is the control character 0x16 and is
    // discarded; Delete (text 0x7f) is an editing key, not a typed character.
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods, QChar text) {
        QKeyEvent ev(QEvent::KeyPress, key, mods, QString(text));
        QCoreApplication::sendEvent(editor->CycleEdits[0], &ev);
    };
    editor->CycleEdits[0]->setCursorPosition(0);
    press(Qt::Key_V, Qt::ControlModifier, QChar(0x16));
    press(Qt::Key_Delete, Qt::NoModifier, QChar(0x7f));
    // With the cursor at 0, the Ctrl+V control character is dropped and Delete removes the "1",
    // leaving "2.5". Typing 1 at the start then gives "12.5" again.
    EXPECT_EQ(editor->CycleEdits[0]->text(), "2.5");
    QTest::keyClick(editor->CycleEdits[0], Qt::Key_1);
    EXPECT_EQ(editor->CycleEdits[0]->text(), "12.5");
    editor->CycleEdits[5]->setText("3");
    editor->CycleEdits[5]->setFocus();
    // Field 5 had the focus and hands it to field 1, and field 1 hands it to field 2 before
    // BitBtn2Click, so the "7" counts as stored. Row 12 of CycleParams holds this cycle's
    // remembered texts, field by field.
    editor->CycleEdits[1]->setFocus();  // the first field lost the focus: stored
    QTest::keyClicks(editor->CycleEdits[1], "7");
    editor->CycleEdits[2]->setFocus();
    editor->BitBtn2Click();
    EXPECT_EQ(editor->CycleParams[12][0], "12.5");
    EXPECT_EQ(editor->CycleParams[12][1], "7");

    editor->ZigZagXdir1Click();
    EXPECT_EQ(editor->CycleEdits[0]->text(), "12.5");
    // Field 5 of this cycle has a fixed opening text, so the "3" typed there does not come back
    // (fixedOpeningText(12, 5) is "0").
    EXPECT_EQ(editor->CycleEdits[5]->text(), "0") << "K shows 0 at each opening";
    editor->BitBtn2Click();

    // This cycle's fields 5 and 6 open as 0.
    editor->InSide1Click();
    EXPECT_EQ(editor->CycleEdits[5]->text(), "0");
    EXPECT_EQ(editor->CycleEdits[6]->text(), "0");
    editor->BitBtn2Click();

    // Another window remembers its own texts.
    TEditForm* other = frame.createEditor();
    other->ZigZagXdir1Click();
    EXPECT_EQ(other->CycleEdits[0]->text(), "");
    other->BitBtn2Click();
}

TEST_F(PanelTest, AMissingPictureOpensThePanelWithoutOne) {
    // An empty test folder holds no pictures. The line-at-angle panel opens anyway, without a
    // picture and without a message.
    frame.Settings.WMFDir = env.dir();
    editor->LineAtAngle1Click();
    EXPECT_TRUE(editor->CyclePanelOpen);
    EXPECT_TRUE(editor->CyclePanel->isVisible());
    EXPECT_FALSE(editor->CycleImage->hasPicture());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Esc in a field presses Cancel.
    QTest::keyClick(editor->CycleEdits[0], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->CyclePanelOpen);
    EXPECT_TRUE(editor->Editor->isEnabled());
}

TEST_F(PanelTest, EachWindowWritesWithItsOwnNumberPattern) {
    TEditForm* inch = frame.createEditor();
    // Each editor keeps its own NumberFormat. "0.0##" writes at least one and at most three
    // decimals, "0.0###" at most four, so one value prints as 8.485 in one window and 8.4853 in
    // the other, while 20 prints as 20.0 in both.
    editor->NumberFormat = "0.0##";
    inch->NumberFormat = "0.0###";
    for (TEditForm* ed : {editor, inch}) {
        ed->setProgramText("G0X20Y20\r\n");
        ed->setCaretPos(10);
        ed->ODCircle1Click();
        fill(ed, {"", "", "10", "2"});
        ed->CycleOkButton->click();
    }
    EXPECT_EQ(editor->programText(), "G0X20Y20\r\nG3X8.485Y8.485I-5.757J-5.757\r\n"
                                     "G2X8.485Y8.485I-8.485J-8.485\r\nG3X20.0Y20.0I5.757J5.757\r\n");
    EXPECT_EQ(inch->programText(), "G0X20Y20\r\nG3X8.4853Y8.4853I-5.7574J-5.7574\r\n"
                                   "G2X8.4853Y8.4853I-8.4853J-8.4853\r\nG3X20.0Y20.0I5.7574J5.7574\r\n");
}
