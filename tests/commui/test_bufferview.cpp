// The Communication window's buffer: selecting and copying with the mouse and the
// keyboard, on small buffers and on a million lines.
#include "commui/bufferview.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

using BufferView = korv::comm::BufferView;
using Pos = BufferView::Pos;

namespace {

// Four lines with an empty third, so that cases can cross an empty line. The clipboard starts
// cleared, so a Ctrl+C that copies nothing leaves it empty.
class Buffer : public ::testing::Test {
public:
    void SetUp() override {
        view.resize(400, 300);
        view.show();
        view.setLines({"G0X1", "G1Y22.5", "", "M30"});
        view.setFocus();
        QGuiApplication::clipboard()->clear();
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // The middle of a character cell of the view.
    QPoint cell(int line, int column) const {
        // Assumes a fixed-width font with a 4-pixel left margin and a 2-pixel top margin. The +1
        // puts the point just inside the cell, and half a line spacing centres it vertically. With
        // an X advance of 8 and a spacing of 16, cell(1, 2) is (21, 26). If the view's margins
        // change, clicks land in other cells.
        const QFontMetrics fm(view.font());
        return {4 + fm.horizontalAdvance(QLatin1Char('X')) * column + 1, 2 + fm.lineSpacing() * line + fm.lineSpacing() / 2};
    }
    void keys(Qt::Key key, Qt::KeyboardModifiers mods, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&view, key, mods);
    }

    BufferView view;
};

}  // namespace

TEST_F(Buffer, ShiftWithTheCursorKeysSelectsAndCtrlCCopies) {
    struct Case {
        const char* name;
        std::function<void(Buffer&)> keys;
        QString copied;
    };
    const Case cases[] = {
        {"two characters", [](Buffer& b) { b.keys(Qt::Key_Right, Qt::ShiftModifier, 2); }, "G0"},
        {"down a line", [](Buffer& b) { b.keys(Qt::Key_Down, Qt::ShiftModifier); }, "G0X1\n"},
        {"to the end of the line", [](Buffer& b) {
             b.keys(Qt::Key_Down, Qt::NoModifier);
             b.keys(Qt::Key_Right, Qt::NoModifier, 2);
             b.keys(Qt::Key_End, Qt::ShiftModifier);
         }, "Y22.5"},
        {"across the empty line", [](Buffer& b) {
             b.keys(Qt::Key_Down, Qt::NoModifier);
             b.keys(Qt::Key_Right, Qt::NoModifier, 4);
             b.keys(Qt::Key_Down, Qt::ShiftModifier, 2);
         }, "2.5\n\nM30"},
        {"backwards over a line end", [](Buffer& b) {
             b.keys(Qt::Key_Down, Qt::NoModifier);
             b.keys(Qt::Key_Right, Qt::NoModifier, 1);
             b.keys(Qt::Key_Left, Qt::ShiftModifier, 3);
         }, "1\nG"},
        {"everything", [](Buffer& b) { b.keys(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); },
         "G0X1\nG1Y22.5\n\nM30"},
        {"nothing: Ctrl+C keeps the clipboard", [](Buffer& b) { b.keys(Qt::Key_Right, Qt::NoModifier); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty selection at the start of the buffer resets the caret before each case.
        view.setSelection({0, 0}, {0, 0});
        QGuiApplication::clipboard()->clear();
        c.keys(*this);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard(), c.copied);
    }
}

TEST_F(Buffer, CtrlACopiesAllAndAMouseDragSelectsFromPressToRelease) {
    // Another window's application-wide Copy and Select All do not take the keys.
    QWidget other;
    other.show();
    int stolen = 0;
    for (QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::SelectAll}) {
        // These shortcuts belong to other, but with an application context they would fire from
        // any window. stolen stays 0 only if the view handles Ctrl+A and Ctrl+C itself.
        auto* s = new QShortcut(key, &other);
        s->setContext(Qt::ApplicationShortcut);
        QObject::connect(s, &QShortcut::activated, [&] { ++stolen; });
    }
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "G0X1\nG1Y22.5\n\nM30");
    EXPECT_EQ(stolen, 0);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, cell(0, 2));
    QTest::mouseMove(view.viewport(), cell(1, 3));
    // The release column is not included, so dragging from (0,2) to (1,3) gives "X1\nG1Y".
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, cell(1, 3));
    EXPECT_EQ(view.selectedText(), "X1\nG1Y");
    // A click drops the selection; Shift+click extends from the caret.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell(0, 1));
    EXPECT_FALSE(view.hasSelection());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(1, 2));
    EXPECT_EQ(view.selectedText(), "0X1\nG1");
    // A double click takes the word; Ctrl+Insert copies too.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell(1, 3));
    QTest::keyClick(&view, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "G1Y22.5");
}

TEST_F(Buffer, SendingDropsSelectedLinesFromTheFrontWithoutLosingTheRest) {
    view.setSelection({1, 2}, {3, 1});
    view.dropFront(2);  // the first two lines went out
    EXPECT_EQ(view.anchor(), (Pos{0, 0}));
    EXPECT_EQ(view.caret(), (Pos{1, 1}));
    EXPECT_EQ(view.selectedText(), "\nM");
    // The second drop empties the buffer, and the selection goes with it.
    view.dropFront(2);
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(view.selectedText(), "");
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);  // nothing to move over
    EXPECT_EQ(view.selectedText(), "");
}

TEST_F(Buffer, AMillionLinesAreSelectedAndCopiedWhole) {
    QStringList lines;
    lines.reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        lines << QStringLiteral("N%1G1X%2").arg(i).arg(i % 977);
    view.setLines(lines);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_PageUp, Qt::ShiftModifier);
    // 999999 mod 977 is 528, so the last line is N999999G1X528. A Shift+PageUp from the end must
    // still include it.
    EXPECT_TRUE(view.selectedText().endsWith("N999999G1X528"));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const QString copied = clipboard();
    // The sizes are compared first, so a mismatch reports two lengths instead of printing strings
    // several megabytes long.
    EXPECT_EQ(copied.size(), lines.join('\n').size());
    EXPECT_TRUE(copied == lines.join('\n'));
}
