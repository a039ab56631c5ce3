#include "pointsui/PointsCalc.h"

#include "core/errors.h"
#include "core/gcodetext.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/icons.h"
#include "platform/numericfield.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"
#include "pointsui/sketch.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace korv;
using namespace korv::points;

namespace {

QPointer<TCalcPoints> g_calcPoints;  // the one window; empty while none is open

constexpr int kButtonWidth = 131;
constexpr int kButtonHeight = 61;
constexpr int kButtonStep = 62;
constexpr int kLabelGap = 2;  // between a label and its field, at scale 1
// The largest client size: the smallest screen's room (960x540 logical, less the frame).
const QSize kLargestClient = QSize(960, 540) - kWindowFrameAllowance;

// The texts a slot's label shows: its own, and for the other point of Point on
// Circle the coordinate the solver names it by.
QStringList labelTexts(const ConstructionLayout& c, size_t slot) {
    QStringList texts{QString::fromLatin1(c.fields[slot].label)};
    if (c.kind == kPointOnCircle && slot == 3)
        texts << QStringLiteral("X:") << QStringLiteral("Y:");
    return texts;
}

// The panels' scale at a font: every label's text fits the room the layout gives
// it left of its field (less the gap), and a field's height holds a label and a
// field's text; never below 1, never beyond the smallest screen.
double panelScale(const QFont& font) {
    QLineEdit field;
    field.setFont(font);
    QLabel label;
    label.setFont(font);
    const double rowHeight = kFieldSize.height();
    double scale = field.minimumSizeHint().height() / rowHeight;
    for (const ConstructionLayout& c : constructions()) {
        for (size_t i = 0; i < c.fields.size(); ++i) {
            const SlotLayout& f = c.fields[i];
            const int room = f.fieldAt.inDesignArea().x() - f.labelAt.inDesignArea().x() - kLabelGap;
            for (const QString& text : labelTexts(c, i)) {
                label.setText(text);
                const QSize need = label.sizeHint();
                // One pixel more: positions are rounded to whole pixels once scaled.
                scale = std::max({scale, (need.width() + 1.0) / room, need.height() / rowHeight});
            }
        }
    }
    const double largest =
        std::min(double(kLargestClient.width() - TCalcPoints::kColumnWidth) / kDesignArea.width(),
                 double(kLargestClient.height()) / kDesignArea.height());
    return std::clamp(scale, 1.0, largest);
}

// The pattern of the coordinate formatter: the number format of the editor
// created last. Once that editor is gone, the format a new editor would get (the
// general format would rarely fit the 11 characters of a coordinate).
QString coordinatePattern() {
    if (ProgramEditor* last = toolHost().lastCreatedEditor())
        return last->numberFormat();
    return programNumberFormat(toolHost().settings().ProgFormat);
}

}  // namespace

