/*
 * Options dialog: five tab pages (communication, editor, trace window, DXF window, directories)
 * built in the constructor, then filled from the main window's settings by FormCreate. The Yes
 * button writes every control back into those settings and the editor font. Every close, including
 * a destroy without close, passes through FormClose once, which rebuilds the speed-code set list
 * that FormCreate split apart. On the directories page, a click in a folder field makes it the
 * target, and picking a drive tab or a folder in the outline writes that folder into the target
 * field.
 */
#include "frame/Prefer.h"

#include "core/gcodetext.h"
#include "frame/Main.h"
#include "platform/colorgrid.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/numericfield.h"
#include "platform/screenfit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

// The dialog now open, or null once it is freed; Options1Click sets it before each modal run.
QPointer<TOption> Option;

namespace {

// The help context given to the dialog and to its help key.
constexpr int kHelpContext = 86;

// A label that reports a left click.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Left empty, no click is reported; it is called only after the base class has handled the
    // release.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        // Only a left release inside the label counts, so a press dragged off the label and
        // released outside is ignored.
        if (onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick();
    }
};

// A line edit that reports a click (after placing its caret, so the handler's
// selection stays).
class ClickEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        // Unlike ClickLabel there is no inside check: the base release has already placed the
        // caret, so a handler that selects text keeps its selection.
        if (onClick && e->button() == Qt::LeftButton)
            onClick();
    }
};

// File systems that hold no user folders.
bool isPseudoFileSystem(const QByteArray& type, const QString& root) {
    // Types compared exactly against the volume's file system type; a volume of any of these types
    // gets no drive tab.
    static const char* const kPseudo[] = {"proc",     "sysfs",      "devtmpfs", "devpts",    "cgroup",
                                          "cgroup2",  "securityfs", "pstore",   "bpf",       "tracefs",
                                          "debugfs",  "mqueue",     "hugetlbfs", "configfs", "fusectl",
                                          "autofs",   "binfmt_misc", "nsfs",    "efivarfs",  "rpc_pipefs",
                                          "squashfs", "ramfs"};
    for (const char* p : kPseudo)
        if (type == p)
            return true;
    // A root matches a prefix when equal to it or below it: "/run/user" matches "/run", while
    // "/runner" does not, since the test needs prefix plus '/'.
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"})
        if (root == QLatin1String(prefix) || root.startsWith(QLatin1String(prefix) + '/'))
            return true;
    return false;
}

// Checks run in order: optical types, then network types, then FAT-like types or mounts under
// /media/ or /mnt/, else a hard-disk icon. An ext4 volume mounted at "/media/stick" gets the
// removable icon, because the network test fails first.
QIcon driveIcon(const QStorageInfo& v, const QStyle* style) {
    const QByteArray t = v.fileSystemType();
    if (t == "iso9660" || t == "udf")
        return style->standardIcon(QStyle::SP_DriveCDIcon);
    if (t.startsWith("nfs") || t == "cifs" || t == "smbfs" || t == "smb3" || t.contains("sshfs") ||
        t == "9p" || t == "davfs")
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    if (t == "vfat" || t == "exfat" || t == "msdos" || v.rootPath().startsWith(QLatin1String("/media/")) ||
        v.rootPath().startsWith(QLatin1String("/mnt/")))
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    return style->standardIcon(QStyle::SP_DriveHDIcon);
}

// The root of the mounted file system that holds path (the longest matching root).
QString volumeRootOf(const QString& path, const QStringList& roots) {
    // Stays empty when no root contains the path, for example when "/" is not among the roots.
    QString best;
    const QString p = QDir::cleanPath(path);
    for (const QString& r : roots) {
        // With roots "/" and "/home", path "/home/a/b" matches both, and the longer "/home" wins;
        // "/homework" matches only "/", because "/home" needs a following '/'.
        const bool inside = r == QLatin1String("/") || p == r || p.startsWith(r + '/');
        if (inside && r.size() > best.size())
            best = r;
    }
    return best;
}

