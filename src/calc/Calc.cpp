/*
 * Builds and runs the Calculator dialog. The constructor lays out fixed-geometry controls, wires
 * buttons and radio groups to the evaluation, hooks keys on every panel child, and reads the unit
 * settings. The first show adjusts units and puts focus on the expression. Edit1Exit evaluates
 * with the units of the three radio groups and writes the result either to Edit2 or, in
 * field-entry mode, back into Edit1 before closing. FreshEntry and PendingFunction are shared by
 * key handling, function buttons and evaluation, so that an operator or function typed at the
 * start of a fresh entry continues from the last result.
 */
#include "calc/Calc.h"

#include "core/registry.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

namespace tallivo {

// QPointer turns null once the window is destroyed, for example after a stand-alone window with
// WA_DeleteOnClose is closed.
QPointer<TForm1> Form1;

const QString TForm1::kInputPrompt = QStringLiteral("Input Expression");

namespace {

// The order matches FunctionButtons and the indexes passed to functionClick; the same text is both
// the caption and what is inserted.
const char* const kFunctions[7] = {"sqrt", "sin", "cos", "tan", "asin", "acos", "atan"};

// Builds a framed group whose QButtonGroup is named "items", with ids equal to item indexes;
// ItemIndex and SetItemIndex find it by that name.
QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                      const QRect& rect) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    // The caption sits on the frame line, so that two items fit below it in a
    // group only 49 pixels high.
    box->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    auto* group = new QButtonGroup(box);
    group->setObjectName(QStringLiteral("items"));
    // Example: a 49-pixel group with two items gives (49 - 16) / 2 = 16, so the buttons sit at y
    // 15 and 31; the max guards an empty list against division by zero.
    const int itemHeight = (rect.height() - 16) / std::max<int>(1, static_cast<int>(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        b->setGeometry(8, 15 + i * itemHeight, rect.width() - 12, itemHeight);
        group->addButton(b, i);
    }
    return box;
}

// Looks the button group up by the name radioGroup gave it.
QButtonGroup* buttonsOf(QGroupBox* box) {
    return box->findChild<QButtonGroup*>(QStringLiteral("items"));
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& rect) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFocusPolicy(Qt::NoFocus);  // no tab stop; a click leaves the caret in the expression
    // Neither auto-default nor default, so Return never clicks a button here; FormKeyPress handles
    // Return instead.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The bold font, made smaller where needed, in which every line fits the box.
QFont fittingFont(QFont font, const QStringList& lines, int width, int height) {
    font.setBold(true);
    // Shrinks one pixel at a time until the widest line fits the width and all lines fit the
    // height, giving up at 8 pixels even if they still do not fit.
    for (;;) {
        const QFontMetrics fm(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        const bool fits = widest <= width && fm.lineSpacing() * lines.size() <= height;
        // A point-sized font reports no pixel size, so the resolved size from QFontInfo is used as
        // the starting point.
        const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        if (fits || pixels <= 8)
            return font;
        font.setPixelSize(pixels - 1);
    }
}

}  // namespace

// The same list both fills the memo and sizes its font in the constructor, so the font follows
// whichever set is longer.
QStringList calculatorHelpLines(CalcProgram program) {
    if (program == CalcProgram::Tallivo)
        return {
            QStringLiteral("You may Use standard operators + - * /  sqrt"),
            QStringLiteral("Trig functions sin() cos() tan() asin() acos() atan()"),
            QStringLiteral("different input unit for numbers using  'in' or 'mm' 1.5mm"),
            QStringLiteral("Use fractional inches in format  #0-3/16    IN are default "),
        };
    return {
        QStringLiteral("                  Use standard operators + - * /  sqrt()"),
        QStringLiteral("     Trig functions sin() cos() tan() asin() acos() atan()"),
        QStringLiteral("            switch input unit using  'in' or 'mm' 1.5mm"),
        QStringLiteral("Use fractional inches in format  #0-3/16  \"in\" are default "),
    };
}

// The program name is set before the window exists; WA_DeleteOnClose frees it on close.
TForm1* startTallivo() {
    korv::nameProgram(QStringLiteral("Tallivo"));
    auto* form = new TForm1(nullptr, CalcProgram::Tallivo);
    Form1 = form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

// The evaluator is chosen once from the program and never changes. Tag starts as field entry
// unless the stand-alone program sets it below.
TForm1::TForm1(QWidget* parent, CalcProgram program)
    : QDialog(parent),
      m_program(program),
      m_eval(program == CalcProgram::Tallivo ? korv::kStandAloneCalc : korv::kEditorCalc) {
    setObjectName(QStringLiteral("Form1"));
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("Calculator"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // All geometry is absolute within this fixed size; the panel covers the whole window.
    setFixedSize(440, 273);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 440, 273);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 40, 401, 73);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(2);
    Memo1->setPlainText(calculatorHelpLines(program).join(QLatin1Char('\n')));
    {
        QPalette p = Memo1->palette();
        p.setColor(QPalette::Base, QColor(0x00, 0x80, 0x80));
        p.setColor(QPalette::Text, QColor(0x00, 0xFF, 0xFF));
        Memo1->setPalette(p);
        // Fitted into the memo less its margins, 391 by 67 pixels at this geometry.
        Memo1->setFont(fittingFont(Memo1->font(), calculatorHelpLines(program), Memo1->width() - 10,
                                   Memo1->height() - 6));
    }

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(144, 160, 273, 28);
    // The prompt text is a sentinel: Edit1Exit and unitClick do nothing while it is shown, and
    // functionClick clears it.
    Edit1->setText(kInputPrompt);
    {
        QPalette p = Edit1->palette();
        p.setColor(QPalette::Text, Qt::red);
        Edit1->setPalette(p);
        QFont f = Edit1->font();
        f.setBold(true);
        Edit1->setFont(f);
    }

    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(144, 232, 169, 28);
    Edit2->setFocusPolicy(Qt::ClickFocus);
    // Hidden until FormShow sees the stand-alone Tag; in field entry the result goes into Edit1
    // instead.
    Edit2->setVisible(false);

    const QStringList units{QStringLiteral("Inches"), QStringLiteral("millimeters")};
    RadioGroup1 = radioGroup(Panel1, "RadioGroup1", QStringLiteral("Input"), units, QRect(32, 152, 105, 49));
    RadioGroup2 = radioGroup(Panel1, "RadioGroup2", QStringLiteral("Output"), units, QRect(32, 216, 105, 49));
    RadioGroup3 = radioGroup(Panel1, "RadioGroup3", QStringLiteral("Angle in"),
                             {QStringLiteral("Deg"), QStringLiteral("Rad")}, QRect(352, 216, 81, 49));
    // Angles default to degrees; the unit groups are set by FormCreate.
    SetItemIndex(RadioGroup3, 0);

    Button1 = button(Panel1, "Button1", QStringLiteral("Evaluate"), QRect(176, 200, 75, 25));
    BitBtn1 = button(Panel1, "BitBtn1", QStringLiteral("&Close"), QRect(168, 8, 81, 25));
    const int lefts[7] = {8, 48, 88, 128, 304, 344, 384};
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "Button" + QByteArray::number(i + 2);
        FunctionButtons[i] =
            button(Panel1, name.constData(), QString::fromLatin1(kFunctions[i]), QRect(lefts[i], 120, 41, 25));
        // Each button captures its index, so a click inserts the matching kFunctions entry.
        connect(FunctionButtons[i], &QPushButton::clicked, this, [this, i] { functionClick(i); });
    }
    Button9 = button(Panel1, "Button9", QStringLiteral("in"), QRect(200, 120, 33, 25));
    Button10 = button(Panel1, "Button10", QStringLiteral("mm"), QRect(232, 120, 41, 25));

