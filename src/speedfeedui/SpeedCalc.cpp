/*
 * A dialog that leads from the choice of a material through three chained lookup lists (class,
 * detail, hardness), whose indexes make up BaseDataKey, to an operation and tool type, and then
 * shows the base data and the computed speed and feed. The field texts are copied into a CutFields
 * by fields(), handed to the Calculator, and written back by apply(); the window itself does no
 * arithmetic. Every handler runs inside guarded, and recomputations go through recomputeOnce so
 * that a failed one is reported once. m_leave and m_comboChange choose what leaving a field or
 * changing the depth or angle list recomputes.
 */
#include "speedfeedui/SpeedCalc.h"

#include "core/gcodetext.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/icons.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

namespace korv {

using namespace speedfeed;

namespace {

// The order matches depthCode: index 0 gives "100" and index 4 gives "004", so the list index is
// passed as the depth without translation.
const QStringList kDepths{"1 in         (24.5 mm)", ".4 in        (10.2 mm)", ".2 in        (5.1 mm)",
                          ".1 in        (2.4 mm)", ".04 in      (1.0 mm)"};
// For end mills HSS the chosen depth index also picks which kMillDiameters list is loaded and is
// stored in LastDepthIndex.
const QStringList kHssDepths{".25 in       (6.35 mm)", ".050         (1.27 mm)"};
// Row by HSS depth index: depth 0 offers three diameters, depth 1 four, so a diameter index only
// has meaning together with its depth.
const QStringList kMillDiameters[2] = {
    {"1/2 in       (12.7 mm)", "3/4 in      (19.05 mm)", "1 up in      (25.4 mm)"},
    {"1/4 in       (6.35 mm)", "1/2 in       (12.7 mm)", "3/4 in      (19.05 mm)", "1 up in      (25.4 mm)"}};
const QStringList kEndMillAngles{"0  deg", "45 deg"};
const QStringList kFaceMillAngles{"15 deg", "45 deg"};
const QStringList kTwistDrillText{"feeds for twist drills", " ", "under 1/8 .001-.003", "1/8 - 1/4  . 002-.006",
                                  "1/4 - 1/2   .004-.010", "1/2 - 1       .007-.015", "above 1   .010-.025"};
const QStringList kInterpolationText{"for other feeds", "the speed can be obtained", "by interpolation using",
                                     "given speeds lies", "in recommended range"};
const QStringList kReamerText{"feeds for reamers", "", "", "2 to 4 times", "of the drilling", "feeds"};

// Digits with at most one decimal point: what the cut-value fields accept.
bool isCutValueText(const QString& t) {
    // Accepts the empty text (no characters, no point) as well as "12" or "1.5"; "1.2.3", "-1" or
    // "1e3" are rejected.
    int points = 0;
    for (QChar c : t) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1;
}

QLabel* label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The minimum width fits "0000.000" in the field's own font, so the results are never cut off.
QLineEdit* edit(const char* name, QWidget* parent, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")));
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

// ---- LookupCombo

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent) {
    // A choice made on the closed list (arrow keys, wheel) commits at once.
    connect(this, &QComboBox::activated, this, [this] {
        // activated also fires for a click inside the open list; that case is reported by
        // hidePopup, so it is skipped here to avoid reporting the choice twice.
        if (m_open)
            return;
        emit dropDown();
        emit closeUp();
    });
}

// dropDown is emitted before the list opens, so the handler has cleared the dependent choices
// before the user picks.
void LookupCombo::showPopup() {
    m_open = true;
    emit dropDown();
    QComboBox::showPopup();
}

void LookupCombo::hidePopup() {
    QComboBox::hidePopup();
    if (!m_open)
        return;
    // A click in the list closes it before the choice is made: the closing is
    // reported once the choice stands.
    QTimer::singleShot(0, this, [this] {
        m_open = false;
        emit closeUp();
    });
}

// ---- TSpeedMain

TSpeedMain* TSpeedMain::create(QWidget* parent) {
    // FolderDatabase::aliasFolder throws db::DbError when the alias is not registered, so no
    // window is built then.
    return new TSpeedMain(std::make_unique<FolderDatabase>(FolderDatabase::aliasFolder()), parent);
}

TSpeedMain::TSpeedMain(std::unique_ptr<Database> database, QWidget* parent)
    : QDialog(parent), m_db(std::move(database)), m_calc(*m_db) {
    setObjectName(QStringLiteral("SpeedMain"));
    setWindowTitle(QStringLiteral("Speed Feed Calculator"));
    setWindowIcon(bundledIcon(QStringLiteral("speedfeed")));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    buildControls();

    // The material classes: the table is open as long as the window exists.
    const db::Table classes = m_db->table(QStringLiteral("MatClass"));
    const int index = classes.fieldIndex(QStringLiteral("INDEX")), name = classes.fieldIndex(QStringLiteral("NAME"));
    if (index < 0 || name < 0)
        throw db::DbError(QStringLiteral("Field 'INDEX' or 'NAME' not found in table MatClass"));
    for (const auto& row : classes.rows()) {
        // m_classes keeps the rows in the same order as the list items, so a list index read in
        // DBLookupComboBox1CloseUp addresses the same class.
        m_classes.append({row[index].asString(), row[name].asString()});
        DBLookupComboBox1->addItem(row[name].asString());
    }
    // No class is chosen at the start, so the chain begins empty and the operation list stays
    // disabled.
    DBLookupComboBox1->setCurrentIndex(-1);

    ComboBox4->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    resize(sizeHint().expandedTo(QSize(639, 351)));
    fitToScreen(this);
    // Choices show more fields: the window grows and stays on the screen.
    keepOnScreen(this);
}

TSpeedMain::~TSpeedMain() = default;

void TSpeedMain::buildControls() {
    auto* top = new QGridLayout;
    Label2 = label("Label2", QStringLiteral("Material Type"), this);
    Label3 = label("Label3", QStringLiteral("Material Detail"), this);
    Label4 = label("Label4", QStringLiteral("Hardness Brinell"), this);
    Label5 = label("Label5", QStringLiteral("Machining Operation"), this);
    Label6 = label("Label6", QStringLiteral("Tool Type"), this);
    DBLookupComboBox1 = new LookupCombo(this);
    DBLookupComboBox2 = new LookupCombo(this);
    DBLookupComboBox3 = new LookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox2->setMaxVisibleItems(8);
    DBLookupComboBox3->setMaxVisibleItems(4);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(operationNames());
    ComboBox1->setCurrentIndex(-1);
    // The operation list becomes usable only after a hardness is chosen, when
    // DBLookupComboBox3CloseUp enables it and sets BaseDataKey.
    ComboBox1->setEnabled(false);
    ComboBox1->setMaxVisibleItems(13);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEnabled(false);
    for (QComboBox* c : {static_cast<QComboBox*>(DBLookupComboBox1), static_cast<QComboBox*>(DBLookupComboBox2),
                         static_cast<QComboBox*>(DBLookupComboBox3), ComboBox1, ComboBox2}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(24);
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    BitBtn1 = new QPushButton(themeIcon(QStringLiteral("window-close")), QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    top->addWidget(Label2, 0, 0);
    top->addWidget(DBLookupComboBox1, 1, 0);
    top->addWidget(Label3, 0, 1);
    top->addWidget(DBLookupComboBox2, 1, 1);
    top->addWidget(Label4, 0, 2);
    top->addWidget(DBLookupComboBox3, 1, 2);
    top->addWidget(Label5, 2, 0);
    top->addWidget(ComboBox1, 3, 0);
    top->addWidget(Label6, 2, 1);
    top->addWidget(ComboBox2, 3, 1);
    top->addWidget(BitBtn1, 3, 2, Qt::AlignRight);
    for (QLabel* l : {Label2, Label3, Label4, Label5, Label6})
        l->setBuddy(nullptr);
    Label2->setBuddy(DBLookupComboBox1);
    Label3->setBuddy(DBLookupComboBox2);
    Label4->setBuddy(DBLookupComboBox3);
    Label5->setBuddy(ComboBox1);
    Label6->setBuddy(ComboBox2);

    // ---- the results panel
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    auto* base = new QGroupBox(Panel1);
    base->setObjectName(QStringLiteral("BaseGroup"));
    auto* baseGrid = new QGridLayout(base);
    Label12 = label("Label12", QStringLiteral("BASE"), base);
    QFont bold = Label12->font();
    bold.setBold(true);
    Label12->setFont(bold);
    Label7 = label("Label7", QStringLiteral("Feed Rate"), base);
    DBText1 = edit("DBText1", base, true);
    DBText2 = edit("DBText2", base, true);
    Label9 = label("Label9", QStringLiteral(".001 in/tooth"), base);
    Label8 = label("Label8", QStringLiteral("Surface Speed"), base);
    DBText3 = edit("DBText3", base, true);
    DBText4 = edit("DBText4", base, true);
    Label10 = label("Label10", QStringLiteral("ft/min"), base);
    Button1 = new QPushButton(QStringLiteral("Update DataBase"), base);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    // The cutting data are read-only here: the base values are not edited.
    Button1->setEnabled(false);
    Button1->setToolTip(QStringLiteral("The cutting data are read-only in this window."));
    Label26 = label("Label26", QStringLiteral("Fmax"), base);
    Edit7 = edit("Edit7", base, true);
    Label27 = label("Label27", QStringLiteral("Fmin"), base);
    Edit8 = edit("Edit8", base, true);
    baseGrid->addWidget(Label12, 0, 0);
    baseGrid->addWidget(Label7, 1, 0);
    baseGrid->addWidget(DBText1, 1, 1);
    baseGrid->addWidget(DBText2, 1, 2);
    baseGrid->addWidget(Label9, 1, 3);
    baseGrid->addWidget(Label8, 2, 0);
    baseGrid->addWidget(DBText3, 2, 1);
    baseGrid->addWidget(DBText4, 2, 2);
    baseGrid->addWidget(Label10, 2, 3);
    baseGrid->addWidget(Button1, 3, 0, 1, 2);
    baseGrid->addWidget(Label26, 4, 0);
    baseGrid->addWidget(Edit7, 4, 1);
    baseGrid->addWidget(Label27, 5, 0);
    baseGrid->addWidget(Edit8, 5, 1);
    baseGrid->setRowStretch(6, 1);

    auto* cut = new QGroupBox(Panel1);
    cut->setObjectName(QStringLiteral("CutGroup"));
    auto* cutForm = new QFormLayout(cut);
    Label15 = label("Label15", QStringLiteral("Tool Diameter"), cut);
    Edit1 = edit("Edit1", cut, false);
    Label23 = label("Label23", QStringLiteral("No of Tooth"), cut);
    Edit6 = edit("Edit6", cut, false);
    Label16 = label("Label16", QStringLiteral("Width of Cut"), cut);
    Edit2 = edit("Edit2", cut, false);
    Label17 = label("Label17", QStringLiteral("Depth of Cut"), cut);
    ComboBox3 = new QComboBox(cut);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems(kDepths);
    Label18 = label("Label18", QStringLiteral("Lead Angle"), cut);
    ComboBox4 = new QComboBox(cut);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->addItems({"0   deg", "45 deg"});
    RadioGroup1 = new QGroupBox(QStringLiteral("Choose to Adjust"), cut);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    RadioButton0 = new QRadioButton(QStringLiteral("Full Slot"), RadioGroup1);
    RadioButton1 = new QRadioButton(QStringLiteral("Side Milling"), RadioGroup1);
    RadioButton0->setObjectName(QStringLiteral("RadioButton0"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    radios->addWidget(RadioButton0);
    radios->addWidget(RadioButton1);
    // The ids 0 and 1 are what adjustIndex returns and what the calculator receives as
    // Choice::adjust.
    m_adjust = new QButtonGroup(this);
    m_adjust->addButton(RadioButton0, 0);
    m_adjust->addButton(RadioButton1, 1);
    RadioButton0->setChecked(true);
    cutForm->addRow(Label15, Edit1);
    cutForm->addRow(Label23, Edit6);
    cutForm->addRow(Label16, Edit2);
    cutForm->addRow(Label17, ComboBox3);
    cutForm->addRow(Label18, ComboBox4);
    cutForm->addRow(RadioGroup1);

    auto* result = new QGroupBox(Panel1);
    result->setObjectName(QStringLiteral("ResultGroup"));
    auto* resultGrid = new QGridLayout(result);
    Label1 = label("Label1", QStringLiteral("First Choice"), result);
    Label1->setFont(bold);
    Label13 = label("Label13", QStringLiteral("Feed Rate"), result);
    Edit4 = edit("Edit4", result, false);
    // Two digits are typed; a wider chip load the window proposes (a side-milling
    // range widened for a narrow cut) is shown whole, not cut to two digits.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Edit4));
    Label25 = label("Label25", QStringLiteral("Surface Speed"), result);
    Label14 = label("Label14", QString(), result);
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette red = Label14->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    Label14->setPalette(red);
    Label14->setFont(bold);
    auto* ftmin = new QLabel(QStringLiteral("ft/min"), result);
    Label19 = label("Label19", QStringLiteral("Feed"), result);
    Edit3 = edit("Edit3", result, true);
    Label21 = label("Label21", QStringLiteral("in/min"), result);
    Label20 = label("Label20", QStringLiteral("Spindle"), result);
    Edit5 = edit("Edit5", result, true);
    Label22 = label("Label22", QStringLiteral("RPM"), result);
    Label11 = label("Label11", QString(), result);
    QFont large = Label11->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.6);
    Label11->setFont(large);
    Label11->setPalette(red);
    Memo1 = new QPlainTextEdit(result);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Memo1->setPlainText(kTwistDrillText.join('\n'));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the longest hint, every line whole: the memo never scrolls.
    {
        const QFontMetrics fm = Memo1->fontMetrics();
        int lines = 0, width = 0;
        for (const QStringList* text : {&kTwistDrillText, &kInterpolationText, &kReamerText}) {
            lines = std::max(lines, int(text->size()));
            for (const QString& line : *text)
                width = std::max(width, fm.horizontalAdvance(line));
        }
        // The margins are the document margin rounded up and the frame width, each counted on both
        // sides.
        const int margins = 2 * int(std::ceil(Memo1->document()->documentMargin())) + 2 * Memo1->frameWidth();
        // An average character of slack keeps the widest line from wrapping; the height fits the
        // longest of the three hint texts plus two pixels.
        Memo1->setMinimumSize(width + margins + fm.averageCharWidth(), lines * fm.lineSpacing() + margins + 2);
    }
    resultGrid->addWidget(Label1, 0, 0);
    resultGrid->addWidget(Label13, 1, 0);
    resultGrid->addWidget(Edit4, 1, 1);
    resultGrid->addWidget(Label25, 2, 0);
    resultGrid->addWidget(Label14, 2, 1);
    resultGrid->addWidget(ftmin, 2, 2);
    resultGrid->addWidget(Label19, 3, 0);
    resultGrid->addWidget(Edit3, 3, 1);
    resultGrid->addWidget(Label21, 3, 2);
    resultGrid->addWidget(Label20, 4, 0);
    resultGrid->addWidget(Edit5, 4, 1);
    resultGrid->addWidget(Label22, 4, 2);
    resultGrid->addWidget(Label11, 5, 0, 1, 3);
    resultGrid->addWidget(Memo1, 6, 0, 1, 3);
    resultGrid->setRowStretch(6, 1);

    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(base, 3);
    panel->addWidget(cut, 3);
    panel->addWidget(result, 3);
    // The panel stays hidden until a tool or an HSS operation is chosen; while it is hidden the
    // event filter shows m_hint in its place.
    Panel1->hide();

    // In the place of the results while there are none.
    m_hint = new QLabel(QStringLiteral("Choose the material, the machining operation and the tool type."), this);
    m_hint->setObjectName(QStringLiteral("Hint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setEnabled(false);
    Panel1->installEventFilter(this);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Panel1, 1);
    main->addWidget(m_hint, 1);

    // ---- handlers
    connect(DBLookupComboBox1, &LookupCombo::dropDown, this, [this] { guarded([this] { DBLookupComboBox1DropDown(); }); });
    connect(DBLookupComboBox1, &LookupCombo::closeUp, this, [this] { guarded([this] { DBLookupComboBox1CloseUp(); }); });
    connect(DBLookupComboBox2, &LookupCombo::dropDown, this, [this] { guarded([this] { DBLookupComboBox2DropDown(); }); });
    connect(DBLookupComboBox2, &LookupCombo::closeUp, this, [this] { guarded([this] { DBLookupComboBox2CloseUp(); }); });
    connect(DBLookupComboBox3, &LookupCombo::dropDown, this, [this] { guarded([this] { DBLookupComboBox3DropDown(); }); });
    connect(DBLookupComboBox3, &LookupCombo::closeUp, this, [this] { guarded([this] { DBLookupComboBox3CloseUp(); }); });
    // Click runs before Change: it commits the material choice again so that BaseDataKey is set
    // when ComboBox1Change checks it.
    connect(ComboBox1, &QComboBox::activated, this, [this] {
        guarded([this] {
            ComboBox1Click();
            ComboBox1Change();
        });
    });
    connect(ComboBox2, &QComboBox::activated, this, [this] { guarded([this] { ComboBox2Change(); }); });
    // Depth and angle changes go through comboChanged, whose action depends on the operation set
    // up last.
    connect(ComboBox3, &QComboBox::activated, this, [this] { comboChanged(); });
    connect(ComboBox4, &QComboBox::activated, this, [this] { comboChanged(); });
    // A change of the adjust radio recomputes from a cleared chip load, through recomputeOnce like
    // every other recomputation.
    connect(m_adjust, &QButtonGroup::idClicked, this, [this] { recomputeOnce([this] { RadioGroup1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &TSpeedMain::BitBtn1Click);
    // Diameter, width and teeth get a last valid text and the digit filter; Edit4 relies on its
    // validator instead.
    for (QLineEdit* e : {Edit1, Edit2, Edit6}) {
        m_lastValid[e] = QString();
        connect(e, &QLineEdit::textChanged, this, [this, e] { Edit1Change(e); });
    }
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit6}) {
        e->installEventFilter(this);
        // Return in the width field always recomputes the milling case; the other fields go
        // through leaveField, which follows m_leave.
        connect(e, &QLineEdit::returnPressed, this, [this, e] {
            if (e == Edit2)
                recomputeOnce([this] { Edit4Exit(); });
            else
                leaveField();
        });
    }
    // ComboBox1 is watched for focus so that entering it clears the tool list and leaving it
    // enables the list again.
    ComboBox1->installEventFilter(this);
}

bool TSpeedMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_hint->setVisible(event->type() == QEvent::Hide);
    // Focus coming back from ComboBox1's own list is not a new entry; treating it as one would
    // clear the tool list during a choice.
    if (event->type() == QEvent::FocusIn && watched == ComboBox1 &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        guarded([this] { ComboBox1Enter(); });
    } else if (event->type() == QEvent::FocusOut && leavesField(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == ComboBox1)
            ComboBox1Exit();
        else if (watched == Edit2)
            recomputeOnce([this] { Edit4Exit(); });
        else if (watched == Edit1 || watched == Edit4 || watched == Edit6)
            leaveField();
    }
    // The event is passed on in every case, so the filter never consumes focus or show events.
    return QDialog::eventFilter(watched, event);
}

bool TSpeedMain::leavesField(Qt::FocusReason reason) {
    // A field is left when the focus moves to another control of this window; a
    // list or message box opening over the window (or another window taking the
    // activation) leaves it where it is.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void TSpeedMain::recomputeOnce(const std::function<void()>& compute) {
    // While a failed computation's message is up, nothing computes again: one
    // message for each failed recomputation.
    if (m_computing)
        return;
    // The flag is cleared after guarded returns, so only a nested call made while compute runs is
    // skipped.
    m_computing = true;
    guarded(compute);
    m_computing = false;
}

void TSpeedMain::keyPressEvent(QKeyEvent* event) {
    // Only a plain F1 opens help; F1 with a modifier goes to the normal key handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        // The editor's copy has its help topic; Rotafex's has none.
        if (const int context = helpContextOf(this))
            toolHost().showHelp(context);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSpeedMain::leaveField() {
    // Nothing is computed while the panel is hidden: there are no results to recompute then.
    if (!Panel1->isVisible())
        return;
    if (m_leave == Leave::Recompute)
        recomputeOnce([this] { Edit4Exit(); });
    else if (m_leave == Leave::Hss)
        recomputeOnce([this] { ComputeHssSpindleAndFeed(); });
}

void TSpeedMain::comboChanged() {
    if (m_comboChange == ComboChange::Recompute)
        recomputeOnce([this] { Edit4Exit(); });
    else if (m_comboChange == ComboChange::HssEndMill)
        recomputeOnce([this] { EndMillHssFeed(); });
}

int TSpeedMain::adjustIndex() const {
    // With no button checked checkedId gives -1, which is taken as 0, "Full Slot" or "Parallel
    // feed".
    return m_adjust->checkedId() < 0 ? 0 : m_adjust->checkedId();
}

void TSpeedMain::setAdjustIndex(int i) {
    (i == 0 ? RadioButton0 : RadioButton1)->setChecked(true);
}

// ---- the material chain

void TSpeedMain::DBLookupComboBox1DropDown() {
    // Opening the class list drops every key, the tool list and the base data, so nothing computed
    // for the old material stays shown.
    ClassIndex.clear();
    DetailIndex.clear();
    HardnessIndex.clear();
    BaseDataKey.clear();
    // During ComboBox1Click the operation list keeps its enabled state, so the focus and an
    // arrow-key choice stay in it.
    if (!m_recommitting)
        ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    closeBaseQuery();
    Panel1->hide();
}

void TSpeedMain::DBLookupComboBox1CloseUp() {
    const int row = DBLookupComboBox1->currentIndex();
    if (row < 0 || row >= m_classes.size())
        return;
    ClassIndex = m_classes[row].first;
    // Returning to the same class keeps its loaded details and hardness rows; only a different
    // class queries again.
    if (m_detailsFor == ClassIndex)
        return;  // the same class: its details and their choice stay
    m_detailsFor = ClassIndex;
    m_hardnessFor.clear();
    m_details.clear();
    m_hardness.clear();
    // Each detail row is kept as texts in the selected order: name, detail index, count of
    // hardness rows, then the hardness keys.
    const db::Result r = m_db->run(detailQuery(ClassIndex));
    QStringList names;
    for (int i = 0; i < r.rows.size(); ++i) {
        QStringList values;
        for (const db::Value& v : r.rows[i])
            values << v.asString();
        m_details << values;
        names << values[0];
    }
    // The detail list is filled with nothing chosen, and the hardness list is emptied, since it
    // belongs to the previous class.
    setItems(DBLookupComboBox2, names, -1);
    setItems(DBLookupComboBox3, {}, -1);
    DBLookupComboBox3->setPlaceholderText(QString());
}

void TSpeedMain::DBLookupComboBox2DropDown() {
    // The class step is committed again first, so ClassIndex is current; with an unchanged class
    // its details are kept.
    DBLookupComboBox1DropDown();
    DBLookupComboBox1CloseUp();
    if (!m_recommitting)
        ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    closeBaseQuery();
    Panel1->hide();
}

void TSpeedMain::DBLookupComboBox2CloseUp() {
    const int row = DBLookupComboBox2->currentIndex();
    if (row < 0 || row >= m_details.size())
        return;
    const QStringList& d = m_details[row];
    DetailIndex = d.value(1);
    // The key joins class and detail index with a slash, so a changed class with the same detail
    // index still counts as different.
    const QString key = ClassIndex + '/' + DetailIndex;
    if (m_hardnessFor == key)
        return;
    m_hardnessFor = key;
    m_hardness.clear();
    setItems(DBLookupComboBox3, {}, -1);
    int noHard = 0;
    // A count that is not a number or lies outside 1-6 gives no query, and the hardness list shows
    // " NO DATA" as its placeholder.
    const auto q = TryStrToInt(d.value(2), &noHard) ? hardnessQuery(noHard, d.mid(3)) : std::nullopt;
    // A detail without a valid count of hardness rows (1 to 6) offers none.
    DBLookupComboBox3->setPlaceholderText(q ? QString() : kNoData);
    if (!q)
        return;
    const db::Result r = m_db->run(*q);
    QStringList shown;
    for (const auto& row : r.rows) {
        m_hardness << QStringList{row[0].asString(), row[1].asString()};
        shown << row[1].asString();
    }
    setItems(DBLookupComboBox3, shown, -1);
}

void TSpeedMain::DBLookupComboBox3DropDown() {
    // The class and detail steps are committed again before the hardness is cleared, keeping
    // ClassIndex and DetailIndex current.
    DBLookupComboBox2DropDown();
    DBLookupComboBox2CloseUp();
    if (!m_recommitting)
        ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    closeBaseQuery();
    Panel1->hide();
}

void TSpeedMain::DBLookupComboBox3CloseUp() {
    const int row = DBLookupComboBox3->currentIndex();
    // A hardness is taken only with a detail chosen, so BaseDataKey is never built from a missing
    // detail index.
    if (row < 0 || row >= m_hardness.size() || DetailIndex.isEmpty())
        return;
    HardnessIndex = m_hardness[row][0];
    ComboBox1->setEnabled(true);
    // The three indexes are joined without separators, for example "A", "B" and "C" give "ABC",
    // the key of the base-data row in SFParam.
    BaseDataKey = ClassIndex + DetailIndex + HardnessIndex;
}

// ---- operation and tool

void TSpeedMain::ComboBox1Enter() {
    // Entering the operation list drops the base data and the tool list, so a changed operation
    // always starts from a new tool choice.
    closeBaseQuery();
    Panel1->hide();
    ComboBox2->clear();
    ComboBox2->setCurrentText(QString());
    ComboBox2->setEnabled(false);
}

void TSpeedMain::ComboBox1Click() {
    // The choice of the material is committed again: the key follows the lists.
    // The operation list stays enabled meanwhile, so that it keeps the focus (a
    // choice made with the arrow keys goes on in it).
    m_recommitting = true;
    DBLookupComboBox3DropDown();
    DBLookupComboBox3CloseUp();
    m_recommitting = false;
}

void TSpeedMain::ComboBox1Exit() {
    // The tool list opens only when an operation is chosen and the material is complete.
    if (ComboBox1->currentIndex() >= 0 && !BaseDataKey.isEmpty())
        ComboBox2->setEnabled(true);
}

void TSpeedMain::ComboBox1Change() {
    // Nothing is laid out without an operation and a material key; the tool list then stays
    // disabled from the earlier steps.
    const int op = ComboBox1->currentIndex();
    if (op < 0 || BaseDataKey.isEmpty())
        return;
    const int cls = ClassIndex.toInt();
    ComboBox2->clear();
    Label11->hide();
    RadioGroup1->hide();
    // The controls are first reset to the milling layout; each case below then hides or changes
    // what it does not use.
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Label12), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(Label16), static_cast<QWidget*>(ComboBox2)})
        w->show();
    setRangeRowVisible(true);
    for (QWidget* w : {static_cast<QWidget*>(Edit6), static_cast<QWidget*>(Label13), static_cast<QWidget*>(Label1)})
        w->setEnabled(true);
    // Milling and hole operations recompute on leaving a field or changing a list; the HSS branch
    // below replaces m_leave.
    m_leave = Leave::Recompute;
    m_comboChange = ComboChange::Recompute;
    Label18->setText(QStringLiteral("Lead Angle"));

    auto showDepthAngle = [this](bool depth, bool angle, bool depthEnabled) {
        ComboBox3->setVisible(depth);
        Label17->setVisible(depth);
        ComboBox4->setVisible(angle);
        Label18->setVisible(angle);
        ComboBox3->setEnabled(depthEnabled);
        Label17->setEnabled(depthEnabled);
    };
    switch (op) {
    case EndMilling:
        setItems(ComboBox4, kEndMillAngles, 0);
        // End milling proposes depth index 2 (depth code "020"); face milling proposes index 3
        // ("010") and slit milling index 1 ("040").
        setItems(ComboBox3, kDepths, 2);
        RadioButton0->setText(QStringLiteral("Full Slot"));
        RadioButton1->setText(QStringLiteral("Side Milling"));
        setAdjustIndex(0);
        RadioGroup1->show();
        showDepthAngle(true, true, true);
        break;
    case FaceMilling:
        setItems(ComboBox4, kFaceMillAngles, 0);
        setItems(ComboBox3, kDepths, 3);
        showDepthAngle(true, true, true);
        break;
    case SlitMilling:
        setItems(ComboBox3, kDepths, 1);
        RadioButton0->setText(QStringLiteral("Parallel feed"));
        RadioButton1->setText(QStringLiteral("Perpend. feed"));
        setAdjustIndex(0);
        RadioGroup1->show();
        // Slit milling shows its depth but disables it, and shows no lead angle.
        showDepthAngle(true, false, false);
        break;
    case Drilling:
    case Reaming:
    case Tapping:
        showDepthAngle(false, false, false);
        break;
    default:
        break;
    }
    ComboBox2->addItems(toolTypes(op, cls));
    ComboBox2->setCurrentIndex(-1);
    // An HSS operation has no tool type: the list is hidden and the data are loaded and computed
    // at once.
    if (isHss(op)) {
        m_leave = Leave::Hss;
        ComboBox2->hide();
        LoadHssData(op);
    }
    ComboBox2->setEnabled(true);
}

void TSpeedMain::ComboBox2Change() {
    const int op = ComboBox1->currentIndex();
    const int tool = ComboBox2->currentIndex();
    // Only a tool of an operation 0-5 is handled here; HSS operations never reach this through the
    // hidden list.
    if (tool < 0 || tool > 5 || op < 0 || op > Tapping)
        return;
    Panel1->hide();
    for (QLineEdit* e : {DBText1, DBText2, DBText3, DBText4}) {
        e->clear();
        e->show();
    }
    Edit4->clear();
    for (QLabel* l : {Label10, Label9, Label8, Label7})
        l->hide();

    closeBaseQuery();
    // Milling operations feed per tooth, the hole operations per revolution.
    Label9->setText(op <= SlitMilling ? QStringLiteral("x .001 in/tooth") : QStringLiteral("x .001 in/rev"));
    // Without columns (class outside 1-12) m_base stays empty, as closeBaseQuery left it, and the
    // setup reports no data.
    const auto columns = baseColumns(ClassIndex.toInt(), op, tool);
    CutFields f = fields();
    if (columns) {
        FeedColumn = columns->feed;
        MinFeedColumn = columns->minFeed;
        SpeedColumn = columns->speed;
        MinSpeedColumn = columns->minSpeed;
        // readBase gives nothing when the row or any of its four values is missing, and the base
        // fields stay empty.
        m_base = m_calc.readBase(*columns, BaseDataKey);
    }
    if (m_base) {
        DBText1->setText(QString::number(m_base->fmax));
        DBText2->setText(QString::number(m_base->fmin));
        DBText3->setText(QString::number(m_base->speedAtMax));
        DBText4->setText(QString::number(m_base->speedAtMin));
    }
    // The layout of the case, then its defaults and the first computation.
    bool range = false, memo = false;
    QStringList memoText;
    QList<QWidget*> enabled{Edit1, Edit2, Edit6};
    const int adjust = adjustIndex();
    switch (op) {
    case EndMilling:
        // End milling shows the feed range only for side milling; slit milling always shows it.
        range = adjust == 1;
        break;
    case SlitMilling:
        range = true;
        break;
    case Drilling:
        // The twist-drill hints apply to the HSS drill only, tool index 0 of the drilling list;
        // the insert drills show no memo.
        memo = tool == 0;
        memoText = kTwistDrillText;
        enabled = {Edit1};
        break;
    case Reaming:
        memo = true;
        memoText = kInterpolationText;
        // Reaming leaves diameter, width and teeth all disabled.
        enabled = {};
        break;
    case Tapping:
        memo = true;
        memoText = kInterpolationText;
        enabled = {Edit1};
        break;
    default:
        break;
    }
    // setUpTool writes the case's defaults and the first results into f; the window shows them
    // only through apply below.
    const Outcome o = m_calc.setUpTool(choice(), m_base, f);
    // Missing base data hides the range row and the memo but leaves the fields' enabled state as
    // it was.
    if (o == Outcome::NoData && !m_base) {
        setRangeRowVisible(false);
        Memo1->hide();
    } else {
        setRangeRowVisible(range);
        setMemo(memoText, memo);
        for (QLineEdit* e : {Edit1, Edit2, Edit6})
            e->setEnabled(enabled.contains(e));
    }
    apply(f);
    Edit4->setReadOnly(false);
    showPanel();
    for (QLabel* l : {Label7, Label8, Label9, Label10})
        l->show();
    // The chip-load field takes the focus, so leaving it recomputes with the feed the user types.
    Edit4->setFocus();
}

void TSpeedMain::Edit4Exit() {
    const int op = ComboBox1->currentIndex();
    if (op < 0 || op > Tapping)
        return;
    // The texts are read before the layout is restored, so the recomputation sees what the user
    // typed.
    CutFields f = fields();
    switch (op) {
    case EndMilling:
        setRangeRowVisible(adjustIndex() == 1);
        Edit6->setEnabled(true);
        Edit2->setEnabled(true);
        break;
    case FaceMilling:
        setRangeRowVisible(false);
        Edit6->setEnabled(true);
        Edit2->setEnabled(true);
        break;
    case SlitMilling:
        setRangeRowVisible(true);
        Edit6->setEnabled(true);
        Edit2->setEnabled(true);
        break;
    case Drilling:
        setRangeRowVisible(false);
        Edit6->setEnabled(false);
        Edit2->setEnabled(false);
        break;
    case Reaming:
        setRangeRowVisible(false);
        // Reaming keeps the chip load writable and its memo shown; its other fields are not
        // touched here.
        Edit4->setReadOnly(false);
        Memo1->show();
        break;
    case Tapping:
        setRangeRowVisible(false);
        Edit1->setEnabled(true);
        Edit6->setEnabled(false);
        Edit2->setEnabled(false);
        Edit4->setReadOnly(false);
        setMemo(kInterpolationText, true);
        break;
    default:
        break;
    }
    try {
        m_calc.recompute(choice(), m_base, f);
    } catch (...) {
        // A failed recomputation has already cleared its results in f; they are shown before the
        // error goes on to the caller.
        apply(f);
        throw;
    }
    apply(f);
}

void TSpeedMain::RadioGroup1Click() {
    // The cleared chip load makes the recomputation propose the middle of the new feed range,
    // since an empty feed settles to (hi + lo) / 2.
    Edit4->clear();
    Edit4Exit();
}

void TSpeedMain::BitBtn1Click() {
    close();
}

// ---- high-speed steel

void TSpeedMain::LoadHssData(int op) {
    // Every HSS operation starts without the base fields, the adjust choice and the width, which
    // these operations do not use.
    Panel1->hide();
    for (QLineEdit* e : {DBText1, DBText2, DBText3, DBText4}) {
        e->clear();
        e->hide();
    }
    Edit4->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Label10, Label8, Label7, RadioGroup1, Button1, Label12,
                                                      Edit2, Label16})
        w->hide();
    closeBaseQuery();
    // SpeedColumn is kept on the window for display of the column read; readHssBase gets only the
    // operation.
    SpeedColumn = hssSpeedColumn(op);
    Label9->setText(op < DrillingHss ? QStringLiteral("x .001 in/tooth") : QStringLiteral("x .001 in/rev"));
    // Nothing comes back when a speed or feed index is missing; the setup below then reports no
    // data.
    const std::optional<HssBase> base = m_calc.readHssBase(op, BaseDataKey);
    CutFields f = fields();
    if (base) {
        HssFeedIndex = base->feedIndex;
        Edit4->setEnabled(true);
        Label13->setEnabled(true);
        Label1->setEnabled(true);
        // For end mills the angle list becomes the diameter list and the depth list holds the two
        // HSS depths; depth 0 matches the three diameters loaded.
        if (op == EndMillsHss) {
            setItems(ComboBox4, kMillDiameters[0], 0);
            setItems(ComboBox3, kHssDepths, 0);
            setRangeRowVisible(false);
            Label18->setText(QStringLiteral("Mill Dia."));
            LastDepthIndex = 0;
            m_comboChange = ComboChange::HssEndMill;
            for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(ComboBox4),
                               static_cast<QWidget*>(Label18), static_cast<QWidget*>(Label17)})
                w->show();
            ComboBox3->setEnabled(true);
            Label17->setEnabled(true);
        } else {
            for (QWidget* w : {static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(ComboBox4),
                               static_cast<QWidget*>(Label18), static_cast<QWidget*>(Label17)})
                w->hide();
            if (op >= DrillingHss) {
                setRangeRowVisible(false);
                Edit6->setEnabled(false);
                Label13->setEnabled(false);
                Label1->setEnabled(false);
                setMemo(op == DrillingHss ? kTwistDrillText : kReamerText, true);
            } else {
                // The range row shows for slab, face-and-shell and side mills (two feed columns)
                // and not for form-relieved cutters (one).
                setRangeRowVisible(hssFeedRange(op).count > 1);
            }
        }
    } else {
        // No HSS data: nothing recomputes until an operation is chosen again.
        m_leave = Leave::None;
        m_comboChange = ComboChange::None;
    }
    // setUpHss also runs without base data, so the no-data message and the cleared results are
    // written in both cases.
    m_calc.setUpHss(op, base, f);
    if (f.message == kNoData)
        Label11->show();
    apply(f);
    showPanel();
}

