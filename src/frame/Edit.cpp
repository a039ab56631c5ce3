#include "frame/Edit.h"

#include "core/errors.h"
#include "core/product.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "frame/CodeHlp.h"
#include "frame/EditFind.h"
#include "frame/EditLoad.h"
#include "frame/Main.h"
#include "frame/ProgramEdit.h"
#include "frame/RecentMenu.h"
#include "platform/dialogs.h"
#include "platform/toolhost.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/rtf.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// kUntitled is both the first title and a marker in FileName: Save1Click and FormCloseQuery
// compare FileName with it to choose Save As.
const QString TEditForm::kUntitled = QStringLiteral("Untitled");

// ---------------------------------------------------------------------------
// Position adapter
// ---------------------------------------------------------------------------

namespace korv {

// A block's program start is its document position plus its block number, one extra character for
// each earlier CR LF. For the lines "AB" and "CD" the document is "AB\nCD" and block 1 starts at
// 3, while in "AB\r\nCD" it starts at 4. Program position 4 therefore maps to document position 3.
int toDocPos(const QTextDocument* doc, int programPos) {
    if (programPos <= 0)
        return 0;
    // The last block whose program start (position + one extra per earlier
    // break) is at or before programPos.
    int lo = 0, hi = doc->blockCount() - 1;
    // The binary search rounds mid up so that lo always advances. Block 0 (start 0) always
    // qualifies, so lo is valid at the end.
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= programPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    // Block length includes the block's separator, so length-1 is the line end. A program position
    // inside the CR LF, or past the line, lands there: in the example above, position 3 gives
    // min(3, 2) = 2, the end of "AB".
    const int offset = std::min(programPos - (b.position() + lo), b.length() - 1);
    return b.position() + offset;
}

int toProgramPos(const QTextDocument* doc, int docPos) {
    // The document's final separator position is excluded by the clamp. Adding the block number
    // turns document position 3 (start of "CD") back into 4.
    docPos = std::clamp(docPos, 0, std::max(0, doc->characterCount() - 1));
    const QTextBlock b = doc->findBlock(docPos);
    return docPos + (b.isValid() ? b.blockNumber() : doc->blockCount() - 1);
}

// Joins the lines with CR LF and adds no break after the last one. The reserve is a size estimate,
// one extra character per block.
QString programTextOf(const QTextDocument* doc) {
    QString out;
    out.reserve(doc->characterCount() + doc->blockCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            out += QLatin1String("\r\n");
        out += b.text();
    }
    return out;
}

}  // namespace korv

namespace {

// Text with CR LF, LF or lone CR breaks, in the document's form (LF).
QString toDocText(const QString& text) {
    QString t = text;
    // CR LF must be replaced before lone CRs: the other order would turn "A\r\nB" into two breaks,
    // "A\n\nB".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// With word wrap on, the status bar counts screen lines; programs up to this many
// lines are laid out whole for it (beyond, paragraphs not yet shown count as one
// line each, so that the window never stalls on a huge program).
constexpr int kWrapCountLimit = 20000;

}  // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TEditForm::TEditForm(QWidget* parent) : QWidget(parent) {
    setObjectName("EditForm");
    setWindowTitle(kUntitled);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The bar is shown only while removeEmptyLines runs.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    v->addWidget(ProgressBar1);
    auto* ed = new TProgramEdit(this);
    Editor = ed;
    Editor->setObjectName("Editor");
    // The window starts without word wrap, and FormCreate sets the Wordwrap1 check from this mode.
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    Editor->setFrameStyle(QFrame::NoFrame);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setProperty("helpContext", 64);
    v->addWidget(Editor);
    // Both selection and cursor moves go to EditorSelectionChange, so the status bar follows the
    // caret even when nothing is selected.
    connect(Editor, &QPlainTextEdit::textChanged, this, &TEditForm::EditorChange);
    connect(Editor, &QPlainTextEdit::selectionChanged, this, &TEditForm::EditorSelectionChange);
    connect(Editor, &QPlainTextEdit::cursorPositionChanged, this, &TEditForm::EditorSelectionChange);
    Editor->installEventFilter(this);
    // Where the keys went in this window, to give them back there (a field of the
    // cycle panel while it is open).
    // A widget that takes them while it is not visible does so because Qt moves the
    // keys on as the window is hidden for a moment (the MDI area switching
    // maximised windows): that is not where the user left them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now) && now->isVisible())
            m_keys = now;
    });
    // The menus must exist before their shortcuts are collected and before FormCreate looks items
    // up by name. findChildren also searches the submenus' items.
    buildMenus();
    // The menu items' keys, asked at every key of the program text.
    for (const auto& m : m_menus)
        for (const QAction* a : m.second->findChildren<QAction*>())
            if (!a->shortcut().isEmpty())
                m_menuKeys << a->shortcut();
    FormCreate();
}

TEditForm::~TEditForm() = default;

void TEditForm::FormCreate() {
    FileName = kUntitled;
    if (QAction* w = menuItem("Wordwrap1"))
        w->setChecked(Editor->lineWrapMode() != QPlainTextEdit::NoWrap);
    FieldState.busy = false;
    TextBeingSet = false;
    CyclePanelOpen = false;
    if (FrameForm) {
        FrameForm->showEditorButtons(true);
        FrameForm->UpdateCycleButtons();
    }
    // m_saveDir is copied once here, so Save As in this window keeps the folder current at its
    // creation.
    setCaretPos(0);
    m_saveDir = FrameForm ? FrameForm->Settings.SaveDir : QString();
    // The number pattern is fixed at creation: any nonzero ProgFormat selects the pattern with one
    // more optional decimal.
    NumberFormat = (FrameForm && FrameForm->Settings.ProgFormat != 0) ? QStringLiteral("0.0###")
                                                                      : QStringLiteral("0.0##");
}

void TEditForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // FormShow runs only at the first show, not each time the MDI area hides and shows the window
    // again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TEditForm::FormShow() {
    if (FrameForm) {
        applyEditorFont(FrameForm->EditorFontObject, FrameForm->EditorFontColor);
        if (QAction* h = menuItem("ShowGCodeHelp1"))
            h->setChecked(FrameForm->Settings.ShowGCodeHlp);
    }
    UpdateRecentMenu();
}

void TEditForm::applyEditorFont(const QFont& font, const QColor& color) {
    Editor->setFont(font);
    // The document's default font is set too, so text without a format of its own uses the main
    // window's editor font.
    Editor->document()->setDefaultFont(font);
    QPalette p = Editor->palette();
    p.setColor(QPalette::Text, color);
    Editor->setPalette(p);
}

// The Geometry action sits on the bar in no menu, so it is checked first. A menu's own name
// returns the menu's action. Otherwise the first match found in the menus' descendants is
// returned, and an unknown name gives null.
QAction* TEditForm::menuItem(const QString& name) const {
    if (m_geometry && m_geometry->objectName() == name)
        return m_geometry;
    for (const auto& m : m_menus) {
        if (m.second->objectName() == name)
            return m.second->menuAction();
        if (QAction* a = m.second->findChild<QAction*>(name))
            return a;
    }
    return nullptr;
}

