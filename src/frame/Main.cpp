#include "frame/Main.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/registry.h"
#include "frame/CalcBridge.h"
#include "frame/CodeHlp.h"
#include "frame/Error.h"
#include "frame/Edit.h"
#include "frame/RecentMenu.h"
#include "platform/colors.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/icons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

TFrameForm* FrameForm = nullptr;
QPointer<TEditForm> EditForm;
QPointer<TGcodeHelpForm> GcodeHelpForm;

TEditForm* ActiveEditor() {
    return FrameForm ? FrameForm->ActiveEditor() : nullptr;
}

namespace {

struct ButtonDef {
    const char* name;
    const char* hint;
    bool shown;
    bool enabled;
    const char* icon;  // picture: a desktop theme name (bundled fallback) or "=" and our own
};

// A standard action's picture comes from the desktop theme, falling back on the
// bundled one; "=name" is one of the system's own pictures.
QIcon buttonIcon(const char* icon) {
    const QString name = QString::fromLatin1(icon);
    return name.startsWith('=') ? korv::bundledIcon(name.mid(1)) : korv::themeIcon(name);
}

// Speed bar, left to right, with its start state.
const ButtonDef kSpeedBar[] = {
    {"FileNew", "New File", true, true, "document-new"},
    {"FileOpen", "Open File", true, true, "document-open"},
    {"FileSave", "Save", false, false, "document-save"},
    {"Undo", "Undo", false, false, "edit-undo"},
    {"PrintSetup", "Printer Set Up", false, true, "document-page-setup"},
    {"Print", "Print", false, true, "document-print"},
    {"Cut", "Cut", false, false, "edit-cut"},
    {"Copy", "Copy", false, false, "edit-copy"},
    {"Paste", "Paste", false, false, "edit-paste"},
    {"Find", "Find", false, true, "edit-find"},
    {"Replace", "Replace", false, true, "edit-find-replace"},
    {"ColorView", "B&W or Color Code", false, false, "=color-code"},
    {"RemoveLines", "Erase Empty Lines", false, true, "=erase-empty-lines"},
    {"DXF", "DXF File Window", false, true, "=dxf"},
    {"SendDXF", "Send To DXF Window", false, false, "=send-to-dxf"},
    {"SpeedButton1", "Trace", false, true, "=trace"},
    {"Trace", "Trace", false, true, "=trace"},
    {"Calculator", "Calculator", true, true, "accessories-calculator"},
    {"SpedFeedCalc", "Speed & Feed Calculator", false, true, "=speed-feed"},
    {"DownLoad", "DownLoad", true, true, "=transfer-down"},
    {"Upload", "UpLoad", false, true, "=transfer-up"},
};

// The speed-bar buttons an editor window shows (and the last one hides).
const char* const kEditorButtons[] = {"FileSave", "Cut", "SpedFeedCalc", "Copy", "Paste", "Find",
                                      "Replace", "Undo", "Trace", "RemoveLines", "PrintSetup", "Print",
                                      "Upload", "DXF", "SendDXF"};

struct ToolDef {
    const char* name;
    const char* hint;
    const char* handler;
    const char* icon;  // our own picture in resources/icons
};

// Cycle tool bar, top to bottom.
const ToolDef kToolBar[] = {
    {"BoltCircleBtn", "Bolt Holes Circle", "BoltCircle1Click", "bolt-circle"},
    {"OnCircleBtn", "Bolt Holes Arc", "OnCircle1Click", "bolt-arc"},
    {"GridXYBtn", "Holes GridXY", "GridXY1Click", "grid-xy"},
    {"GridYXBtn", "Holes GridYX", "GridYX1Click", "grid-yx"},
    {"OnRectBtn", "Holes OnRectangle", "OnRectangle1Click", "holes-rectangle"},
    {"LineAtAngleBtn", "Bolt Holes Line", "LineAtAngle1Click", "holes-line"},
    {"ODCircleBtn", "Mill OD Circle", "ODCircle1Click", "mill-od-circle"},
    {"IDCircleBtn", "Mill ID Circle", "IDCircle1Click", "mill-id-circle"},
    {"FullSlotBtn", "Mill Full Slot", "FullSlot1Click", "slot-full"},
    {"SlotContourBtn", "Mill Contour of Slot", "ContourSlot1Click", "slot-contour"},
    {"FaceXBtn", "Mill Face in X Direction", "Xdir1Click", "face-x"},
    {"FaceYBtn", "Mill Face In Y Dir", "Ydir1Click", "face-y"},
    {"ZigZagXBtn", "Mill Face Pocket ZigZag X Dir", "ZigZagXdir1Click", "zigzag-x"},
    {"ZigZagYBtn", "Mill Face Pocket ZigZag Y Dir", "ZigZagYdir1Click", "zigzag-y"},
    {"SpiralXBtn", "Mill Pocket Spiral In X Dir", "SpiralXdir1Click", "spiral-x"},
    {"SpiralYBtn", "Mill Pocket Spiral In Y Dir", "SpiralYdir1Click", "spiral-y"},
    {"RoundInXBtn", "Round Milling Inside in X Dir", "Xdir2Click", "round-inside-x"},
    {"RoundInYBtn", "", "Ydir2Click", "round-inside-y"},
    {"RoundOutBtn", "Round Milling Outside", "OutSide1Click", "round-outside"},
    {"Reverse", "Reverse Order", "Reverse1Click", "reverse-order"},
    {"MirrorXBtn", "Mirror X", "MirrorX1Click", "mirror-x"},
    {"MirrorYBtn", "Mirror Y", "MirrorY1Click", "mirror-y"},
    {"RotateBtn", "Rotate", "Rotate1Click", "rotate"},
    {"MoveBtn", "Move", "Transfer1Click", "move"},
};

}  // namespace

