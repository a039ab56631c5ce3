/*
 * The Trace window. It builds the control panel, status bars and drawing canvas, restores
 * placement, options, colours and view from the settings, and drives a run object (Run) over the
 * engine (Engine). syncRun mirrors Run's state into the timer and buttons. The engine reports
 * positions, texts and new segments through the sink methods, which draw into an off-screen image
 * the canvas shows. The view is kept as text in ViewIni: every full paint reloads it unless a drag
 * is under way, and the mouse modes change m_view and store it on release. FormClose runs once,
 * stores the view index and placement, and re-enables the main window.
 */
#include "traceui/Unit1.h"

#include "core/errors.h"
#include "core/gcodetext.h"
#include "core/settings.h"
#include "platform/canvas.h"
#include "platform/colorgrid.h"
#include "platform/colors.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/icons.h"
#include "platform/panelbar.h"
#include "platform/rasterline.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"
#include "trace/gcodesets.h"
#include "traceui/GCodeSetUp.h"
#include "traceui/TraceViewSetUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

QPointer<TTrace1> Trace1;

using korv::Extended;

namespace {

// Defaults of the bundled settings, for a stored rapid feed or radius tolerance
// that is empty (every first run) or no number.
const QString kDefaultRapidFeed = QStringLiteral("5000");
const QString kDefaultRadError = QStringLiteral("0.01");

// Returns the stored text's value when it parses, is finite and fits a float (magnitude up to
// 3e38). Otherwise it returns the fallback's value: "abc" or "1e39" give 5000 for the rapid feed.
float storedNumber(const QString& text, const QString& fallback) {
    Extended v = 0;
    if (korv::TryStrToFloat(text, &v) && std::isfinite(v) && std::fabs(v) <= 3.0e38L)
        return static_cast<float>(v);
    return static_cast<float>(korv::StrToFloat(fallback));
}

// Checkable, so the mode and run buttons can show their state through setChecked.
QToolButton* speedButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFixedSize(32, 30);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Each colour channel is inverted and alpha is dropped: (0, 128, 255) becomes (255, 127, 0).
QColor inverted(const QColor& c) {
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

// The colour a segment shows: its pen's colour, inverted for the not-copy mode.
QRgb segmentColor(const korv::TraceSegment& s) {
    QColor c = korv::colorFromTColor(s.color());
    if (s.mode() == korv::PenMode::NotCopy)
        c = inverted(c);
    return c.rgb();
}

}  // namespace

// ---- Creation and closing --------------------------------------------------------

TTrace1::TTrace1(QWidget* parent) : QDialog(parent), Run(Engine, this) {
    setObjectName(QStringLiteral("Trace1"));
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("Trace"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    // With the sink set, the engine calls showPosition, showStatusPanel, showRunningTime and
    // segmentsAdded on this window.
    Engine.setSink(this);
    korv::setHelpContext(this, HelpContext);
    korv::installHelpKey(this);
    // The controls must exist before the steps below read and set them.
    buildControls();

    korv::AppSettings& s = settings();
    // 1. Placement.
    if (s.TraceWindowPos) {
        // A damaged store must not make a window bigger than the desktop (its
        // drawing image would not fit in memory) nor put it out of reach.
        QSize size(std::max(s.TraceWidth, 300), std::max(s.TraceHeight, 300));
        QPoint pos(s.TraceLeft, s.TraceTop);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->availableVirtualGeometry();
            // Clamped to the desktop size, but never below 300 by 300.
            size = size.boundedTo(desk.size().expandedTo(QSize(300, 300)));
            const qint64 x = pos.x(), y = pos.y();
            // A window lying wholly right of, left of, below or above the desktop is centred
            // instead. With a desktop 0..1919 wide, a stored x of 2500 gets centred. The 64-bit
            // values keep x plus width from overflowing.
            if (x > desk.right() || x + size.width() <= desk.left() || y > desk.bottom() ||
                y + size.height() <= desk.top())
                pos = desk.center() - QPoint(size.width() / 2, size.height() / 2);
        }
        resize(size);
        korv::moveFrameTo(this, pos);
    } else {
        resize(716, 519);
        korv::centreOnScreen(this);
    }
    // 2. Errors while the window exists end the trace here.
    korv::pushErrorHandler(this, [this](const QString& message) { AppException(message); });
    // 3. The current machine G-code set.
    const QString setFile = korv::findGcodeSetFile(s.MachINIDir, s.currentGCodeSet());
    if (!setFile.isEmpty())
        korv::readGcodeSetFile(setFile, &GCodeList);
    // 4. The window's own colour: the grid's background as the grid shows it here,
    // before the stored colours below. The panel and the bars keep the face colour.
    {
        const QColor face = QApplication::palette().color(QPalette::Window);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, TraceColor->backgroundColor());
        setPalette(pal);
        setAutoFillBackground(true);
        for (QWidget* w : std::initializer_list<QWidget*>{TracePanel, StatusBar1, StatusBar2, TraceStatus}) {
            QPalette own = w->palette();
            own.setColor(QPalette::Window, face);
            w->setPalette(own);
            w->setAutoFillBackground(true);
        }
    }
    // 5. The start view.
    int start = s.TraceStartView;
    if (start == 4)
        start = korv::viewIndexOf(s.ViewIni, 0);
    // Signals are blocked so that ViewChoiceChange does not run yet; it runs once, at the end of
    // the constructor.
    ViewChoice->blockSignals(true);
    // Any other stored value falls back to the X-Y view.
    ViewChoice->setCurrentIndex(start >= 0 && start <= 3 ? start : 0);
    ViewChoice->blockSignals(false);
    // 6. Options.
    FTrace->setChecked(s.FastTrace);
    ShowPoints->setChecked(s.ShowPoints);
    ShowRapid->setChecked(s.ShowRapid);
    // 7. The main window is off while the Trace is open.
    Engine.BlockIndex = 0;
    // Re-enabled by FormClose, or by the destructor if FormClose never ran.
    korv::toolHost().setMainWindowEnabled(false);
    // 11. The stored colours (before the first drawing, which then shows them).
    TraceColor->setBackgroundIndex(s.TraceBackroundColor);
    TraceColor->setForegroundIndex(s.TraceForegroundColor);
    // The engine draws new segments in the grid's foreground colour.
    Engine.PenColor = korv::tcolorFromColor(TraceColor->foregroundColor());
    // 12. Rapid feed and radius tolerance.
    Engine.RapidFeedValue = storedNumber(s.RapidFeed, kDefaultRapidFeed);
    Engine.RadiusTolerance = storedNumber(s.RadError, kDefaultRadError);
    // The active editor's number format wins when it has one; otherwise ProgFormat decides.
    if (korv::ProgramEditor* ed = korv::toolHost().activeEditor(); ed && !ed->numberFormat().isEmpty())
        Engine.NumberFormat = ed->numberFormat();
    else
        Engine.NumberFormat = korv::programNumberFormat(s.ProgFormat);
    // 10. The view.
    ViewChoiceChange();
}

