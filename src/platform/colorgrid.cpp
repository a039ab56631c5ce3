/*
 * Paints the 16 grid colours as a two-row grid that fills the widget, and lets the mouse and arrow
 * keys choose a foreground index and a background index. Each setter clamps the index, stores it,
 * repaints, emits its own signal and then changed(), and does nothing when the index is unchanged.
 * Clicks and keys go through those setters, so user input fires the same signals. cellRect and
 * cellAt share one proportional split of the width and height, used both for painting and for
 * hit-testing.
 */
#include "platform/colorgrid.h"

#include "platform/colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace korv {

namespace {

// Out-of-range indexes are pinned to the nearest end: -3 gives 0 and 20 gives 15.
int clampIndex(int index) {
    return index < 0 ? 0 : (index > 15 ? 15 : index);
}

}  // namespace

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ColorGrid::setForegroundIndex(int index) {
    index = clampIndex(index);
    if (index == m_fg)
        return;
    m_fg = index;
    update();
    emit foregroundIndexChanged(m_fg);
    emit changed();
}

void ColorGrid::setBackgroundIndex(int index) {
    index = clampIndex(index);
    if (index == m_bg)
        return;
    m_bg = index;
    update();
    emit backgroundIndexChanged(m_bg);
    emit changed();
}

QColor ColorGrid::foregroundColor() const {
    return gridColor(m_fg);
}

QColor ColorGrid::backgroundColor() const {
    return gridColor(m_bg);
}

void ColorGrid::setForegroundEnabled(bool on) {
    m_fgEnabled = on;
    update();
}

void ColorGrid::setBackgroundEnabled(bool on) {
    m_bgEnabled = on;
    update();
}

QRect ColorGrid::cellRect(int index) const {
    const int col = index % kColumns;
    const int row = index / kColumns;
    const int w = width(), h = height();
    // Multiplying before dividing spreads the leftover pixels over the cells, and the last cell
    // ends exactly at the widget edge: a width of 100 gives column edges 0, 12, 25, 37, 50, 62,
    // 75, 87 and 100.
    const int x0 = col * w / kColumns, x1 = (col + 1) * w / kColumns;
    const int y0 = row * h / kRows, y1 = (row + 1) * h / kRows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

int ColorGrid::cellAt(const QPoint& pos) const {
    if (!rect().contains(pos) || width() <= 0 || height() <= 0)
        return -1;
    // Uses the same split as cellRect: x = 40 in a grid 100 wide gives 40 * 8 / 100 = 3, the cell
    // that spans 37 to 50.
    const int col = pos.x() * kColumns / width();
    const int row = pos.y() * kRows / height();
    if (col < 0 || col >= kColumns || row < 0 || row >= kRows)
        return -1;
    return row * kColumns + col;
}

QSize ColorGrid::sizeHint() const {
    return QSize(kColumns * 24, kRows * 24);
}

QSize ColorGrid::minimumSizeHint() const {
    return QSize(kColumns * 12, kRows * 12);
}

void ColorGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    // The label height is a third of the smaller cell side, and never less than 7 pixels.
    f.setPixelSize(qMax(7, qMin(height() / kRows, width() / kColumns) / 3));
    f.setBold(true);
    p.setFont(f);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const QRect r = cellRect(i).adjusted(1, 1, -1, -1);
        const QColor c = gridColor(i);
        p.fillRect(r, c);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const bool fg = m_fgEnabled && i == m_fg;
        const bool bg = m_bgEnabled && i == m_bg;
        if (!fg && !bg)
            continue;
        const QString mark = fg && bg ? QStringLiteral("FB") : (fg ? QStringLiteral("FG") : QStringLiteral("BG"));
        // Light cells get black text and dark cells white text, so the mark stays readable.
        p.setPen(qGray(c.rgb()) > 110 ? Qt::black : Qt::white);
        p.drawText(r, Qt::AlignCenter, mark);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        // The focus frame goes on the cell that the arrow keys move while at least one choice is
        // enabled.
        opt.rect = cellRect(m_fgEnabled ? m_fg : m_bg);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void ColorGrid::mousePressEvent(QMouseEvent* e) {
    const int cell = cellAt(e->position().toPoint());
    if (cell < 0)
        return;
    if (e->button() == Qt::LeftButton && m_fgEnabled)
        setForegroundIndex(cell);
    else if (e->button() == Qt::RightButton && m_bgEnabled)
        setBackgroundIndex(cell);
    e->accept();
}

void ColorGrid::keyPressEvent(QKeyEvent* e) {
    // The arrow keys move the choice that the grid edits (the foreground one, or the
    // background one in a background-only grid).
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -kColumns; break;
    case Qt::Key_Down: step = kColumns; break;
    default: QWidget::keyPressEvent(e); return;
    }
    // With both choices disabled, fg is true but the first test below fails, so the keys change
    // nothing.
    const bool fg = m_fgEnabled || !m_bgEnabled;
    const int cur = fg ? m_fg : m_bg;
    const int next = cur + step;
    // A move off the grid is dropped, not clamped: Left from 0 or Down from row 1 changes nothing,
    // while Left from 8 lands on 7 at the end of the row above.
    if (next < 0 || next > 15)
        return;
    if (fg && m_fgEnabled)
        setForegroundIndex(next);
    else if (!fg)
        setBackgroundIndex(next);
}

}  // namespace korv