TFrameForm::TFrameForm(QWidget* parent) : QMainWindow(parent) {
    FrameForm = this;
    korv::setToolHost(this);
    setObjectName("FrameForm");
    setWindowTitle(QStringLiteral("Quillmark"));
    korv::registerCursors();
    korv::setHelpContext(this, 63);
    korv::installHelpKey(this);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("MDIArea");
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        m_activationHistory.removeAll(nullptr);
        QMdiSubWindow* previous = m_activationHistory.isEmpty() ? nullptr : m_activationHistory.last().data();
        if (sub) {
            m_activationHistory.removeAll(sub);
            m_activationHistory.append(sub);
        }
        mergeMenus();
        if (previous && sub && previous != sub)
            if (auto* left = qobject_cast<TEditForm*>(previous->widget()))
                left->keysLeaving();
        if (TEditForm* ed = sub ? qobject_cast<TEditForm*>(sub->widget()) : nullptr) {
            ed->takeKeysBack();
            ed->FormActivate();
        }
    });

    qApp->installEventFilter(this);
    buildMenus();
    buildSpeedBar();
    buildToolBar();
    buildStatusBar();
    FormCreate();
    setWindowState(Qt::WindowMaximized);
}

TFrameForm::~TFrameForm() {
    // The sub-windows die with the MDI area after this body: they must not call back.
    for (QMdiSubWindow* sub : m_mdi->findChildren<QMdiSubWindow*>())
        disconnect(sub, nullptr, this, nullptr);
    disconnect(m_mdi, nullptr, this, nullptr);
    if (FrameForm == this)
        FrameForm = nullptr;
    if (&korv::toolHost() == this)
        korv::setToolHost(nullptr);
}

QString TFrameForm::registryPath() const {
    return m_registry ? m_registry->filePath() : QString();
}

void TFrameForm::FormCreate() {
    m_firstActivationDone = false;
    FieldState.busy = false;
    m_registry = std::make_unique<korv::Registry>();
    m_registry->OpenKey(korv::Registry::kSetUpKey, true);
    if (!m_registry->problem().isEmpty())
        korv::showMessage(this, m_registry->problem(), QStringLiteral("Quillmark"), QMessageBox::Warning);
    if (!m_registry->seedProblem().isEmpty())
        korv::showMessage(this, m_registry->seedProblem(), QStringLiteral("Quillmark"), QMessageBox::Warning);
    setAcceptDrops(true);
    korv::loadSettings(*m_registry, Settings);
    buildEditorFont();
    korv::loadMacros(Settings);
    GcodeHelpForm = nullptr;
}