TTrace1::~TTrace1() {
    korv::popErrorHandler(this);
    // Only when FormClose did not already re-enable the main window.
    if (!m_closed)
        korv::toolHost().setMainWindowEnabled(true);
}

korv::AppSettings& TTrace1::settings() const {
    return korv::toolHost().settings();
}

void TTrace1::setProgram(const QStringList& lines) {
    // Only replaces the lines; nothing is redrawn or reset here.
    Engine.Lines = lines;
}

void TTrace1::buildControls() {
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("TraceBody"));

    // Seven panels with these captions and widths. showStatusPanel writes into them by index.
    StatusBar1 = new korv::PanelBar({"NX", "NY", "NZ", "S", "F", "T", ""}, {85, 85, 85, 70, 50, 50, 10}, m_body);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Closed to input, but not greyed: the lookahead reads like the rest.
    StatusBar1->setAttribute(Qt::WA_TransparentForMouseEvents);
    StatusBar1->setFocusPolicy(Qt::NoFocus);

    TraceStatus = new QWidget(m_body);
    TraceStatus->setObjectName(QStringLiteral("TraceStatus"));
    {
        auto* row = new QHBoxLayout(TraceStatus);
        row->setContentsMargins(4, 2, 4, 2);
        auto value = [&](const char* label, const char* name) {
            row->addWidget(new QLabel(QLatin1String(label), TraceStatus));
            auto* v = new QLabel(QStringLiteral("0.0000"), TraceStatus);
            v->setObjectName(QLatin1String(name));
            v->setMinimumWidth(80);
            row->addWidget(v);
            return v;
        };
        TraceXValue = value("X=", "TraceXValue");
        TraceYValue = value("Y=", "TraceYValue");
        TraceZValue = value("Z=", "TraceZValue");
        row->addStretch(1);
    }

    Canvas = new korv::ImageCanvas(m_body);
    Canvas->setObjectName(QStringLiteral("TraceCanvas"));
    Canvas->setImage(&m_image);
    Canvas->setMouseHandlers(
        this, [this](QPoint p, Qt::MouseButton b) { FormMouseDown(p, b); }, [this](QPoint p) { FormMouseMove(p); },
        [this](QPoint p, Qt::MouseButton b) { FormMouseUp(p, b); });

    StatusBar2 = new korv::PanelBar({"X:", "Y:", "Estimated  Running Time:"}, {120, 120, 500}, m_body);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));

    TracePanel = new QWidget(m_body);
    TracePanel->setObjectName(QStringLiteral("TracePanel"));
    auto* col = new QVBoxLayout(TracePanel);
    col->setContentsMargins(6, 4, 6, 4);
    col->setSpacing(3);

    TraceColor = new korv::ColorGrid(TracePanel);
    TraceColor->setObjectName(QStringLiteral("TraceColor"));
    TraceColor->setToolTip(QStringLiteral("left click pen color  right click background"));
    // A starting pen index, replaced in the constructor by the stored one.
    TraceColor->setForegroundIndex(14);
    TraceColor->setFixedHeight(40);
    col->addWidget(TraceColor);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(2);
    using korv::bundledIcon;
    using korv::themeIcon;
    ZoomBound = speedButton(TracePanel, "ZoomBound", bundledIcon(QStringLiteral("trace-zoom-window")),
                            QStringLiteral("Zoom Bound Rectangle"));
    ZoomButton = speedButton(TracePanel, "ZoomButton", themeIcon(QStringLiteral("zoom-in")),
                             QStringLiteral("Zoom Real Time"));
    MoveButton =
        speedButton(TracePanel, "MoveButton", bundledIcon(QStringLiteral("trace-pan")), QStringLiteral("Move"));
    RotateButton = speedButton(TracePanel, "RotateButton", bundledIcon(QStringLiteral("trace-rotate-iso")),
                               QStringLiteral("Rotate in ISO View"));
    ViewAllBtn = speedButton(TracePanel, "ViewAllBtn", themeIcon(QStringLiteral("zoom-fit-best")),
                             QStringLiteral("View All"));
    for (QToolButton* b : {ZoomBound, ZoomButton, MoveButton, RotateButton, ViewAllBtn})
        modes->addWidget(b);
    col->addLayout(modes);

    TraceButtons = new QGroupBox(TracePanel);
    TraceButtons->setObjectName(QStringLiteral("TraceButtons"));
    {
        auto* row = new QHBoxLayout(TraceButtons);
        row->setContentsMargins(4, 4, 4, 4);
        StartTrace = speedButton(TraceButtons, "StartTrace", themeIcon(QStringLiteral("media-playback-start")),
                                 QStringLiteral("Start Trace"));
        StopTrace = speedButton(TraceButtons, "StopTrace", themeIcon(QStringLiteral("media-playback-pause")),
                                QStringLiteral("Stop Trace"));
        ReSetProgram =
            speedButton(TraceButtons, "ReSetProgram", themeIcon(QStringLiteral("media-skip-backward")),
                         QStringLiteral("Reset Program"));
        for (QToolButton* b : {StartTrace, StopTrace, ReSetProgram})
            row->addWidget(b);
    }
    col->addWidget(TraceButtons);

    BitBtn1 = new QPushButton(QStringLiteral("Close"), TracePanel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Close"));
    BitBtn1->setAutoDefault(false);
    col->addWidget(BitBtn1);

    SingleBlock = checkBox(TracePanel, "SingleBlock", QStringLiteral("Single Block"));
    SkipBlock = checkBox(TracePanel, "SkipBlock", QStringLiteral("Skip Block"));
    OptStop = checkBox(TracePanel, "OptStop", QStringLiteral("Optional Stop"));
    col->addWidget(SingleBlock);
    col->addWidget(SkipBlock);
    col->addWidget(OptStop);

    ViewChoice = new QComboBox(TracePanel);
    ViewChoice->setObjectName(QStringLiteral("ViewChoice"));
    ViewChoice->addItems(korv::traceViewNames());
    col->addWidget(ViewChoice);

    FTrace = checkBox(TracePanel, "FTrace", QStringLiteral("FastTrace"));
    FTrace->setChecked(true);
    {
        QFont f = FTrace->font();
        f.setBold(true);
        FTrace->setFont(f);
    }
    ListProgram = checkBox(TracePanel, "ListProgram", QStringLiteral("List Program"));
    col->addWidget(FTrace);
    col->addWidget(ListProgram);

    // Five program line labels, hidden until List Program is checked. The first is coloured
    // differently from the other four.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(TracePanel);
        l->setObjectName(QStringLiteral("ProgramLine%1").arg(i + 1));
        l->setFixedWidth(157);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, i == 0 ? QColor(0, 128, 128) : Qt::white);
        pal.setColor(QPalette::WindowText, i == 0 ? Qt::yellow : Qt::black);
        l->setPalette(pal);
        l->hide();
        ProgramLineLabels[i] = l;
        col->addWidget(l);
    }

    ShowPoints = checkBox(TracePanel, "ShowPoints", QStringLiteral("Show Points"));
    ShowRapid = checkBox(TracePanel, "ShowRapid", QStringLiteral("Show Rapid"));
    ShowRapid->setChecked(true);
    col->addWidget(ShowPoints);
    col->addWidget(ShowRapid);

    ViewSetup = new QPushButton(QStringLiteral("Trace  Window Setup"), TracePanel);
    ViewSetup->setObjectName(QStringLiteral("ViewSetup"));
    GCodeSetBtn = new QPushButton(QStringLiteral("G Code Set Up"), TracePanel);
    GCodeSetBtn->setObjectName(QStringLiteral("GCodeSetBtn"));
    for (QPushButton* b : {ViewSetup, GCodeSetBtn}) {
        b->setAutoDefault(false);
        col->addWidget(b);
    }
    col->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each 2 ms timeout calls Run.Tick through Timer1Timer.
    Timer1->setInterval(2);

    // Whatever fails in a command ends in the handler in force (this window's own
    // while it is open) without crossing the event loop.
    auto guard = [this](void (TTrace1::*f)()) { return [this, f] { korv::guarded([this, f] { (this->*f)(); }); }; };
    connect(StartTrace, &QToolButton::clicked, this, guard(&TTrace1::StartTraceClick));
    connect(StopTrace, &QToolButton::clicked, this, guard(&TTrace1::StopTraceClick));
    connect(ReSetProgram, &QToolButton::clicked, this, guard(&TTrace1::ReSetProgramClick));
    connect(Timer1, &QTimer::timeout, this, guard(&TTrace1::Timer1Timer));
    // Close is not guarded: closing has to happen even when the handler in force is this window's
    // own.
    connect(BitBtn1, &QPushButton::clicked, this, &TTrace1::BitBtn1Click);
    connect(ViewSetup, &QPushButton::clicked, this, guard(&TTrace1::ViewSetupClick));
    connect(GCodeSetBtn, &QPushButton::clicked, this, guard(&TTrace1::GCodeSetBtnClick));
    connect(ViewChoice, &QComboBox::currentIndexChanged, this, guard(&TTrace1::ViewChoiceChange));
    connect(TraceColor, &korv::ColorGrid::changed, this, &TTrace1::TraceColorChange);
    connect(ZoomButton, &QToolButton::clicked, this, &TTrace1::ZoomButtonClick);
    connect(MoveButton, &QToolButton::clicked, this, &TTrace1::MoveButtonClick);
    connect(RotateButton, &QToolButton::clicked, this, &TTrace1::RotateButtonClick);
    connect(ZoomBound, &QToolButton::clicked, this, &TTrace1::ZoomBoundClick);
    connect(ViewAllBtn, &QToolButton::clicked, this, guard(&TTrace1::ViewAllBtnClick));
    // Each option change is copied straight into Run or Engine; FastTrace and ListProgram also
    // update the panel.
    connect(FTrace, &QCheckBox::toggled, this, [this](bool on) {
        Run.FastTrace = on;
        FTraceClick();
    });
    connect(ListProgram, &QCheckBox::toggled, this, [this](bool on) {
        Run.ListProgram = on;
        ListProgramClick();
    });
    connect(SingleBlock, &QCheckBox::toggled, this, [this](bool on) { Run.SingleBlock = on; });
    connect(OptStop, &QCheckBox::toggled, this, [this](bool on) { Run.OptStop = on; });
    connect(SkipBlock, &QCheckBox::toggled, this, [this](bool on) { Engine.SkipBlock = on; });
    connect(ShowPoints, &QCheckBox::toggled, this, [this](bool on) { Engine.ShowPoints = on; });
    connect(ShowRapid, &QCheckBox::toggled, this, [this](bool on) { Engine.ShowRapid = on; });
    // toggled fires only on changes, so the initial states are copied once here.
    Run.FastTrace = FTrace->isChecked();
    Engine.ShowRapid = ShowRapid->isChecked();
    Engine.ShowPoints = ShowPoints->isChecked();
    // Small enough for any screen, large enough that the panel's controls (the
    // program list shown) never overlap.
    setMinimumSize(480, 500);
    layoutControls();
}

