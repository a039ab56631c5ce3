/*
 * Implements the Communication window's buffer as a read-only line list painted inside a
 * QAbstractScrollArea. All lines stay in m_lines, and m_first counts the lines dropped from the
 * front, so a send can take the list and drop sent lines by moving an offset. The anchor and caret
 * are kept as absolute indexes into m_lines and are converted to shown positions by subtracting
 * m_first. Appends and drops only start a 50 ms single-shot timer, so a burst of changes costs one
 * scroll-bar update and one repaint. Every caret move goes through moveCaret, which clamps the
 * position and scrolls it into view.
 */
#include "commui/bufferview.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace korv::comm {

namespace {
// The text's distance from the left and top edges of the view.
constexpr int kTextLeft = 4;
constexpr int kTextTop = 2;
}  // namespace

// ---- BufferView ------------------------------------------------------------------

BufferView::BufferView(QWidget* parent)
    : QAbstractScrollArea(parent), m_refresh(new QTimer(this)), m_autoScroll(new QTimer(this)) {
    // Single-shot, so any number of appends and drops within 50 ms produce one refresh.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(50);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        updateScrollBars();
        // The range is updated first, so the jump lands on the new end: a range of 0..90 that grew
        // to 0..150 scrolls to 150.
        if (m_followEnd)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        // Reset so that the next burst decides again whether to follow the end.
        m_followEnd = false;
        viewport()->update();
    });
    // A drag outside the view scrolls it.
    m_autoScroll->setInterval(50);
    // A point above the viewport maps to the row just above the first shown one, so each 50 ms
    // tick lets ensureCaretVisible scroll one more row while the drag lasts.
    connect(m_autoScroll, &QTimer::timeout, this, [this] {
        if (m_dragging)
            moveCaret(absolutePosAt(m_dragPoint), true);
        else
            m_autoScroll->stop();
    });
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Replaces everything: the offset, the longest-line width, the caret and the scroll position all
// start over.
void BufferView::setLines(const QStringList& lines) {
    m_lines = lines;
    m_first = 0;
    // m_longest is only recomputed here; append only grows it and dropFront never shrinks it, so
    // the horizontal range can stay wider than the lines now shown.
    m_longest = 0;
    for (const QString& l : m_lines)
        m_longest = std::max(m_longest, l.size());
    m_anchor = m_caret = Pos{};
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

void BufferView::append(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    // The follow decision is made only at the start of a burst, while no refresh is pending;
    // appends inside the same 50 ms keep that decision.
    if (!m_refresh->isActive())
        m_followEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    m_lines += lines;
    for (const QString& l : lines)
        m_longest = std::max(m_longest, l.size());
    refreshSoon();
}

void BufferView::dropFront(int count) {
    // Clamped to the lines still shown; a count of zero or less changes nothing.
    count = std::min(count, lineCount());
    if (count <= 0)
        return;
    // Only the offset moves: the list stays shared with the send that took it
    // (copying a million lines would stall the window), and goes with it.
    m_first += count;
    // Anchor and caret that pointed into dropped lines move to the start of the first remaining
    // line.
    if (m_anchor.line < m_first)
        m_anchor = Pos{m_first, 0};
    if (m_caret.line < m_first)
        m_caret = Pos{m_first, 0};
    refreshSoon();
}

void BufferView::refreshSoon() {
    if (!m_refresh->isActive())
        m_refresh->start();
}

int BufferView::lineHeight() const {
    // At least 1, so the divisions by the line height elsewhere never divide by zero.
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

int BufferView::columnX(const QString& line, int column) const {
    // Viewport x of a column: the left margin, minus the horizontal scroll, plus the advance of
    // the first column characters.
    return kTextLeft - horizontalScrollBar()->value() + QFontMetrics(font()).horizontalAdvance(line, column);
}

void BufferView::updateScrollBars() {
    const QFontMetrics fm(font());
    // The vertical scroll bar counts lines, not pixels: its value is the first shown row after
    // m_first, e.g. 1000 lines with 25 visible give a range of 0..975.
    const int visible = std::max(1, viewport()->height() / lineHeight());
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // Width from the longest line times the width of X, which fits the fixed-pitch font set in the
    // constructor; one extra column leaves room for the caret at a line end, and qint64 keeps the
    // product from overflowing before it is clamped.
    const qint64 width = qint64(m_longest + 1) * fm.horizontalAdvance(QLatin1Char('X')) + 2 * kTextLeft;
    horizontalScrollBar()->setRange(0, int(std::clamp<qint64>(width - viewport()->width(), 0, 1 << 24)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fm.horizontalAdvance(QLatin1Char('X')));
}

// ---- Selection ---------------------------------------------------------------------

BufferView::Pos BufferView::clamped(Pos p) const {
    // With no lines shown, every position collapses to column 0 of m_first.
    if (lineCount() == 0)
        return Pos{m_first, 0};
    p.line = std::clamp(p.line, m_first, int(m_lines.size()) - 1);
    // Columns range from 0 to the line length, so a column of INT_MAX means the end of the line.
    p.column = std::clamp(p.column, 0, int(m_lines.at(p.line).size()));
    return p;
}

// Takes shown positions and makes them absolute before clamping.
void BufferView::setSelection(Pos anchor, Pos caret) {
    m_anchor = clamped({anchor.line + m_first, anchor.column});
    moveCaret(clamped({caret.line + m_first, caret.column}), true);
}

void BufferView::selectAll() {
    if (lineCount() == 0)
        return;
    m_anchor = Pos{m_first, 0};
    // The caret goes after the last character of the last line.
    m_caret = Pos{int(m_lines.size()) - 1, int(m_lines.last().size())};
    viewport()->update();
}

QString BufferView::selectedText() const {
    if (!hasSelection() || lineCount() == 0)
        return QString();
    // The two ends are ordered by line, then column, and clamped because a stored position may lie
    // past the current text.
    const Pos a = clamped(std::min(m_anchor, m_caret)), b = clamped(std::max(m_anchor, m_caret));
    if (a.line == b.line)
        return m_lines.at(a.line).mid(a.column, b.column - a.column);
    // Each line plus one line feed, which overestimates by one and avoids regrowing the string.
    qsizetype size = 0;
    for (int l = a.line; l <= b.line; ++l)
        size += m_lines.at(l).size() + 1;
    QString out;
    out.reserve(size);
    out += QStringView(m_lines.at(a.line)).mid(a.column);
    for (int l = a.line + 1; l < b.line; ++l) {
        out += QLatin1Char('\n');
        out += m_lines.at(l);
    }
    // Lines are joined with line feeds and no feed follows the last one: from (0,1) to (1,1) over
    // "G1" and "X2" gives "1", a line feed and "X".
    out += QLatin1Char('\n');
    out += QStringView(m_lines.at(b.line)).left(b.column);
    return out;
}

void BufferView::copy() {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

BufferView::Pos BufferView::posAt(QPoint p) const {
    return toShown(absolutePosAt(p));
}

BufferView::Pos BufferView::absolutePosAt(QPoint p) const {
    if (lineCount() == 0)
        return Pos{m_first, 0};
    // Points above the text margin give row -1, the line just above the first shown row.
    const int row = p.y() < kTextTop ? -1 : (p.y() - kTextTop) / lineHeight();
    const int line = m_first + verticalScrollBar()->value() + row;
    if (line < m_first)
        return Pos{m_first, 0};
    // Points below the last line map to the end of the last line.
    if (line >= m_lines.size())
        return clamped(Pos{int(m_lines.size()) - 1, INT_MAX});
    // The nearest place between two characters.
    const QString& text = m_lines.at(line);
    const QFontMetrics fm(font());
    int x = kTextLeft - horizontalScrollBar()->value();
    // Walks the characters, adding their advances, and stops at the first character whose midpoint
    // lies right of the point: with 8-pixel characters and no scroll, x=15 passes the first
    // midpoint at 8 but not the second at 16, giving column 1.
    int column = 0;
    for (; column < text.size(); ++column) {
        const int w = fm.horizontalAdvance(text.at(column));
        if (p.x() < x + w / 2)
            break;
        x += w;
    }
    return Pos{line, column};
}

void BufferView::moveCaret(Pos p, bool keepAnchor) {
    // Any caret move ends a run of up and down moves; keyPressEvent restores the goal column after
    // vertical keys.
    m_goalColumn = -1;
    m_caret = clamped(p);
    if (!keepAnchor)
        m_anchor = m_caret;
    ensureCaretVisible();
    viewport()->update();
}

void BufferView::ensureCaretVisible() {
    if (lineCount() == 0)
        return;
    // Ranges are updated first, because a refresh may still be pending after recent appends.
    updateScrollBars();
    const int row = m_caret.line - m_first;
    const int rows = std::max(1, viewport()->height() / lineHeight());
    QScrollBar* v = verticalScrollBar();
    if (row < v->value())
        v->setValue(row);
    else if (row >= v->value() + rows)
        v->setValue(row - rows + 1);
    QScrollBar* h = horizontalScrollBar();
    const int x = QFontMetrics(font()).horizontalAdvance(m_lines.at(m_caret.line), m_caret.column);
    // Horizontal scrolling keeps two character widths of margin around the caret.
    const int margin = QFontMetrics(font()).horizontalAdvance(QLatin1Char('X')) * 2;
    if (x - margin < h->value())
        h->setValue(std::max(0, x - margin));
    else if (x + margin > h->value() + viewport()->width() - 2 * kTextLeft)
        h->setValue(x + margin - viewport()->width() + 2 * kTextLeft);
}

bool BufferView::event(QEvent* e) {
    // Its own keys stay with the view, whatever shortcuts other windows hold.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k == QKeySequence::SelectAll || k == QKeySequence::Copy ||
            (k->key() == Qt::Key_Insert && k->modifiers() == Qt::ControlModifier)) {
            // Accepting the override delivers these keys to keyPressEvent instead of firing a
            // shortcut held elsewhere.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void BufferView::keyPressEvent(QKeyEvent* e) {
    if (e == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (e == QKeySequence::Copy || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ControlModifier)) {
        copy();
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // One line less than a screen, so a page move keeps one line of overlap.
    const int page = std::max(1, viewport()->height() / lineHeight() - 1);
    const int last = int(m_lines.size()) - 1;
    Pos p = m_caret;
    // Up and down keep the column the caret came from across shorter lines.
    const bool vertical = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp ||
                          e->key() == Qt::Key_PageDown;
    if (vertical) {
        // The goal is set by the first vertical move of a run: from column 30, a move down to a
        // 10-character line clamps to 10, and the next move to a longer line returns to 30.
        if (m_goalColumn < 0)
            m_goalColumn = p.column;
        p.column = m_goalColumn;
    }
    const Pos from = std::min(m_anchor, m_caret), to = std::max(m_anchor, m_caret);
    switch (e->key()) {
    case Qt::Key_Left:
        // Without Shift, an existing selection collapses to its start rather than moving by one.
        if (!shift && hasSelection())
            p = from;
        else if (p.column > 0)
            --p.column;
        else if (p.line > m_first)
            p = Pos{p.line - 1, INT_MAX};
        break;
    case Qt::Key_Right:
        if (!shift && hasSelection())
            p = to;
        else if (p.line <= last && p.column < m_lines.at(p.line).size())
            ++p.column;
        else if (p.line < last)
            p = Pos{p.line + 1, 0};
        break;
    case Qt::Key_Up:
        --p.line;
        break;
    case Qt::Key_Down:
        ++p.line;
        break;
    case Qt::Key_PageUp:
        p.line -= page;
        break;
    case Qt::Key_PageDown:
        p.line += page;
        break;
    case Qt::Key_Home:
        p = ctrl ? Pos{m_first, 0} : Pos{p.line, 0};
        break;
    case Qt::Key_End:
        p = ctrl ? Pos{last, INT_MAX} : Pos{p.line, INT_MAX};
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // Saved because moveCaret clears the goal column.
    const int goal = m_goalColumn;
    moveCaret(p, shift);
    if (vertical)
        m_goalColumn = goal;
}

void BufferView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_dragging = true;
    m_dragPoint = e->position().toPoint();
    // Shift-click keeps the existing anchor and so extends the selection.
    moveCaret(absolutePosAt(m_dragPoint), e->modifiers() & Qt::ShiftModifier);
}

void BufferView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging)
        return;
    m_dragPoint = e->position().toPoint();
    moveCaret(absolutePosAt(m_dragPoint), true);
    // Auto-scrolling runs only while the pointer is outside the viewport.
    if (viewport()->rect().contains(m_dragPoint))
        m_autoScroll->stop();
    else if (!m_autoScroll->isActive())
        m_autoScroll->start();
}

void BufferView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_autoScroll->stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The primary selection is set only where the clipboard supports one.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void BufferView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || lineCount() == 0)
        return;
    // The word under the mouse: a run of characters between blanks.
    const Pos p = absolutePosAt(e->position().toPoint());
    const QString& text = m_lines.at(p.line);
    int from = p.column, to = p.column;
    // Grows both ways from the clicked column over non-blank characters; a click between two
    // blanks selects nothing.
    while (from > 0 && !text.at(from - 1).isSpace())
        --from;
    while (to < text.size() && !text.at(to).isSpace())
        ++to;
    m_anchor = Pos{p.line, from};
    moveCaret(Pos{p.line, to}, true);
}

void BufferView::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("&Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* allAction = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QStringLiteral("Select &All"));
    allAction->setShortcut(QKeySequence::SelectAll);
    allAction->setEnabled(lineCount() > 0);
    // exec blocks until the menu closes and returns null when nothing was chosen.
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen == copyAction)
        copy();
    else if (chosen == allAction)
        selectAll();
}

