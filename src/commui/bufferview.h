#pragma once
// The buffer of the Communication window (commui/Filetransfer.h).
#include <QAbstractScrollArea>
#include <QStringList>

class QTimer;

namespace korv::comm {

// The buffer: a read-only view of lines without word wrap, dropped from the
// front as they are sent. It paints only the lines on screen, so a program of a
// million lines shrinks or grows line by line without work proportional to its
// size. Text is selected with the mouse, with Shift and the cursor keys, and all
// of it with Ctrl+A; Ctrl+C copies the selection (lines joined by line feeds).
class BufferView : public QAbstractScrollArea {
public:
    // A place between characters: a line (counted from the first line shown)
    // and a column.
    struct Pos {
        int line = 0;
        int column = 0;
        friend bool operator==(const Pos&, const Pos&) = default;
        friend bool operator<(const Pos& a, const Pos& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        }
    };

    explicit BufferView(QWidget* parent = nullptr);
    // The lines (shared with the view, not copied, while none was dropped).
    QStringList lines() const { return m_first == 0 ? m_lines : m_lines.mid(m_first); }
    int lineCount() const { return int(m_lines.size()) - m_first; }
    void setLines(const QStringList& lines);
    void append(const QStringList& lines);
    void dropFront(int count);

    // Selection and caret.
    Pos caret() const { return toShown(m_caret); }
    Pos anchor() const { return toShown(m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    void setSelection(Pos anchor, Pos caret);
    void selectAll();
    QString selectedText() const;
    // Puts the selection on the clipboard (nothing when there is none).
    void copy();
    // The place under a point of the viewport.
    Pos posAt(QPoint viewportPoint) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Positions are kept as indexes into m_lines, so that dropping lines from the
    // front moves nothing.
    Pos toShown(Pos p) const { return {p.line - m_first, p.column}; }
    Pos clamped(Pos p) const;  // p (absolute) inside the text
    Pos absolutePosAt(QPoint viewportPoint) const;
    void moveCaret(Pos p, bool keepAnchor);
    void ensureCaretVisible();
    int lineHeight() const;
    int columnX(const QString& line, int column) const;
    void updateScrollBars();
    // Shows the changes at most 20 times a second.
    void refreshSoon();
    QTimer* m_refresh;
    QTimer* m_autoScroll;
    QStringList m_lines;
    int m_first = 0;
    qsizetype m_longest = 0;  // characters of the longest line seen
    bool m_followEnd = false;  // new lines scroll into view (the view was at the end)
    Pos m_anchor, m_caret;     // absolute
    int m_goalColumn = -1;     // the column of a run of up and down moves
    bool m_dragging = false;
    QPoint m_dragPoint;
};

}  // namespace korv::comm