// The panel is 177 pixels wide at the right and StatusBar2 is 22 high at the bottom. The two top
// bars take 48 pixels above the canvas. For 716×519 this gives left = 539 and a canvas of 539×449
// at y 48.
void TTrace1::layoutControls() {
    const int w = width(), h = height();
    m_body->setGeometry(0, 0, w, h);
    const int panelW = 177;
    const int sb2h = 22;
    const int left = std::max(0, w - panelW);
    StatusBar2->setGeometry(0, h - sb2h, w, sb2h);
    TracePanel->setGeometry(left, 0, panelW, std::max(0, h - sb2h));
    // FormResize: the two top bars take the width beside the panel.
    StatusBar1->setGeometry(0, 0, left, 22);
    TraceStatus->setGeometry(0, 22, left, 26);
    const int top = 48;
    Canvas->setGeometry(0, top, left, std::max(0, h - sb2h - top));
}

// The area between TraceStatus's bottom and StatusBar2's top, as wide as the space left of the
// panel and never smaller than 1×1. In the example above it is 539×449 from y 48.
QRect TTrace1::drawRect() const {
    const int top = TraceStatus->y() + TraceStatus->height();
    const int bottom = StatusBar2->y();
    return QRect(0, top, std::max(1, TracePanel->x()), std::max(1, bottom - top));
}