void BufferView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void BufferView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        updateScrollBars();
}

void BufferView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Repaints so the caret and the highlight's colour group follow the focus.
    viewport()->update();
}

void BufferView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

void BufferView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const QFontMetrics fm(font());
    const int lh = lineHeight();
    const int first = verticalScrollBar()->value();
    // One extra row covers a partly visible line at the bottom.
    const int rows = viewport()->height() / lh + 1;
    const Pos a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor text = palette().color(QPalette::Text);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlightedText = palette().color(group, QPalette::HighlightedText);
    const int lineBreakWidth = fm.horizontalAdvance(QLatin1Char(' '));
    for (int r = 0; r < rows && first + r < lineCount(); ++r) {
        const int index = m_first + first + r;
        const QString& line = m_lines.at(index);
        const int top = kTextTop + r * lh;
        const int baseline = top + fm.ascent();
        p.setPen(text);
        // The whole line is drawn in the text colour first; selected parts are then covered by the
        // highlight and redrawn in the highlighted-text colour.
        p.drawText(columnX(line, 0), baseline, line);
        if (hasSelection() && index >= a.line && index <= b.line) {
            const int from = index == a.line ? a.column : 0;
            const int to = index == b.line ? b.column : int(line.size());
            const int x0 = columnX(line, from);
            // Lines whose selection continues onto the next line get one space width more, showing
            // that the line break is selected.
            const int x1 = columnX(line, to) + (index < b.line ? lineBreakWidth : 0);
            p.fillRect(QRect(x0, top, x1 - x0, lh), highlight);
            p.setPen(highlightedText);
            p.drawText(x0, baseline, line.mid(from, to - from));
        }
        // The caret is a one-pixel bar, drawn only while the view has focus.
        if (index == m_caret.line && hasFocus()) {
            const int x = columnX(line, m_caret.column);
            p.fillRect(QRect(x, top, 1, lh), text);
        }
    }
    // An empty buffer still shows the caret at the text origin.
    if (lineCount() == 0 && hasFocus())
        p.fillRect(QRect(kTextLeft - horizontalScrollBar()->value(), kTextTop, 1, lh), text);
}

}  // namespace korv::comm
