/*
 * Shows a DXF drawing, or the G-code blocks selected in the active editor, and inserts picked
 * coordinates at that editor's caret. The window builds a tool bar, a canvas with two scroll bars,
 * a side panel of snap, lock, layer and input controls, and a status bar. A loaded drawing goes
 * through setDrawing into m_d. FormPaint sets up the view m_v from the canvas size and renders m_d
 * into the off-screen image m_image, and DxfCanvas copies that image and inverts a crosshair and
 * zoom band over it. Canvas mouse events reach FormMouseDown/Move/Up/Click, and keys reach
 * FormKeyPress through eventFilter. Settings are read in FormCreate and placeWindow and written
 * back in closeEvent.
 */
#include "camui/DxfOpen.h"

#include "cam/DxfReader.h"
#include "camui/DxfPaint.h"
#include "camui/toolwindow.h"
#include "core/gcodetext.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/colorgrid.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/icons.h"
#include "platform/numericfield.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <QFrame>

#include <algorithm>
#include <cmath>

namespace korv {

// The open window, or null. closeEvent clears it only when it points at the window being closed,
// and QPointer also turns null once the widget is deleted.
QPointer<TDXFForm> DXFForm;

namespace {

const QString kTitle = QStringLiteral("DXF Drawing");
// Default text of the tool radius field, also restored whenever Show Tool is unchecked.
const QString kToolRadius = QStringLiteral(".125");

// Uses the desktop theme's icon when the theme has one, otherwise the bundled icon of the second
// name.
QIcon picture(const char* themeName, const char* bundled) {
    const QString t = QString::fromLatin1(themeName);
    return QIcon::hasThemeIcon(t) ? QIcon::fromTheme(t) : bundledIcon(QString::fromLatin1(bundled));
}

// A flat button that is checkable unless told otherwise. NoFocus means clicking it leaves keyboard
// focus where it was, for example on the canvas, so pick keys keep working.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                         bool checkable = true) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// An icon-only 24 by 24 button built on speedButton, with the hint also passed as its caption.
QToolButton* toolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint,
                        bool checkable) {
    QToolButton* b = speedButton(parent, name, hint, hint, checkable);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(24, 24));
    return b;
}

// A group of buttons that may be all up: clicking the one that is down raises it.
class FreeGroup : public QObject {
public:
    // Unlike an exclusive QButtonGroup, this allows every button to be up at once. When one goes
    // down, each other checked button is raised.
    FreeGroup(QObject* parent, QList<QToolButton*> buttons) : QObject(parent), m_buttons(std::move(buttons)) {
        for (QToolButton* b : m_buttons)
            connect(b, &QToolButton::toggled, this, [this, b](bool on) {
                // A button going up needs nothing from the group, which is what lets all of them
                // be up.
                if (!on)
                    return;
                for (QToolButton* o : m_buttons)
                    if (o != b && o->isChecked()) {
                        // The raised button's toggled signal is blocked, so its own group handler
                        // does not run on the way up.
                        QSignalBlocker block(o);
                        o->setChecked(false);
                    }
            });
    }

private:
    QList<QToolButton*> m_buttons;
};

}  // namespace

// ---- building --------------------------------------------------------------------