// A plain named line edit; its number checks are attached later in FormCreate, once the state
// holder is known.
QLineEdit* numericEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// Exactly one of foreground and background choice is enabled, so each grid edits a single colour
// index.
korv::ColorGrid* grid(QWidget* parent, const char* name, bool foreground) {
    auto* g = new korv::ColorGrid(parent);
    g->setObjectName(name);
    g->setForegroundEnabled(foreground);
    g->setBackgroundEnabled(!foreground);
    g->setMinimumSize(192, 48);
    return g;
}

// Wraps one widget in a captioned group box so the colour grids get their titles.
QGroupBox* titled(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->addWidget(content);
    return box;
}

}  // namespace

// ---- TOption -------------------------------------------------------------------

TOption::TOption(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("Option");
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    korv::setHelpContext(this, kHelpContext);
    korv::installHelpKey(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    // The tab widget must exist before the build functions run, as each of them adds its page as a
    // tab here.
    Options = new QTabWidget(this);
    Options->setObjectName("Options");
    v->addWidget(Options, 1);
    buildCommunication();
    buildEditor();
    buildTrace();
    buildDXF();
    buildDirectories();
    // The dialog opens on the Editor page whatever page was added first.
    Options->setCurrentWidget(pageEditor);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(8, 4, 8, 4);
    auto* defaults = new QLabel(QStringLiteral("DEFAULT Settings"), panel);
    defaults->setObjectName("Label1");
    QFont bold = defaults->font();
    bold.setBold(true);
    defaults->setFont(bold);
    h->addWidget(defaults);
    h->addStretch(1);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("&Yes"), panel);
    BitBtn1->setObjectName("BitBtn1");
    // Default button, so Enter in a field confirms with Yes.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Ignore"),
                              panel);
    BitBtn2->setObjectName("BitBtn2");
    h->addWidget(BitBtn1);
    h->addWidget(BitBtn2);
    v->addWidget(panel);
    connect(BitBtn1, &QPushButton::clicked, this, &TOption::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TOption::BitBtn2Click);

    // Last, because FormCreate fills the controls that the build functions created above.
    FormCreate();
}

// FormClose's own guard makes this a no-op when done() has already run it.
TOption::~TOption() {
    // A dialog freed without its close still gives the set list back whole.
    FormClose();
}

void TOption::buildCommunication() {
    pageCommunication = new QWidget;
    pageCommunication->setObjectName("Communication");
    Options->addTab(pageCommunication, QStringLiteral("Communication"));
    auto* g = new QGridLayout(pageCommunication);

    auto* combos = new QFormLayout;
    // Each combo's item position is the stored value: FormCreate sets the index from the integer
    // setting and BitBtn1Click stores the index back.
    BaudRateList = combo(pageCommunication, "BaudRateList", {"110", "300", "1200", "2400", "4800", "9600", "19200"});
    DataBits = combo(pageCommunication, "DataBits", {"6", "7", "8"});
    Parity = combo(pageCommunication, "Parity", {"None", "Odd", "Even", "Mark", "Space"});
    StopBits = combo(pageCommunication, "StopBits", {"1", "1.5", "2"});
    combos->addRow(QStringLiteral("Baud Rate"), BaudRateList);
    combos->addRow(QStringLiteral("Data Bits"), DataBits);
    combos->addRow(QStringLiteral("Parity"), Parity);
    combos->addRow(QStringLiteral("Stop Bits"), StopBits);
    g->addLayout(combos, 0, 0);

    LeadZero = check(pageCommunication, "LeadZero", QStringLiteral("Send Leading Zero"));
    TrailZero = check(pageCommunication, "TrailZero", QStringLiteral("Send Trailing Zero"));
    auto* checks = new QVBoxLayout;
    checks->addWidget(LeadZero);
    checks->addWidget(TrailZero);
    checks->addStretch(1);
    g->addLayout(checks, 1, 0);

    FlowControl = new korv::RadioGroup(QStringLiteral("Flow  Control"),
                                       {"None", "Hardware (RTS/CTS)", "Software (Xon/Xoff)", "Software (DC2/DC4)"},
                                       1, pageCommunication);
    FlowControl->setObjectName("FlowControl");
    CrControl = new korv::RadioGroup(QStringLiteral("CR && LF Control"),
                                     {"None", "Strip CR Add CR to LF", "Strip LF Add LF to CR"}, 1, pageCommunication);
    CrControl->setObjectName("CrControl");
    CommPorts = new korv::RadioGroup(QStringLiteral("Comm Ports"), {"Com1", "Com2", "Com3", "Com4"}, 2,
                                     pageCommunication);
    CommPorts->setObjectName("CommPorts");
    g->addWidget(FlowControl, 0, 1);
    g->addWidget(CrControl, 1, 1);
    g->addWidget(CommPorts, 0, 2);

    auto* devices = new QGroupBox(QStringLiteral("Port Devices"), pageCommunication);
    auto* dl = new QFormLayout(devices);
    // Four device fields, one per Com radio item; the placeholder shows only while a field is
    // empty.
    for (int i = 0; i < 4; ++i) {
        CommDevice[i] = new QLineEdit(devices);
        CommDevice[i]->setObjectName(QStringLiteral("CommDevice%1").arg(i + 1));
        CommDevice[i]->setPlaceholderText(QStringLiteral("/dev/ttyS%1").arg(i));
        dl->addRow(QStringLiteral("Com%1").arg(i + 1), CommDevice[i]);
    }
    g->addWidget(devices, 1, 2);
}