void TFrameForm::buildEditorFont() {
    QFont f = QApplication::font();
    QColor color = QApplication::palette().color(QPalette::Text);
    const korv::EditorFontDesc& desc = Settings.EditorFontObject;
    if (desc.built) {
        f.setBold(desc.style & korv::fsBold);
        f.setItalic(desc.style & korv::fsItalic);
        f.setUnderline(desc.style & korv::fsUnderline);
        f.setStrikeOut(desc.style & korv::fsStrikeOut);
        // A first run stores an empty name and size 0: the default face and size stay.
        if (!desc.name.isEmpty())
            f.setFamily(desc.name);
        color = korv::colorFromTColor(desc.color);
        if (desc.size > 0)
            f.setPointSize(desc.size);
    }
    EditorFontObject = f;
    EditorFontColor = color;
}

void TFrameForm::buildMenus() {
    m_fileMenu = new QMenu(QStringLiteral("&File"), this);
    m_fileMenu->setObjectName("File1");
    auto* a = m_fileMenu->addAction(QStringLiteral("&New"), this, &TFrameForm::New1Click);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    a->setObjectName("New1");
    a = m_fileMenu->addAction(QStringLiteral("&Open"), this, &TFrameForm::Open1Click);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    a->setObjectName("Open1");
    m_fileMenu->addAction(QStringLiteral("Download"), this, &TFrameForm::DownLoad1Click)->setObjectName("DownLoad1");
    m_topSeparator = m_fileMenu->addSeparator();
    m_topSeparator->setObjectName("TopSeparator");
    m_botSeparator = m_fileMenu->addSeparator();
    m_botSeparator->setObjectName("BotSeparator");
    m_fileMenu->addAction(QStringLiteral("Options"), this, &TFrameForm::Options1Click)->setObjectName("Options1");
    m_fileMenu->addAction(QStringLiteral("E&xit"), this, &TFrameForm::Exit1Click)->setObjectName("Exit1");

    m_windowMenu = new QMenu(QStringLiteral("&Window"), this);
    m_windowMenu->setObjectName("Window1");
    m_windowMenu->addAction(QStringLiteral("Tile Vertically"), this, &TFrameForm::TileVertically1Click)
        ->setObjectName("TileVertically1");
    m_windowMenu->addAction(QStringLiteral("&Tile Horizontally"), this, &TFrameForm::Tile1Click)
        ->setObjectName("Tile1");
    m_windowMenu->addAction(QStringLiteral("&Cascade"), this, &TFrameForm::Cascade1Click)->setObjectName("Cascade1");
    m_windowMenu->addAction(QStringLiteral("&Arrange icons"), this, &TFrameForm::Arrangeicons1Click)
        ->setObjectName("Arrangeicons1");
    m_windowListSeparator = m_windowMenu->addSeparator();
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TFrameForm::fillWindowMenu);

    m_aboutAction = new QAction(QStringLiteral("About"), this);
    m_aboutAction->setObjectName("About1");
    connect(m_aboutAction, &QAction::triggered, this, &TFrameForm::About1Click);
    mergeMenus();
}

void TFrameForm::fillWindowMenu() {
    // The window list after the separator: one checkable item per editor window.
    const QList<QAction*> acts = m_windowMenu->actions();
    const int sep = acts.indexOf(m_windowListSeparator);
    for (int i = acts.size() - 1; i > sep; --i) {
        m_windowMenu->removeAction(acts[i]);
        acts[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList();
    m_windowListSeparator->setVisible(!subs.isEmpty());
    int n = 1;
    for (QMdiSubWindow* sub : subs) {
        QString caption = sub->windowTitle();
        QAction* a = m_windowMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                m_mdi->setActiveSubWindow(sub);
        });
        ++n;
    }
}

void TFrameForm::mergeMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    TEditForm* ed = ActiveEditor();
    QList<QPair<int, QAction*>> editorItems;
    if (ed)
        editorItems = ed->menuBarItems();
    auto editorGroup = [&](int g) {
        QList<QAction*> r;
        for (auto& p : editorItems)
            if (p.first == g)
                r << p.second;
        return r;
    };
    const QList<QAction*> file = editorGroup(0);
    if (file.isEmpty())
        bar->addMenu(m_fileMenu);
    else
        bar->addActions(file);
    bar->addActions(editorGroup(1));
    bar->addMenu(m_windowMenu);
    const QList<QAction*> help = editorGroup(9);
    if (help.isEmpty())
        bar->addAction(m_aboutAction);
    else
        bar->addActions(help);
}