TDXFForm::TDXFForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    // WA_DeleteOnClose frees the window on close. build must run before FormCreate because
    // FormCreate sets controls that build creates.
    setObjectName(QStringLiteral("DXFForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    keepOnScreen(this);
    build();
    FormCreate();
}

TDXFForm::~TDXFForm() = default;

void TDXFForm::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Panel1: the tool bar.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    OpenBtn = toolButton(Panel1, "OpenBtn", picture("document-open", "dxf-open"), QStringLiteral("Open DXF File"), false);
    SpeedButton9 = toolButton(Panel1, "SpeedButton9", picture("view-refresh", "dxf-redraw"), QStringLiteral("ReDraw"), false);
    ZoomBound = toolButton(Panel1, "ZoomBound", bundledIcon("dxf-zoom-window"), QStringLiteral("Zoom Bound Rectangle"), true);
    ZoomButton = toolButton(Panel1, "ZoomButton", bundledIcon("dxf-zoom-realtime"), QStringLiteral("Zoom Real Time"), true);
    MoveButton = toolButton(Panel1, "MoveButton", bundledIcon("dxf-move"), QStringLiteral("Move"), true);
    ViewAllBtn = toolButton(Panel1, "ViewAllBtn", bundledIcon("dxf-view-all"), QStringLiteral("View All"), true);
    Origin = toolButton(Panel1, "Origin", bundledIcon("dxf-origin"), QStringLiteral("Set New Origin"), true);
    MirrorX = toolButton(Panel1, "MirrorX", bundledIcon("dxf-mirror-x"), QStringLiteral("Mirror X"), true);
    MirrorY = toolButton(Panel1, "MirrorY", bundledIcon("dxf-mirror-y"), QStringLiteral("Mirror Y"), true);
    auto sep = [&] {
        auto* s = new QFrame(Panel1);
        s->setFrameShape(QFrame::VLine);
        s->setFrameShadow(QFrame::Sunken);
        bar->addWidget(s);
    };
    bar->addWidget(OpenBtn);
    bar->addWidget(SpeedButton9);
    sep();
    for (QToolButton* b : {ZoomBound, ZoomButton, MoveButton, ViewAllBtn})
        bar->addWidget(b);
    sep();
    for (QToolButton* b : {Origin, MirrorX, MirrorY})
        bar->addWidget(b);
    bar->addStretch(1);
    // Two independent free groups: the four view modes, and origin/mirror. Pressing Mirror X, for
    // example, raises a pending Set New Origin.
    new FreeGroup(this, {ZoomBound, ZoomButton, MoveButton, ViewAllBtn});
    new FreeGroup(this, {Origin, MirrorX, MirrorY});
    root->addWidget(Panel1);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto* area = new QGridLayout;
    area->setSpacing(0);
    Canvas = new DxfCanvas(this);
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    // Both bars start in the middle of a fixed range. The handlers pass the view the previous and
    // the new position, so only the difference matters.
    for (QScrollBar* s : {ScrollBar1, ScrollBar2}) {
        s->setRange(DxfView::kScrollMin, DxfView::kScrollMax);
        s->setValue(DxfView::kScrollMid);
        s->setPageStep(1);
        s->setFocusPolicy(Qt::NoFocus);
    }
    auto* corner = new QWidget(this);
    corner->setObjectName(QStringLiteral("Panel3"));
    area->addWidget(Canvas, 0, 0);
    area->addWidget(ScrollBar1, 0, 1);
    area->addWidget(ScrollBar2, 1, 0);
    area->addWidget(corner, 1, 1);
    middle->addLayout(area, 1);

    // Panel2: modes, layers, input and colours.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* side = new QVBoxLayout(Panel2);
    side->setContentsMargins(6, 4, 6, 4);

    auto* snapBox = new QGroupBox(QStringLiteral("Snap Mode"), Panel2);
    auto* snapRow = new QHBoxLayout(snapBox);
    EndSn = speedButton(snapBox, "EndSn", QStringLiteral("E"), QStringLiteral("End Point"));
    MidSn = speedButton(snapBox, "MidSn", QStringLiteral("M"), QStringLiteral("Middle point"));
    CenSn = speedButton(snapBox, "CenSn", QStringLiteral("C"), QStringLiteral("Center of Circle"));
    NearSn = speedButton(snapBox, "NearSn", QStringLiteral("N"), QStringLiteral("Nearest Point"));
    NonSn = speedButton(snapBox, "NonSn", QStringLiteral("S"), QStringLiteral("None"));
    // QButtonGroup is exclusive by default, so exactly one snap mode is down; None starts checked.
    m_snapGroup = new QButtonGroup(this);
    for (QToolButton* b : {EndSn, MidSn, CenSn, NearSn, NonSn}) {
        m_snapGroup->addButton(b);
        snapRow->addWidget(b);
    }
    NonSn->setChecked(true);
    side->addWidget(snapBox);

    auto* lockBox = new QGroupBox(QStringLiteral("Lock"), Panel2);
    auto* lockRow = new QHBoxLayout(lockBox);
    SpeedButton5 = speedButton(lockBox, "SpeedButton5", QStringLiteral("Vx"), QStringLiteral("XLock"));
    SpeedButton6 = speedButton(lockBox, "SpeedButton6", QStringLiteral("Hy"), QStringLiteral("YLock"));
    SpeedButton7 = speedButton(lockBox, "SpeedButton7", QStringLiteral("U"), QStringLiteral("Unlock"));
    // Exclusive like the snap group; Unlock starts checked.
    m_lockGroup = new QButtonGroup(this);
    for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7}) {
        m_lockGroup->addButton(b);
        lockRow->addWidget(b);
    }
    lockRow->addStretch(1);
    SpeedButton7->setChecked(true);
    side->addWidget(lockBox);

    auto* layers = new QLabel(QStringLiteral("Layers"), Panel2);
    layers->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("List of Layers"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(10);
    CheckBox1 = new QCheckBox(QStringLiteral("Visible"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Visibility of selected Layer"));
    auto* layerRow = new QHBoxLayout;
    layerRow->addWidget(layers);
    layerRow->addWidget(ComboBox1, 1);
    layers->setBuddy(ComboBox1);
    side->addLayout(layerRow);
    side->addWidget(CheckBox1);

    auto* input = new QGroupBox(QStringLiteral("Input Into Program"), Panel2);
    auto* inputRow = new QHBoxLayout(input);
    CheckBox3 = new QCheckBox(QStringLiteral("X"), input);
    CheckBox4 = new QCheckBox(QStringLiteral("Y"), input);
    CheckBox5 = new QCheckBox(QStringLiteral("R"), input);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    inputRow->addWidget(CheckBox3);
    inputRow->addWidget(CheckBox4);
    inputRow->addWidget(CheckBox5);
    side->addWidget(input);
    CheckBox7 = new QCheckBox(QStringLiteral("Click In NEW Line"), Panel2);
    CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
    CheckBox7->setToolTip(QStringLiteral("Click or Press L"));
    side->addWidget(CheckBox7);
    OnTop = new QCheckBox(QStringLiteral("OnTop"), Panel2);
    OnTop->setObjectName(QStringLiteral("OnTop"));
    side->addWidget(OnTop);

    CheckBox2 = new QCheckBox(QStringLiteral("Show Tool"), Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto* radRow = new QHBoxLayout;
    radRow->addWidget(CheckBox2);
    auto* rad = new QLabel(QStringLiteral("Rad"), Panel2);
    rad->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(kToolRadius, Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEnabled(false);
    rad->setBuddy(Edit1);
    radRow->addWidget(rad);
    radRow->addWidget(Edit1, 1);
    // Wide enough for a value like "00.0000" plus a margin.
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("00.0000")) + 12);
    side->addLayout(radRow);
    CheckBox6 = new QCheckBox(QStringLiteral("Show Path"), Panel2);
    CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    // Show Path is enabled only while Show Tool is checked (see CheckBox2Click).
    CheckBox6->setEnabled(false);
    side->addWidget(CheckBox6);

    ColorG = new ColorGrid(Panel2);
    ColorG->setObjectName(QStringLiteral("ColorG"));
    ColorG->setToolTip(QStringLiteral("Left Click FG  Right Click BG"));
    side->addWidget(ColorG);
    side->addStretch(1);
    // On a low screen the panel scrolls rather than pushing the window off it.
    auto* sideScroll = new QScrollArea(this);
    sideScroll->setObjectName(QStringLiteral("Panel2Scroll"));
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideScroll->setWidgetResizable(true);
    sideScroll->setWidget(Panel2);
    // Reserves room for the vertical scroll bar, so that when it appears it does not cover the
    // panel's controls. The horizontal bar is always off.
    sideScroll->setMinimumWidth(Panel2->minimumSizeHint().width() +
                                sideScroll->verticalScrollBar()->sizeHint().width());
    sideScroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    sideScroll->setFocusPolicy(Qt::NoFocus);
    middle->addWidget(sideScroll);
    root->addLayout(middle, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(true);
    // Seven panels: 0 and 1 hold the raw mouse X/Y, 2 holds "Locked", 3 to 5 hold the picked
    // point's X/Y/R, and 6 takes the remaining width with stretch 1. Panels 2 and 6 are 50 pixels
    // minimum and the rest 110.
    const char* texts[] = {"X:", "Y:", "Locked", "X:", "Y:", "R:", ""};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromLatin1(texts[i]), status);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setMinimumWidth(i == 2 || i == 6 ? 50 : 110);
        l->setFrameShape(QFrame::StyledPanel);
        status->addWidget(l, i == 6 ? 1 : 0);
        StatusPanels << l;
    }
    root->addWidget(status);

    // Handlers.
    auto on = [this](QAbstractButton* b, void (TDXFForm::*h)()) {
        // Connects a button's clicked signal to a member handler run inside guarded; the member
        // pointer is captured by value.
        connect(b, &QAbstractButton::clicked, this, [this, h] { guarded([&] { (this->*h)(); }); });
    };
    on(OpenBtn, &TDXFForm::OpenBtnClick);
    on(SpeedButton9, &TDXFForm::SpeedButton9Click);
    on(ZoomBound, &TDXFForm::ZoomBoundClick);
    on(ZoomButton, &TDXFForm::ZoomButtonClick);
    on(MoveButton, &TDXFForm::MoveButtonClick);
    on(ViewAllBtn, &TDXFForm::ViewAllBtnClick);
    on(Origin, &TDXFForm::OriginClick);
    on(MirrorX, &TDXFForm::MirrorXClick);
    on(MirrorY, &TDXFForm::MirrorYClick);
    on(SpeedButton5, &TDXFForm::SpeedButton5Click);
    on(SpeedButton6, &TDXFForm::SpeedButton6Click);
    // Only the four real snap buttons run SnapButtonClick; None is never connected.
    for (QToolButton* b : {EndSn, MidSn, CenSn, NearSn})
        on(b, &TDXFForm::SnapButtonClick);
    on(CheckBox1, &TDXFForm::CheckBox1Click);
    on(CheckBox2, &TDXFForm::CheckBox2Click);
    on(CheckBox6, &TDXFForm::CheckBox6Click);
    on(OnTop, &TDXFForm::OnTopClick);
    // Only this handler runs outside guarded.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) { guarded([&] { ScrollBar1Change(v); }); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) { guarded([&] { ScrollBar2Change(v); }); });
    // Finishing an edit of the radius or changing a colour repaints the whole image.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { guarded([&] { FormPaint(); }); });
    connect(ColorG, &ColorGrid::changed, this, [this] { guarded([&] { FormPaint(); }); });
    attachNumericField(Edit1, activeEditorFields);

    // Keys reach the window before the focused control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // StrongFocus lets the canvas take focus by click or tab, so pick keys arrive with the canvas
    // as target.
    Canvas->setFocusPolicy(Qt::StrongFocus);
    installToolHelp(this, kHelpContext);
    // Design size until placeWindow applies the stored size at the first show.
    resize(kDesignWidth, kDesignHeight);
}

// ---- life cycle ------------------------------------------------------------------

void TDXFForm::FormCreate() {
    // Loads the stored folder, the on-top and input choices, and the colour indices. The view size
    // starts at 10.
    const AppSettings& s = toolHost().settings();
    m_dir = s.DXFDir;
    OnTop->setChecked(s.DXFOnTop);
    // Set before the window is first shown, so it takes effect without showing the window again.
    setWindowFlag(Qt::WindowStaysOnTopHint, s.DXFOnTop);
    CheckBox7->setChecked(s.NewLineClick);
    CheckBox3->setChecked(s.DXFXInput);
    CheckBox4->setChecked(s.DXFYInput);
    CheckBox5->setChecked(s.DXFRInput);
    ColorG->setBackgroundIndex(s.DXFBackgroundColor);
    ColorG->setForegroundIndex(s.DXFForegroundColor);
    m_v.ViewSize = 10;
    Canvas->setCursor(Qt::CrossCursor);
}

// An open window is only raised; a hidden one is shown, which runs showEvent.
void TDXFForm::showTool() {
    if (isVisible()) {
        bringToFront(this);
        return;
    }
    show();
}

void TDXFForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only a show started by the program places the window and runs FormShow. A spontaneous show
    // from the window system, such as restoring a minimised window, leaves the place alone.
    if (!e->spontaneous())
        guarded([&] {
            placeWindow();
            FormShow();
        });
}

