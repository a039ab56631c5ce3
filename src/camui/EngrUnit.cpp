/*
 * A tool window for engraving text: it collects the text, a font file and the sizes, feeds,
 * position and depth, then on Do It builds a program with the cam engraving routines and inserts
 * it at the caret of the editor that was active when the window was created. While the window
 * exists the main window is disabled, and closing re-enables it. Closing also frees the window,
 * because it deletes itself on close. Most fields start from the stored engraving settings. The
 * font list and the fields shown for arc styles change with the controls, and the window is
 * refitted to the screen as it grows.
 */
#include "camui/EngrUnit.h"

#include "camui/toolwindow.h"

#include "core/gcodetext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/enterkey.h"
#include "platform/errorhandler.h"
#include "platform/numericfield.h"
#include "platform/radiogroup.h"
#include "platform/screenfit.h"
#include "platform/textedit.h"
#include "platform/toolhost.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// Set by the constructor; as a QPointer it reads null once the window has been freed after
// closing.
QPointer<TEngr> Engr;

using namespace korv;

namespace {

constexpr int kHelpContext = 54;
// Default spacing per style: a distance for Line and an angle for the arc styles, written into
// Edit4 when the style changes.
const QString kCharSpaceLine = QStringLiteral(".025");
const QString kCharSpaceArc = QStringLiteral("7");
// The width/height ratio forced into Edit2, read-only, for any font that is not a CRF font.
const QString kFixedRatio = QStringLiteral(".57");

}  // namespace

