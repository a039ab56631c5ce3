/*
 * Hosts the Rough Pocket Milling tool window. Its parts are two plain-text memos for the outline
 * and island blocks, numeric fields for the tool, cut width, allowance and feed, and a
 * start-direction group. On first show it marks the active editor's cycle panel open; closing
 * clears that and re-enables the opener's locked menu items. Yes runs generate(), which reads both
 * memos with the shared Reader, passes the fields to cam::GeneratePath and inserts the blocks at
 * the caret of the active editor. Any exception raised on the way is shown as an error report and
 * closes the window.
 */
#include "camui/ContourMill.h"

#include "camui/toolwindow.h"

#include "core/errors.h"
#include "core/gcodetext.h"
#include "platform/dialogs.h"
#include "platform/enterkey.h"
#include "platform/numericfield.h"
#include "platform/radiogroup.h"
#include "platform/screenfit.h"
#include "platform/textedit.h"
#include "platform/toolhost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Global handle to the open window; since the window is deleted on close, the QPointer then reads
// null.
QPointer<TPocket> Pocket;

using namespace korv;

// The same list is disabled in lockEditor and re-enabled in closeEvent, so the two stay in step.
const QStringList& TPocket::lockedMenuItems() {
    static const QStringList items{
        "Drilling1",         "CircleMilling1",     "SlotMilling1", "FaceMilling1", "FacePocket1", "PocketMilling1",
        "RoundMilling1",     "RectangleFinish1",   "Engraving1",   "Trace",        "RemoveEmptyLines1",
        "ReNumber1",         "RemoveLineNumbers1", "MirrorX1",     "MirrorY1",     "Rotate1",
        "Transfer1"};
    return items;
}