void TDXFForm::placeWindow() {
    const AppSettings& s = toolHost().settings();
    // The stored place is used only when DXFWindowPos is set and both stored sizes are positive; a
    // zero size falls back to the design size.
    if (s.DXFWindowPos && s.DXFWidth > 0 && s.DXFHeight > 0) {
        // The stored frame corner and client size, kept on the screen.
        resize(s.DXFWidth, s.DXFHeight);
        fitToScreen(this);
        // The stored corner is a frame corner and the size is a client size, matching what
        // closeEvent saves.
        placeFrameInArea(this, QPoint(s.DXFLeft, s.DXFTop), windowArea(this));
    } else {
        resize(kDesignWidth, kDesignHeight);
        fitToScreen(this);
    }
}

void TDXFForm::FormShow() {
    // Any show that is not from a selection resets the view size to 10.
    if (Tag != dmFromSelection)
        m_v.ViewSize = 10;
    // The drawing is fitted into the drawing area of the window's size. The window
    // keeps its place and size when a drawing is loaded into it.
    layout()->activate();
    if (Tag == dmFromSelection)
        drawFromSelection();
}

void TDXFForm::closeEvent(QCloseEvent* e) {
    AppSettings& s = toolHost().settings();
    // Stores the frame's top-left corner with the client width and height, the pair placeWindow
    // reads back.
    const QRect g = frameGeometry();
    s.DXFLeft = g.left();
    s.DXFTop = g.top();
    s.DXFHeight = height();
    s.DXFWidth = width();
    // Comparing with this keeps a newer window's pointer from being cleared by an older window
    // closing.
    if (DXFForm == this)
        DXFForm.clear();
    e->accept();  // the window is freed (WA_DeleteOnClose)
}