void TEditForm::buildMenus() {
    // Each top menu is stored with its group number both in m_menus and, as its action, in
    // m_barItems. A help value of 0 sets no help context.
    auto add = [this](int group, const QString& title, const char* name, int help) {
        auto* m = new QMenu(title, this);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        if (help)
            m->menuAction()->setProperty("helpContext", help);
        m_menus.append({group, m});
        m_barItems.append({group, m->menuAction()});
        return m;
    };
    // An item bound to a slot of this window; its object name is the handler's
    // name without "Click" (the form's item name).
    auto item = [this](QMenu* m, const QString& text, const char* name, auto slot, QKeySequence key = {},
                       int help = 0) {
        QAction* a = m->addAction(text, this, slot);
        a->setObjectName(name);
        a->setShortcut(key);
        // With WindowShortcut an item's key acts only while this editor's top window is active.
        a->setShortcutContext(Qt::WindowShortcut);
        if (help)
            a->setProperty("helpContext", help);
        return a;
    };

    QMenu* file = add(0, QStringLiteral("&File"), "File1", 67);
    item(file, QStringLiteral("&New"), "New1", &TEditForm::New1Click, {}, 104);
    item(file, QStringLiteral("&Open"), "Open1", &TEditForm::Open1Click, QKeySequence(Qt::CTRL | Qt::Key_O), 99);
    item(file, QStringLiteral("&DownLoad"), "DownLoad1", &TEditForm::DownLoad1Click, {}, 50);
    item(file, QStringLiteral("&Close"), "Close1", &TEditForm::Close1Click, {}, 115);
    item(file, QStringLiteral("C&lose All"), "CloseAll1", &TEditForm::CloseAll1Click);
    item(file, QStringLiteral("&Save"), "Save1", &TEditForm::Save1Click, QKeySequence(Qt::CTRL | Qt::Key_S), 92);
    item(file, QStringLiteral("Save &As"), "SaveAs1", &TEditForm::SaveAs1Click, {}, 91);
    m_topSeparator = file->addSeparator();
    m_topSeparator->setObjectName("TopSeparator");
    m_botSeparator = file->addSeparator();
    m_botSeparator->setObjectName("BotSeparator");
    item(file, QStringLiteral("P&rint Setup"), "PrintSetup1", &TEditForm::PrintSetup1Click, {}, 103);
    item(file, QStringLiteral("&Print"), "Print1", &TEditForm::Print1Click, {}, 113);
    item(file, QStringLiteral("&Upload"), "Upload1", &TEditForm::Upload1Click, {}, 51);
    file->addSeparator();
    item(file, QStringLiteral("Options"), "Options1", &TEditForm::OptionsClick, {}, 86);
    file->addSeparator();
    item(file, QStringLiteral("E&xit"), "Exit1", &TEditForm::Exit1Click, {}, 108);

    QMenu* edit = add(1, QStringLiteral("&Edit"), "Edit1", 71);
    // The Edit menu's item states are refreshed each time the menu opens (Edit1Click).
    onOpening(edit, &TEditForm::Edit1Click);
    item(edit, QStringLiteral("Show G Code Help"), "ShowGCodeHelp1", &TEditForm::ShowGCodeHelp1Click, {}, 65)
        ->setCheckable(true);
    edit->addSeparator();
    item(edit, QStringLiteral("&Undo"), "Undo1", &TEditForm::Undo1Click, QKeySequence(Qt::CTRL | Qt::Key_Z), 111);
    edit->addSeparator();
    item(edit, QStringLiteral("&Find"), "Find1", &TEditForm::Find1Click, QKeySequence(Qt::CTRL | Qt::Key_F), 109);
    item(edit, QStringLiteral("&Replace"), "Replace1", &TEditForm::Replace1Click, QKeySequence(Qt::CTRL | Qt::Key_R),
         102);
    edit->addSeparator();
    item(edit, QStringLiteral("Cu&t"), "Cut1", &TEditForm::Cut1Click, QKeySequence(Qt::CTRL | Qt::Key_X), 106);
    item(edit, QStringLiteral("&Copy"), "Copy1", &TEditForm::Copy1Click, QKeySequence(Qt::CTRL | Qt::Key_C), 107);
    item(edit, QStringLiteral("&Paste"), "Paste1", &TEditForm::Paste1Click, QKeySequence(Qt::CTRL | Qt::Key_V), 11);
    item(edit, QStringLiteral("De&lete"), "Delete1", &TEditForm::Delete1Click, QKeySequence(Qt::CTRL | Qt::Key_D),
         100);
    edit->addSeparator();
    item(edit, QStringLiteral("Select &All"), "SelectAll1", &TEditForm::SelectAll1Click,
         QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu* chr = add(1, QStringLiteral("&Character"), "Character1", 72);
    item(chr, QStringLiteral("&Left"), "Left1", &TEditForm::Left1Click, {}, 89)->setCheckable(true);
    // Left, Right and Center share Left1Click, which tells them apart by the sender's object name.
    item(chr, QStringLiteral("&Right"), "Right1", &TEditForm::Left1Click, {}, 88)->setCheckable(true);
    item(chr, QStringLiteral("&Center"), "Center1", &TEditForm::Left1Click, {}, 94)->setCheckable(true);
    menuItem("Left1")->setChecked(true);
    chr->addSeparator();
    item(chr, QStringLiteral("&Word wrap"), "Wordwrap1", &TEditForm::Wordwrap1Click, {}, 113)->setCheckable(true);
    chr->addSeparator();
    item(chr, QStringLiteral("&Font"), "Font1", &TEditForm::Font1Click, {}, 110);

    // "Geometry" is a command on the menu bar itself, with no items: clicking it
    // runs the command (passing over it with another menu open does not).
    m_geometry = new QAction(QStringLiteral("Geometry"), this);
    // The object name "Points" is what menuItem and setMenuItemEnabled find this action by.
    m_geometry->setObjectName("Points");
    m_geometry->setProperty("helpContext", 66);
    connect(m_geometry, &QAction::triggered, this, &TEditForm::PointsClick);
    m_barItems.append({1, m_geometry});

    QMenu* cyc = add(1, QStringLiteral("&MacroCycles"), "MacroCycles1", 73);
    auto sub = [](QMenu* parent, const QString& title, const char* name, int help) {
        QMenu* m = parent->addMenu(title);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setProperty("helpContext", help);
        return m;
    };
    QMenu* m = sub(cyc, QStringLiteral("&Drilling"), "Drilling1", 74);
    item(m, QStringLiteral("LineAtAngle"), "LineAtAngle1", &TEditForm::LineAtAngle1Click, {}, 24);
    item(m, QStringLiteral("GridXY"), "GridXY1", &TEditForm::GridXY1Click, {}, 25);
    item(m, QStringLiteral("GridYX"), "GridYX1", &TEditForm::GridYX1Click, {}, 26);
    item(m, QStringLiteral("OnRectangle"), "OnRectangle1", &TEditForm::OnRectangle1Click, {}, 27);
    item(m, QStringLiteral("BoltCircle"), "BoltCircle1", &TEditForm::BoltCircle1Click, {}, 28);
    item(m, QStringLiteral("OnCircle"), "OnCircle1", &TEditForm::OnCircle1Click, {}, 29);
    m = sub(cyc, QStringLiteral("&Circle Milling"), "CircleMilling1", 75);
    item(m, QStringLiteral("ODCircle"), "ODCircle1", &TEditForm::ODCircle1Click, {}, 30);
    item(m, QStringLiteral("IDCircle"), "IDCircle1", &TEditForm::IDCircle1Click, {}, 31);
    m = sub(cyc, QStringLiteral("&Slot Milling"), "SlotMilling1", 76);
    item(m, QStringLiteral("FullSlot"), "FullSlot1", &TEditForm::FullSlot1Click, {}, 32);
    item(m, QStringLiteral("ContourSlot"), "ContourSlot1", &TEditForm::ContourSlot1Click, {}, 33);
    m = sub(cyc, QStringLiteral("&Face Milling"), "FaceMilling1", 77);
    item(m, QStringLiteral("Xdir"), "Xdir1", &TEditForm::Xdir1Click, {}, 34);
    item(m, QStringLiteral("Ydir"), "Ydir1", &TEditForm::Ydir1Click, {}, 35);
    m = sub(cyc, QStringLiteral("Face &Pocket"), "FacePocket1", 78);
    item(m, QStringLiteral("ZigZag Xdir"), "ZigZagXdir1", &TEditForm::ZigZagXdir1Click, {}, 36);
    item(m, QStringLiteral("ZigZag Ydir"), "ZigZagYdir1", &TEditForm::ZigZagYdir1Click, {}, 37);
    m = sub(cyc, QStringLiteral("Poc&ket Milling"), "PocketMilling1", 79);
    // Contour is created disabled, with no key and no help context. Only a call that enables it
    // makes the item usable.
    QAction* contour = m->addAction(QStringLiteral("Contour"));
    contour->setObjectName("Contour1");
    contour->setEnabled(false);
    connect(contour, &QAction::triggered, this, &TEditForm::Contour1Click);
    item(m, QStringLiteral("Spiral Xdir"), "SpiralXdir1", &TEditForm::SpiralXdir1Click, {}, 38);
    item(m, QStringLiteral("Spiral Ydir"), "SpiralYdir1", &TEditForm::SpiralYdir1Click, {}, 39);
    m = sub(cyc, QStringLiteral("&Round Milling"), "RoundMilling1", 80);
    item(m, QStringLiteral("InSide Xdir"), "Xdir2", &TEditForm::Xdir2Click, {}, 40);
    item(m, QStringLiteral("InSide Ydir"), "Ydir2", &TEditForm::Ydir2Click, {}, 41);
    item(m, QStringLiteral("OutSide"), "OutSide1", &TEditForm::OutSide1Click, {}, 42);
    m = sub(cyc, QStringLiteral("Rectangle Fi&nish"), "RectangleFinish1", 81);
    item(m, QStringLiteral("InSide"), "InSide1", &TEditForm::InSide1Click, {}, 43);
    item(m, QStringLiteral("OutSide"), "OutSide2", &TEditForm::OutSide2Click, {}, 44);

    QMenu* tools = add(1, QStringLiteral("Tools"), "Tools1", 82);
    onOpening(tools, &TEditForm::Tools1Click);
    item(tools, QStringLiteral("Transfer To DXF Window"), "TransferToDXFWindow1", &TEditForm::TransferToDXFWindow1Click,
         QKeySequence(Qt::Key_F8), 52);
    item(tools, QStringLiteral("DXF File"), "DXFFile1", &TEditForm::DXFFile1Click, QKeySequence(Qt::Key_F9), 52);
    item(tools, QStringLiteral("Calculator"), "Calculator1", &TEditForm::Calculator1Click, QKeySequence(Qt::Key_F10),
         53);
    item(tools, QStringLiteral("Feed && Speed Calc."), "FeedSpeedCalc1", &TEditForm::FeedSpeedCalc1Click,
         QKeySequence(Qt::Key_F11), 117);
    item(tools, QStringLiteral("Engraving"), "Engraving1", &TEditForm::Engraving1Click, {}, 54);
    tools->addSeparator();
    item(tools, QStringLiteral("Trace"), "Trace", &TEditForm::TraceClick, {}, 55);
    item(tools, QStringLiteral("Remove Empty Lines"), "RemoveEmptyLines1", &TEditForm::RemoveEmptyLines1Click, {}, 105);
    item(tools, QStringLiteral("ReNumber"), "ReNumber1", &TEditForm::ReNumber1Click, QKeySequence(Qt::CTRL | Qt::Key_N),
         101);
    item(tools, QStringLiteral("Remove Lines Numbers"), "RemoveLineNumbers1", &TEditForm::RemoveLineNumbers1Click,
         QKeySequence(Qt::CTRL | Qt::Key_B), 114);
    tools->addSeparator();
    item(tools, QStringLiteral("Mirror X"), "MirrorX1", &TEditForm::MirrorX1Click, {}, 58);
    item(tools, QStringLiteral("Mirror Y"), "MirrorY1", &TEditForm::MirrorY1Click, {}, 59);
    item(tools, QStringLiteral("Rotate"), "Rotate1", &TEditForm::Rotate1Click, {}, 56);
    item(tools, QStringLiteral("Reverse Order"), "Reverse1", &TEditForm::Reverse1Click, {}, 116);
    item(tools, QStringLiteral("Transfer (Move)"), "Transfer1", &TEditForm::Transfer1Click, {}, 57);

    // Speed keys: the handlers F21Click..F71Click (define) and F22Click..F72Click
    // (insert) belong to the speed-key code; an item calls its handler by name.
    QMenu* speed = add(1, QStringLiteral("SpeedCode"), "Macros1", 60);
    onOpening(speed, &TEditForm::Macros1Click);
    QMenu* def = sub(speed, QStringLiteral("Define/Modify"), "DefineModify1", 83);
    QMenu* ins = sub(speed, QStringLiteral("Insert"), "Insert1", 84);
    // Makes the names F21 to F72. For k=3, the define item is "F31" with no key, and the insert
    // item is "F32" bound to F3 (Key_F1 + 2). Only insert items get keys.
    for (int k = 2; k <= 7; ++k) {
        for (int which = 1; which <= 2; ++which) {
            QMenu* target = which == 1 ? def : ins;
            const QByteArray name = QByteArray("F") + QByteArray::number(k) + QByteArray::number(which);
            QAction* a = target->addAction(QStringLiteral("F%1").arg(k));
            a->setObjectName(QString::fromLatin1(name));
            if (which == 2) {
                a->setShortcut(QKeySequence(Qt::Key(Qt::Key_F1 + k - 1)));
                a->setShortcutContext(Qt::WindowShortcut);
            }
            const QByteArray slot = name + "Click";
            connect(a, &QAction::triggered, this, [this, slot] {
                // indexOfMethod needs the normalised signature, for example "F32Click()". When the
                // class has no such method, the item does nothing.
                if (metaObject()->indexOfMethod(QByteArray(slot + "()").constData()) >= 0)
                    QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection);
            });
        }
    }

    QMenu* help = add(9, QStringLiteral("Help"), "Help1", 0);
    item(help, QStringLiteral("Contents"), "Content1", &TEditForm::Content1Click);
    item(help, QStringLiteral("Search on Help"), "SearchonHelp1", &TEditForm::SearchonHelp1Click);
    item(help, QStringLiteral("How To on WEB"), "HowToonWEB1", &TEditForm::HowToonWEB1Click);
    item(help, QStringLiteral("Korvane on WEB"), "KorvaneonWEB1", &TEditForm::KorvaneonWEB1Click);
    help->addSeparator();
    item(help, QStringLiteral("About"), "About1", &TEditForm::About1Click, {}, 70);
}