void TFrameForm::buildSpeedBar() {
    m_speedBar = addToolBar(QStringLiteral("SpeedBar"));
    m_speedBar->setObjectName("SpeedBar");
    m_speedBar->setMovable(false);
    korv::setHelpContext(m_speedBar, 63);
    m_speedBar->setIconSize(QSize(24, 24));
    for (const ButtonDef& b : kSpeedBar) {
        const QString name = QLatin1String(b.name);
        QAction* a = m_speedBar->addAction(buttonIcon(b.icon), QString::fromUtf8(b.hint));
        a->setObjectName(name);
        a->setToolTip(QString::fromUtf8(b.hint).replace(QStringLiteral("&&"), QStringLiteral("&")));
        a->setStatusTip(a->toolTip());
        a->setVisible(b.shown);
        a->setEnabled(b.enabled);
        m_buttons.insert(name, a);
    }
    auto on = [this](const char* n, auto fn) { connect(m_buttons.value(n), &QAction::triggered, this, fn); };
    on("FileNew", &TFrameForm::New1Click);
    on("FileOpen", &TFrameForm::Open1Click);
    on("FileSave", [this] { forward("Save1Click"); });
    on("Undo", [this] { forward("Undo1Click"); });
    on("PrintSetup", [this] { forward("PrintSetup1Click"); });
    on("Print", [this] { forward("Print1Click"); });
    on("Cut", [this] { forward("Cut1Click"); });
    on("Copy", [this] { forward("Copy1Click"); });
    on("Paste", [this] { forward("Paste1Click"); });
    on("Find", [this] { forward("Find1Click"); });
    on("Replace", [this] { forward("Replace1Click"); });
    on("ColorView", &TFrameForm::ColorViewClick);
    on("RemoveLines", [this] { forward("RemoveEmptyLines1Click"); });
    on("DXF", [this] { forward("DXFFile1Click"); });
    on("SendDXF", [this] { forward("TransferToDXFWindow1Click"); });
    on("SpeedButton1", [this] { forward("TraceClick"); });
    on("Trace", [this] { forward("TraceClick"); });
    on("Calculator", &TFrameForm::CalculatorClick);
    on("SpedFeedCalc", &TFrameForm::SpedFeedCalcClick);
    on("DownLoad", &TFrameForm::DownLoad1Click);
    on("Upload", [this] { forward("Upload1Click"); });
}

void TFrameForm::buildToolBar() {
    m_toolBar = new QToolBar(QStringLiteral("ToolBar1"), this);
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setMovable(false);
    korv::setHelpContext(m_toolBar, 63);
    m_toolBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::LeftToolBarArea, m_toolBar);
    for (const ToolDef& t : kToolBar) {
        const QString name = QLatin1String(t.name);
        QAction* a = m_toolBar->addAction(korv::bundledIcon(QLatin1String(t.icon)), QString::fromUtf8(t.hint));
        a->setObjectName(name);
        // The inside round milling in Y has no hint of its own; the panel's shows.
        a->setToolTip(*t.hint ? QString::fromUtf8(t.hint) : QStringLiteral("Round Milling Inside in Y Dir"));
        a->setEnabled(false);
        const char* handler = t.handler;
        connect(a, &QAction::triggered, this, [this, handler] { forward(handler); });
        m_buttons.insert(name, a);
    }
    m_toolBar->hide();
}

void TFrameForm::buildStatusBar() {
    static const int widths[4] = {140, 120, 100, 200};
    static const char* const texts[4] = {"LnPos", "LineCount", "Char#:", "Char Position in File :"};
    QStatusBar* sb = statusBar();
    sb->setObjectName("StatusBar1");
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(QLatin1String(texts[i]), sb);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sb->addWidget(m_panels[i]);
    }
}

void TFrameForm::setStatusPanel(int i, const QString& text) {
    if (i >= 0 && i < 4)
        m_panels[i]->setText(text);
}

QAction* TFrameForm::button(const QString& name) const {
    return m_buttons.value(name);
}