// ---- drawings --------------------------------------------------------------------

void TDXFForm::resetScrollBars() {
    // The last positions go back to the middle, so the next scroll difference is measured from the
    // middle. Signals are blocked so resetting the value does not scroll the view.
    m_lastScroll1 = m_lastScroll2 = DxfView::kScrollMid;
    for (QScrollBar* s : {ScrollBar1, ScrollBar2}) {
        QSignalBlocker block(s);
        s->setRange(DxfView::kScrollMin, DxfView::kScrollMax);
        s->setValue(DxfView::kScrollMid);
    }
}

void TDXFForm::OpenBtnClick() {
    // Any crosshair left on the canvas is removed before the dialog opens.
    if (m_crossDrawn) {
        m_crossDrawn = false;
        Canvas->update();
    }
    OpenFileRequest req;
    req.title = QStringLiteral("Open");
    req.dir = m_dir;
    // Files on Linux name their extension in either case.
    req.filter = QStringLiteral("DXF File|*.DXF;*.dxf|All Files \"*.*\"|*.*");
    req.readOnly = false;
    const QStringList files = dialogs().openFiles(this, req);
    // Only the first chosen file is read.
    if (!files.isEmpty()) {
        const QString path = files.first();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored on both paths, because an exception skips the restore in the
        // try block.
        try {
            DxfDrawing d = readDxfFile(path);
            QApplication::restoreOverrideCursor();
            resetScrollBars();
            setWindowTitle(QStringLiteral("DXF Drawing file ") + path);
            setDrawing(std::move(d));
            // From here, mouse moves over the canvas track and pick points.
            m_tracking = true;
        } catch (const KorvError& err) {
            QApplication::restoreOverrideCursor();
            // The drawing shown before stays.
            showMessage(this, err.message(), kTitle, QMessageBox::Warning);
        }
        FormShow();
    }
    showTool();
    Canvas->setFocus();
    // Runs even when the dialog is cancelled, so the current drawing is refitted to the canvas
    // with all view modes up.
    ViewAllBtnClick();
}

void TDXFForm::setDrawing(DxfDrawing&& d) {
    m_d = std::move(d);
    // Layers are built from the new drawing before the layer list is refilled from them.
    m_d.buildLayers();
    fillLayers();
}

void TDXFForm::fillLayers() {
    // Signals stay blocked while the list is rebuilt, and ComboBox1Change is called once at the
    // end instead. With no layers the index stays -1 and Visible is unchecked.
    QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (const QString& l : m_d.Layers)
        ComboBox1->addItem(l);
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
}