// The pair is kept so that prepareShortcut can run the same refresh when a key fires an item
// without its menu being opened.
void TEditForm::onOpening(QMenu* menu, void (TEditForm::*handler)()) {
    connect(menu, &QMenu::aboutToShow, this, handler);
    m_openingHandlers.append({menu, handler});
}

// Whether an item of the menu (or of its submenus) has the key as its shortcut.
static bool hasItemWithKey(const QMenu* menu, const QKeyEvent* key) {
    // The item's shortcut is compared with the whole key combination, key plus modifiers, over
    // every item of the menu, submenus included.
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction*> items = menu->findChildren<QAction*>();
    return std::any_of(items.begin(), items.end(), [&](const QAction* a) { return a->shortcut() == pressed; });
}

// Runs the opening handler of each registered menu that holds an item for this key, so enabled
// states are current before the shortcut acts.
void TEditForm::prepareShortcut(const QKeyEvent* key) {
    for (const auto& [menu, handler] : m_openingHandlers)
        if (hasItemWithKey(menu, key))
            (this->*handler)();
}

// Checks against the keys gathered once in the constructor.
bool TEditForm::isMenuKey(const QKeyEvent* key) const {
    return m_menuKeys.contains(QKeySequence(key->keyCombination()));
}

bool TEditForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Editor && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) &&
        isMenuKey(static_cast<QKeyEvent*>(e))) {
        // The text control claims some of these keys for editing actions of its own
        // (Ctrl+D deletes the next character under X11): the key goes to the menu
        // item instead. An item that is disabled does nothing, so its key reaches the
        // text control as a key press: it does nothing there either.
        e->ignore();
        // Ignoring a ShortcutOverride and filtering it out leaves the key to the shortcut system,
        // so the menu action gets it rather than the control.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------

void TEditForm::LoadFile(const QString& path) {
    QFile f(path);
    // A folder gets its own message. Both failures throw before anything in the window changes, so
    // the old text stays.
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly))
        throw korv::FileError(QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(path),
                                       QFileInfo(path).isDir() ? QStringLiteral("Is a folder.") : f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw korv::FileError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    f.close();

    // While the text fills, EditorChange and EditorSelectionChange return at once. Read-only stops
    // typing into text that is still arriving while the window keeps processing events.
    m_loading = true;
    TextBeingSet = true;
    const bool wasReadOnly = Editor->isReadOnly();
    Editor->setReadOnly(true);
    try {
        if (korv::isRtfContent(bytes)) {
            // Rich text is read into a document of its own (in the background
            // for a big file), then put into the control in one step.
            QTextDocument* doc = korv::buildRtfDocument(bytes, Editor->font());
            // The control deletes a document it made itself; one of ours goes here.
            QPointer<QTextDocument> old = Editor->document();
            doc->setParent(Editor);
            // QPlainTextEdit only takes a document with a QPlainTextDocumentLayout. The new
            // document is parented to the control so that it is deleted with it.
            doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
            Editor->setDocument(doc);
            // The old document is deleted later, and only when the control owned it and it is not
            // the new one.
            if (old && old != doc && old->parent() == Editor)
                old->deleteLater();
        } else {
            // Plain text goes straight into the control's document, piece by
            // piece; the window keeps painting and the status bar shows how far
            // it got.
            korv::fillPlainDocument(Editor->document(), bytes);
        }
    } catch (...) {
        // On any failure the flags and the earlier read-only state are restored before the
        // exception goes on to the caller, so the window stays usable.
        m_loading = false;
        TextBeingSet = false;
        Editor->setReadOnly(wasReadOnly);
        throw;
    }
    m_loading = false;
    TextBeingSet = false;

    // The loaded text now matches the file: not modified, caret at the start, the full path as
    // title. Read-only comes from the OpenReadOnly setting, not from the state before the load.
    FileName = path;
    setCaretPos(0);
    setWindowTitle(path);
    Editor->document()->setModified(false);
    Editor->setReadOnly(FrameForm ? FrameForm->Settings.OpenReadOnly : false);
    if (FrameForm) {
        // Open dialogs start in this file's folder, stored with a trailing '/'.
        FrameForm->Settings.OpenDialogDir = QFileInfo(path).absolutePath() + '/';
        korv::addToHistory(FrameForm->Settings.RecentHistory, path);
    }
    setFileSaveEnabled(false);
    UpdateStatusBar();
    UpdateRecentMenu();
}

