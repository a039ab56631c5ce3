#pragma once
// TDXFForm: the "DXF Drawing" window. Shows a drawing read from a DXF file or made
// of the program blocks selected in the active editor; pans, zooms, mirrors, moves
// the origin and hides layers; snaps the cursor to end, middle, centre and nearest
// points; a click writes the picked X, Y and R into the active editor at the caret.
//
// The rules live in cam/ (DxfReader, DxfDrawing, DxfSnap, DxfBlocks); this window
// reads its controls, calls them and paints a cached image of the drawing with
// the crosshair and the zoom band inverted over it.
//
// There is at most one window (DXFForm); closing frees it, and the next opening
// creates a new one with the settings read afresh.
#include "cam/DxfBlocks.h"
#include "cam/DxfDrawing.h"
#include "cam/DxfSnap.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;
class QButtonGroup;

namespace korv {
class ColorGrid;
class DxfCanvas;

class TDXFForm : public QWidget {
    Q_OBJECT
public:
    enum Mode { dmOpenFile = 0, dmFromSelection = 1 };
    static constexpr int kHelpContext = 52;
    static constexpr int kDesignWidth = 771, kDesignHeight = 536;

    explicit TDXFForm(QWidget* parent = nullptr);
    ~TDXFForm() override;

    // What the opener sets before showing.
    int Tag = dmOpenFile;
    QString StartX, StartY, StartMode;

    // Shows the window (running FormShow) or, when it is on the screen, brings it
    // to the front.
    void showTool();

    // Controls (names of the form).
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    DxfCanvas* Canvas = nullptr;
    QScrollBar* ScrollBar1 = nullptr;  // vertical
    QScrollBar* ScrollBar2 = nullptr;  // horizontal
    QToolButton *EndSn = nullptr, *MidSn = nullptr, *CenSn = nullptr, *NearSn = nullptr, *NonSn = nullptr;
    QToolButton *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton7 = nullptr;
    QToolButton *Origin = nullptr, *MirrorX = nullptr, *MirrorY = nullptr;
    QToolButton *ZoomBound = nullptr, *ZoomButton = nullptr, *MoveButton = nullptr, *ViewAllBtn = nullptr;
    QToolButton *SpeedButton9 = nullptr, *OpenBtn = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Visible
    QCheckBox *CheckBox3 = nullptr, *CheckBox4 = nullptr, *CheckBox5 = nullptr;  // X Y R
    QCheckBox* CheckBox7 = nullptr;  // Click In NEW Line
    QCheckBox* OnTop = nullptr;
    QCheckBox* CheckBox2 = nullptr;  // Show Tool
    QLineEdit* Edit1 = nullptr;      // tool radius
    QCheckBox* CheckBox6 = nullptr;  // Show Path
    ColorGrid* ColorG = nullptr;
    QList<QLabel*> StatusPanels;     // StatusBar1's seven panels

    // Handlers.
    void OpenBtnClick();
    void FormPaint();
    void ViewAllBtnClick();
    void ZoomBoundClick();
    void ZoomButtonClick();
    void MoveButtonClick();
    void MirrorXClick();
    void MirrorYClick();
    void OriginClick();
    void ComboBox1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void OnTopClick();
    void ScrollBar1Change(int pos);
    void ScrollBar2Change(int pos);
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton9Click();
    void CheckBox6Click();
    void SnapButtonClick();
    // Mouse and keys, in canvas pixels.
    void FormMouseDown(QPoint p, Qt::MouseButton b);
    void FormMouseMove(QPoint p);
    void FormMouseUp(QPoint p, Qt::MouseButton b);
    void FormClick();
    void FormDblClick();
    // A key typed while the window has the focus (before the focused control);
    // true when the window used it.
    bool FormKeyPress(QChar key, bool enter);

    // State, readable by tests.
    const DxfDrawing& drawing() const { return m_d; }
    const DxfView& view() const { return m_v; }
    const QImage& image() const { return m_image; }
    bool tracking() const { return m_tracking; }
    bool crossDrawn() const { return m_crossDrawn; }
    QPoint crossPx() const { return {m_crossPxX, m_crossPxY}; }
    QRect band() const;  // the zoom rectangle while it is dragged, else null
    bool pointValid() const { return m_pointValid; }
    QPointF point() const { return {m_pointX, m_pointY}; }
    float pointR() const { return m_pointR; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void FormCreate();
    void FormShow();
    // Where the window first shows: the stored place and size, else its design size.
    void placeWindow();
    void drawFromSelection();
    void setDrawing(DxfDrawing&& d);
    void fillLayers();
    void resetScrollBars();
    void drawEntities(QImage& img) const;
    void updateStatus(QPoint mouse);
    SnapMode snapMode() const;
    SnapLock lock() const;
    bool viewModeDown() const;
    void insert(const QString& text);
    const Extended* toolRadius(Extended& storage) const;

    DxfDrawing m_d;
    DxfView m_v;
    DxfBlockReader m_blocks;
    QImage m_image;
    QString m_dir;  // folder of the open dialog
    int m_bandX1 = 0, m_bandY1 = 0, m_bandX2 = 0, m_bandY2 = 0;
    bool m_dragging = false, m_zoomRealTime = false, m_moveMode = false, m_zoomWindow = false;
    int m_lastScroll1 = DxfView::kScrollMid, m_lastScroll2 = DxfView::kScrollMid;
    int m_crossPxX = -1, m_crossPxY = -1, m_cursorPxX = -1, m_cursorPxY = -1;
    float m_pointX = 0, m_pointY = 0, m_pointR = 0;
    float m_lastInsertX = 0, m_lastInsertY = 0;
    int m_lastClickPxX = 0, m_lastClickPxY = 0;
    bool m_crossDrawn = false, m_pointValid = false, m_tracking = false;
    bool m_pathStart = false;  // the next pick's path starts at the last one
    bool m_picked = false;     // a point was inserted since the window opened
    QButtonGroup* m_snapGroup = nullptr;
    QButtonGroup* m_lockGroup = nullptr;
};

// The window in use, empty when none (closing frees it).
extern QPointer<TDXFForm> DXFForm;

// The drawing area: hands mouse events to the window, paints its image and the
// inverted overlays.
class DxfCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DxfCanvas(TDXFForm* form);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TDXFForm* m_form;
    bool m_pressed = false;
};

}  // namespace korv
