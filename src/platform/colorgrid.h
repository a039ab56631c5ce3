#pragma once
// ColorGrid: the 16 colours of gridColor(0..15) in 8 columns and 2 rows. A left
// click chooses the foreground cell, a right click the background cell; the grid
// marks them "FG" and "BG" (one cell chosen for both shows "FB"). Either choice can
// be switched off (a grid that edits a foreground colour only, say): clicks of
// that button are then ignored and its mark is not drawn.
//
//     auto* grid = new korv::ColorGrid(parent);
//     grid->setBackgroundEnabled(false);
//     grid->setForegroundIndex(settings.TraceForegroundColor);
//     connect(grid, &korv::ColorGrid::foregroundIndexChanged, ...);
//     QColor c = grid->foregroundColor();
#include <QColor>
#include <QWidget>

namespace korv {

class ColorGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int foregroundIndex READ foregroundIndex WRITE setForegroundIndex NOTIFY foregroundIndexChanged)
    Q_PROPERTY(int backgroundIndex READ backgroundIndex WRITE setBackgroundIndex NOTIFY backgroundIndexChanged)
    Q_PROPERTY(bool foregroundEnabled READ foregroundEnabled WRITE setForegroundEnabled)
    Q_PROPERTY(bool backgroundEnabled READ backgroundEnabled WRITE setBackgroundEnabled)
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 2;

    explicit ColorGrid(QWidget* parent = nullptr);

    // Cell indexes 0-15; values outside are brought into that range.
    int foregroundIndex() const { return m_fg; }
    int backgroundIndex() const { return m_bg; }
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);

    QColor foregroundColor() const;
    QColor backgroundColor() const;

    bool foregroundEnabled() const { return m_fgEnabled; }
    bool backgroundEnabled() const { return m_bgEnabled; }
    void setForegroundEnabled(bool on);
    void setBackgroundEnabled(bool on);

    // The cell under a point of the widget, or -1.
    int cellAt(const QPoint& pos) const;
    // The rectangle of a cell (for tests and painting).
    QRect cellRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void foregroundIndexChanged(int index);
    void backgroundIndexChanged(int index);
    // Either index changed (by a click or by a setter).
    void changed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_fg = 0;
    int m_bg = 15;
    bool m_fgEnabled = true;
    bool m_bgEnabled = true;
};

}  // namespace korv