TEditForm* TFrameForm::ActiveEditor() const {
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    if (!sub)
        sub = m_mdi->activeSubWindow();
    return sub ? qobject_cast<TEditForm*>(sub->widget()) : nullptr;
}

QList<TEditForm*> TFrameForm::editors() const {
    QList<TEditForm*> r;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (auto* e = qobject_cast<TEditForm*>(s->widget()))
            r << e;
    return r;
}

void TFrameForm::forward(const char* editorHandler) {
    TEditForm* ed = ActiveEditor();
    if (!ed)
        return;
    QMetaObject::invokeMethod(ed, editorHandler, Qt::DirectConnection);
}

TEditForm* TFrameForm::createEditor() {
    auto* ed = new TEditForm;
    EditForm = ed;
    QMdiSubWindow* sub = m_mdi->addSubWindow(ed);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QIcon programIcon = korv::bundledIcon(QStringLiteral("program-file"));
    sub->setWindowIcon(programIcon.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : programIcon);
    connect(ed, &TEditForm::windowTitleChanged, sub, &QMdiSubWindow::setWindowTitle);
    // The active program closing: the one active before it comes back (the MDI area
    // would take the first one opened).
    connect(ed, &TEditForm::closed, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
        m_activationHistory.removeAll(sub);
        m_activationHistory.removeAll(nullptr);
        if (sub && m_mdi->currentSubWindow() == sub && !m_activationHistory.isEmpty())
            m_mdi->setActiveSubWindow(m_activationHistory.last());
    });
    connect(sub, &QObject::destroyed, this, [this] {
        // The last editor window gone: hide the editor buttons and the tool bar;
        // the status bar has no editor to show.
        if (editors().isEmpty()) {
            for (int i = 0; i < 4; ++i)
                setStatusPanel(i, QString());
            if (!m_closing) {
                showEditorButtons(false);
                UpdateRecentMenu();
            }
        }
        mergeMenus();
        emit editorsChanged();
    });
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    if (m_mdi->currentSubWindow() != sub)
        m_pendingActivation = sub;
    mergeMenus();
    emit editorsChanged();
    return ed;
}

void TFrameForm::showEditorButtons(bool shown) {
    for (const char* n : kEditorButtons)
        if (QAction* a = m_buttons.value(n))
            a->setVisible(shown);
    if (!shown)
        m_buttons.value("ColorView")->setVisible(false);
    m_toolBar->setVisible(shown);
}

void TFrameForm::OpenInNewEditor(const QString& path) {
    TEditForm* ed = createEditor();
    ed->LoadFile(path);
}

void TFrameForm::WMDropFiles(const QStringList& names) {
    for (const QString& name : names) {
        if (korv::isExecutableName(name))
            continue;
        korv::guarded([&] { OpenInNewEditor(name); });
    }
}

void TFrameForm::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFrameForm::dropEvent(QDropEvent* e) {
    QStringList names;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            names << u.toLocalFile();
    e->acceptProposedAction();
    WMDropFiles(names);
}

void TFrameForm::CloseAllEditors() {
    for (TEditForm* ed : editors())
        if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(ed->parentWidget()))
            sub->close();
    showEditorButtons(false);
    UpdateRecentMenu();
}

void TFrameForm::UpdateCycleButtons() {
    static const char* const names[] = {
        "MirrorXBtn",  "MirrorYBtn",  "RotateBtn",      "MoveBtn",  "LineAtAngleBtn", "GridXYBtn",
        "GridYXBtn",   "OnRectBtn",   "BoltCircleBtn",  "OnCircleBtn", "ODCircleBtn", "IDCircleBtn",
        "FullSlotBtn", "SlotContourBtn", "FaceXBtn",    "FaceYBtn", "ZigZagXBtn",     "ZigZagYBtn",
        "SpiralXBtn",  "SpiralYBtn",  "RoundInXBtn",    "RoundInYBtn", "RoundOutBtn"};
    TEditForm* ed = ActiveEditor();
    if (!ed)
        return;
    for (const char* n : names)
        m_buttons.value(n)->setEnabled(!ed->CyclePanelOpen);
}

void TFrameForm::UpdateRecentMenu() {
    korv::fillRecentItems(m_fileMenu, m_topSeparator, m_botSeparator, Settings.RecentHistory, this,
                          [this](const QString& path) { RecentFileClick(path); });
}