void TTrace1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The steps below run on the first show only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    QWidget* main = korv::toolHost().mainWindow();
    // A window with no parent widget is tied to the main window as its transient parent.
    if (main && main->windowHandle() && windowHandle() && !parentWidget())
        windowHandle()->setTransientParent(main->windowHandle());
    // FormShow: View All, then the options. A failure here is reported once the
    // window runs, so that its closing ends the modal run.
    try {
        ViewAllBtnClick();
        FTraceClick();
    } catch (const std::exception& ex) {
        const QString message = korv::messageOf(ex);
        QMetaObject::invokeMethod(
            this, [this, message] { AppException(message); }, Qt::QueuedConnection);
    }
}

void TTrace1::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutControls();
    if (m_closed)
        return;
    // In trace-and-quit mode, a view left as View All set it is fitted again to the new size. Any
    // other view is just repainted.
    const bool refit = Tag == emTraceAndQuit && !m_fittedView.isEmpty() && settings().ViewIni == m_fittedView;
    korv::guarded([this, refit] { refit ? ViewAllBtnClick() : FormPaint(); });
}

bool TTrace1::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        korv::guarded([this] { FormActivate(); });
    return QDialog::event(e);
}

void TTrace1::FormActivate() {
    // Only in trace-and-quit mode, and never inside a fast-trace start: each such activation
    // maximizes the window and starts the trace.
    if (Tag != emTraceAndQuit || m_closed || m_inLoop)
        return;
    setWindowState(windowState() | Qt::WindowMaximized);
    StartTraceClick();
}