    connect(Button1, &QPushButton::clicked, this, &TForm1::Edit1Exit);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    for (QGroupBox* g : {RadioGroup1, RadioGroup2, RadioGroup3})
        connect(buttonsOf(g), &QButtonGroup::idClicked, this, [this] { Edit1Exit(); });

    if (m_program == CalcProgram::Tallivo) {
        Tag = cmStandAlone;  // the stand-alone program's window has no help
    } else {
        // Help is installed only in the editor's calculator.
        korv::setHelpContext(this, 53);
        korv::installHelpKey(this);
    }
    // Installed after every control exists, since only widgets present now are filtered.
    // FormCreate runs last because it checks radio buttons.
    installKeyPreview(Panel1);
    FormCreate();
}

TForm1::~TForm1() = default;

int TForm1::ItemIndex(QGroupBox* group) {
    return buttonsOf(group)->checkedId();
}

// An index with no button leaves the group unchanged.
void TForm1::SetItemIndex(QGroupBox* group, int index) {
    if (QAbstractButton* b = buttonsOf(group)->button(index))
        b->setChecked(true);
}

// Recurses so that key presses in any nested control reach FormKeyPress first.
void TForm1::installKeyPreview(QWidget* w) {
    w->installEventFilter(this);
    for (QObject* child : w->children())
        if (child->isWidgetType())
            installKeyPreview(static_cast<QWidget*>(child));
}

