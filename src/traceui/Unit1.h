#pragma once
// TTrace1: the Trace window, the backplot of one program. It holds the lines of the
// editor window that opened it, runs the interpreter (TraceEngine) through them
// under a 2 ms timer or all at once ("FastTrace"), paints the display list in one of
// four views with zoom, pan, rotation, zoom rectangle and View All, and shows the
// position, lookahead, feed and running time. Every error raised while it exists
// ends the trace in its own handler: the Error Report shows the line, the window
// closes.
//
// The drawing is kept in a backing image: the run draws each new segment into it
// at once (korv::rasterLine), a redraw paints the whole display list anew (culling
// what lies off the image or within one pixel), and the canvas (korv::ImageCanvas)
// shows the image with the zoom rectangle drawn over it.
//
// The window reaches the editor and the main window only through the tool host
// (platform/toolhost.h): settings, the main window's enabling, the Error Report.
#include "trace/TraceEngine.h"
#include "trace/runcontrol.h"
#include "trace/viewmath.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace korv {
class ColorGrid;
class ImageCanvas;
class PanelBar;
struct AppSettings;
}

class TTrace1 : public QDialog, private korv::TraceSink, private korv::RunHost {
    Q_OBJECT
public:
    enum { emTraceAndQuit = 305 };
    enum { HelpContext = 55 };

    // FormCreate: placement, error handler, the current machine G-code set, view,
    // options, colours, rapid feed and radius tolerance. Disables the main window.
    explicit TTrace1(QWidget* parent = nullptr);
    // FormDestroy: the error handler is removed.
    ~TTrace1() override;

    // The program: the editor's lines (a last empty line is not counted).
    void setProgram(const QStringList& lines);

    int Tag = 0;
    // The run ended on a program error reported in a box (not an Error Report).
    bool RunFailed = false;

    // ---- Controls --------------------------------------------------------------
    QWidget* TracePanel = nullptr;
    korv::ColorGrid* TraceColor = nullptr;
    QToolButton* ZoomBound = nullptr;
    QToolButton* ZoomButton = nullptr;
    QToolButton* MoveButton = nullptr;
    QToolButton* RotateButton = nullptr;
    QToolButton* ViewAllBtn = nullptr;
    QGroupBox* TraceButtons = nullptr;
    QToolButton* StartTrace = nullptr;
    QToolButton* StopTrace = nullptr;
    QToolButton* ReSetProgram = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* SingleBlock = nullptr;
    QCheckBox* SkipBlock = nullptr;
    QCheckBox* OptStop = nullptr;
    QComboBox* ViewChoice = nullptr;
    QCheckBox* FTrace = nullptr;
    QCheckBox* ListProgram = nullptr;
    QLabel* ProgramLineLabels[5] = {};
    QCheckBox* ShowPoints = nullptr;
    QCheckBox* ShowRapid = nullptr;
    QPushButton* ViewSetup = nullptr;
    QPushButton* GCodeSetBtn = nullptr;
    korv::PanelBar* StatusBar1 = nullptr;
    QWidget* TraceStatus = nullptr;
    QLabel* TraceXValue = nullptr;
    QLabel* TraceYValue = nullptr;
    QLabel* TraceZValue = nullptr;
    korv::PanelBar* StatusBar2 = nullptr;
    QTimer* Timer1 = nullptr;
    korv::ImageCanvas* Canvas = nullptr;  // the drawing, with the zoom rectangle

    // The lines of the current machine G-code set (the dialog of the sets loads
    // and saves through it).
    QStringList GCodeList;

    // ---- Run ------------------------------------------------------------------
    korv::TraceEngine Engine;
    korv::TraceRunControl Run;
    int ViewAllLine = 0;
    int BlockIndex() const { return Engine.BlockIndex; }

    // The Trace window's own enabled state: its dialogs and the FastTrace loop
    // switch it off (its dialogs stay usable).
    void setTraceEnabled(bool on);
    bool traceEnabled() const;

    // ---- View -----------------------------------------------------------------
    const korv::TraceView& view() const { return m_view; }
    // The rotations of the last redraw (the fixed ones outside the Iso view).
    const korv::Rotations& rotations() const { return m_rot; }
    // Closed (the window is on its way out; its dialogs keep away from it).
    bool isClosed() const { return m_closed; }
    const korv::DrawGeometry& geometry() const { return m_geom; }
    float aspect() const { return m_aspect; }
    int viewIndex() const;
    const QImage& image() const { return m_image; }
    // The drawing rectangle in client pixels.
    QRect drawRect() const;
    // The main window's settings (a private set when there is no main window).
    korv::AppSettings& settings() const;
    // The coordinate in the number pattern of the active editor window.
    QString FormatCoordinate(korv::Extended value) const;

    enum class Mode { None, Zoom, Move, Rotate, ZoomRect };
    Mode mode() const { return m_mode; }
    bool dragging() const { return m_dragging; }
    // The zoom rectangle being dragged (client pixels); empty when none.
    QRect rubberBand() const;

public slots:
    void StartTraceClick();
    void StopTraceClick();
    void ReSetProgramClick();
    void Timer1Timer();
    void FTraceClick();
    void ListProgramClick();
    void BitBtn1Click();
    void ViewSetupClick();
    void GCodeSetBtnClick();
    void ViewChoiceChange();
    void TraceColorChange();
    void ZoomButtonClick();
    void MoveButtonClick();
    void RotateButtonClick();
    void ZoomBoundClick();
    void ViewAllBtnClick();

public:
    // Mouse on the drawing, in client pixels.
    void FormMouseDown(QPoint pos, Qt::MouseButton button);
    void FormMouseMove(QPoint pos);
    void FormMouseUp(QPoint pos, Qt::MouseButton button);

    // The error handler while the window exists.
    void AppException(const QString& message);

    // Clears the drawing to the background, draws the axis tripod and puts the pen
    // at the tool's start point.
    void DrawAxes();
    // DrawAxes, then every segment of the display list.
    void FormPaint();
    // Reloads the view from ViewIni (kept while a drag is under way) and the
    // drawing rectangle and scales.
    void LoadView();
    void ShowProgramLines();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    // TraceSink
    void showPosition(const QString& x, const QString& y, const QString& z) override;
    void showStatusPanel(int panel, const QString& text) override;
    void showRunningTime(const QString& text) override;
    void segmentsAdded(int first, int count) override;
    void programError(const QString& message, int lineIndex) override;
    // RunHost
    void drawAxes() override;
    void showProgramLines() override;
    void setWindowEnabled(bool enabled) override;

    void buildControls();
    void layoutControls();
    void FormClose();
    void FormActivate();
    void openSetUp(QDialog* dialog);
    void syncRun();
    void setMode(Mode m);
    void toggleMode(Mode m);
    void drawSegments(int first, int count);
    void ensureImage();
    // Hands the zoom rectangle to the canvas (in its pixels).
    void showRubberBand();

    QWidget* m_body = nullptr;
    QImage m_image;
    korv::TraceView m_view;
    korv::Rotations m_rot;
    korv::DrawGeometry m_geom;
    float m_aspect = 1;
    QPointF m_penPos;
    QColor m_background;
    Mode m_mode = Mode::None;
    bool m_dragging = false;
    QPoint m_last, m_start, m_end;
    bool m_closed = false;
    bool m_shownOnce = false;
    // The view View All stored last: a command-line trace fits again when its window
    // changes size (it is maximised after the first fit) while this view stands.
    QStringList m_fittedView;
    bool m_inLoop = false;
};

extern QPointer<TTrace1> Trace1;