void TTrace1::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TTrace1::FormClose() {
    if (m_closed)
        return;
    m_closed = true;
    // After closing, no tick may run.
    Timer1->stop();
    Run.TimerOn = false;
    // Its dialogs close with it (they keep away from a closed Trace), so that the
    // set list they hold goes back to the main window.
    if (GCodeSet && GCodeSet->parent() == this)
        GCodeSet->close();
    if (ViewSetUp && ViewSetUp->parent() == this)
        ViewSetUp->close();
    korv::AppSettings& s = settings();
    korv::padViewIni(s.ViewIni);
    s.ViewIni[0] = QString::number(viewIndex());
    korv::toolHost().setMainWindowEnabled(true);
    Engine.DisplayList.clear();
    // A trace-and-quit window, which FormActivate maximizes, leaves the stored placement alone.
    if (Tag != emTraceAndQuit) {
        s.TraceLeft = x();
        s.TraceTop = y();
        s.TraceHeight = height();
        s.TraceWidth = width();
    }
    // A closed Trace handles no more errors.
    korv::popErrorHandler(this);
}

void TTrace1::AppException(const QString& message) {
    Timer1->stop();
    Run.TimerOn = false;
    // A non-zero ViewAllLine means the error arose while View All read that line. Otherwise the
    // engine's current block is named.
    const int index = ViewAllLine == 0 ? Engine.BlockIndex : ViewAllLine;
    korv::toolHost().showErrorReport(message, Engine.Lines.value(index), index);
    close();
}

void TTrace1::programError(const QString& message, int lineIndex) {
    Timer1->stop();
    Run.TimerOn = false;
    RunFailed = true;  // the opener reports it: a command-line trace ends as failed
    korv::showMessage(this, message, QStringLiteral("Trace"), QMessageBox::NoIcon);
    korv::toolHost().selectReportLine(Engine.Lines.value(lineIndex), lineIndex);
    close();
}

void TTrace1::setTraceEnabled(bool on) {
    // Only m_body, which holds every control and the canvas, is disabled; the window itself stays
    // enabled.
    m_body->setEnabled(on);
}

bool TTrace1::traceEnabled() const {
    return m_body->isEnabled();
}

// ---- Run -----------------------------------------------------------------------

void TTrace1::syncRun() {
    // The timer runs only while Run wants it and the window is open. The set-up controls follow
    // SetupEnabled, and each run button is checked only when it is Run's pressed one.
    if (Run.TimerOn && !m_closed) {
        if (!Timer1->isActive())
            Timer1->start();
    } else {
        Timer1->stop();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ViewChoice, ViewSetup, GCodeSetBtn})
        w->setEnabled(Run.SetupEnabled);
    StartTrace->setChecked(Run.Pressed == korv::RunButton::Start);
    StopTrace->setChecked(Run.Pressed == korv::RunButton::Stop);
    ReSetProgram->setChecked(Run.Pressed == korv::RunButton::Reset);
}

void TTrace1::StartTraceClick() {
    // The destructor runs on every exit from StartTraceClick, exceptions included. It clears
    // m_inLoop and brings the controls in line with Run.
    struct Sync {
        TTrace1* t;
        ~Sync() {
            t->m_inLoop = false;
            t->syncRun();
        }
    } sync{this};
    // m_inLoop is set only for a fast trace, so FormActivate cannot start another run while
    // Run.Start is under way.
    m_inLoop = Run.FastTrace;
    Run.Start();
}

void TTrace1::Timer1Timer() {
    if (m_closed) {
        Timer1->stop();
        return;
    }
    Run.Tick();
    syncRun();
}

void TTrace1::StopTraceClick() {
    Run.Stop();
    syncRun();
}

void TTrace1::ReSetProgramClick() {
    Run.Reset();
    syncRun();
    // The emptied display list shows at once: only the axes stay.
    FormPaint();
}