// Both units default to millimetres, with three decimals, until a stored ProgFormat says
// otherwise. A missing store or a read error leaves ProgFormat at 0. The registry stays open in
// m_registry.
void TForm1::FormCreate() {
    if (m_program == CalcProgram::Tallivo) {
        // The stand-alone program only reads the store: "ProgFormat" decides the
        // units and the pattern when the window is shown.
        ProgFormat = 0;
        SetItemIndex(RadioGroup1, 1);
        SetItemIndex(RadioGroup2, 1);
        ResultFormat = QStringLiteral("0.000");
        // A store the editor has not written yet is left alone (no first run is set
        // up from here), and a damaged one is not kept aside: this program writes
        // nothing.
        const QString storeFile = korv::Registry::defaultFilePath();
        if (!QFileInfo::exists(storeFile))
            return;
        try {
            m_registry = std::make_unique<korv::Registry>(storeFile, korv::Registry::Access::ReadOnly);
            if (m_registry->OpenKey(korv::Registry::kSetUpKey, false))
                ProgFormat = m_registry->ReadInteger(QStringLiteral("ProgFormat"));
        } catch (const std::exception&) {
            ProgFormat = 0;
        }
        return;
    }
    // In the editor, any nonzero ProgFormat means inch for both input and output and four
    // decimals.
    const bool inch = korv::toolHost().settings().ProgFormat != 0;
    SetItemIndex(RadioGroup1, inch ? 0 : 1);
    SetItemIndex(RadioGroup2, inch ? 0 : 1);
    ResultFormat = inch ? QStringLiteral("0.0000") : QStringLiteral("0.000");
}

void TForm1::FormShow() {
    // This depends on Tag rather than the program, so the editor's stand-alone use shows the
    // result field too.
    if (Tag == cmStandAlone)
        Edit2->setVisible(true);
    if (m_program == CalcProgram::Tallivo) {
        // Output follows the stored format, and input then copies the output choice.
        SetItemIndex(RadioGroup2, ProgFormat != 0 ? 0 : 1);
        ResultFormat = ProgFormat != 0 ? QStringLiteral("0.0000") : QStringLiteral("0.000");
        SetItemIndex(RadioGroup1, ItemIndex(RadioGroup2));
    }
}

void TForm1::showEvent(QShowEvent* e) {
    // Runs once, so re-showing a minimised window keeps the caret and text as they were.
    if (!m_shownOnce) {
        m_shownOnce = true;
        korv::centreOnScreen(this);
        FormShow();
        // The first control takes the focus, which selects the whole expression.
        Edit1->setFocus(Qt::TabFocusReason);
        Edit1->selectAll();
        Edit1Enter();
    }
    QDialog::showEvent(e);
}

void TForm1::FormClose() {
    // Only the editor's field entry hands back text. CalcResult is whatever Edit1 holds at close:
    // the result after an evaluation, or the unevaluated text if Close was pressed.
    if (m_program == CalcProgram::Tallivo || Tag != cmFieldEntry)
        return;
    CalcResult = Edit1->text();
    HandedBack = true;
}

void TForm1::done(int r) {
    // Closing the dialog reaches done through reject, so the hand-back is recorded before the
    // dialog finishes.
    FormClose();
    QDialog::done(r);
}

void TForm1::BitBtn1Click() {
    close();
}

void TForm1::Edit1Enter() {
    FreshEntry = true;
}

void TForm1::Edit1DblClick() {
    Edit1->selectAll();
}

// Tells whether typing starts at column 0: either a selection from the start or the caret at the
// start.
int TForm1::caretStart() const {
    return Edit1->hasSelectedText() ? Edit1->selectionStart() : Edit1->cursorPosition();
}