void TDXFForm::drawFromSelection() {
    ProgramEditor* ed = toolHost().activeEditor();
    // Needs an active editor with a non-empty selection; otherwise the current drawing stays.
    if (!ed || ed->selLength() == 0)
        return;
    const QStringList lines = SplitBlocks(ed->selectedText());
    if (lines.isEmpty() || lines.first().isEmpty())
        return;  // nothing to draw, as with no selection
    // The block reader starts from StartX, StartY and StartMode before the selected lines are
    // read.
    m_blocks.start(StartX, StartY, StartMode);
    // The old drawing is cleared first, so on an out-of-range block the window repaints empty
    // instead of showing the previous drawing.
    m_d.clear();
    fillLayers();
    std::vector<EntityProperty> made;
    const int last = m_blocks.BlocksToEntities(lines, made);
    if (last == DxfBlockReader::kOutOfRange) {
        showMessage(this, QStringLiteral("G Code out of Range"), QStringLiteral("DXF Form"));
        FormPaint();
        return;
    }
    DxfDrawing d;
    d.Entities = std::move(made);
    setDrawing(std::move(d));
    // Moves the editor's caret to the start of the selection.
    ed->setCaretPos(ed->selStart());
    m_v.setUp(0, 0, Canvas->width(), Canvas->height());
    m_v.fitExtents(m_d);
    FormPaint();
    Canvas->setFocus();
    // Tracking is on, as after opening a file.
    m_tracking = true;
}

// ---- view ------------------------------------------------------------------------

const Extended* TDXFForm::toolRadius(Extended& storage) const {
    // An unreadable radius shows the usual marker instead of failing each paint.
    if (!CheckBox2->isChecked() || !TryStrToFloat(Edit1->text(), &storage))
        return nullptr;
    return &storage;
}

void TDXFForm::FormPaint() {
    Extended r;
    m_v.setUp(0, 0, Canvas->width(), Canvas->height(), toolRadius(r));
    // At least 1 by 1 pixel, so a collapsed canvas still gets a valid image.
    const QSize size(std::max(1, Canvas->width()), std::max(1, Canvas->height()));
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    paintDxfDrawing(m_image, m_d, m_v, ColorG->foregroundColor(), ColorG->backgroundColor());
    // The new image has no crosshair, so none is drawn until the next tracked mouse move.
    m_crossDrawn = false;
    Canvas->update();
}

void TDXFForm::ViewAllBtnClick() {
    // Leaves every view mode and raises the four mode buttons with their signals blocked, then
    // resets the scroll bars and fits the drawing's extents to the canvas.
    m_zoomRealTime = m_moveMode = m_zoomWindow = false;
    for (QToolButton* b : {ZoomBound, ZoomButton, MoveButton, ViewAllBtn}) {
        QSignalBlocker block(b);
        b->setChecked(false);
    }
    Canvas->setCursor(Qt::CrossCursor);
    resetScrollBars();
    m_v.setUp(0, 0, Canvas->width(), Canvas->height());
    m_v.fitExtents(m_d);
    FormPaint();
}

void TDXFForm::ZoomBoundClick() {
    // Entering or leaving a view mode forces Unlock and no snap. The mode follows the button's
    // checked state, so a second click on the same button turns it off.
    SpeedButton7->setChecked(true);
    NonSn->setChecked(true);
    m_zoomWindow = ZoomBound->isChecked();
    m_zoomRealTime = m_moveMode = false;
    Canvas->setCursor(Qt::CrossCursor);
}

void TDXFForm::ZoomButtonClick() {
    SpeedButton7->setChecked(true);
    NonSn->setChecked(true);
    m_zoomRealTime = ZoomButton->isChecked();
    m_zoomWindow = m_moveMode = false;
    Canvas->setCursor(m_zoomRealTime ? screenCursor(crZoom) : QCursor(Qt::CrossCursor));
}

void TDXFForm::MoveButtonClick() {
    SpeedButton7->setChecked(true);
    NonSn->setChecked(true);
    m_moveMode = MoveButton->isChecked();
    m_zoomWindow = m_zoomRealTime = false;
    Canvas->setCursor(m_moveMode ? screenCursor(crMove) : QCursor(Qt::CrossCursor));
}

void TDXFForm::MirrorXClick() {
    // The mirrored drawing is refitted. Raising the button straight away makes this checkable
    // button act as a push button.
    m_d.mirrorX();
    ViewAllBtnClick();
    MirrorX->setChecked(false);
}

void TDXFForm::MirrorYClick() {
    m_d.mirrorY();
    ViewAllBtnClick();
    MirrorY->setChecked(false);
}

void TDXFForm::OriginClick() {
    // Only arms the origin pick and explains it; FormClick moves the origin on the next click.
    if (Origin->isChecked())
        showMessage(this, QStringLiteral("Click On New Origin or Click Origin Button to Cancel"),
                    QStringLiteral("Set Origin"));
}

void TDXFForm::ComboBox1Change() {
    const int i = ComboBox1->currentIndex();
    QSignalBlocker block(CheckBox1);
    // Visible is ticked only for an index inside LayerVisible whose flag is 1.
    CheckBox1->setChecked(i >= 0 && i < static_cast<int>(m_d.LayerVisible.size()) && m_d.LayerVisible[i] == 1);
}

void TDXFForm::CheckBox1Click() {
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= static_cast<int>(m_d.LayerVisible.size())) {
        QSignalBlocker block(CheckBox1);
        // With no layer selected the box cannot be set, so it goes back off.
        CheckBox1->setChecked(false);  // no drawing, no layer to change
        return;
    }
    m_d.LayerVisible[i] = CheckBox1->isChecked() ? 1 : 0;
    FormPaint();
}