void TFrameForm::RecentFileClick(const QString& path) {
    OpenInNewEditor(path);
}

void TFrameForm::New1Click() {
    createEditor();
}

void TFrameForm::Open1Click() {
    korv::OpenFileRequest req;
    req.title = QStringLiteral("Open");
    req.dir = Settings.OpenDialogDir;
    req.filter = QStringLiteral(
        "CNC Programs (*.prg,*.min,*.sub)|*.prg;*.min;*.sub|Rtf File (*.rtf)|*.rtf|All files (*.*)|*.*");
    req.multiple = true;
    req.readOnly = Settings.OpenReadOnly;
    const QStringList files = korv::dialogs().openFiles(this, req);
    Settings.OpenReadOnly = req.readOnly;
    for (const QString& f : files)
        OpenInNewEditor(f);
}

void TFrameForm::Exit1Click() {
    close();
}

// Tiling: vertical puts the windows side by side, horizontal one above another.
static void tile(QMdiArea* mdi, bool sideBySide) {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : mdi->subWindowList())
        if (!s->isMinimized() && s->isVisible())
            subs << s;
    if (subs.isEmpty())
        return;
    const QRect area = mdi->viewport()->rect();
    const int n = subs.size();
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = subs[i];
        s->showNormal();
        QRect r;
        if (sideBySide) {
            const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
            r = QRect(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
            r = QRect(0, y0, area.width(), y1 - y0);
        }
        s->setGeometry(r);
    }
}

void TFrameForm::TileVertically1Click() {
    tile(m_mdi, true);
}

void TFrameForm::Tile1Click() {
    tile(m_mdi, false);
}

void TFrameForm::Cascade1Click() {
    // The windows overlap from the top left, each one a title bar lower and to the
    // right, the active one in front. Each gets three quarters of the area (a
    // window that was always maximised has only a tiny normal size of its own);
    // the steps start again at the top left when the next window would not fit.
    QList<QMdiSubWindow*> subs;
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (!s->isMinimized() && s->isVisible() && s != active)
            subs << s;
    if (active && !active->isMinimized() && active->isVisible())
        subs << active;
    if (subs.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.first()));
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* s = subs[i];
        s->showNormal();
        const QSize size = QSize(area.width() * 3 / 4, area.height() * 3 / 4).expandedTo(s->minimumSizeHint());
        const int room = std::max(0, std::min(area.width() - size.width(), area.height() - size.height()));
        const int at = (i % (room / step + 1)) * step;
        s->setGeometry(QRect(QPoint(at, at), size));
        s->raise();
    }
    if (active)
        m_mdi->setActiveSubWindow(active);
}

void TFrameForm::Arrangeicons1Click() {
    // Minimised windows line up along the bottom of the area.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->isMinimized()) {
            const QSize sz = s->size();
            s->move(x, area.height() - sz.height());
            x += sz.width();
        }
}

void TFrameForm::ColorViewClick() {
    forward("ColorViewClick");
}

void TFrameForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!m_shownOnce) {
        m_shownOnce = true;
        UpdateRecentMenu();
        if (!GcodeHelpForm)
            GcodeHelpForm = new TGcodeHelpForm(this);
        // The command line waits for the first activation. A desktop without a
        // window manager (or one that keeps new windows from taking the focus)
        // never activates the window: then it is handled shortly after the show.
        QTimer::singleShot(500, this, [this] {
            if (!m_firstActivationDone && isVisible())
                FormActivate();
        });
    }
}

bool TFrameForm::eventFilter(QObject* watched, QEvent* e) {
    // Before a key is tried as a shortcut of this window, the menus that set their
    // items when they open do so, as the menu would on opening. Once a key: the
    // event goes to the focused widget first and then up its parents.
    if (e->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const QWidget* first = QApplication::focusWidget();
        if (w->window() == this && (first ? w == first : w == this))
            if (TEditForm* ed = ActiveEditor())
                ed->prepareShortcut(static_cast<QKeyEvent*>(e));
    }
    return QMainWindow::eventFilter(watched, e);
}

bool TFrameForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(e);
}