void TSpeedMain::EndMillHssFeed() {
    const int depth = ComboBox3->currentIndex();
    // A new depth reloads the diameter list and resets it to the first diameter, because the two
    // lists differ in length and meaning.
    if (depth != LastDepthIndex && depth >= 0 && depth < 2) {
        LastDepthIndex = depth;
        setItems(ComboBox4, kMillDiameters[depth], 0);
    }
    CutFields f = fields();
    // The diameter index is read after the possible reload, so it always belongs to
    // LastDepthIndex.
    m_calc.endMillHssFeed(HssFeedIndex, ComboBox4->currentIndex(), LastDepthIndex, f);
    apply(f);
}

void TSpeedMain::ComputeHssSpindleAndFeed() {
    CutFields f = fields();
    // Like Edit4Exit, the results cleared by a failed computation are applied before the error
    // goes on.
    try {
        m_calc.recomputeHss(f);
    } catch (...) {
        apply(f);
        throw;
    }
    apply(f);
}

// ---- fields

void TSpeedMain::Edit1Change(QLineEdit* e) {
    // setText below fires textChanged again; the flag stops that from being filtered a second
    // time.
    if (m_filterBusy)
        return;
    m_filterBusy = true;
    const QString text = e->text();
    if (isCutValueText(text)) {
        m_lastValid[e] = text;
    } else {
        // Each field goes back to its own last accepted text.
        const QString& last = m_lastValid[e];
        // The caret keeps its place against the rejected characters: last "1.5", "x" typed at the
        // end gives "1.5x" with cursor 4, so the caret returns to 4 - 1 = 3.
        const int caret = e->cursorPosition() - (text.size() - last.size());
        e->setText(last);
        e->setCursorPosition(std::clamp(caret, 0, int(last.size())));
    }
    m_filterBusy = false;
}