void TOption::buildEditor() {
    pageEditor = new QWidget;
    pageEditor->setObjectName("Editor");
    Options->addTab(pageEditor, QStringLiteral("Editor"));
    auto* g = new QGridLayout(pageEditor);

    auto* fontBox = new QGroupBox(pageEditor);
    auto* fl = new QVBoxLayout(fontBox);
    auto* l11 = new ClickLabel(QStringLiteral("Font"), fontBox);
    l11->setObjectName("Label11");
    QFont f = l11->font();
    f.setBold(true);
    f.setUnderline(true);
    l11->setFont(f);
    l11->setCursor(Qt::PointingHandCursor);
    // Both the caption and the sample below it open the font dialog.
    l11->onClick = [this] { Label11Click(); };
    auto* l14 = new ClickLabel(fontBox);
    l14->setObjectName("Label14");
    l14->setMinimumHeight(40);
    l14->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l14->setCursor(Qt::PointingHandCursor);
    l14->onClick = [this] { Label11Click(); };
    Label11 = l11;
    Label14 = l14;
    fl->addWidget(Label11);
    fl->addWidget(Label14, 1);
    g->addWidget(fontBox, 0, 0);

    auto* formats = new QFormLayout;
    ProgFormat = combo(pageEditor, "ProgFormat", {"Metric     0.000", "Inch       0.0000"});
    // Left empty here; FormCreate fills it with the names of the set list.
    GCodeFile = combo(pageEditor, "GCodeFile", {});
    formats->addRow(QStringLiteral("Program Format"), ProgFormat);
    formats->addRow(QStringLiteral("Speed Code"), GCodeFile);
    g->addLayout(formats, 1, 0);
    g->setRowStretch(2, 1);

    auto* eng = new QGroupBox(QStringLiteral("Engraving Settings"), pageEditor);
    auto* ef = new QFormLayout(eng);
    Edit1 = numericEdit(eng, "Edit1");
    Edit3 = numericEdit(eng, "Edit3");
    Edit4 = numericEdit(eng, "Edit4");
    Edit11 = numericEdit(eng, "Edit11");
    Edit5 = numericEdit(eng, "Edit5");
    Edit6 = numericEdit(eng, "Edit6");
    Edit7 = numericEdit(eng, "Edit7");
    ef->addRow(QStringLiteral("Text Height"), Edit1);
    ef->addRow(QStringLiteral("Space between lines"), Edit3);
    ef->addRow(QStringLiteral("Space between characters"), Edit4);
    ef->addRow(QStringLiteral("Depth Z"), Edit11);
    ef->addRow(QStringLiteral("R Point"), Edit5);
    ef->addRow(QStringLiteral("Feed Rate infeed in Z"), Edit6);
    ef->addRow(QStringLiteral("Cutting Feed Rate"), Edit7);
    g->addWidget(eng, 0, 1, 3, 1);
}