TPocket::TPocket(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Pocket");
    setWindowTitle(QStringLiteral("Rough Pocket Milling"));
    setAttribute(Qt::WA_DeleteOnClose);
    Pocket = this;

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // No wrapping keeps each block on one visual line. The event filter turns typed letters into
    // capitals.
    auto memo = [&](const char* name) {
        auto* m = new korv::PlainTextEdit(this);
        m->setObjectName(name);
        m->setFont(fixed);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setTabChangesFocus(true);
        m->installEventFilter(this);
        return m;
    };
    auto caption = [this](const char* name, const QString& text, bool red) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        if (red) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(200, 0, 0));
            l->setPalette(p);
        }
        return l;
    };
    OutLine = memo("OutLine");
    Island = memo("Island");
    Label1 = caption("Label1", QStringLiteral("Define OutLine of Pocket Above"), false);
    Label6 = caption("Label6", QStringLiteral("Only  G1 G2 G3"), true);
    Label7 = caption("Label7", QStringLiteral("may be used in Contour Def."), true);
    Label2 = caption("Label2", QStringLiteral("Define Island Below"), false);
    Label1->setBuddy(OutLine);
    Label2->setBuddy(Island);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    auto* left = new QVBoxLayout(panel1);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(OutLine, 1);
    left->addWidget(Label1);
    auto* rule = new QHBoxLayout;
    rule->addWidget(Label6);
    rule->addWidget(Label7);
    rule->addStretch(1);
    left->addLayout(rule);
    left->addWidget(Label2);
    left->addWidget(Island, 1);

    auto field = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    };
    // Default texts; GeneratePath parses ToolD, CutWidth and FinishAllow from these fields.
    ToolD = field("ToolD", "1.");
    CutWidth = field("CutWidth", "70");
    FinishAllow = field("FinishAllow", ".02");
    Feed = field("Feed", "6.");
    auto* fields = new QGridLayout;
    int row = 0;
    // Each row is a label with the field as its buddy, so the label's mnemonic focuses the field.
    for (auto [text, edit] : {std::pair{"Tool DIA", ToolD}, std::pair{"%of Tool cut width", CutWidth},
                              std::pair{"Finish Allowance", FinishAllow}, std::pair{"Feed Rate", Feed}}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(edit);
        fields->addWidget(l, row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    CheckBox2 = new QCheckBox(QStringLiteral("Include Semi Finish Cut"), this);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setChecked(true);
    CheckBox1 = new QCheckBox(QStringLiteral("Include Def Code as Finish"), this);
    CheckBox1->setObjectName("CheckBox1");
    // Shown only while CheckBox1 is checked, through the toggled connection below and again in
    // showEvent.
    RadioGroup1 = new RadioGroup(QString(), {QStringLiteral("First Outline"), QStringLiteral("First Island")}, 1, this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setItemIndex(0);
    RadioGroup1->hide();
    // Item order 0..3 matches PocketInput::direction, since generate passes itemIndex straight
    // through.
    Directions = new RadioGroup(QStringLiteral("Start Direction"),
                                {QStringLiteral("X Plus"), QStringLiteral("Y Plus"), QStringLiteral("X Minus"),
                                 QStringLiteral("Y Minus")},
                                2, this);
    Directions->setObjectName("Directions");
    Directions->setItemIndex(0);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("&Yes"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    korv::pressDefaultOnEnter(this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogNoButton), QStringLiteral("&No"), this);
    BitBtn2->setObjectName("BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    auto* right = new QVBoxLayout(panel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(fields);
    right->addWidget(CheckBox2);
    right->addWidget(CheckBox1);
    right->addWidget(RadioGroup1);
    right->addWidget(Directions);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addWidget(panel1, 1);
    top->addWidget(panel2);

    setTabOrder(ToolD, CutWidth);
    setTabOrder(CutWidth, FinishAllow);
    setTabOrder(FinishAllow, Feed);
    setTabOrder(Feed, CheckBox2);
    setTabOrder(CheckBox2, CheckBox1);
    setTabOrder(CheckBox1, RadioGroup1);
    setTabOrder(RadioGroup1, Directions);
    setTabOrder(Directions, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // The fields are checked for the active editor at each change.
    for (QLineEdit* e : {ToolD, CutWidth, FinishAllow, Feed})
        attachNumericField(e, activeEditorFields);

    connect(CheckBox1, &QCheckBox::toggled, RadioGroup1, &QWidget::setVisible);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TPocket::BitBtn2Click);

    installToolHelp(this, kHelpContext);
    // The window is never smaller than 473 x 418.
    resize(sizeHint().expandedTo(QSize(473, 418)));
    keepOnScreen(this);
    centreOnScreen(this);
}

TPocket::~TPocket() = default;

// The opener is remembered so that closeEvent re-enables the items on that same editor.
void TPocket::lockEditor(ProgramEditor* opener) {
    m_opener = opener;
    if (opener)
        for (const QString& item : lockedMenuItems())
            opener->setMenuItemEnabled(item, false);
}

void TPocket::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Setup runs only on the first show; later shows skip it.
    if (m_shown)
        return;
    m_shown = true;
    // The editor is remembered so that closing clears the panel flag on that editor, even if
    // another one has become active.
    m_panelEditor = toolHost().activeEditor();
    if (ProgramEditor* ed = m_panelEditor.get())
        ed->setCyclePanelOpen(true);
    toolHost().updateCycleButtons();
    RadioGroup1->setVisible(CheckBox1->isChecked());
    OutLine->setFocus();
    activateToolWindow(this);
}

void TPocket::closeEvent(QCloseEvent* e) {
    if (ProgramEditor* ed = m_panelEditor.get())
        ed->setCyclePanelOpen(false);
    toolHost().updateCycleButtons();
    if (ProgramEditor* ed = m_opener.get())
        for (const QString& item : lockedMenuItems())
            ed->setMenuItemEnabled(item, true);
    // Clearing both pointers keeps a later close from acting on the editors a second time.
    m_panelEditor = nullptr;
    m_opener = nullptr;
    e->accept();
}

bool TPocket::eventFilter(QObject* watched, QEvent* event) {
    // Letters typed into the memos become capitals (pasted text keeps its case).
    if ((watched == OutLine || watched == Island) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        // Only one lowercase ASCII letter without Ctrl, Alt or Meta qualifies; returning true
        // swallows the original key.
        if (t.size() == 1 && t[0] >= QLatin1Char('a') && t[0] <= QLatin1Char('z') &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            static_cast<QPlainTextEdit*>(watched)->insertPlainText(t.toUpper());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPocket::keyPressEvent(QKeyEvent* e) {
    // Escape closes the window like No does.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Any std::exception thrown while reading or generating, such as a conversion error, is reported
// and closes the window; the result is then false.
bool TPocket::BitBtn1Click() {
    try {
        return generate();
    } catch (const std::exception& e) {
        AppException(messageOf(e));
    }
    return false;
}

void TPocket::BitBtn2Click() {
    close();
}

void TPocket::AppException(const QString& message) {
    toolHost().showErrorReport(message);
    close();
}

bool TPocket::generate() {
    auto fail = [this](const cam::PocketMessage& m) {
        dialogs().message(this, m.title, m.text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        OutLine->setFocus();
        return false;
    };
    std::optional<cam::PocketMessage> refused;
    cam::PocketInput in;
    // The start point is set before each contour, so both begin at the same point. BlockG is left
    // alone and stays modal.
    Reader.setStartPoint(StartX, StartY, StartMode);
    in.outline = Reader.ReadContour(SplitBlocks(OutLine->toPlainText()), &refused);
    // OutlineLast is stored even when the outline is refused.
    OutlineLast = in.outline.last;
    if (refused)
        return fail(*refused);
    const QStringList islandLines = SplitBlocks(Island->toPlainText());
    // An empty island memo leaves in.island.last at 0, which makes GeneratePath skip the island
    // check.
    IslandLast = 0;
    if (!islandLines.isEmpty()) {
        Reader.setStartPoint(StartX, StartY, StartMode);
        in.island = Reader.ReadContour(islandLines, &refused);
        IslandLast = in.island.last;
        if (refused)
            return fail(*refused);
    }
    in.startModeValue = Reader.StartModeValue;
    in.startX = StartX;
    in.startY = StartY;
    in.toolD = ToolD->text();
    in.finishAllow = FinishAllow->text();
    in.cutWidth = CutWidth->text();
    // qMax turns an index of -1 (no selection) into 0, X Plus.
    in.direction = qMax(0, Directions->itemIndex());

    // The target is taken before generating but checked only after a successful path, so path
    // errors are reported first.
    ProgramEditor* target = toolHost().activeEditor();
    const cam::PocketResult r = cam::GeneratePath(in, [](long double v) { return formatCoordinate(v); });
    if (!r.ok)
        return fail(r.message);
    if (!target)
        return fail({QStringLiteral("There is no program window to receive the path."),
                     QStringLiteral("Pocket Milling")});
    // Blocks are joined with CRLF and end with a trailing CRLF; an empty path inserts nothing but
    // still closes the window.
    if (!r.lines.isEmpty())
        target->insertAtCaret(r.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    close();
    return true;
}