namespace {

// Disabling the main window (a tool that runs modally) takes the focus from the
// editor; when the window is back, the active editor gets it again where it had it
// (a field of its cycle panel). Otherwise the first focusable widget would take it,
// and with it the first editor window would become the active one: the next
// command would act on another program.
void restoreEditorFocus(TFrameForm* frame) {
    if (!frame->isEnabled() || !frame->isActiveWindow())
        return;
    QWidget* f = frame->focusWidget();
    if (f && f->isVisible() && f->isEnabled())
        return;
    if (TEditForm* ed = frame->ActiveEditor())
        ed->takeKeys(Qt::ActiveWindowFocusReason);
}

}  // namespace

void TFrameForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        if (isEnabled() && m_pendingActivation) {
            m_mdi->setActiveSubWindow(m_pendingActivation);
            m_pendingActivation = nullptr;
        }
        restoreEditorFocus(this);
    }
}

void TFrameForm::FormActivate() {
    korv::setHelpFile(korv::defaultHelpFile());
    restoreEditorFocus(this);
    if (!m_firstActivationDone) {
        m_firstActivationDone = true;
        korv::guarded([this] { ProcessCommandLine(); });
    }
}

bool TFrameForm::saveAllSettings() {
    // A damaged store that could not be kept aside is left as it is (the user was
    // told at the start).
    bool ok = m_registry->problem().isEmpty();
    if (ok) try {
        korv::saveSettings(*m_registry, Settings);
        m_registry->CloseKey();
    } catch (const std::exception& e) {
        // Reported once; the program still closes and the speed keys are still saved.
        ok = false;
        korv::showMessage(this,
                          korv::messageOf(e) + QStringLiteral("\n\nThe settings could not be saved to ") +
                              m_registry->filePath() +
                              (m_registry->saveError().isEmpty() ? QStringLiteral(".")
                                                                 : QStringLiteral(": ") + m_registry->saveError() +
                                                                       QStringLiteral(".")),
                          QStringLiteral("Quillmark"), QMessageBox::Warning);
    }
    if (Settings.MacroModified)
        korv::guarded([this] { korv::saveMacros(Settings); });
    return ok;
}

void TFrameForm::closeEvent(QCloseEvent* e) {
    // Every editor window is asked first, and none closes while one of them answers
    // Cancel: a Cancel stops the whole close, so the other programs stay open too.
    QList<QPointer<TEditForm>> asked;
    for (TEditForm* ed : editors()) {
        if (!ed->askToClose()) {
            e->ignore();
            return;
        }
        asked << ed;
    }
    for (const QPointer<TEditForm>& ed : asked)
        if (ed && !ed->closeAsked()) {
            e->ignore();
            return;
        }
    // Every other window of the program closes with the main window (the help
    // window, tool windows, reports): none may keep the program running, and a
    // serial port held open, once the main window is gone. A window that stays
    // (a transfer that is running) keeps the main window open too; one that only
    // hides on a close (the G Code Help) is gone from the screen and does not.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->close() && w->isVisible()) {
            e->ignore();
            return;
        }
    m_closing = true;
    saveAllSettings();
    if (GcodeHelpForm)
        GcodeHelpForm->close();
    e->accept();
}

// ---- The main window as tool windows see it -------------------------------------

korv::ProgramEditor* TFrameForm::activeEditor() {
    return ActiveEditor();
}

korv::ProgramEditor* TFrameForm::lastCreatedEditor() {
    return EditForm.data();
}

korv::ProgramEditor* TFrameForm::newEditor(const QString& text, bool modified) {
    TEditForm* ed = createEditor();
    ed->setProgramText(text);
    ed->setCaretPos(0);
    ed->setModified(modified);
    return ed;
}

void TFrameForm::showErrorReport(const QString& message, const QString& lineText, int lineIndex) {
    if (lineText.isEmpty())
        korv::showErrorReport(message);
    else
        korv::showErrorReport(message, lineText, lineIndex);
}

bool TFrameForm::selectReportLine(const QString& lineText, int lineIndex) {
    return korv::selectReportLine(ActiveEditor(), lineText, lineIndex);
}

void TFrameForm::showHelp(int context) {
    korv::showHelp(context);
}

std::optional<QString> TFrameForm::runFieldCalculator(QWidget* parent) {
    return korv::runFieldCalculator(parent);
}