void TSpeedMain::setText(QLineEdit* e, const QString& text) {
    // An unchanged text is not written, so no textChanged is fired and the filter is not run.
    if (e->text() == text)
        return;
    // Texts written by the window pass ("na" as the width of a tap included).
    m_filterBusy = true;
    e->setText(text);
    m_filterBusy = false;
    // Window texts become the new last valid text, so a later rejected key returns to them even
    // when they are not digits.
    if (m_lastValid.contains(e))
        m_lastValid[e] = text;
}

CutFields TSpeedMain::fields() const {
    CutFields f;
    f.diameter = Edit1->text();
    f.width = Edit2->text();
    f.teeth = Edit6->text();
    f.chipLoad = Edit4->text();
    f.fmax = Edit7->text();
    f.fmin = Edit8->text();
    // The surface speed and the message are read from labels, so both reach the calculator as they
    // are shown.
    f.surfaceSpeed = Label14->text();
    f.spindle = Edit5->text();
    f.feed = Edit3->text();
    f.message = Label11->text();
    // The number pattern is stored on the window between calls, so an HSS recomputation formats
    // the feed with the pattern its setup chose.
    f.numberPattern = NumberPattern;
    return f;
}

void TSpeedMain::apply(const CutFields& f) {
    setText(Edit1, f.diameter);
    setText(Edit2, f.width);
    setText(Edit6, f.teeth);
    setText(Edit4, f.chipLoad);
    setText(Edit7, f.fmax);
    setText(Edit8, f.fmin);
    setText(Edit5, f.spindle);
    setText(Edit3, f.feed);
    // The labels are written without the comparison of setText; they carry no filter or last valid
    // text.
    Label14->setText(f.surfaceSpeed);
    Label11->setText(f.message);
    Label11->setVisible(!f.message.isEmpty());
    NumberPattern = f.numberPattern;
}