void TTrace1::FTraceClick() {
    // Fast trace disables the four per-block options; they come back when it is off.
    const bool on = !FTrace->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{SingleBlock, SkipBlock, OptStop, ListProgram})
        w->setEnabled(on);
}

void TTrace1::ListProgramClick() {
    for (QLabel* l : ProgramLineLabels)
        l->setVisible(ListProgram->isChecked());
    if (ListProgram->isChecked())
        ShowProgramLines();
}

void TTrace1::ShowProgramLines() {
    if (!ListProgram->isChecked())
        return;
    // Lines missing from Run's list show as empty labels.
    const QStringList lines = Run.programLines();
    for (int k = 0; k < 5; ++k) {
        ProgramLineLabels[k]->setText(lines.value(k));
        // repaint paints at once, where update would wait for the event loop.
        ProgramLineLabels[k]->repaint();
    }
}

void TTrace1::BitBtn1Click() {
    close();
}

void TTrace1::ViewSetupClick() {
    // A new dialog on each click. The global pointer then names the newest one.
    ViewSetUp = new TViewSetUp(this);
    openSetUp(ViewSetUp);
}

void TTrace1::GCodeSetBtnClick() {
    GCodeSet = new TGCodeSet(this);
    openSetUp(GCodeSet);
}

// A set-up dialog switches the Trace off while it is open. The controls grey; the
// window itself must take no click and no key either (Escape would close the Trace
// and the dialog with it), and a click on it must leave the keys with the dialog: the
// dialog holds the Trace as a window-modal dialog does its window.
void TTrace1::openSetUp(QDialog* dialog) {
    dialog->setWindowModality(Qt::WindowModal);
    setTraceEnabled(false);
    dialog->show();
}

void TTrace1::drawAxes() {
    DrawAxes();
}

void TTrace1::showProgramLines() {
    ShowProgramLines();
}

void TTrace1::setWindowEnabled(bool enabled) {
    setTraceEnabled(enabled);
}

// ---- Sink --------------------------------------------------------------------------

void TTrace1::showPosition(const QString& x, const QString& y, const QString& z) {
    TraceXValue->setText(x);
    TraceYValue->setText(y);
    TraceZValue->setText(z);
}

void TTrace1::showStatusPanel(int panel, const QString& text) {
    StatusBar1->setPanelText(panel, text);
}

void TTrace1::showRunningTime(const QString& text) {
    StatusBar2->setPanelText(2, text);
}

void TTrace1::segmentsAdded(int first, int count) {
    // Before the first paint there is no image; the next FormPaint draws the whole list.
    if (m_image.isNull())
        return;
    drawSegments(first, count);
    Canvas->update();
}

// ---- View ----------------------------------------------------------------------------

int TTrace1::viewIndex() const {
    // Held in 0..3 even when the combo has no current item (-1).
    return std::clamp(ViewChoice->currentIndex(), 0, 3);
}

QString TTrace1::FormatCoordinate(Extended value) const {
    return korv::FormatCoordinate(value, Engine.NumberFormat);
}

QRect TTrace1::rubberBand() const {
    if (!m_dragging || m_mode != Mode::ZoomRect)
        return QRect();
    return QRect(m_start, m_end).normalized();
}

void TTrace1::showRubberBand() {
    const QRect band = rubberBand();
    // The band is kept in client pixels. The canvas shows the image whose row 0 is the drawing's
    // top, so the band moves up by that top.
    Canvas->setRubberBand(band.isNull() ? band : band.translated(0, -drawRect().top()));
}

void TTrace1::ensureImage() {
    const QRect r = drawRect();
    // The image is recreated only when the drawing area changes size.
    if (m_image.size() != r.size())
        m_image = QImage(r.size(), QImage::Format_RGB32);
}

void TTrace1::LoadView() {
    // During a drag, m_view holds the view being dragged; reading ViewIni would undo it, since
    // ViewIni is only written on release.
    if (!m_dragging)
        korv::loadViewRepairing(settings().ViewIni, &m_view);
    const QRect r = drawRect();
    m_geom = korv::DrawGeometry::make(r.top(), r.top() + r.height(), r.width(), m_view.size);
    m_background = TraceColor->backgroundColor();
    ensureImage();
    // Clears the previous drawing: every full paint starts from the background.
    m_image.fill(m_background);
}

void TTrace1::DrawAxes() {
    LoadView();
    // m_rot is refreshed here and used by drawSegments after it.
    m_rot = korv::viewRotations(viewIndex(), m_view);
    const korv::AxisTripod t = korv::axisTripod(m_geom, m_view, m_rot);
    QPainter p(&m_image);
    // The tripod is in client pixels and the image begins at the drawing's top.
    p.translate(0, -m_geom.top);
    const QColor fg = TraceColor->foregroundColor();
    QPen pen(fg);
    pen.setCosmetic(true);
    p.setPen(pen);
    QFont f = font();
    f.setPointSize(10);
    p.setFont(f);
    // Each axis letter is drawn on a patch of the background colour.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(m_background);
    const QFontMetrics fm(f);
    const char* letters[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        p.drawLine(t.origin, t.ends[i]);
        p.drawText(QPointF(t.ends[i].x(), t.ends[i].y() + fm.ascent()), QLatin1String(letters[i]));
    }
    // The first segment is drawn from the tool's start point.
    m_penPos = t.toolStart;
    Canvas->update();
}