void TOption::buildTrace() {
    pageTrace = new QWidget;
    pageTrace->setObjectName("TraceWindow");
    Options->addTab(pageTrace, QStringLiteral("Trace Window"));
    auto* g = new QGridLayout(pageTrace);
    // Foreground-only grid for the trace colour; the next grid is background-only.
    ColorGrid2 = grid(pageTrace, "ColorGrid2", true);
    ColorGrid3 = grid(pageTrace, "ColorGrid3", false);
    g->addWidget(titled(pageTrace, QStringLiteral("Foreground Color"), ColorGrid2), 0, 0);
    g->addWidget(titled(pageTrace, QStringLiteral("BackgroundColor"), ColorGrid3), 1, 0);

    auto* right = new QVBoxLayout;
    FTrace = check(pageTrace, "FTrace", QStringLiteral("FastTrace"));
    ShowRapid = check(pageTrace, "ShowRapid", QStringLiteral("Show Rapid"));
    ShowPoints = check(pageTrace, "ShowPoints", QStringLiteral("Show Points"));
    CheckBox1 = check(pageTrace, "CheckBox1", QStringLiteral("Remember Size and position"));
    right->addWidget(FTrace);
    right->addWidget(ShowRapid);
    right->addWidget(ShowPoints);
    right->addWidget(CheckBox1);
    auto* form = new QFormLayout;
    ViewChoice = combo(pageTrace, "ViewChoice", {"X-Y   View", "X-Z   View", "Y-Z   View", "Iso    View", "Last Saved"});
    G0speed = numericEdit(pageTrace, "G0speed");
    RadErr = numericEdit(pageTrace, "RadErr");
    form->addRow(QStringLiteral("Initial View"), ViewChoice);
    form->addRow(QStringLiteral("Rapid traverse Speed"), G0speed);
    form->addRow(QStringLiteral("Radius ERR "), RadErr);
    right->addLayout(form);
    right->addStretch(1);
    g->addLayout(right, 0, 1, 2, 1);
}

void TOption::buildDXF() {
    pageDXF = new QWidget;
    pageDXF->setObjectName("DXFWindow");
    Options->addTab(pageDXF, QStringLiteral("DXF Window"));
    auto* g = new QGridLayout(pageDXF);
    // Same foreground/background split as the trace page, for the DXF window colours.
    ColorGrid4 = grid(pageDXF, "ColorGrid4", true);
    ColorGrid1 = grid(pageDXF, "ColorGrid1", false);
    g->addWidget(titled(pageDXF, QStringLiteral("Foreground Color"), ColorGrid4), 0, 0);
    g->addWidget(titled(pageDXF, QStringLiteral("BackgroundColor"), ColorGrid1), 1, 0);

    auto* right = new QVBoxLayout;
    OnTop = check(pageDXF, "OnTop", QStringLiteral("Window OnTop"));
    right->addWidget(OnTop);
    auto* input = new QGroupBox(QStringLiteral("Input Into Program"), pageDXF);
    auto* il = new QHBoxLayout(input);
    CheckBox3 = check(input, "CheckBox3", QStringLiteral("X"));
    CheckBox4 = check(input, "CheckBox4", QStringLiteral("Y"));
    CheckBox5 = check(input, "CheckBox5", QStringLiteral("R"));
    il->addWidget(CheckBox3);
    il->addWidget(CheckBox4);
    il->addWidget(CheckBox5);
    right->addWidget(input);
    CheckBox7 = check(pageDXF, "CheckBox7", QStringLiteral("Click In NEW Line"));
    CheckBox7->setToolTip(QStringLiteral("Click or Press L"));
    CheckBox2 = check(pageDXF, "CheckBox2", QStringLiteral("Remember Size and position"));
    right->addWidget(CheckBox7);
    right->addWidget(CheckBox2);
    Label15 = new QLabel(QStringLiteral("Label15"), pageDXF);
    Label15->setObjectName("Label15");
    right->addWidget(Label15);
    right->addStretch(1);
    g->addLayout(right, 0, 1, 2, 1);
}