void TForm1::Edit1Exit() {
    if (Edit1->text() == kInputPrompt)
        return;
    auto focusExpression = [this] {
        Edit1->setFocus(Qt::OtherFocusReason);
        Edit1->selectAll();
        Edit1Enter();
    };
    QString text = Edit1->text();
    // The trimmed copy is used only to test for blank input; the evaluation reads Edit1 untrimmed.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty()) {
        Edit1->setText(kInputPrompt);
        focusExpression();
        return;
    }
    // Example: with Edit2 "2.000", pressing sqrt on a fresh entry leaves "sqrt", and this turns it
    // into "sqrt(2.000)" before evaluation.
    if (PendingFunction) {
        Edit1->setText(Edit1->text() + QLatin1Char('(') + Edit2->text() + QLatin1Char(')'));
        PendingFunction = false;
    }
    QString result;
    try {
        // The units are read from the radio groups on every evaluation, so a radio change takes
        // effect immediately.
        m_eval.inputUnit = ItemIndex(RadioGroup1) == 0 ? korv::CalcUnit::Inches : korv::CalcUnit::Millimeters;
        m_eval.outputUnit = ItemIndex(RadioGroup2) == 0 ? korv::CalcUnit::Inches : korv::CalcUnit::Millimeters;
        m_eval.angleUnit = ItemIndex(RadioGroup3) == 1 ? korv::CalcAngle::Rad : korv::CalcAngle::Deg;
        result = korv::formatCalcResult(ResultFormat, m_eval.calculate(Edit1->text()));
    } catch (const std::exception& e) {
        // The calculator reports its own failures, also while a tool window that
        // handles errors of its own has opened it: the fields stay as they are.
        korv::showExceptionBox(korv::messageOf(e));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Tag == cmFieldEntry) {
        // Field entry: the result replaces the expression, and close then lets FormClose hand it
        // back.
        Edit1->setText(result);
        close();
        return;
    }
    Edit2->setText(result);
    // Kept for the Q key. The expression is reselected so the next keystroke replaces it and
    // counts as a fresh entry.
    LastResult = result;
    focusExpression();
}

void TForm1::functionClick(int index) {
    if (Edit1->text() == kInputPrompt)
        Edit1->clear();
    // Anything other than a start-of-text caret means the user is editing, so the last result is
    // not used.
    if (caretStart() != 0)
        FreshEntry = false;
    // insert replaces a selected expression, so after an evaluation the function name stands
    // alone.
    Edit1->insert(QString::fromLatin1(kFunctions[index]));
    // Wrapping only happens when there is a result to wrap; any further text key clears this in
    // FormKeyPress.
    PendingFunction = FreshEntry && !Edit2->text().isEmpty();
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->end(false);
    FreshEntry = false;
}

void TForm1::unitClick(const QString& unit) {
    if (Edit1->text() == kInputPrompt)
        return;
    // The unit is inserted at the caret, replacing any selection.
    Edit1->insert(unit);
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->end(false);
}

bool TForm1::FormKeyPress(QKeyEvent* e) {
    const int key = e->key();
    const QString t = e->text();
    bool consumed = false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on to the next control; leaving the expression evaluates it.
        consumed = true;
        QWidget* from = focusWidget();
        // Focus moves first, so the evaluation's own refocus of Edit1 wins.
        focusNextPrevChild(true);
        if (from == Edit1)
            Edit1Exit();
    } else if (key == Qt::Key_Escape) {
        // Not a cancel key: the window closes by its Close button or close box only.
        consumed = true;
    } else if (t == QLatin1String("q") || t == QLatin1String("Q")) {
        // Q and q insert the last result, so these letters can never be typed into the expression.
        Edit1->insert(LastResult);
        consumed = true;
    } else if (t.size() == 1 && QStringLiteral("+-*/").contains(t) && caretStart() == 0 && FreshEntry &&
               !Edit2->text().isEmpty()) {
        // An operator right after a result continues from that result.
        Edit1->insert(Edit2->text());
        FreshEntry = false;
    }
    if (consumed || !t.isEmpty())
        PendingFunction = false;
    return consumed;
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    // Handles keys that reach the dialog itself rather than going through the child filter.
    if (FormKeyPress(e))
        return;
    QDialog::keyPressEvent(e);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return FormKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
        // Enter and Escape belong to the window, not to shortcuts of the controls.
        auto* k = static_cast<QKeyEvent*>(event);
        // Accepting the override makes these keys arrive as KeyPress, where FormKeyPress sees
        // them.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)
            event->accept();
        break;
    }
    case QEvent::FocusIn:
        if (watched == Edit1) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Returning to the window or closing a popup does not restart a fresh entry.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Edit1Enter();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == Edit1) {
            // Consumed so the line edit's own double-click does not narrow the selection to one
            // word.
            Edit1DblClick();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tallivo