void TTrace1::FormPaint() {
    DrawAxes();
    drawSegments(0, Engine.DisplayList.count());
    Canvas->update();
}

void TTrace1::drawSegments(int first, int count) {
    if (count <= 0 || m_image.isNull())
        return;
    // Image coordinates: client pixels moved up by the top of the drawing.
    const korv::Projection proj(m_rot);
    // s = width / size pixels per unit: a width of 539 and size 10 give 53.9.
    const double s = static_cast<double>(m_geom.scale) * 1000.0;
    const double bottom = m_geom.bottom;
    const double top = m_geom.top;
    const double cx = static_cast<double>(m_view.cornerX);
    const double cy = static_cast<double>(m_view.cornerY);
    const double cz = static_cast<double>(m_view.cornerZ);
    // What can show: the image and a margin for the pen's width.
    const double L = -3, R = m_image.width() + 3;
    const double T = -3, B = m_image.height() + 3;

    const korv::TraceDisplayList& list = Engine.DisplayList;
    const int end = std::min(first + count, list.count());
    // The default segment's colour serves until a segment that is drawn sets its own.
    std::uint32_t lastPen = 0;
    QRgb color = segmentColor(korv::TraceSegment{});
    int phase = 0;
    // a is the previous end in image coordinates.
    QPointF a(m_penPos.x(), m_penPos.y() - top);
    for (int i = std::max(first, 0); i < end; ++i) {
        const korv::TraceSegment& sg = list[i];
        double h, v;
        proj.project(sg.X - cx, sg.Y - cy, sg.Z - cz, h, v);
        // Client pixel y minus the top gives image y. A point with v = 0 lands at y = bottom −
        // top, the image's last row.
        const QPointF e(korv::pixelCoordinate(h * s), korv::pixelCoordinate(bottom - v * s) - top);
        const QPointF from = a;
        // a moves on even when this segment is skipped, so the next one starts from this end.
        a = e;
        // Within one pixel, or drawn with the clear pen: nothing to draw.
        if (from == e || sg.style() == korv::PenStyle::Clear)
            continue;
        // Both ends beyond one edge: nothing of it shows.
        if ((from.x() < L && e.x() < L) || (from.x() > R && e.x() > R) || (from.y() < T && e.y() < T) ||
            (from.y() > B && e.y() > B))
            continue;
        QLineF line(from, e);
        // false when no part of the line lies inside the visible area.
        if (!korv::clipLine(line, L, T, R, B))
            continue;
        // The colour is taken again on a pen change or at the first index. The dash phase restarts
        // only on a pen change, so a dash pattern runs on across segments drawn with the same pen.
        if (sg.Pen != lastPen || i == first) {
            if (sg.Pen != lastPen)
                phase = 0;
            lastPen = sg.Pen;
            color = segmentColor(sg);
        }
        const QLine pixels(static_cast<int>(std::lround(line.x1())), static_cast<int>(std::lround(line.y1())),
                           static_cast<int>(std::lround(line.x2())), static_cast<int>(std::lround(line.y2())));
        korv::rasterLine(m_image, pixels, color, std::max(1, sg.width()), sg.style() == korv::PenStyle::DashDotDot,
                         phase);
    }
    // Back to client coordinates, so a later segmentsAdded continues from the last end.
    m_penPos = QPointF(a.x(), a.y() + top);
}

void TTrace1::ViewChoiceChange() {
    korv::AppSettings& s = settings();
    korv::padViewIni(s.ViewIni);
    s.ViewIni[0] = QString::number(viewIndex());
    const bool iso = viewIndex() == korv::vwIso;
    // The zoom rectangle works only outside Iso, and rotation only in Iso.
    ZoomBound->setEnabled(!iso);
    RotateButton->setEnabled(iso);
    setMode(Mode::None);
    FormPaint();
}

void TTrace1::TraceColorChange() {
    // Only new segments take the pen colour. A background change shows at the next LoadView.
    Engine.PenColor = korv::tcolorFromColor(TraceColor->foregroundColor());
}

void TTrace1::setMode(Mode m) {
    m_mode = m;
    showRubberBand();
    ZoomButton->setChecked(m == Mode::Zoom);
    MoveButton->setChecked(m == Mode::Move);
    RotateButton->setChecked(m == Mode::Rotate);
    ZoomBound->setChecked(m == Mode::ZoomRect);
    // View All acts on its click and is never left checked.
    ViewAllBtn->setChecked(false);
    switch (m) {
    case Mode::Zoom:
        Canvas->setCursor(korv::screenCursor(korv::crZoom));
        break;
    case Mode::Move:
        Canvas->setCursor(korv::screenCursor(korv::crMove));
        break;
    case Mode::Rotate:
        Canvas->setCursor(korv::screenCursor(korv::crRotate));
        break;
    case Mode::ZoomRect:
        Canvas->setCursor(Qt::CrossCursor);
        break;
    case Mode::None:
        Canvas->unsetCursor();
        break;
    }
}

