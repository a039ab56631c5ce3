// The rough pocket window on the tool seam: opener, editor locks, Yes and its errors.
#include "camui/ContourMill.h"
#include "camui/tools.h"
#include "platform/radiogroup.h"
#include "platform/toolhost.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace korv;
using korv::test::FakeEditor;

namespace {

// A closed 10 by 10 square from the origin; after the first line, the moves rely on the G1 that
// stays in force.
const char* kRectangle = "G1 X0 Y0\nX10\nY10\nX0\nY0";

// Every menu item the window locks, plus "Points", starts enabled, so lockedItems counts how many
// the window disabled.
struct PocketWindowTest : ::testing::Test {
    test::TestEnv env;
    test::FakeDialogs dialogs;
    test::FakeHost host;
    FakeEditor editor{QStringLiteral("G90 G0 X5 Y5\r\n")};
    QPointer<TPocket> window;

    void SetUp() override {
        registerCamTools();
        for (const QString& item : TPocket::lockedMenuItems())
            editor.MenuItems.insert(item, true);
        // "Points" must stay enabled while the window is open, as the first test checks.
        editor.MenuItems.insert("Points", true);
        host.use(&editor);
        editor.setCaretPos(editor.programText().size());
    }
    void TearDown() override {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The default start of 5,5 in mode 90 matches the "G90 G0 X5 Y5" before the caret.
    void open(const QString& x = "5", const QString& y = "5", const QString& mode = "90") {
        ToolRequest r;
        r.editor = &editor;
        r.startX = x;
        r.startY = y;
        r.startMode = mode;
        ASSERT_TRUE(openTool(tools::RoughPocket, r));
        window = Pocket.data();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void yes() {
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Counts the menu entries set to false: 17 while a window is open and 0 once it has given them
    // back.
    int lockedItems() const {
        int n = 0;
        for (auto it = editor.MenuItems.begin(); it != editor.MenuItems.end(); ++it)
            n += it.value() ? 0 : 1;
        return n;
    }
};

}  // namespace

// Opening the window locks 17 items, opens the cycle panel and updates the cycle button once;
// closing with BitBtn2 undoes all of this on the editor it was opened on.
TEST_F(PocketWindowTest, LocksTheEditorWhileOpenAndGivesItBack) {
    open();
    EXPECT_EQ(window->windowTitle(), "Rough Pocket Milling");
    EXPECT_EQ(lockedItems(), 17);
    EXPECT_TRUE(editor.MenuItems.value("Points"));
    EXPECT_TRUE(editor.CyclePanelOpen);
    EXPECT_EQ(host.cycleButtonUpdates, 1);
    EXPECT_FALSE(window->RadioGroup1->isVisible());
    window->CheckBox1->click();
    EXPECT_TRUE(window->RadioGroup1->isVisible());

    // Another editor becomes active: the flags still go back to the first one.
    FakeEditor other;
    host.use(&other);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(lockedItems(), 0);
    EXPECT_FALSE(editor.CyclePanelOpen);
    EXPECT_EQ(host.cycleButtonUpdates, 2);
}

// With a tool of diameter 1 and no finish allowance, the passes stay half a diameter inside the
// square, for example 10 − 0.5 = 9.5 and 0 + 0.5 = 0.5, all written as one insertion.
TEST_F(PocketWindowTest, YesWritesThePathIntoTheActiveEditorAtOnce) {
    open();
    window->OutLine->setPlainText(kRectangle);
    window->ToolD->setText("1.");
    window->FinishAllow->setText("0");
    yes();
    EXPECT_TRUE(window.isNull()) << "a complete path closes the window";
    EXPECT_EQ(editor.inserted, QStringList{"G1X9.5Y5.0\r\nG1X9.5Y9.5\r\nG1X0.5Y9.5\r\n"});
    EXPECT_EQ(lockedItems(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Each faulty outline or island gives one "Pocket Milling" message; the window, both memos, the
// focus on the outline and the 17 locks all stay as they were.
TEST_F(PocketWindowTest, ContourMessagesKeepTheWindowAndTheMemos) {
    struct Case {
        const char* outline;
        const char* island;
        const char* message;
    };
    const Case cases[] = {
        {"G1 X0 Y0\nX10\nY10", "", "Outside Contour Definition Error"},
        {kRectangle, "G1 X4 Y4\nX6\nY6\nX4", "Island Contour Definition Error"},
        {"G1 X0 Y0\nX10\nY3\nX0\nY0", "", "Contour Definition Error"},
        {"G1 X5 Y0\nX10 Y5\nX5 Y10\nX0 Y5\nX5 Y0", "", "Only One entity is allowed to intersect with first move direction"},
        {"G1 X0 Y0\nG4 X10", "", nullptr},
    };
    open("5", "5.5");
    for (const Case& c : cases) {
        dialogs.messages.clear();
        window->OutLine->setPlainText(c.outline);
        window->Island->setPlainText(c.island);
        yes();
        ASSERT_FALSE(window.isNull()) << c.outline;
        EXPECT_TRUE(editor.inserted.isEmpty());
        ASSERT_EQ(dialogs.messages.size(), 1) << c.outline;
        EXPECT_EQ(dialogs.messages[0].title, "Pocket Milling");
        if (c.message)
            EXPECT_EQ(dialogs.messages[0].text, c.message);
        else
            EXPECT_TRUE(dialogs.messages[0].text.startsWith("Only G1 G2 G3 may be used in Contour Def."));
        EXPECT_EQ(window->OutLine->toPlainText(), c.outline);
        EXPECT_TRUE(window->OutLine->hasFocus());
    }
    EXPECT_EQ(lockedItems(), 17);
}

// An empty tool diameter is reported through the host's error list rather than through a dialog,
// and the window then closes and frees the editor.
TEST_F(PocketWindowTest, ANumberThatIsNoNumberReportsAndCloses) {
    open();
    window->OutLine->setPlainText(kRectangle);
    window->ToolD->clear();
    yes();
    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors[0].message, "'' is not a valid floating point value");
    EXPECT_TRUE(editor.inserted.isEmpty());
    EXPECT_EQ(lockedItems(), 0);
    EXPECT_FALSE(editor.CyclePanelOpen);
}

// Typed letters come out in capitals. In mode 91 the outline runs from -5 to 5 around the start,
// so with Y Plus the first pass runs along X0 up to 5 − 0.5 = 4.5.
TEST_F(PocketWindowTest, IncrementalStartAndTypedCapitals) {
    open("77", "88", "91");
    window->Directions->item(1)->click();  // Y Plus
    window->OutLine->setFocus();
    QTest::keyClicks(window->OutLine, "g1 x-5 y-5");
    EXPECT_EQ(window->OutLine->toPlainText(), "G1 X-5 Y-5");
    window->OutLine->appendPlainText("X10\nY10\nX-10\nY-10");
    window->ToolD->setText("1.");
    window->FinishAllow->setText("0");
    yes();
    ASSERT_TRUE(window.isNull()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(editor.inserted, QStringList{"G1X0.0Y4.5\r\nG1X-4.5Y4.5\r\nG1X-4.5Y-4.5\r\n"});
}

// Unlike the engraving window, this one records field checks on the editor that is active now, not
// on the one it was opened on.
TEST_F(PocketWindowTest, FieldsAreCheckedForTheActiveEditor) {
    open();
    FakeEditor other;
    host.use(&other);
    window->ToolD->clear();
    QTest::keyClicks(window->ToolD, "2a");
    EXPECT_EQ(window->ToolD->text(), "2");
    EXPECT_EQ(other.FieldState.lastValidText, "2");
}