void TEditForm::saveTo(const QString& path) {
    // The suffix is compared upper-case, so ".rtf" and ".Rtf" both write rich text in the current
    // text colour. Any other name gets the program bytes of programTextOf, with CR LF breaks.
    const bool rtf = QFileInfo(path).suffix().toUpper() == QLatin1String("RTF");
    const QByteArray bytes = rtf ? korv::writeProgramRtf(Editor->document(), Editor->palette().color(QPalette::Text))
                                 : korv::programBytes(korv::programTextOf(Editor->document()));
    // A failed write leaves the old file whole and the window modified.
    QString reason;
    if (!korv::writeFileSafely(path, bytes, &reason))
        throw korv::FileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    // Reached only after a successful write, so a failed save (the throw above) keeps the modified
    // flag.
    Editor->document()->setModified(false);
    setFileSaveEnabled(false);
}

void TEditForm::Save1Click() {
    // An untitled window has no file to write, so Save goes through Save As. Write errors
    // propagate as FileError.
    if (FileName == kUntitled) {
        SaveAs1Click();
        return;
    }
    saveTo(FileName);
}

bool TEditForm::saveAsDialog() {
    korv::SaveFileRequest req;
    req.title = QStringLiteral("Save As");
    req.dir = m_saveDir;
    req.fileName = FileName;
    // The filter is pairs of label and pattern separated by '|'. A name typed without a suffix
    // gets ".prg".
    req.filter = QStringLiteral(
        "CNC Programs(*.prg)|*.prg|Vastrel main (*.min)|*.min|Vastrel Sub (*.sub)|*.sub|Rtf File(*.rtf)|*.rtf|"
        "Text file (*.txt)|*.txt|All files (*.*)|*.*");
    req.defaultSuffix = QStringLiteral("prg");
    const QString path = korv::dialogs().saveFile(this, req);
    // An empty path means the dialog was cancelled. Nothing changes and false is returned.
    if (path.isEmpty())
        return false;
    // The file is written before FileName changes, so a failed write throws and the window keeps
    // its old name. Unlike LoadFile, the title shows only the file name.
    saveTo(path);
    FileName = path;
    setWindowTitle(QFileInfo(path).fileName());
    if (FrameForm)
        korv::addToHistory(FrameForm->Settings.RecentHistory, path);
    UpdateRecentMenu();
    return true;
}