void TTrace1::toggleMode(Mode m) {
    // Clicking the active mode's button turns every mode off.
    setMode(m_mode == m ? Mode::None : m);
}

void TTrace1::ZoomButtonClick() {
    toggleMode(Mode::Zoom);
}

void TTrace1::MoveButtonClick() {
    toggleMode(Mode::Move);
}

void TTrace1::RotateButtonClick() {
    toggleMode(Mode::Rotate);
}

void TTrace1::ZoomBoundClick() {
    toggleMode(Mode::ZoomRect);
}

void TTrace1::ViewAllBtnClick() {
    // Reset so that an error during viewAll names the line it reached, and an error after it names
    // the engine's block.
    ViewAllLine = 0;
    const QRect r = drawRect();
    // A size of 1 is only used to get the drawing's aspect.
    const korv::DrawGeometry g = korv::DrawGeometry::make(r.top(), r.top() + r.height(), r.width(), 1);
    const float aspect = korv::drawAspect(g);
    const korv::ViewAllResult res =
        korv::viewAll(Engine.Lines, static_cast<int>(Engine.Lines.size()), aspect, ViewAllLine);
    // dragZoom keeps using this aspect.
    m_aspect = aspect;
    korv::AppSettings& s = settings();
    // The rotations stay as they are; only the corner and size are replaced and stored.
    korv::TraceView v = m_view;
    v.cornerX = res.cornerX;
    v.cornerY = res.cornerY;
    v.cornerZ = res.cornerZ;
    v.size = res.size;
    korv::storeCornerAndSize(s.ViewIni, v, Engine.NumberFormat);
    // The ViewIni right after View All, which resizeEvent compares to decide on a refit.
    m_fittedView = s.ViewIni;
    setMode(Mode::None);
    ViewAllLine = 0;
    FormPaint();
}

// ---- Mouse ---------------------------------------------------------------------------

void TTrace1::FormMouseDown(QPoint pos, Qt::MouseButton button) {
    // Only a left press with a mode active starts a drag.
    if (button != Qt::LeftButton || m_mode == Mode::None)
        return;
    m_last = m_start = m_end = pos;
    m_dragging = true;
    showRubberBand();
}

void TTrace1::FormMouseMove(QPoint pos) {
    if (m_dragging) {
        // Last position minus the current one: dragging right or down gives negative values.
        const int dX = m_last.x() - pos.x();
        const int dY = m_last.y() - pos.y();
        m_last = pos;
        // Units per pixel from the geometry of the last LoadView.
        const float u = m_geom.unitsPerPixel;
        switch (m_mode) {
        case Mode::Move:
            korv::dragMove(m_view, viewIndex(), dX, dY, u);
            break;
        case Mode::Rotate:
            korv::dragRotate(m_view, dX, dY);
            break;
        case Mode::Zoom:
            korv::dragZoom(m_view, dY, u, m_aspect);
            break;
        case Mode::ZoomRect:
            m_end = pos;
            showRubberBand();
            break;
        case Mode::None:
            break;
        }
        // Each drag step repaints, except the zoom rectangle, which only moves its band.
        if (m_mode != Mode::ZoomRect)
            FormPaint();
    }
    // The pointer position is shown on every move, dragging or not.
    const korv::PointerTexts t =
        korv::pointerPosition(viewIndex(), pos.x(), pos.y(), m_geom, m_view, Engine.NumberFormat);
    StatusBar2->setPanelText(0, t.first);
    StatusBar2->setPanelText(1, t.second);
}

void TTrace1::FormMouseUp(QPoint pos, Qt::MouseButton button) {
    Q_UNUSED(pos);
    if (button != Qt::LeftButton || !m_dragging)
        return;
    korv::AppSettings& s = settings();
    const float u = m_geom.unitsPerPixel;
    // In Iso the zoom rectangle leaves the view unchanged.
    if (m_mode == Mode::ZoomRect && viewIndex() != korv::vwIso)
        korv::zoomRectangle(m_view, viewIndex(), m_start, m_end, u, m_geom.bottom);
    // Zoom, Move and the zoom rectangle change the corner and size, so those are stored; rotation
    // stores only the rotations, and only in Iso.
    if (m_mode == Mode::Zoom || m_mode == Mode::Move || m_mode == Mode::ZoomRect)
        korv::storeCornerAndSize(s.ViewIni, m_view, Engine.NumberFormat);
    if (m_mode == Mode::Rotate && viewIndex() == korv::vwIso)
        korv::storeRotations(s.ViewIni, m_view, Engine.NumberFormat);
    m_dragging = false;
    showRubberBand();
    // Only the zoom rectangle needs a repaint here; the other modes were painted during the drag.
    if (m_mode == Mode::ZoomRect)
        FormPaint();
}
