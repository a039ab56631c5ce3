// The editor window's program text API: positions count a line break as CR LF.
#include "frame/Edit.h"
#include "support/qtprint.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct EditorTextTest : ::testing::Test {
    TEditForm ed;
    void set(const QString& text) {
        ed.setProgramText(text);
        // Loading the text counts as a change, so the modified flag is cleared here; a later
        // isModified() check then sees only the edit made by the test.
        ed.Editor->document()->setModified(false);
    }
};

}  // namespace

TEST_F(EditorTextTest, PositionsCountLineBreaksAsTwoCharacters) {
    set("G0 X1\r\nG1 Y2\r\n\r\nM30");
    const QTextDocument* doc = ed.Editor->document();
    const QString text = ed.programText();
    EXPECT_EQ(text, "G0 X1\r\nG1 Y2\r\n\r\nM30");
    // Every program position that is not the LF of a break maps to the document
    // and back; the character there is the same.
    for (int p = 0; p <= text.size(); ++p) {
        // A position just after a CR is the LF of that break, which has no document position of
        // its own, so it is skipped.
        if (p > 0 && text[p - 1] == '\r')
            continue;
        const int d = korv::toDocPos(doc, p);
        EXPECT_EQ(korv::toProgramPos(doc, d), p) << p;
        // At a CR the document holds its own block break rather than '\r', so only the other
        // characters are compared.
        if (p < text.size() && text[p] != '\r') {
            EXPECT_EQ(doc->characterAt(d), text[p]) << p;
        }
    }
    // Between CR and LF: the end of that line.
    EXPECT_EQ(korv::toDocPos(doc, 6), 5);
    // A position past the end clamps to the last document position; characterCount() also counts
    // the document's final paragraph separator, hence the minus one.
    EXPECT_EQ(korv::toDocPos(doc, 1000), doc->characterCount() - 1);
    EXPECT_EQ(ed.lineStart(1), 7);
    EXPECT_EQ(ed.lineStart(3), 16);
    EXPECT_EQ(ed.lineOfPos(8), 1);
    EXPECT_EQ(ed.lineOfPos(16), 3);
}

TEST_F(EditorTextTest, LinesLeaveOutAnEmptyLastLine) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\n", {"A"}},
        {"A\r\n\r\n", {"A", ""}},
        {"A\r\nB", {"A", "B"}},
        {"\r\nB\r\n", {"", "B"}},
    };
    // A final CR LF ends the last line rather than opening an empty one, and two of them leave one
    // empty line. programText() gives the loaded text back unchanged in every case.
    for (const auto& c : cases) {
        set(c.text);
        EXPECT_EQ(ed.lines(), c.lines) << c.text;
        EXPECT_EQ(ed.lineCount(), c.lines.size()) << c.text;
        EXPECT_EQ(ed.programText(), QString(c.text));
    }
    EXPECT_EQ(ed.lineText(1), "B");
    EXPECT_EQ(ed.lineText(2), "");
}

TEST_F(EditorTextTest, CaretAndSelectionInProgramPositions) {
    set("G0 X1\r\nG1 Y2\r\nG1 Y3");
    ed.setSelection(3, 8);  // "X1\r\nG1 Y"
    EXPECT_EQ(ed.selStart(), 3);
    EXPECT_EQ(ed.selLength(), 8);
    EXPECT_EQ(ed.selectedText(), "X1\r\nG1 Y");
    EXPECT_EQ(ed.caretPos(), 11);
    ed.setCaretPos(7);
    EXPECT_EQ(ed.selLength(), 0);
    EXPECT_EQ(ed.Editor->textCursor().position(), 6);
    ed.selectLine(2);
    EXPECT_EQ(ed.selectedText(), "G1 Y3");
    EXPECT_EQ(ed.selStart(), 14);
    ed.selectLine(3);  // out of range: unchanged
    EXPECT_EQ(ed.selectedText(), "G1 Y3");
}

TEST_F(EditorTextTest, InsertAtCaretIsOneUndoStepAndMarksModified) {
    set("G0 X1\r\nM30");
    ed.setCaretPos(7);
    ed.insertAtCaret("G1 X2\r\nG1 X3\r\n");
    EXPECT_EQ(ed.programText(), "G0 X1\r\nG1 X2\r\nG1 X3\r\nM30");
    EXPECT_EQ(ed.caretPos(), 21);
    EXPECT_TRUE(ed.Editor->document()->isModified());
    ed.Editor->undo();
    EXPECT_EQ(ed.programText(), "G0 X1\r\nM30");
    // A selection is replaced.
    ed.setSelection(0, 2);
    ed.insertAtCaret("G00");
    EXPECT_EQ(ed.programText(), "G00 X1\r\nM30");
}

TEST_F(EditorTextTest, ReplaceLinesAndSetProgramText) {
    const struct {
        int first, count;
        QStringList with;
        const char* result;
    } cases[] = {
        {1, 1, {"B1", "B2"}, "A\r\nB1\r\nB2\r\nC\r\n"},
        {0, 2, {"X"}, "X\r\nC\r\n"},
        {1, 0, {"N"}, "A\r\nN\r\nB\r\nC\r\n"},
        {1, 1, {}, "A\r\nC\r\n"},
        {2, 1, {}, "A\r\nB\r\n"},
        {3, 0, {"D"}, "A\r\nB\r\nC\r\nD\r\n"},
    };
    // Each case replaces count lines starting at line first with the given lines, each ending in
    // CR LF. A count of 0 inserts before line first, an empty list deletes, and first equal to the
    // line count of 3 appends. One undo restores the original text.
    for (const auto& c : cases) {
        set("A\r\nB\r\nC\r\n");
        ed.replaceLines(c.first, c.count, c.with);
        EXPECT_EQ(ed.programText(), QString(c.result)) << c.first << "," << c.count;
        ed.Editor->undo();
        EXPECT_EQ(ed.programText(), "A\r\nB\r\nC\r\n");
    }
    // A lone LF or a lone CR is stored as CR LF, and loading puts the caret at the start.
    ed.setProgramText("N1\nN2\rN3");
    EXPECT_EQ(ed.programText(), "N1\r\nN2\r\nN3");
    EXPECT_EQ(ed.caretPos(), 0);
}