void TDXFForm::CheckBox2Click() {
    if (CheckBox2->isChecked()) {
        Edit1->setEnabled(true);
        CheckBox6->setEnabled(true);
    } else {
        // Unchecking puts the default radius back and disables both the radius field and Show
        // Path. The repaint then shows or hides the tool marker.
        Edit1->setText(kToolRadius);
        CheckBox6->setEnabled(false);
        Edit1->setEnabled(false);
    }
    FormPaint();
}

void TDXFForm::OnTopClick() {
    setStaysOnTop(this, OnTop->isChecked());
}

void TDXFForm::ScrollBar1Change(int pos) {
    // The view receives the previous and the new position, and the new one is stored only after
    // painting. For example, a move from position p to p+1 scrolls by one step.
    m_v.scrollVertical(m_lastScroll1, pos);
    FormPaint();
    m_lastScroll1 = pos;
}

void TDXFForm::ScrollBar2Change(int pos) {
    m_v.scrollHorizontal(m_lastScroll2, pos);
    FormPaint();
    m_lastScroll2 = pos;
}

QRect TDXFForm::band() const {
    // Empty unless a zoom-window drag is in progress. Normalising gives a positive size when
    // dragging up or left.
    if (!m_dragging || !m_zoomWindow)
        return {};
    return QRect(QPoint(m_bandX1, m_bandY1), QPoint(m_bandX2, m_bandY2)).normalized();
}

void TDXFForm::FormMouseDown(QPoint p, Qt::MouseButton b) {
    // A drag starts only with the left button while a view mode is on. Both band corners and the
    // drag anchor start at the press point.
    if (b != Qt::LeftButton || !(m_zoomRealTime || m_moveMode || m_zoomWindow))
        return;
    m_cursorPxX = m_bandX1 = m_bandX2 = p.x();
    m_cursorPxY = m_bandY1 = m_bandY2 = p.y();
    m_dragging = true;
}

void TDXFForm::FormMouseUp(QPoint, Qt::MouseButton b) {
    if (b != Qt::LeftButton || !m_dragging)
        return;
    // Zoom window is applied once, on release, from the band corners; move and real-time zoom were
    // already applied during the drag.
    if (m_zoomWindow)
        m_v.zoomWindow(m_bandX1, m_bandY1, m_bandX2, m_bandY2);
    m_dragging = false;
    FormPaint();
}

// ---- snapping and picking --------------------------------------------------------

SnapMode TDXFForm::snapMode() const {
    // Checked in this order. The exclusive group leaves one button down, and None falls through to
    // the last return.
    if (EndSn->isChecked())
        return SnapMode::End;
    if (MidSn->isChecked())
        return SnapMode::Middle;
    if (CenSn->isChecked())
        return SnapMode::Center;
    if (NearSn->isChecked())
        return SnapMode::Nearest;
    return SnapMode::None;
}

SnapLock TDXFForm::lock() const {
    if (SpeedButton5->isChecked())
        return SnapLock::X;
    if (SpeedButton6->isChecked())
        return SnapLock::Y;
    return SnapLock::None;
}

bool TDXFForm::viewModeDown() const {
    // View All is not counted, because ViewAllBtnClick raises it at once.
    return ZoomBound->isChecked() || ZoomButton->isChecked() || MoveButton->isChecked();
}

void TDXFForm::FormMouseMove(QPoint p) {
    if (m_dragging) {
        // The difference is the previous position minus the current one, and the anchor then moves
        // so each step is incremental. A move from x=100 to x=90 gives dx=10. Real-time zoom uses
        // only dy.
        const int dx = m_cursorPxX - p.x();
        const int dy = m_cursorPxY - p.y();
        m_cursorPxX = p.x();
        m_cursorPxY = p.y();
        if (m_moveMode) {
            m_v.move(dx, dy);
            FormPaint();
        } else if (m_zoomRealTime) {
            m_v.zoomRealTime(dy);
            FormPaint();
        } else if (m_zoomWindow) {
            m_bandX2 = p.x();
            m_bandY2 = p.y();
            Canvas->update();
        }
        updateStatus(p);
        return;
    }
    // Outside a drag, nothing is tracked until a drawing is loaded or drawn from a selection.
    if (!m_tracking)
        return;
    const float u = m_v.UnitsPerPixel;
    const SnapLock lk = lock();
    // X lock keeps the last click's pixel column and Y lock keeps its row, so the cursor slides
    // along a vertical or horizontal line.
    m_cursorPxX = lk == SnapLock::X ? m_lastClickPxX : p.x();
    m_cursorPxY = lk == SnapLock::Y ? m_lastClickPxY : p.y();
    m_pointR = 0;
    const SnapMode mode = snapMode();
    // With no snap, the point is the raw cursor position and always counts as valid.
    if (mode == SnapMode::None) {
        m_pointValid = true;
        m_pointX = m_v.xAt(m_cursorPxX);
        m_pointY = m_v.yAt(m_cursorPxY);
    } else {
        // With a snap, a locked coordinate comes from the last inserted point, not from the pixel,
        // before the search.
        m_pointX = lk == SnapLock::X ? m_lastInsertX : m_v.xAt(m_cursorPxX);
        m_pointY = lk == SnapLock::Y ? m_lastInsertY : m_v.yAt(m_cursorPxY);
        const SnapResult r = snapSearch(m_d, mode, lk, m_pointX, m_pointY, m_v.MarkerRadius);
        // When nothing is found within the marker radius, the point is invalid. The status then
        // shows blanks and a click inserts nothing.
        m_pointValid = r.snapped;
        if (r.snapped) {
            m_pointX = r.x;
            m_pointY = r.y;
            m_pointR = r.r;
            // Maps the snapped point back to pixels, with y flipped because screen y grows
            // downward. With u=0.01 and ViewOriginX=0, X=1.5 gives pixel 150. With Bottom=400 and
            // ViewOriginY=0, Y=1 gives (4-1)/0.01 = 300.
            m_cursorPxX = DxfView::toPixel(static_cast<double>((static_cast<Extended>(m_pointX) - m_v.ViewOriginX) / u));
            m_cursorPxY = DxfView::toPixel(
                static_cast<double>((static_cast<Extended>(m_v.Bottom) * u - m_pointY + m_v.ViewOriginY) / u));
        }
    }
    m_crossDrawn = true;
    // The crosshair sits on the snapped pixel when a snap was found, otherwise on the (possibly
    // locked) cursor.
    m_crossPxX = m_cursorPxX;
    m_crossPxY = m_cursorPxY;
    Canvas->update();
    updateStatus(p);
}