void TEditForm::SaveAs1Click() {
    saveAsDialog();
}

bool TEditForm::hasLines() const {
    return lineCount() > 0;
}

bool TEditForm::FormCloseQuery() {
    // No close while a load is filling the text.
    if (m_loading)
        return false;
    // An unmodified or empty program closes without a question.
    if (!Editor->document()->isModified() || !hasLines())
        return true;
    // The question is about this window: it comes to the front first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
    activate();
    const auto answer =
        korv::ask(this, QStringLiteral("Save changes to %1?").arg(FileName), QStringLiteral("Confirmation"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        // A cancelled Save As keeps the window (and its text) open.
        if (FileName == kUntitled)
            return saveAsDialog();
        // A failed save throws out of here, and askToClose then keeps the window open.
        Save1Click();
    }
    return true;
}

bool TEditForm::askToClose() {
    // guarded reports the exception. canClose stays false, so a failed save never closes the
    // window.
    bool canClose = false;
    // A failed save keeps the window open; the error is reported.
    korv::guarded([&] { canClose = FormCloseQuery(); });
    return canClose;
}

bool TEditForm::closeAsked() {
    // The flag tells closeEvent that the caller has already asked, so the question is skipped.
    // Closing the MDI sub window takes the frame along with this widget.
    m_closeAnswered = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool closed = sub ? sub->close() : close();
    m_closeAnswered = false;  // (a window deleted on close goes later, from the event loop)
    return closed;
}

void TEditForm::closeEvent(QCloseEvent* e) {
    if (!m_closeAnswered && !askToClose()) {
        e->ignore();
        return;
    }
    e->accept();
    // closed is emitted only for an accepted close.
    emit closed(this);
}

void TEditForm::New1Click() {
    if (FrameForm)
        FrameForm->New1Click();
}
void TEditForm::Open1Click() {
    if (FrameForm)
        FrameForm->Open1Click();
}
void TEditForm::Exit1Click() {
    if (FrameForm)
        FrameForm->Exit1Click();
}
void TEditForm::Close1Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TEditForm::UpdateRecentMenu() {
    const QStringList history = FrameForm ? FrameForm->Settings.RecentHistory : QStringList();
    // The File menu is the first entry of m_menus. The recent files are placed between its two
    // separators, and a click opens the file in a new editor through the main window.
    korv::fillRecentItems(m_menus.first().second, m_topSeparator, m_botSeparator, history, this,
                          [this](const QString& path) { RecentFileClick(path); });
}

void TEditForm::RecentFileClick(const QString& path) {
    if (FrameForm)
        FrameForm->OpenInNewEditor(path);
}

// ---------------------------------------------------------------------------
// Program text API
// ---------------------------------------------------------------------------

QString TEditForm::programText() const {
    return korv::programTextOf(Editor->document());
}

int TEditForm::lineCount() const {
    const QTextDocument* doc = Editor->document();
    const int n = doc->blockCount();
    // A document always has at least one block, and a last block of length 1 holds only its
    // separator, after a final break or in empty text. That block is not counted: "G1\n" has two
    // blocks and one line, and empty text has 0.
    return doc->lastBlock().length() <= 1 ? n - 1 : n;
}

QStringList TEditForm::lines() const {
    QStringList r;
    const int n = lineCount();
    r.reserve(n);
    QTextBlock b = Editor->document()->begin();
    // Walks blocks in order, which is cheaper than a lookup by number for each line.
    for (int i = 0; i < n; ++i, b = b.next())
        r << b.text();
    return r;
}

QString TEditForm::lineText(int index) const {
    // Out-of-range indices give an empty string.
    if (index < 0 || index >= lineCount())
        return {};
    return Editor->document()->findBlockByNumber(index).text();
}

int TEditForm::lineStart(int index) const {
    const QTextDocument* doc = Editor->document();
    if (index < 0)
        index = 0;
    // Indices past the last block give the program position of the end of text. Otherwise, for the
    // lines "AB" and "CD", index 1 gives 3 + 1 = 4.
    if (index >= doc->blockCount())
        return korv::toProgramPos(doc, doc->characterCount() - 1);
    return doc->findBlockByNumber(index).position() + index;
}

int TEditForm::lineOfPos(int pos) const {
    const QTextDocument* doc = Editor->document();
    // The program position is mapped to the document first, so a position inside a CR LF belongs
    // to the line before it.
    return doc->findBlock(korv::toDocPos(doc, pos)).blockNumber();
}

int TEditForm::caretPos() const {
    return korv::toProgramPos(Editor->document(), Editor->textCursor().position());
}

void TEditForm::setCaretPos(int pos) {
    QTextCursor c = Editor->textCursor();
    c.setPosition(korv::toDocPos(Editor->document(), pos));
    Editor->setTextCursor(c);
    Editor->ensureCursorVisible();
}

int TEditForm::selStart() const {
    return korv::toProgramPos(Editor->document(), Editor->textCursor().selectionStart());
}

int TEditForm::selLength() const {
    const QTextCursor c = Editor->textCursor();
    const QTextDocument* doc = Editor->document();
    // Each break inside the selection counts two: selecting "B\nC" in "AB\nCD" (document 1 to 4)
    // gives program 1 to 5, a length of 4.
    return korv::toProgramPos(doc, c.selectionEnd()) - korv::toProgramPos(doc, c.selectionStart());
}

QString TEditForm::selectedText() const {
    QString t = Editor->textCursor().selectedText();
    // The control returns breaks as U+2029 (and U+2028). They are turned into CR LF, as in
    // programText.
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    t.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return t;
}

void TEditForm::setSelection(int start, int length) {
    const QTextDocument* doc = Editor->document();
    QTextCursor c = Editor->textCursor();
    c.setPosition(korv::toDocPos(doc, start));
    // A negative length is taken as 0, leaving only a caret at start. The anchor is at start.
    c.setPosition(korv::toDocPos(doc, start + std::max(0, length)), QTextCursor::KeepAnchor);
    Editor->setTextCursor(c);
    Editor->ensureCursorVisible();
}

void TEditForm::selectLine(int index) {
    if (index < 0 || index >= lineCount())
        return;
    const QTextBlock b = Editor->document()->findBlockByNumber(index);
    QTextCursor c = Editor->textCursor();
    c.setPosition(b.position());
    // Selects the line without its break. Indices out of range leave the selection as it is.
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    Editor->setTextCursor(c);
    Editor->ensureCursorVisible();
}

void TEditForm::insertAtCaret(const QString& text) {
    QTextCursor c = Editor->textCursor();
    // replaceSelection may replace the cursor after a big insert, so the caret is set from c
    // afterwards and ends after the new text.
    replaceSelection(c, text);
    Editor->setTextCursor(c);
    Editor->ensureCursorVisible();
}

void TEditForm::replaceLines(int first, int count, const QStringList& newLines) {
    QTextDocument* doc = Editor->document();
    const int blocks = doc->blockCount();
    // Indices are blocks, not lineCount lines. first is clamped to 0..blocks and count to the
    // blocks that remain. The whole change is one edit block, so it is one undo step.
    first = std::clamp(first, 0, blocks);
    count = std::clamp(count, 0, blocks - first);
    QTextCursor c(doc);
    c.beginEditBlock();
    QString text = toDocText(newLines.join(QLatin1Char('\n')));
    if (first == blocks) {
        // After the last line: a new line at the end.
        c.movePosition(QTextCursor::End);
        if (!newLines.isEmpty())
            c.insertText(QLatin1Char('\n') + text);
    } else if (count == 0) {
        c.setPosition(doc->findBlockByNumber(first).position());
        if (!newLines.isEmpty())
            c.insertText(text + QLatin1Char('\n'));
    } else {
        const QTextBlock a = doc->findBlockByNumber(first);
        const QTextBlock z = doc->findBlockByNumber(first + count - 1);
        c.setPosition(a.position());
        c.setPosition(z.position() + z.length() - 1, QTextCursor::KeepAnchor);
        if (newLines.isEmpty()) {
            // The lines go with their line ends.
            if (z.next().isValid())
                c.setPosition(z.next().position(), QTextCursor::KeepAnchor);
            else if (a.previous().isValid()) {
                // When the last block goes, the selection starts at the end of the previous line
                // so that its break goes too. For A,B,C, removing index 2 leaves "A\nB". A single
                // block is just emptied.
                c.setPosition(a.previous().position() + a.previous().length() - 1);
                c.setPosition(z.position() + z.length() - 1, QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
        } else {
            c.insertText(text);
        }
    }
    c.endEditBlock();
}

void TEditForm::setProgramText(const QString& text) {
    QTextCursor c(Editor->document());
    c.select(QTextCursor::Document);
    replaceSelection(c, text);
    // The whole text is replaced and the caret returns to the start.
    setCaretPos(0);
}

void TEditForm::replaceSelection(QTextCursor& c, const QString& text) {
    QTextDocument* doc = Editor->document();
    if (text.size() < korv::backgroundLoadThreshold()) {
        // One undo step.
        c.beginEditBlock();
        c.insertText(toDocText(text));
        c.endEditBlock();
        return;
    }
    // A big text goes in as a program file is opened: piece by piece, the
    // windows painting. Keeping the old text for undo would take about as much
    // time and memory again as the program itself, so the undo history starts
    // again here.
    const bool wasBeingSet = TextBeingSet;
    m_loading = true;
    TextBeingSet = true;
    const bool wasReadOnly = Editor->isReadOnly();
    Editor->setReadOnly(true);
    // A selection from 0 to characterCount-1 covers the whole text, so the document is refilled
    // and the cursor moved to the end.
    if (c.selectionStart() == 0 && c.selectionEnd() == doc->characterCount() - 1) {
        korv::fillPlainText(doc, text);
        c = QTextCursor(doc);
        c.movePosition(QTextCursor::End);
    } else {
        // Disabling undo on a QTextDocument also clears its undo stack.
        doc->setUndoRedoEnabled(false);
        c.removeSelectedText();
        korv::insertPlainText(c, text);
        doc->setUndoRedoEnabled(true);
    }
    Editor->setReadOnly(wasReadOnly);
    m_loading = false;
    // The earlier value is restored rather than false, so a caller that already muted the handlers
    // stays muted.
    TextBeingSet = wasBeingSet;
    doc->setModified(true);
    // The handlers were muted during the fill, so the buttons and the status bar are refreshed
    // here.
    EditorChange();
    UpdateStatusBar();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void TEditForm::setFileSaveEnabled(bool enabled) {
    // FileSave is a button of the main window shared by all editors, so each editor sets it from
    // its own state.
    if (FrameForm)
        if (QAction* a = FrameForm->button("FileSave"))
            a->setEnabled(enabled);
}

void TEditForm::refreshEditButtons() {
    if (!FrameForm)
        return;
    // Paste follows whether the clipboard holds text. Cut, Copy and SendDXF follow the selection.
    const QMimeData* md = QApplication::clipboard()->mimeData();
    const bool sel = Editor->textCursor().hasSelection();
    FrameForm->button("Paste")->setEnabled(md && md->hasText());
    FrameForm->button("Cut")->setEnabled(sel);
    FrameForm->button("Copy")->setEnabled(sel);
    FrameForm->button("SendDXF")->setEnabled(sel);
}

void TEditForm::FormActivate() {
    if (!FrameForm)
        return;
    refreshEditButtons();
    // Brings every shared main-window button and the status bar to this window's state.
    FrameForm->button("Undo")->setEnabled(Editor->document()->isUndoAvailable());
    setFileSaveEnabled(Editor->document()->isModified() && hasLines());
    FrameForm->UpdateCycleButtons();
    UpdateStatusBar();
}

void TEditForm::EditorChange() {
    if (TextBeingSet || m_loading || !FrameForm)
        return;
    FrameForm->button("Undo")->setEnabled(Editor->document()->isUndoAvailable());
    // Save is enabled only for a modified program that still has lines.
    setFileSaveEnabled(Editor->document()->isModified() && hasLines());
}

void TEditForm::EditorSelectionChange() {
    if (TextBeingSet || m_loading)
        return;
    if (FrameForm) {
        refreshEditButtons();
        FrameForm->button("Reverse")->setEnabled(Editor->textCursor().hasSelection());
    }
    UpdateStatusBar();
    // With the help setting on, the help window shows exactly when the character left of the caret
    // is an upper-case 'G' and hides otherwise. Once shown it takes the focus, and the next key
    // goes through its own handler into this program.
    if (FrameForm && FrameForm->Settings.ShowGCodeHlp && !Editor->document()->isEmpty() && GcodeHelpForm) {
        const int pos = Editor->textCursor().position();
        const QChar ch = pos > 0 ? Editor->document()->characterAt(pos - 1) : QChar();
        const bool show = ch == QLatin1Char('G');
        GcodeHelpForm->setEnabled(show);
        GcodeHelpForm->setVisible(show);
    }
}

void TEditForm::UpdateStatusBar() {
    // The panels belong to the active editor window.
    if (!FrameForm || (FrameForm->ActiveEditor() && FrameForm->ActiveEditor() != this))
        return;
    const QTextDocument* doc = Editor->document();
    const bool wrapped = Editor->lineWrapMode() != QPlainTextEdit::NoWrap;
    // Up to 20000 blocks every block is laid out, so firstLineNumber counts wrapped screen lines.
    if (wrapped && doc->blockCount() <= kWrapCountLimit) {
        // The control lays out only what it shows; a paragraph not laid out yet
        // would count as one screen line.
        if (auto* layout = qobject_cast<const QPlainTextDocumentLayout*>(doc->documentLayout()))
            for (QTextBlock x = doc->begin(); x.isValid(); x = x.next())
                layout->ensureBlockLayout(x);
    }
    const int docPos = Editor->textCursor().position();
    const QTextBlock b = doc->findBlock(docPos);
    const int c = korv::toProgramPos(doc, docPos);
    const int s = b.position() + b.blockNumber();
    // Screen lines: one per paragraph without word wrap, the wrapped lines with it.
    int line = b.firstLineNumber();
    // Without wrap, column is the program offset inside the line. With wrap it is measured from
    // the start of the screen line holding the caret.
    int column = c - s;
    if (wrapped && b.layout() && b.layout()->lineCount() > 0) {
        const QTextLine tl = b.layout()->lineForTextPosition(docPos - b.position());
        if (tl.isValid()) {
            line += tl.lineNumber();
            column = docPos - b.position() - tl.textStart();
        }
    }
    const QTextBlock last = doc->lastBlock();
    // The total is the first screen line of the last block plus its lines, less those lines when
    // the last block is empty, as in lineCount.
    int total = last.firstLineNumber() + std::max(1, last.lineCount());
    if (last.length() <= 1)
        total -= std::max(1, last.lineCount());
    int code = 0;
    // Char# is 0 at the end of text. A line end reads as ParagraphSeparator and shows 13. A
    // character without a code page 1252 byte shows '?' (63).
    if (docPos < doc->characterCount() - 1) {
        const QChar ch = doc->characterAt(docPos);
        // The byte the character is saved as.
        const int byte = korv::rtf::toCp1252(ch);
        code = (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) ? 13 : byte < 0 ? '?' : byte;
    }
    // Values are 1-based: a caret at the start of "CD" in "AB\nCD" shows "LnPos: 2: 1" and "Char
    // Position in File :5".
    FrameForm->setStatusPanel(0, QStringLiteral("LnPos: %1: %2").arg(line + 1).arg(column + 1));
    FrameForm->setStatusPanel(1, QStringLiteral("Total: %1").arg(total));
    FrameForm->setStatusPanel(2, QStringLiteral("Char#: %1").arg(code));
    FrameForm->setStatusPanel(3, QStringLiteral("Char Position in File :%1").arg(c + 1));
}

// Cut, Copy, Paste and Delete act on the active editor window.
static QPlainTextEdit* activeControl(TEditForm* self) {
    TEditForm* ed = ActiveEditor();
    return (ed ? ed : self)->Editor;
}

void TEditForm::Undo1Click() {
    // Undo acts on this window's control, while Cut, Copy, Paste and Delete act on the active
    // editor.
    Editor->undo();
}
void TEditForm::Cut1Click() {
    activeControl(this)->cut();
}
void TEditForm::Copy1Click() {
    activeControl(this)->copy();
}
void TEditForm::Paste1Click() {
    activeControl(this)->paste();
}
void TEditForm::Delete1Click() {
    QPlainTextEdit* e = activeControl(this);
    QTextCursor c = e->textCursor();
    // Delete removes only a selection, and never in read-only text.
    if (c.hasSelection() && !e->isReadOnly()) {
        c.removeSelectedText();
        e->setTextCursor(c);
    }
}

void TEditForm::SelectAll1Click() {
    Editor->selectAll();
    if (FrameForm) {
        const bool sel = Editor->textCursor().hasSelection();
        FrameForm->button("Cut")->setEnabled(sel);
        FrameForm->button("Copy")->setEnabled(sel);
        FrameForm->button("SendDXF")->setEnabled(sel);
    }
}

void TEditForm::Edit1Click() {
    const QMimeData* md = QApplication::clipboard()->mimeData();
    const bool sel = Editor->textCursor().hasSelection();
    menuItem("Paste1")->setEnabled(md && md->hasText());
    menuItem("Cut1")->setEnabled(sel);
    menuItem("Copy1")->setEnabled(sel);
    menuItem("Delete1")->setEnabled(sel);
    // Refreshed each time the Edit menu opens, from the clipboard, the selection, the setting and
    // the undo stack.
    menuItem("ShowGCodeHelp1")->setChecked(FrameForm && FrameForm->Settings.ShowGCodeHlp);
    menuItem("Undo1")->setEnabled(Editor->document()->isUndoAvailable());
}

void TEditForm::Tools1Click() {
    const bool sel = Editor->textCursor().hasSelection();
    menuItem("TransferToDXFWindow1")->setEnabled(sel);
    // Both items need a selection.
    menuItem("Reverse1")->setEnabled(sel);
}

void TEditForm::Left1Click() {
    QAction* chosen = qobject_cast<QAction*>(sender());
    // Without a sender action (a direct call), Left is used.
    if (!chosen)
        chosen = menuItem("Left1");
    Qt::Alignment align = Qt::AlignLeft;
    if (chosen->objectName() == QLatin1String("Right1"))
        align = Qt::AlignRight;
    else if (chosen->objectName() == QLatin1String("Center1"))
        align = Qt::AlignHCenter;
    // The three items act as one choice: all are unchecked, then the chosen one is checked.
    for (const char* n : {"Left1", "Right1", "Center1"})
        menuItem(n)->setChecked(false);
    chosen->setChecked(true);
    QTextCursor c = Editor->textCursor();
    QTextBlockFormat f;
    f.setAlignment(align);
    // mergeBlockFormat sets the alignment of the blocks the selection touches, or of the caret's
    // block.
    c.mergeBlockFormat(f);
}

void TEditForm::Wordwrap1Click() {
    const bool wrap = Editor->lineWrapMode() == QPlainTextEdit::NoWrap;
    Editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // With wrap on, no horizontal scroll bar is needed.
    Editor->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    menuItem("Wordwrap1")->setChecked(wrap);
    setFileSaveEnabled(Editor->document()->isModified());
    UpdateStatusBar();  // the screen lines changed
}

void TEditForm::Font1Click() {
    const QTextCharFormat cf = Editor->textCursor().charFormat();
    QFont font = cf.font();
    // The start colour is the format's own foreground, else the control's text colour. A cancelled
    // dialog changes nothing.
    QColor color = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color()
                                                                 : Editor->palette().color(QPalette::Text);
    if (!korv::dialogs().chooseFont(this, font, color))
        return;
    // TextBeingSet mutes the change handlers while the format changes. Without a selection, the
    // format is merged into the one for the next typed text.
    TextBeingSet = true;
    QTextCharFormat f;
    f.setFont(font);
    f.setForeground(color);
    QTextCursor c = Editor->textCursor();
    if (c.hasSelection())
        c.mergeCharFormat(f);
    else
        Editor->mergeCurrentCharFormat(f);
    TextBeingSet = false;
}

void TEditForm::PrintSetup1Click() {
    // The printer is made on first use and kept, so the setup choices carry over to Print.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    korv::dialogs().printerSetup(this, *m_printer);
}

void TEditForm::Print1Click() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    if (!korv::dialogs().printDialog(this, *m_printer))
        return;
    m_printer->setDocName(FileName);
    Editor->print(m_printer.get());
}

void TEditForm::RemoveEmptyLines1Click() {
    TEditForm* ed = ActiveEditor();
    // Acts on the active editor, or on this one when none is active.
    if (!ed)
        ed = this;
    ed->removeEmptyLines();
}

void TEditForm::removeEmptyLines() {
    TextBeingSet = true;
    QTextDocument* doc = Editor->document();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Empty lines go from the end backwards (so that positions before stay
    // valid), in one undo step. The last line of the text is never a line of
    // its own: a final line break stays.
    QTextCursor c(doc);
    c.beginEditBlock();
    const int total = doc->blockCount();
    int done = 0;
    int lastPercent = 0;
    // The walk starts at the block before the last, so the last block is never removed. An empty
    // block (length 1) is removed through its own separator, which joins it to the next block.
    for (QTextBlock b = doc->lastBlock().previous(); b.isValid();) {
        const QTextBlock prev = b.previous();
        if (b.length() == 1) {
            c.setPosition(b.position());
            c.setPosition(b.position() + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        b = prev;
        // The 64-bit product keeps done*100 from overflowing on huge programs. The bar repaints
        // only when the percent changes: with 2000 blocks, every 20 blocks.
        const int percent = int(qint64(++done) * 100 / total);
        if (percent != lastPercent) {
            lastPercent = percent;
            ProgressBar1->setValue(percent);
            ProgressBar1->repaint();
        }
    }
    c.endEditBlock();
    setCaretPos(0);
    ProgressBar1->hide();
    // The changes were muted during the walk, so EditorChange and the status bar are brought up to
    // date once at the end.
    TextBeingSet = false;
    EditorChange();
    UpdateStatusBar();
}

void TEditForm::Content1Click() {
    korv::showHelpContents();
}

void TEditForm::SearchonHelp1Click() {
    korv::showHelpSearch(QString());
}

static void openWeb(QWidget* parent, const QString& url) {
    korv::openUrlOrReport(parent, QUrl(url));
}

void TEditForm::HowToonWEB1Click() {
    openWeb(this, korv::product::kHowToPage);
}

void TEditForm::KorvaneonWEB1Click() {
    openWeb(this, korv::product::kHomePage);
}

void TEditForm::CloseAll1Click() {
    if (FrameForm)
        FrameForm->CloseAllEditors();
}

void TEditForm::DownLoad1Click() {
    if (FrameForm)
        FrameForm->DownLoad1Click();
}

void TEditForm::FeedSpeedCalc1Click() {
    if (FrameForm)
        FrameForm->SpedFeedCalcClick();
}

// Tool windows opened from this window, through the opener table of the tool
// libraries (platform/toolhost.h). Each passes this window, the mode and, for the
// tools that continue the program at the caret, the start point.
namespace {

// The start point with "0" for a missing X or Y ("90" is already the mode's).
korv::ToolRequest requestWithStart(TEditForm* ed, int mode, bool zeroDefaults) {
    korv::ToolRequest r;
    r.editor = ed;
    r.mode = mode;
    ed->GetStartPoint(r.startX, r.startMode, r.startY);
    // The DXF transfer and Contour fill in defaults, while Engraving takes the start point as
    // GetStartPoint leaves it.
    if (zeroDefaults) {
        if (r.startX.isEmpty())
            r.startX = QStringLiteral("0");
        if (r.startY.isEmpty())
            r.startY = QStringLiteral("0");
        if (r.startMode.isEmpty())
            r.startMode = QStringLiteral("90");
    }
    return r;
}

}  // namespace

void TEditForm::Upload1Click() {
    korv::ToolRequest r;
    r.editor = this;
    r.mode = 0;  // send
    r.helpContext = 51;
    openToolWindow(korv::tools::Communication, r);
}
void TEditForm::PointsClick() {
    korv::ToolRequest r;
    r.editor = this;
    openToolWindow(korv::tools::CoordinatesCalculator, r);
}
// The backplot of this window's program, run modally (the command line's /T
// marks the window so that the Trace runs at once and closes at the end).
void TEditForm::TraceClick() {
    korv::ToolRequest r;
    r.editor = this;
    // The command line's mark is passed on as the mode. A failed trace sets the exit status only
    // in that run.
    r.mode = Tag == emTraceAndQuit ? int(emTraceAndQuit) : 0;
    r.helpContext = 55;
    const int failed = openToolWindow(korv::tools::Trace, r);
    if (failed != 0 && Tag == emTraceAndQuit)
        TFrameForm::ExitStatus = 1;  // a command-line trace that failed ends as failed
}
void TEditForm::TransferToDXFWindow1Click() {
    openToolWindow(korv::tools::DxfDrawing, requestWithStart(this, 1, true));
}
void TEditForm::DXFFile1Click() {
    korv::ToolRequest r;
    r.editor = this;
    r.mode = 0;  // open a file
    openToolWindow(korv::tools::DxfDrawing, r);
}
void TEditForm::Engraving1Click() {
    openToolWindow(korv::tools::Engraving, requestWithStart(this, 0, false));
}
void TEditForm::Contour1Click() {
    openToolWindow(korv::tools::RoughPocket, requestWithStart(this, 0, true));
}

// The colour view has no effect.
void TEditForm::ColorViewClick() {}

// ---- The editor as tool windows see it ------------------------------------------

bool TEditForm::isModified() const {
    return Editor->document()->isModified();
}

void TEditForm::setModified(bool modified) {
    Editor->document()->setModified(modified);
}

void TEditForm::setMenuItemEnabled(const QString& name, bool enabled) {
    if (QAction* a = menuItem(name))
        a->setEnabled(enabled);
}

bool TEditForm::menuItemEnabled(const QString& name) const {
    QAction* a = menuItem(name);
    return a && a->isEnabled();
}

void TEditForm::activate() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The window is made the MDI area's active sub window, its top window is raised and
        // activated, and the keys go back to where they were.
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    window()->raise();
    window()->activateWindow();
    takeKeys(Qt::OtherFocusReason);
}

void TEditForm::keysLeaving() {
    // Remembers where the keys are. takeKeysBack restores that place only when no mouse button is
    // held (a click has chosen a new place), and it always clears the memory.
    m_keysLeft = m_keys;
}

void TEditForm::takeKeysBack() {
    if (m_keysLeft && QApplication::mouseButtons() == Qt::NoButton)
        m_keys = m_keysLeft;
    m_keysLeft = nullptr;
    takeKeys(Qt::OtherFocusReason);
}

void TEditForm::takeKeys(Qt::FocusReason reason) {
    QWidget* to = m_keys;
    // If the remembered widget is gone, hidden or disabled, the keys go to the program text, or to
    // the cycle panel's first field while the text is disabled and the panel is open.
    if (!to || !to->isVisible() || !to->isEnabled()) {
        // The program text, else (the cycle panel open) the panel's first field.
        to = Editor;
        if (!Editor->isEnabled() && CyclePanelOpen && CycleEdits[0])
            to = CycleEdits[0];
    }
    to->setFocus(reason);
}