TCalcPoints::TCalcPoints(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("CalcPoints");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Coordinates Calculator");
    keepOnScreen(this);
    m_scale = panelScale(font());
    const int height = qRound(kDesignArea.height() * m_scale);
    setFixedSize(kColumnWidth + qRound(kDesignArea.width() * m_scale), height);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, kColumnWidth, height);

    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setGeometry(4, 0, 160, height - 47);  // down to the Close button
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    auto* column = new QWidget;
    column->setFixedSize(kButtonWidth, kButtonStep * 11 + kButtonHeight);
    const std::vector<ConstructionLayout>& all = constructions();
    for (size_t i = 0; i < all.size(); ++i) {
        const ConstructionLayout& c = all[i];
        auto* b = new QToolButton(column);
        b->setObjectName(c.button);
        b->setText(c.caption);
        // The caption fits the button: a smaller font where the desktop's is too wide.
        QFont font = b->font();
        while (QFontMetrics(font).horizontalAdvance(b->text()) > kButtonWidth - 8 && font.pointSizeF() > 6)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        b->setFont(font);
        b->setToolTip(c.caption);
        b->setIcon(bundledIcon(c.picture));
        b->setIconSize(QSize(100, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(false);
        // A click takes the focus, so that the field being left solves first.
        b->setFocusPolicy(Qt::StrongFocus);
        b->setGeometry(0, static_cast<int>(i) * kButtonStep, kButtonWidth, kButtonHeight);
        const int kind = c.kind;
        // The construction is chosen as its button goes down. Leaving a field for
        // the button solves first, and a message of that solve takes the mouse
        // release: the choice still holds after the message.
        connect(b, &QToolButton::pressed, this, [this, kind, b] {
            buildPanel(kind);
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
                b->setDown(false);  // no release will come (a key, or a message took it)
        });
        b->installEventFilter(this);  // tabbing to a button scrolls it into view
        Buttons[i] = b;
    }
    ScrollBox1->setWidget(column);
    // Tab order of the buttons: BitBtn1 to BitBtn11, then BitBtn13.
    QList<QToolButton*> byName(Buttons.begin(), Buttons.end());
    std::sort(byName.begin(), byName.end(), [](QToolButton* a, QToolButton* b) {
        return a->objectName().mid(6).toInt() < b->objectName().mid(6).toInt();
    });
    for (int i = 1; i < byName.size(); ++i)
        setTabOrder(byName[i - 1], byName[i]);

    BitBtn12 = new QPushButton(themeIcon("window-close"), "Close", Panel1);
    BitBtn12->setObjectName("BitBtn12");
    BitBtn12->setGeometry(42, height - 35, 75, 24);
    connect(BitBtn12, &QPushButton::clicked, this, &QWidget::close);
    // The window opens with the focus on its first control.
    Buttons[0]->setFocus(Qt::OtherFocusReason);
}

TCalcPoints::~TCalcPoints() {
    m_closing = true;
    ClearPanel();
}

QRect TCalcPoints::SketchRect() const {
    return QRect(QPoint(Panel1->width(), 0), QPoint(width() - 1, height() - 1));
}

QRect TCalcPoints::areaRect(const AreaPoint& topLeft, QSize size) const {
    // The corner rounded, the size rounded down: rectangles of one size keep one
    // size, and rectangles that meet in the design never overlap in the window.
    const QPoint p = topLeft.inDesignArea();
    return QRect(SketchRect().topLeft() + QPoint(qRound(p.x() * m_scale), qRound(p.y() * m_scale)),
                 QSize(int(size.width() * m_scale), int(size.height() * m_scale)));
}

// A label stands on its field's row, a gap before the field, in the window's font.
// The scale leaves it the room the layout gives it (from its position to the
// field); only where the font is too large even for the largest scale does the
// label's font get smaller to keep within that room.
void TCalcPoints::placeLabel(int slot) {
    QLabel* label = PanelLabels[slot];
    const QRect field = PanelEdits[slot]->geometry();
    const int right = field.left() - qRound(kLabelGap * m_scale);
    const int left = areaRect(layoutOf(SketchKind).fields[slot].labelAt, QSize()).left();
    label->setFont(font());  // the window's
    label->adjustSize();
    QFont font = label->font();
    while (label->width() > right - left && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
        label->adjustSize();
    }
    label->move(right - label->width(), field.top() + (field.height() - label->height()) / 2);
}

void TCalcPoints::ClearPanel() {
    m_clearing = true;
    for (int i = 0; i < kMaxSlots; ++i) {
        if (PanelEdits[i]) {
            PanelEdits[i]->removeEventFilter(this);
            delete PanelEdits[i];
            PanelEdits[i] = nullptr;
        }
        delete PanelLabels[i];
        PanelLabels[i] = nullptr;
    }
    delete TangencyGroup1;
    delete TangencyGroup2;
    TangencyGroup1 = TangencyGroup2 = nullptr;
    m_choice1 = m_choice2 = nullptr;
    m_clearing = false;
    update();
}

QGroupBox* TCalcPoints::makeGroup(const GroupLayout& g, QButtonGroup*& buttons) {
    auto* box = new QGroupBox(this);
    box->setGeometry(areaRect(g.at, QSize(g.width, g.height)));
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(6, 2, 6, 2);
    lay->setSpacing(0);
    buttons = new QButtonGroup(box);
    const char* items[] = {"External", "Internal"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setFocusPolicy(Qt::ClickFocus);
        lay->addWidget(r);
        buttons->addButton(r, i);
    }
    buttons->button(0)->setChecked(true);
    connect(buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            solve();
    });
    box->show();
    return box;
}

void TCalcPoints::buildPanel(int kind) {
    const ConstructionLayout& layout = layoutOf(kind);
    HelpContext = layout.helpContext;
    ClearPanel();
    SketchKind = kind;
    m_fieldHolder = EditorRef(toolHost().activeEditor());
    const bool keepValid = m_state.resultValid;  // building a panel leaves it as it is
    m_state = PanelState::initial(kind);
    m_state.resultValid = keepValid;

    if (!layout.groups.empty())
        TangencyGroup1 = makeGroup(layout.groups[0], m_choice1);
    if (layout.groups.size() > 1)
        TangencyGroup2 = makeGroup(layout.groups[1], m_choice2);
    m_freshSketch = true;
    update();

    const EditorRef holder = m_fieldHolder;
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const SlotLayout& f = layout.fields[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("PanelEdit%1").arg(i));
        edit->setGeometry(areaRect(f.fieldAt, kFieldSize));
        edit->setTextMargins(0, 0, 0, 0);
        edit->setText(QString::fromLatin1(f.initial));
        edit->setProperty("Tag", f.tag);
        if (f.result) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
            // Results look read-only: the window's colour behind the text.
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Window).lighter(104));
            edit->setPalette(pal);
        }
        attachNumericField(edit, [holder] { return holder ? &holder->numericFieldState() : nullptr; });
        edit->installEventFilter(this);
        auto* label = new QLabel(QString::fromLatin1(f.label), this);
        label->setObjectName(QStringLiteral("PanelLabel%1").arg(i));
        // The window's colour behind the text: the sketch never runs through a label.
        label->setAutoFillBackground(true);
        label->setBuddy(edit);
        PanelEdits[i] = edit;
        PanelLabels[i] = label;
        placeLabel(static_cast<int>(i));
        label->show();
        edit->show();
    }
    // Inputs in their tab order, then the focus to the first.
    std::vector<QLineEdit*> order(layout.fields.size() + 1, nullptr);
    for (size_t i = 0; i < layout.fields.size(); ++i)
        if (!layout.fields[i].result)
            order[layout.fields[i].tab] = PanelEdits[i];
    QWidget* previous = nullptr;
    for (QLineEdit* e : order) {
        if (!e)
            continue;
        if (previous)
            setTabOrder(previous, e);
        previous = e;
    }
    m_solving = true;  // moving the focus onto the new panel solves nothing
    PanelEdits[layout.firstSlot()]->setFocus(Qt::OtherFocusReason);
    m_solving = false;
}