void TOption::buildDirectories() {
    pageDirectories = new QWidget;
    pageDirectories->setObjectName("Directories");
    Options->addTab(pageDirectories, QStringLiteral("Directories"));
    auto* h = new QHBoxLayout(pageDirectories);

    auto* form = new QFormLayout;
    // Builds a clickable folder field whose click calls the given member handler; it captures the
    // form layout by reference and is used only inside this function.
    auto field = [&](const char* name, const QString& label, void (TOption::*handler)()) {
        auto* e = new ClickEdit(pageDirectories);
        e->setObjectName(name);
        e->onClick = [this, handler] { (this->*handler)(); };
        form->addRow(label, e);
        return e;
    };
    Open = field("Open", QStringLiteral("Open from Directory"), &TOption::OpenClick);
    Save = field("Save", QStringLiteral("Save to Directory"), &TOption::SaveClick);
    DXFdir = field("DXFdir", QStringLiteral("DXF Files Dir"), &TOption::DXFdirClick);
    Ini = field("Ini", QStringLiteral("INI Files Dir"), &TOption::IniClick);
    WMF = field("WMF", QStringLiteral("WMF Files Dir"), &TOption::WMFClick);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch(1);
    h->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    DriveTabSet = new QTabBar(pageDirectories);
    DriveTabSet->setObjectName("DriveTabSet");
    DriveTabSet->setExpanding(false);
    DriveTabSet->setUsesScrollButtons(true);
    DriveTabSet->setElideMode(Qt::ElideMiddle);
    // Owned by the dialog; it lists folders and drives only, read-only, so the outline cannot
    // rename or delete anything.
    FolderModel = new QFileSystemModel(this);
    FolderModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    FolderModel->setReadOnly(true);
    FileList = new QTreeView(pageDirectories);
    FileList->setObjectName("FileList");
    FileList->setModel(FolderModel);
    // Only the name column is kept; size, type and date columns are hidden.
    for (int c = 1; c < FolderModel->columnCount(); ++c)
        FileList->hideColumn(c);
    FileList->header()->hide();
    FileList->setUniformRowHeights(true);
    right->addWidget(DriveTabSet);
    right->addWidget(FileList, 1);
    h->addLayout(right, 2);

    connect(DriveTabSet, &QTabBar::currentChanged, this, &TOption::DriveTabSetChange);
    connect(FileList->selectionModel(), &QItemSelectionModel::currentChanged, this, &TOption::FileListChange);
    // Clicks are connected as well as current changes, so clicking the folder that is already
    // current still writes it into the target field.
    connect(FileList, &QTreeView::clicked, this, &TOption::FileListChange);
}