void TDXFForm::updateStatus(QPoint mouse) {
    // Panels 0 and 1 always show the raw mouse position. Panels 3 to 5 show the pick point, and a
    // zero radius is left blank.
    StatusPanels[0]->setText(QStringLiteral("X: ") + formatCoordinate(m_v.xAt(mouse.x())));
    StatusPanels[1]->setText(QStringLiteral("Y: ") + formatCoordinate(m_v.yAt(mouse.y())));
    if (m_pointValid) {
        StatusPanels[3]->setText(QStringLiteral("X: ") + formatCoordinate(m_pointX));
        StatusPanels[4]->setText(QStringLiteral("Y: ") + formatCoordinate(m_pointY));
        StatusPanels[5]->setText(m_pointR == 0 ? QStringLiteral("R: ")
                                               : QStringLiteral("R: ") + formatCoordinate(m_pointR));
    } else {
        StatusPanels[3]->setText(QStringLiteral("X: "));
        StatusPanels[4]->setText(QStringLiteral("Y: "));
        StatusPanels[5]->setText(QStringLiteral("R: "));
    }
}

void TDXFForm::insert(const QString& text) {
    ProgramEditor* ed = toolHost().activeEditor();
    // Nothing is inserted without an active editor or for empty text.
    if (ed && !text.isEmpty())
        ed->insertAtCaret(text);
}