TEngr::TEngr(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Engr");
    setWindowTitle(QStringLiteral("Engraving"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Registers this as the window in use before anything else can look it up.
    Engr = this;

    // The left side: font, text, and the sizes and feeds below it (Panel2).
    Label1 = new QLabel(QStringLiteral("Fonts File List"), this);
    Label1->setObjectName("Label1");
    FontsList = new QComboBox(this);
    FontsList->setObjectName("FontsList");
    FontsList->addItem(QStringLiteral("Default.nrf"));
    FontsList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Label1->setBuddy(FontsList);

    Text = new korv::PlainTextEdit(this);
    Text->setObjectName("Text");
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text->setTabChangesFocus(true);

    auto field = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    };
    auto label = [this](const char* name, const QString& text, QLineEdit* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    // Design defaults; Edit1, Edit3 to Edit7 and Edit11 are overwritten from the settings further
    // down, while the others keep these values.
    Edit1 = field("Edit1", ".2");
    Edit2 = field("Edit2", kFixedRatio);
    Edit3 = field("Edit3", ".05");
    Edit4 = field("Edit4", kCharSpaceLine);
    Edit5 = field("Edit5", ".05");
    Edit6 = field("Edit6", "4.");
    Edit7 = field("Edit7", "15.");
    Edit8 = field("Edit8", "0");
    Edit9 = field("Edit9", "0");
    Edit10 = field("Edit10", "2.");
    Edit11 = field("Edit11", "-.005");
    Edit12 = field("Edit12", "135");

    auto* panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    auto* g2 = new QGridLayout(panel2);
    g2->setContentsMargins(0, 0, 0, 0);
    g2->addWidget(label("Label2", QStringLiteral("Text Height"), Edit1), 0, 0);
    g2->addWidget(Edit1, 0, 1);
    g2->addWidget(label("Label3", QStringLiteral("Ratio Width/Height"), Edit2), 1, 0);
    g2->addWidget(Edit2, 1, 1);
    g2->addWidget(label("Label4", QStringLiteral("Space between lines"), Edit3), 2, 0);
    g2->addWidget(Edit3, 2, 1);
    Label5 = label("Label5", QStringLiteral("Space between characters"), Edit4);
    // Label12 shares Edit4 as buddy and sits in the same grid cell as Label5, so one field carries
    // two captions and RadioGroup2Click shows only the one for the current style.
    Label12 = label("Label12", QStringLiteral("Distance in Angle"), Edit4);
    Label12->hide();
    auto* spaceCaption = new QVBoxLayout;
    spaceCaption->setSpacing(0);
    spaceCaption->addWidget(Label5);
    spaceCaption->addWidget(Label12);
    g2->addLayout(spaceCaption, 3, 0);
    g2->addWidget(Edit4, 3, 1);
    g2->addWidget(label("Label6", QStringLiteral("R Point"), Edit5), 0, 2);
    g2->addWidget(Edit5, 0, 3);
    g2->addWidget(label("Label7", QStringLiteral("Feed Rate infeed in Z"), Edit6), 1, 2);
    g2->addWidget(Edit6, 1, 3);
    g2->addWidget(label("Label8", QStringLiteral("Cutting Feed Rate"), Edit7), 2, 2);
    g2->addWidget(Edit7, 2, 3);
    g2->setColumnStretch(1, 1);
    g2->setColumnStretch(3, 1);

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(Label1);
    fontRow->addWidget(FontsList, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(fontRow);
    left->addWidget(Text, 1);
    left->addWidget(panel2);

    // The right side (Panel1): justification, style, position and depth, buttons.
    RadioGroup1 = new RadioGroup(QStringLiteral("Justification"),
                                 {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")}, 3, this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setItemIndex(0);
    RadioGroup2 = new RadioGroup(
        QStringLiteral("Style"),
        {QStringLiteral("Line"), QStringLiteral("On Arc Upright"), QStringLiteral("On Arc Radial")}, 1, this);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->setItemIndex(0);
    RadioGroup3 = new RadioGroup(QStringLiteral("Direction"),
                                 {QStringLiteral("Clockwise"), QStringLiteral("CClockwise")}, 2, this);
    RadioGroup3->setObjectName("RadioGroup3");
    RadioGroup3->setItemIndex(0);
    // Direction only matters for the arc styles, so it stays hidden until RadioGroup2Click shows
    // it.
    RadioGroup3->hide();

    Label9 = label("Label9", QStringLiteral("Left Corner X"), Edit8);
    Label10 = label("Label10", QStringLiteral("Left Corner Y"), Edit9);
    Label11 = label("Label11", QStringLiteral("Radius"), Edit10);
    Label14 = label("Label14", QStringLiteral("Start Angle"), Edit12);
    // Radius and start angle belong to the arc styles, so they start hidden with Line selected.
    for (QWidget* w : std::initializer_list<QWidget*>{Label11, Edit10, Label14, Edit12})
        w->hide();
    // The captions change with the style: keep the column as wide as the widest.
    Label9->setMinimumWidth(Label9->fontMetrics().horizontalAdvance(QStringLiteral("Left Corner X")) + 4);
    auto* g1 = new QGridLayout;
    g1->addWidget(Label9, 0, 0);
    g1->addWidget(Edit8, 0, 1);
    g1->addWidget(Label10, 1, 0);
    g1->addWidget(Edit9, 1, 1);
    g1->addWidget(Label11, 2, 0);
    g1->addWidget(Edit10, 2, 1);
    g1->addWidget(Label14, 3, 0);
    g1->addWidget(Edit12, 3, 1);
    g1->addWidget(label("Label13", QStringLiteral("Depth Z"), Edit11), 4, 0);
    g1->addWidget(Edit11, 4, 1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Do It"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    korv::pressDefaultOnEnter(this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName("BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    auto* right = new QVBoxLayout(panel1);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(RadioGroup1);
    right->addWidget(RadioGroup2);
    right->addWidget(RadioGroup3);
    right->addLayout(g1);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addWidget(panel1);

    // Every field is numeric, checked for the editor the window works on.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
        attachNumericField(e, [this]() -> NumericFieldState* {
            // Resolved on each use rather than captured, so the numeric check follows the target
            // editor and gets null once that editor is gone.
            ProgramEditor* ed = TargetEditor.get();
            return ed ? &ed->numericFieldState() : nullptr;
        });

    // FormShow blocks this signal while it refills the list and then calls FontsListChange once
    // itself.
    connect(FontsList, &QComboBox::currentIndexChanged, this, [this] { FontsListChange(); });
    connect(RadioGroup1, &RadioGroup::itemClicked, this, [this] { RadioGroup1Click(); });
    connect(RadioGroup2, &RadioGroup::itemClicked, this, [this] { RadioGroup2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TEngr::BitBtn2Click);

    // FormCreate.
    TargetEditor = toolHost().activeEditor();
    // Re-enabled only in closeEvent, so every way of closing must pass through there.
    toolHost().setMainWindowEnabled(false);
    const AppSettings& s = toolHost().settings();
    Edit1->setText(s.EngTextHeight);
    Edit3->setText(s.EngLineSpace);
    Edit4->setText(s.EngCharSpace);
    Edit5->setText(s.EngRPoint);
    Edit6->setText(s.EngZFeed);
    Edit7->setText(s.EngCutFeed);
    Edit11->setText(s.EngZDepth);

    installToolHelp(this, kHelpContext);
    // Never smaller than 485 by 380, even when the layout asks for less.
    resize(sizeHint().expandedTo(QSize(485, 380)));
    keepOnScreen(this);
    centreOnScreen(this);
}

TEngr::~TEngr() = default;

void TEngr::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // m_shown makes FormShow run on the first show only, not each time the window is shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TEngr::FormShow() {
    // The font list comes from the picture folder in the settings; an empty folder setting passes
    // an empty name list to engravingFontList.
    const QString dir = toolHost().settings().WMFDir;
    QStringList names;
    if (!dir.isEmpty())
        names = QDir(dir).entryList(QDir::Files, QDir::Name);
    const QStringList fonts = cam::engravingFontList(names);
    // Keeps the earlier choice when it is still in the list; indexOf gives -1 when it is not, and
    // qMax turns that into the first entry. On the first show the earlier choice is the design
    // item Default.nrf.
    const QSignalBlocker block(FontsList);
    const QString chosen = FontsList->currentText();
    FontsList->clear();
    FontsList->addItems(fonts);
    FontsList->setCurrentIndex(qMax(0, fonts.indexOf(chosen)));
    FontsListChange();
    Text->setFocus();
    activateToolWindow(this);
}

void TEngr::FontsListChange() {
    // Only CRF fonts take a user ratio; any other font resets Edit2 to the fixed ratio and locks
    // it.
    if (cam::isCrfFontName(FontsList->currentText())) {
        Edit2->setReadOnly(false);
    } else {
        Edit2->setText(kFixedRatio);
        Edit2->setReadOnly(true);
    }
}

void TEngr::RadioGroup1Click() {
    // The order matches the items Left, Right, Center; qBound turns a missing selection (-1) into
    // Left.
    static const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const int i = qBound(0, RadioGroup1->itemIndex(), 2);
    QTextCursor all = Text->textCursor();
    const int pos = all.position();
    // Selecting the whole document merges the alignment into every existing block; the default
    // text option covers text typed afterwards.
    all.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(align[i]);
    all.mergeBlockFormat(f);
    all.setPosition(pos);
    Text->document()->setDefaultTextOption(QTextOption(align[i]));
}

void TEngr::RadioGroup2Click() {
    // Index 0 is Line; 1 and 2 are the two arc styles and share the centre, radius and angle
    // fields.
    const bool arc = RadioGroup2->itemIndex() > 0;
    Label9->setText(arc ? QStringLiteral("X Center") : QStringLiteral("Left Corner X"));
    Label10->setText(arc ? QStringLiteral("Y Center") : QStringLiteral("Left Corner Y"));
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup3, Label11, Label12, Label14, Edit10, Edit12})
        w->setVisible(arc);
    Label5->setVisible(!arc);
    // Any typed spacing is replaced by the new style's default, for example 7 on switching to an
    // arc style and .025 back to Line.
    Edit4->setText(arc ? kCharSpaceArc : kCharSpaceLine);
    // The arc styles' fields may make the window taller: it stays on the screen.
    layout()->activate();
    fitToScreen(this);
}

bool TEngr::BitBtn1Click() {
    bool done = false;
    // done stays false unless run returns true, so a failure or an early return leaves the window
    // open.
    guarded([&] { done = run(); });
    return done;
}

bool TEngr::run() {
    ProgramEditor* ed = TargetEditor.get();
    if (!ed)
        return false;
    // Marks the editor as having its text set while the program is built; the scope guard clears
    // the mark on every early return or exception, as long as the editor still exists.
    ed->setTextBeingSet(true);
    auto quiet = qScopeGuard([this] {
        if (ProgramEditor* e = TargetEditor.get())
            e->setTextBeingSet(false);
    });

    // The Z text is taken from the program at the caret before anything is inserted, and is passed
    // on to engraveProgram.
    CurrentZText = cam::CurrentZText(ed->programText(), ed->caretPos());
    const QStringList lines = SplitBlocks(Text->toPlainText());
    cam::EngraveFields f;
    f.height = Edit1->text();
    f.ratio = Edit2->text();
    f.lineSpace = Edit3->text();
    f.charSpace = Edit4->text();
    f.rPoint = Edit5->text();
    f.zFeed = Edit6->text();
    f.cutFeed = Edit7->text();
    f.x = Edit8->text();
    f.y = Edit9->text();
    f.radius = Edit10->text();
    f.depth = Edit11->text();
    f.startAngle = Edit12->text();
    // qMax maps a group with no selection (-1) to the first value of each enum.
    f.justification = static_cast<cam::Justification>(qMax(0, RadioGroup1->itemIndex()));
    f.style = static_cast<cam::EngraveStyle>(qMax(0, RadioGroup2->itemIndex()));
    f.direction = static_cast<cam::ArcDirection>(qMax(0, RadioGroup3->itemIndex()));
    // The layout is computed once from the fields and the text lines and is reused by
    // engraveProgram below.
    const cam::EngraveLayout layout = cam::readEngraveLayout(f, lines);
    MaxLineLength = layout.maxLineLength;

    const QString name = FontsList->currentText();
    const QString dir = toolHost().settings().WMFDir;
    // A case-insensitive match in the folder is tried first, then the plain joined path.
    QString path = findFileNoCase(dir, name);
    if (path.isEmpty())
        path = joinPath(dir, name);
    QFile file(path);
    // An empty path names the font instead of a path in the message, and blames the unset folder
    // rather than the file.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path.isEmpty() ? name : path),
                                 path.isEmpty() ? QStringLiteral("No picture folder is set in Options.")
                                                : file.errorString()));
    // The CRF flag selects how the bytes are read, by the same name test that FontsListChange
    // uses.
    const cam::EngravingFont font = cam::EngravingFont::read(file.readAll(), cam::isCrfFontName(name));
    // A font that cannot be read gives a warning and returns false, keeping the window and its
    // fields for another try.
    if (!font.valid()) {
        dialogs().message(this, QStringLiteral("Engraving"), QStringLiteral("Wrong Font File"),
                          QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    const QString program = cam::engraveProgram(f, layout, lines, font, CurrentZText, StartMode);

    // The whole engraving in one step; the editor's own change handlers run for it.
    quiet.dismiss();
    ed->setTextBeingSet(false);
    ed->insertAtCaret(program);
    // Closing runs closeEvent, which re-enables the main window, and frees this window.
    close();
    return true;
}

void TEngr::BitBtn2Click() {
    close();
}

void TEngr::keyPressEvent(QKeyEvent* e) {
    // Escape acts like Cancel; other keys go to the base class.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TEngr::closeEvent(QCloseEvent* e) {
    // The close is always accepted, so this is the one place that undoes the disabling done in the
    // constructor.
    toolHost().setMainWindowEnabled(true);
    e->accept();
}