void TOption::FormCreate() {
    // Default sample colour, used when no main window exists to supply the editor font colour.
    m_fontColor = QGuiApplication::palette().color(QPalette::WindowText);
    // Drive tabs are filled even without a main window, so the outline always shows a drive.
    fillDriveTabs();

    if (!FrameForm) {
        // Without a main window the controls keep their built-in defaults and Yes changes nothing.
        m_folderTarget = ftNone;
        return;
    }
    korv::AppSettings& s = FrameForm->Settings;

    // The set list: line 0 is the current set's position among the names after it.
    // A list that lost its names or its number starts again from the default set.
    int index = 0;
    // A list of two or fewer entries, or one whose first entry is not a number, is replaced:
    // {"1","X"} becomes {"0","Default"}. For {"2","A","B","C"} the index is 2.
    if (s.GCodeList.size() <= 2 || !korv::TryStrToInt(s.GCodeList.first(), &index)) {
        s.GCodeList = QStringList{QStringLiteral("0"), QStringLiteral("Default")};
        index = 0;
    }
    m_setIndexAtOpen = index;
    // The combo holds only the names; FormClose puts a number back in front, so the list must not
    // be saved while the dialog is open.
    s.GCodeList.removeFirst();
    GCodeFile->addItems(s.GCodeList);
    // An index outside the names leaves no selection: index 5 with three names gives -1.
    GCodeFile->setCurrentIndex(index >= 0 && index < GCodeFile->count() ? index : -1);

    BaudRateList->setCurrentIndex(s.BaudRate);
    DataBits->setCurrentIndex(s.DataBits);
    Parity->setCurrentIndex(s.Parity);
    StopBits->setCurrentIndex(s.StopBit);
    FlowControl->setItemIndex(s.Flow);
    CommPorts->setItemIndex(s.CommPort);
    CrControl->setItemIndex(s.LF_CR_Control);
    LeadZero->setChecked(s.LeadZero);
    TrailZero->setChecked(s.SendZero);
    for (int i = 0; i < 4; ++i)
        CommDevice[i]->setText(s.CommDevices.value(i));

    ProgFormat->setCurrentIndex(s.ProgFormat);
    // The numeric fields share the main window's validator.
    const QPointer<TFrameForm> frame = FrameForm;
    // Attached before the texts are set below, so the loaded settings become each field's accepted
    // text. The holder is fetched through a guarded pointer, so a main window that is gone yields
    // no state.
    for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit11, Edit5, Edit6, Edit7, G0speed, RadErr})
        korv::attachNumericField(e, [frame]() -> korv::NumericFieldState* {
            return frame ? &frame->FieldState : nullptr;
        });
    Edit1->setText(s.EngTextHeight);
    Edit3->setText(s.EngLineSpace);
    Edit4->setText(s.EngCharSpace);
    Edit11->setText(s.EngZDepth);
    Edit5->setText(s.EngRPoint);
    Edit6->setText(s.EngZFeed);
    Edit7->setText(s.EngCutFeed);

    ColorGrid2->setForegroundIndex(s.TraceForegroundColor);
    ColorGrid3->setBackgroundIndex(s.TraceBackroundColor);
    FTrace->setChecked(s.FastTrace);
    ShowRapid->setChecked(s.ShowRapid);
    ShowPoints->setChecked(s.ShowPoints);
    ViewChoice->setCurrentIndex(s.TraceStartView);
    CheckBox1->setChecked(s.TraceWindowPos);
    G0speed->setText(s.RapidFeed);
    RadErr->setText(s.RadError);

    ColorGrid4->setForegroundIndex(s.DXFForegroundColor);
    ColorGrid1->setBackgroundIndex(s.DXFBackgroundColor);
    OnTop->setChecked(s.DXFOnTop);
    CheckBox3->setChecked(s.DXFXInput);
    CheckBox4->setChecked(s.DXFYInput);
    CheckBox5->setChecked(s.DXFRInput);
    CheckBox7->setChecked(s.NewLineClick);
    CheckBox2->setChecked(s.DXFWindowPos);

    Open->setText(s.OpenDirectory);
    Save->setText(s.SaveDirectory);
    DXFdir->setText(s.DXFDir);
    Ini->setText(s.MachINIDir);
    WMF->setText(s.WMFDir);

    // The main window's font and colour replace the palette colour set at the start.
    m_font = FrameForm->EditorFontObject;
    m_fontColor = FrameForm->EditorFontColor;
    setSample();

    // No folder field is the target until one is clicked, so early outline changes write nowhere.
    m_folderTarget = ftNone;
}

// Shows the chosen family name in the chosen font and colour, as a preview of the editor text.
void TOption::setSample() {
    Label14->setFont(m_font);
    QPalette pal = Label14->palette();
    pal.setColor(QPalette::WindowText, m_fontColor);
    Label14->setPalette(pal);
    Label14->setText(m_font.family());
}

void TOption::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TOption::FormShow() {
    // The client area of the design, centred on the screen (a larger one when the
    // desktop's fonts need more room).
    const QSize want = QSize(550, 368).expandedTo(minimumSizeHint());
    // expandedTo keeps the larger of each dimension: a size hint of 600x300 gives 600x368.
    resize(want);
    korv::centreOnScreen(this);
}