int TCalcPoints::slotOf(const QObject* field) const {
    for (int i = 0; i < kMaxSlots; ++i)
        if (PanelEdits[i] && PanelEdits[i] == field)
            return i;
    return -1;
}

void TCalcPoints::solve() {
    if (SketchKind < 0 || m_solving || m_clearing || m_closing)
        return;
    m_solving = true;
    const int n = static_cast<int>(layoutOf(SketchKind).fields.size());
    for (int i = 0; i < n; ++i)
        m_state.text[i] = PanelEdits[i]->text();
    m_state.group1 = m_choice1 ? m_choice1->checkedId() : 0;
    m_state.group2 = m_choice2 ? m_choice2->checkedId() : 0;
    SolveOutcome outcome;
    QString error;
    try {
        outcome = korv::points::solve(SketchKind, m_state, coordinatePattern());
    } catch (const std::exception& e) {
        error = messageOf(e);
    }
    // What the solve wrote stays, also when it ended on a failure.
    for (int i = 0; i < n; ++i)
        if (PanelEdits[i]->text() != m_state.text[i])
            PanelEdits[i]->setText(m_state.text[i]);
    if (SketchKind == kPointOnCircle) {
        PanelLabels[3]->setText(m_state.slot3Label);
        placeLabel(3);
        PanelEdits[3]->setProperty("Tag", m_state.slot3Tag);
    }
    if (!error.isEmpty() || outcome.hasMessage()) {
        QPointer<TCalcPoints> self = this;
        if (!error.isEmpty())
            handleError(error);
        else
            dialogs().message(this, outcome.title, outcome.message, QMessageBox::Information, QMessageBox::Ok,
                              QMessageBox::Ok);
        // Back to the calculator, not to the window the desktop chose after the box.
        if (!self)
            return;
        if (isVisible())
            activateWindow();
    }
    m_solving = false;
}

void TCalcPoints::EditDblClick(QLineEdit* field) {
    if (!field)
        return;
    const QString text = insertionText(m_state, field->property("Tag").toInt(), field->text());
    if (text.isEmpty())
        return;
    if (ProgramEditor* editor = toolHost().activeEditor())
        editor->insertAtCaret(text);
}

bool TCalcPoints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* b = qobject_cast<QToolButton*>(watched))
            ScrollBox1->ensureWidgetVisible(b);
    }
    if (slotOf(watched) >= 0) {
        if (event->type() == QEvent::FocusOut) {
            // Only leaving for another control of this window solves: not another
            // window, a menu or the solver's own message.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                solve();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            EditDblClick(static_cast<QLineEdit*>(watched));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCalcPoints::paintEvent(QPaintEvent*) {
    if (SketchKind < 0)
        return;
    QPainter painter(this);
    paintSketch(painter, layoutOf(SketchKind), SketchRect(), m_scale, m_freshSketch);
    m_freshSketch = false;
}

void TCalcPoints::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        toolHost().showHelp(HelpContext);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TCalcPoints::showEvent(QShowEvent* event) {
    if (!m_placed) {
        // First shown in the middle of the screen (fitted to it already).
        m_placed = true;
        centreOnScreen(this);
    }
    QWidget::showEvent(event);
}

void TCalcPoints::closeEvent(QCloseEvent* event) {
    m_closing = true;
    QWidget::closeEvent(event);
}

namespace korv {

TCalcPoints* calcPointsWindow() { return g_calcPoints.data(); }

TCalcPoints* openCalcPoints() {
    if (g_calcPoints)
        return g_calcPoints;
    g_calcPoints = new TCalcPoints(toolHost().mainWindow());
    g_calcPoints->show();
    // Opened, it is the active window: typing goes to it at once.
    g_calcPoints->activateWindow();
    return g_calcPoints;
}

}  // namespace korv