void TDXFForm::FormClick() {
    // An armed origin pick comes before everything else: the drawing's origin moves to the current
    // point, the drawing is refitted and the button is raised.
    if (Origin->isChecked()) {
        m_d.moveOrigin(m_pointX, m_pointY);
        ViewAllBtnClick();
        Origin->setChecked(false);
        return;
    }
    if (m_crossDrawn) {
        m_crossDrawn = false;
        Canvas->update();
    }
    // Nothing is inserted while a view mode is down or when the snap found nothing.
    if (viewModeDown() || !m_pointValid)
        return;
    // The swept line runs from the last click to this one, as wide as the marker's diameter. It is
    // painted straight into the image, so the next FormPaint wipes it.
    if (m_pathStart && CheckBox6->isChecked() && CheckBox2->isChecked()) {
        // The tool's swept path from the last pick, until the next repaint.
        QPainter p(&m_image);
        p.setPen(QPen(ColorG->foregroundColor(), std::max(1, static_cast<int>(m_v.MarkerRadiusPx * 2)),
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m_lastClickPxX, m_lastClickPxY, m_cursorPxX, m_cursorPxY);
    }
    PickWords w;
    // The X, Y, R and new-line boxes decide which words pickText writes.
    w.x = CheckBox3->isChecked();
    w.y = CheckBox4->isChecked();
    w.r = CheckBox5->isChecked();
    w.newLine = CheckBox7->isChecked();
    insert(pickText(w, m_pointX, m_pointY, m_pointR, [](Extended v) { return formatCoordinate(v); }));
    // The inserted point becomes the base for the locks and for the next path segment.
    m_lastInsertX = m_pointX;
    m_lastInsertY = m_pointY;
    m_lastClickPxX = m_cursorPxX;
    m_lastClickPxY = m_cursorPxY;
    m_pathStart = true;
    m_picked = true;
    // After each pick the next one defaults to Unlock with X and Y on and R off.
    SpeedButton7->setChecked(true);
    CheckBox4->setChecked(true);
    CheckBox3->setChecked(true);
    CheckBox5->setChecked(false);
}

void TDXFForm::FormDblClick() {
    // A double click only removes the crosshair.
    if (m_crossDrawn) {
        m_crossDrawn = false;
        Canvas->update();
    }
}

void TDXFForm::SpeedButton5Click() {
    // With no pick yet there is no point to lock to, so a lock button falls back to Unlock.
    if (!m_picked)
        SpeedButton7->setChecked(true);
}

void TDXFForm::SpeedButton6Click() {
    // The Y lock follows the same rule as the X lock.
    SpeedButton5Click();
}

void TDXFForm::SnapButtonClick() {
    // Snaps cannot be chosen while a view mode is down, so the choice goes back to None.
    if (viewModeDown())
        NonSn->setChecked(true);
}

void TDXFForm::SpeedButton9Click() {
    // Forgets the last insert and the path start, so the next pick starts a new path. The repaint
    // wipes any drawn path.
    m_lastInsertX = m_lastInsertY = 0;
    m_pathStart = false;
    FormPaint();
}

void TDXFForm::CheckBox6Click() {
    // Toggling Show Path also starts a new path, without repainting.
    m_lastInsertX = m_lastInsertY = 0;
    m_pathStart = false;
}

bool TDXFForm::FormKeyPress(QChar key, bool enter) {
    // Keys are left alone while the radius field has focus, so typing a radius works, and while a
    // view mode is down.
    if (Edit1->hasFocus() || viewModeDown())
        return false;
    if (enter) {
        // Enter inserts a CR LF line break into the editor.
        insert(QStringLiteral("\r\n"));
        return true;
    }
    // Letters are upper-cased first, so "x" toggles X and "g" is inserted as "G".
    const QChar k = key.toUpper();
    const bool picked = m_picked;
    switch (k.unicode()) {
    case 'V':
        // V and H lock only after a pick; before that they do nothing but still count as used.
        if (picked)
            SpeedButton5->setChecked(true);
        return true;
    case 'H':
        if (picked)
            SpeedButton6->setChecked(true);
        return true;
    case 'U':
        SpeedButton7->setChecked(true);
        return true;
    case 'S':
        NonSn->setChecked(true);
        return true;
    case 'C':
        CenSn->setChecked(true);
        return true;
    case 'M':
        MidSn->setChecked(true);
        return true;
    case 'N':
        NearSn->setChecked(true);
        return true;
    case 'E':
        EndSn->setChecked(true);
        return true;
    case 'X':
        CheckBox3->toggle();
        return true;
    case 'Y':
        CheckBox4->toggle();
        return true;
    case 'R':
        CheckBox5->toggle();
        return true;
    case 'L':
        CheckBox7->toggle();
        return true;
    default:
        break;
    }
    // Digits, ".", "-", G, Z and space go into the editor as typed. Space is excluded while Show
    // Path has focus, so it still toggles that box.
    if (k.isDigit() || k == '.' || k == '-' || k == 'G' || k == 'Z' || (k == ' ' && !CheckBox6->hasFocus())) {
        insert(QString(k));
        return true;
    }
    return false;
}

bool TDXFForm::eventFilter(QObject* o, QEvent* e) {
    // A key goes first to the focused control, then up to its parents: look at it
    // once, at the control it was sent to.
    QWidget* target = focusWidget() ? focusWidget() : this;
    if (e->type() == QEvent::KeyPress && o == target) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl and Alt combinations are passed on untouched, so shortcuts keep working.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const QString t = k->text();
        // Only Enter or keys that produce a single character are offered to FormKeyPress.
        if (enter || t.size() == 1) {
            bool used = false;
            guarded([&] { used = FormKeyPress(t.isEmpty() ? QChar() : t[0], enter); });
            // The canvas has nothing more to do with a key the window used; other
            // controls still receive it.
            return used && o == Canvas;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- canvas ----------------------------------------------------------------------

DxfCanvas::DxfCanvas(TDXFForm* form) : QWidget(form), m_form(form) {
    setObjectName(QStringLiteral("DxfCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DxfCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Everything drawn after the image inverts the pixels under it, so it shows on any background
    // whatever the pen colour.
    p.drawImage(0, 0, m_form->image());
    // Crosshair, marker and zoom band invert what lies under them.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setBrush(Qt::NoBrush);
    if (m_form->crossDrawn()) {
        p.setPen(QPen(Qt::black, 1));
        const QPoint c = m_form->crossPx();
        const int r = static_cast<int>(m_form->view().MarkerRadiusPx);
        // A circle of the marker's pixel radius, with lines across the full width and height
        // through its centre.
        p.drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)));
        p.drawLine(c.x(), height(), c.x(), 0);
        p.drawLine(0, c.y(), width(), c.y());
    }
    const QRect band = m_form->band();
    if (!band.isNull()) {
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(band);
    }
}

void DxfCanvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Re-renders the image at the new canvas size.
    guarded([&] { m_form->FormPaint(); });
}

void DxfCanvas::mousePressEvent(QMouseEvent* e) {
    // Marks the start of a possible click. Taking focus makes later keys target the canvas.
    m_pressed = true;
    setFocus();
    const QPoint p = e->position().toPoint();
    const Qt::MouseButton b = e->button();
    guarded([&] { m_form->FormMouseDown(p, b); });
}

void DxfCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    guarded([&] { m_form->FormMouseMove(p); });
}

void DxfCanvas::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const Qt::MouseButton b = e->button();
    // The drag ends before the click is handled, so a released zoom or move is complete before
    // FormClick looks at the view modes.
    guarded([&] { m_form->FormMouseUp(p, b); });
    // A click is a press and a release of the left button; the release that ends
    // a double click is no second click.
    if (b == Qt::LeftButton && m_pressed && rect().contains(p))
        guarded([&] { m_form->FormClick(); });
    m_pressed = false;
}

void DxfCanvas::mouseDoubleClickEvent(QMouseEvent*) {
    // Clearing the press flag keeps the release after a double click from being treated as a
    // click.
    m_pressed = false;
    guarded([&] { m_form->FormDblClick(); });
}

}  // namespace korv