// Copies every control back into the main window's settings; without a main window it only
// accepts.
void TOption::BitBtn1Click() {
    if (FrameForm) {
        korv::AppSettings& s = FrameForm->Settings;
        s.BaudRate = BaudRateList->currentIndex();
        s.DataBits = DataBits->currentIndex();
        s.Parity = Parity->currentIndex();
        s.StopBit = StopBits->currentIndex();
        s.Flow = FlowControl->itemIndex();
        s.CommPort = CommPorts->itemIndex();
        s.LF_CR_Control = CrControl->itemIndex();
        s.LeadZero = LeadZero->isChecked();
        s.SendZero = TrailZero->isChecked();
        // Writes only as many devices as the settings list holds, trimmed of spaces.
        for (int i = 0; i < 4 && i < s.CommDevices.size(); ++i)
            s.CommDevices[i] = CommDevice[i]->text().trimmed();

        s.ProgFormat = ProgFormat->currentIndex();
        s.EngTextHeight = Edit1->text();
        s.EngLineSpace = Edit3->text();
        s.EngCharSpace = Edit4->text();
        s.EngZDepth = Edit11->text();
        s.EngRPoint = Edit5->text();
        s.EngZFeed = Edit6->text();
        s.EngCutFeed = Edit7->text();

        s.TraceForegroundColor = ColorGrid2->foregroundIndex();
        s.TraceBackroundColor = ColorGrid3->backgroundIndex();
        s.FastTrace = FTrace->isChecked();
        s.ShowRapid = ShowRapid->isChecked();
        s.ShowPoints = ShowPoints->isChecked();
        s.TraceStartView = ViewChoice->currentIndex();
        s.TraceWindowPos = CheckBox1->isChecked();
        s.RapidFeed = G0speed->text();
        s.RadError = RadErr->text();

        s.DXFForegroundColor = ColorGrid4->foregroundIndex();
        s.DXFBackgroundColor = ColorGrid1->backgroundIndex();
        s.DXFOnTop = OnTop->isChecked();
        s.DXFXInput = CheckBox3->isChecked();
        s.DXFYInput = CheckBox4->isChecked();
        s.DXFRInput = CheckBox5->isChecked();
        s.NewLineClick = CheckBox7->isChecked();
        s.DXFWindowPos = CheckBox2->isChecked();

        s.OpenDirectory = Open->text();
        s.SaveDirectory = Save->text();
        s.DXFDir = DXFdir->text();
        s.MachINIDir = Ini->text();
        s.WMFDir = WMF->text();

        // The editor font: new editor windows take it; open ones keep theirs.
        FrameForm->EditorFontObject = m_font;
        FrameForm->EditorFontColor = m_fontColor;
        s.FontBold = m_font.bold();
        s.FontItalic = m_font.italic();
        s.FontUnderLine = m_font.underline();
        s.FontStrikeOut = m_font.strikeOut();
        s.FontColor = korv::tcolorFromColor(m_fontColor);
        // Falls back to the rounded fractional size when the whole-point size is not positive, so
        // a font given in fractional points is still stored.
        s.FontSize = m_font.pointSize() > 0 ? m_font.pointSize() : qRound(m_font.pointSizeF());
        s.EditorFont = m_font.family();
        // Built after the font fields above are set, as it is made from the settings.
        s.EditorFontObject = korv::editorFontDesc(s);

        // The open and save dialogs start next in the folders just configured.
        s.OpenDialogDir = s.OpenDirectory;
        s.SaveDir = s.SaveDirectory;
    }
    // Accepting ends in done(), which rebuilds the set list.
    accept();
}

void TOption::BitBtn2Click() {
    reject();
}

// Accept and reject both end here, so the set list is restored before the modal run returns.
void TOption::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TOption::FormClose() {
    if (m_closed)
        return;
    // Set before the main-window test, so even without a main window the close runs once.
    m_closed = true;
    if (!FrameForm)
        return;
    // The set list whole again, with the set that was current before the dialog.
    QStringList list{QString::number(m_setIndexAtOpen)};
    for (int i = 0; i < GCodeFile->count(); ++i)
        list << GCodeFile->itemText(i);
    FrameForm->Settings.GCodeList = list;
    // The main window is enabled again whichever way the dialog closed.
    FrameForm->setEnabled(true);
}

void TOption::Label11Click() {
    QFont f = m_font;
    QColor c = m_fontColor;
    // A cancelled font dialog leaves the font, colour and sample as they were.
    if (!korv::dialogs().chooseFont(this, f, c))
        return;
    m_font = f;
    m_fontColor = c;
    setSample();
}

// ---- Folder picker ---------------------------------------------------------------

void TOption::chooseTarget(int target, QLineEdit* field) {
    // ClickEdit calls this after the caret is placed, so the selection made here stays.
    field->selectAll();
    m_folderTarget = target;
}

void TOption::OpenClick() {
    chooseTarget(ftOpen, Open);
}
void TOption::SaveClick() {
    chooseTarget(ftSave, Save);
}
void TOption::DXFdirClick() {
    chooseTarget(ftDXF, DXFdir);
}
void TOption::IniClick() {
    chooseTarget(ftIni, Ini);
}
void TOption::WMFClick() {
    chooseTarget(ftWMF, WMF);
}