Choice TSpeedMain::choice() const {
    // ClassIndex is converted to a number with toInt; the tool, depth and angle indexes are the
    // lists' current indexes, -1 when none is chosen.
    return Choice{ClassIndex.toInt(), ComboBox1->currentIndex(), ComboBox2->currentIndex(), adjustIndex(),
                  ComboBox3->currentIndex(), ComboBox4->currentIndex()};
}

void TSpeedMain::setRangeRowVisible(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(Label26), static_cast<QWidget*>(Label27), static_cast<QWidget*>(Edit7),
                       static_cast<QWidget*>(Edit8)})
        w->setVisible(visible);
}

void TSpeedMain::setMemo(const QStringList& lines, bool visible) {
    Memo1->setPlainText(lines.join('\n'));
    Memo1->setVisible(visible);
}

void TSpeedMain::setItems(QComboBox* box, const QStringList& items, int selected) {
    // Signals are blocked while the list is rebuilt, so no handler sees the intermediate empty
    // list or the new selection.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(selected);
}

void TSpeedMain::showPanel() {
    Panel1->show();
    // Showing the panel fires its Show event, which hides the hint through the event filter.
    Panel1->update();
}

void TSpeedMain::closeBaseQuery() {
    // The base data are dropped, so a computation done before they are read again sees none.
    m_base.reset();
}


}  // namespace korv