QLineEdit* TOption::targetField() const {
    switch (m_folderTarget) {
    case ftOpen: return Open;
    case ftSave: return Save;
    case ftDXF: return DXFdir;
    case ftIni: return Ini;
    case ftWMF: return WMF;
    // No target (ftNone) gives null, and FileListChange then writes nothing.
    default: return nullptr;
    }
}

QString TOption::currentFolder() const {
    const QModelIndex i = FileList->currentIndex();
    // With no current item the folder is the drive root that the outline shows.
    if (i.isValid())
        return QDir::cleanPath(FolderModel->filePath(i));
    return QDir::cleanPath(FolderModel->rootPath());
}

void TOption::setCurrentFolder(const QString& path) {
    // A relative path is made absolute against the working folder before the drive is looked up.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QStringList roots;
    for (int i = 0; i < DriveTabSet->count(); ++i)
        roots << DriveTabSet->tabData(i).toString();
    const QString root = volumeRootOf(clean, roots);
    if (!root.isEmpty() && root != QDir::cleanPath(FolderModel->rootPath())) {
        // Blocked so the tab change does not call showDrive a second time; showDrive follows
        // directly.
        const QSignalBlocker block(DriveTabSet);
        // The root was chosen from the tab data, so its position is a tab index.
        DriveTabSet->setCurrentIndex(int(roots.indexOf(root)));
        showDrive(root);
    }
    const QModelIndex i = FolderModel->index(clean);
    // A path that does not exist leaves the drive switched with no current folder.
    if (!i.isValid())
        return;
    FileList->scrollTo(i);
    FileList->setCurrentIndex(i);
}

void TOption::FileListChange() {
    // Only user changes on the visible directories page count; selections made while the dialog is
    // being built must not overwrite a field.
    if (!isVisible() || Options->currentWidget() != pageDirectories)
        return;
    QLineEdit* field = targetField();
    if (!field)
        return;
    field->setText(currentFolder());
    field->setFocus();
    field->selectAll();
}

void TOption::fillDriveTabs() {
    QStringList roots;
    // Blocked so the tab changes made while filling do not run DriveTabSetChange.
    const QSignalBlocker block(DriveTabSet);
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Volumes that are not valid or not ready are skipped, like pseudo file systems and roots
        // mounted twice.
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = QDir::cleanPath(v.rootPath());
        if (isPseudoFileSystem(v.fileSystemType(), root) || roots.contains(root))
            continue;
        roots << root;
    }
    // Sorted by path, so "/" comes first and nested mounts follow their parents.
    std::sort(roots.begin(), roots.end());
    for (const QString& root : roots) {
        const int t = DriveTabSet->addTab(driveIcon(QStorageInfo(root), style()), root);
        DriveTabSet->setTabData(t, root);
        DriveTabSet->setTabToolTip(t, root);
    }
    // The tab of the outline's drive: the file system of the working folder.
    const QString start = QDir::cleanPath(QDir::currentPath());
    QString root = volumeRootOf(start, roots);
    // With no matching root, "/" is shown even if it has no tab.
    if (root.isEmpty())
        root = QStringLiteral("/");
    DriveTabSet->setCurrentIndex(int(roots.indexOf(root)));
    showDrive(root);
    const QModelIndex i = FolderModel->index(start);
    // The root itself is already the outline's root, so it is not made current.
    if (i.isValid() && start != root) {
        FileList->setCurrentIndex(i);
        FileList->scrollTo(i);
    }
}

// Clearing the current item makes currentFolder report the drive root until a folder is picked.
void TOption::showDrive(const QString& root) {
    // The outline shows the folders of the drive's root, which is its folder while
    // none of them is current.
    FolderModel->setRootPath(root);
    FileList->setRootIndex(FolderModel->index(root));
    FileList->setCurrentIndex(QModelIndex());
}

void TOption::DriveTabSetChange() {
    if (!isVisible() || Options->currentWidget() != pageDirectories)
        return;
    const int t = DriveTabSet->currentIndex();
    // No tab is current when the bar is empty.
    if (t < 0)
        return;
    showDrive(DriveTabSet->tabData(t).toString());
}
