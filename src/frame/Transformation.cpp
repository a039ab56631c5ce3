/*
 * Runs mirror, rotate, move, renumber, remove-line-numbers and reverse-order transformations on
 * the active editor's program or selection, through a small tool window that shows only the fields
 * its mode uses. The launchers create the window and disable the main window, then either show it
 * for input or run it at once. BitBtn1Click runs the work; an error raised during it reaches
 * AppException through the handler pushed in the constructor. That handler reports the failing
 * line and closes the window. Every close re-enables the main window.
 */
#include "frame/Transformation.h"

#include "core/gcodetext.h"
#include "platform/enterkey.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/numericfield.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <iterator>

// Points at the window opened by openTransform; becomes null once that window is deleted.
QPointer<TTransf> Transf;

using namespace korv;

TTransf::TTransf(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Transf");
    korv::keepOnScreen(this);
    setAttribute(Qt::WA_DeleteOnClose);

    // Captions and fields start hidden; setupDialog shows only the ones the mode needs.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->hide();
        return l;
    };
    Label1 = label("Label1", QStringLiteral("X"));
    Label2 = label("Label2", QStringLiteral("Y"));
    Label3 = label("Label3", QStringLiteral("Angle"));
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    QPalette pal = Label4->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    Label4->setPalette(pal);

    auto field = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->hide();
        return e;
    };
    XValue = field("XValue");
    YValue = field("YValue");
    Angle = field("Angle");

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    korv::pressDefaultOnEnter(this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName("BitBtn2");
    // The result is dropped here: a failed run has already been reported and has closed the
    // window.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &TTransf::BitBtn2Click);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // The range is 0..1000 because the run reports progress in per mille.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    resize(452, 303);
    korv::centreOnScreen(this);

    // This window handles the errors raised while it exists.
    pushErrorHandler(this, [this](const QString& message) { AppException(message); });
}

TTransf::~TTransf() {
    // Removes the handler pushed in the constructor, so later errors no longer reach this window.
    popErrorHandler(this);
}

void TTransf::setupDialog(int tag, int helpContext, const QString& caption, const QString& prompt, bool showX,
                          bool showY, bool showAngle) {
    Tag = tag;
    HelpContext = helpContext;
    setWindowTitle(caption);
    Label4->setText(prompt);
    // The fields are tied to the active editor's number settings only when an editor is open.
    if (ProgramEditor* holder = toolHost().activeEditor())
        for (QLineEdit* f : {XValue, YValue, Angle})
            attachNumericField(f, editorFields(holder));
    Label1->setVisible(showX);
    XValue->setVisible(showX);
    Label2->setVisible(showY);
    YValue->setVisible(showY);
    Label3->setVisible(showAngle);
    Angle->setVisible(showAngle);
}

void TTransf::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void TTransf::FormShow() {
    resize(452, 303);
    Label1->setGeometry(32, 100, 110, 16);
    Label2->setGeometry(32, 140, 110, 16);
    Label3->setGeometry(32, 180, 110, 16);
    Label4->setGeometry(72, 36, 330, 20);
    XValue->setGeometry(156, 96, 121, 24);
    YValue->setGeometry(156, 136, 121, 24);
    Angle->setGeometry(156, 176, 121, 24);
    BitBtn1->setGeometry(120, 232, 75, 25);
    BitBtn2->setGeometry(224, 232, 75, 25);
    ProgressBar1->setGeometry(32, 208, 373, 19);
    // Larger desktop fonts: captions, fields and buttons grow to what they need,
    // and the window with them, so that no caption is cut.
    QRect used;
    // Each control grows to what it needs but never shrinks below its preset size. For example, if
    // Label4 at x 72 needs 400 pixels, its right edge is 471, so the window becomes 471 + 1 + 16 =
    // 488 wide.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, XValue, YValue, Angle, BitBtn1,
                                                      BitBtn2}) {
        const bool field = qobject_cast<QLineEdit*>(w) != nullptr;
        const QSize need = (field ? w->minimumSizeHint() : w->sizeHint()).expandedTo(w->size());
        w->resize(need);
        used |= w->geometry();
    }
    resize(std::max(452, used.right() + 1 + 16), std::max(303, used.bottom() + 1 + 16));
}

void TTransf::keyPressEvent(QKeyEvent* e) {
    // With a zero help context, F1 falls through to the base handler.
    if (e->key() == Qt::Key_F1 && HelpContext) {
        toolHost().showHelp(HelpContext);
        return;
    }
    // Escape is Cancel, as in any dialog (not while an immediate mode runs).
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && BitBtn2->isVisible() &&
        BitBtn2->isEnabled()) {
        BitBtn2Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// m_failed is cleared first and set by AppException, so true means the run raised no error.
bool TTransf::BitBtn1Click() {
    m_failed = false;
    guarded([this] { run(); });
    return !m_failed;
}

void TTransf::BitBtn2Click() {
    close();
}

void TTransf::closeEvent(QCloseEvent* e) {
    // Every close re-enables the main window that the launchers disabled: after a run, after an
    // error, or on Cancel.
    toolHost().setMainWindowEnabled(true);
    e->accept();
}

void TTransf::run() {
    // Per-run state is reset so that an error report cannot show a line from an earlier run.
    m_xf.ErrorLineIndex = -1;
    TempFile.clear();
    m_source.clear();
    ProgramEditor* ed = toolHost().activeEditor();
    if (!ed) {
        // Without an editor there is nothing to transform; every mode except reverse closes the
        // window.
        if (Tag != xfReverse)
            close();
        return;
    }
    m_xf.NumberFormat = ed->numberFormat();

    if (Tag == xfReverse) {
        const float sx = toSingle(StrToFloat(StartX));
        const float sy = toSingle(StrToFloat(StartY));
        // Reverse needs a selection of at least two characters; otherwise nothing changes and
        // BitBtn1Click still reports success.
        if (ed->selLength() < 2)
            return;
        const QString source = ed->selectedText();
        m_firstLine = ed->lineOfPos(ed->selStart());
        // The lines are kept so that an error's ErrorLineIndex can be mapped back to its text and
        // line number.
        TempFile = TransformTextLines(source);
        m_xf.RunReverse(TempFile, sx, sy);
        ed->insertAtCaret(TransformResultText(TempFile, source));
        return;
    }

    // The values; an empty field gets its default, which stays in the field.
    const bool numbers = Tag == xfRenumber || Tag == xfRemoveNumbers;
    // An empty field defaults to 10 in the numbering modes, so an empty STEP becomes "10", and to
    // 0 in the geometric modes.
    const QString dflt = numbers ? QStringLiteral("10") : QStringLiteral("0");
    auto value = [&](QLineEdit* f) {
        QString text = f->text();
        const bool wasEmpty = text.isEmpty();
        const float v = TransformFieldValue(text, dflt);
        if (wasEmpty)
            f->setText(text);
        return v;
    };
    float v1 = 0, v2 = 0, angle = 0;
    // Only the fields the mode shows are read: mirror around Y reads X alone, mirror around X
    // reads Y alone, and rotation reads all three.
    switch (Tag) {
    case xfMirrorX: v1 = value(XValue); break;
    case xfMirrorY: v2 = value(YValue); break;
    case xfRotate:
        v1 = value(XValue);
        v2 = value(YValue);
        angle = value(Angle);
        break;
    default:  // move, renumber, remove numbers
        v1 = value(XValue);
        v2 = value(YValue);
        break;
    }

    // With a selection, only the selection is replaced, at the caret, and error line numbers are
    // offset by its first line. Without one, the whole program is replaced.
    const bool selection = ed->selLength() > 0;
    m_source = selection ? ed->selectedText() : ed->programText();
    m_firstLine = selection ? ed->lineOfPos(ed->selStart()) : 0;
    // The bar is painted at once: the run does not return to the event loop.
    const bool shown = isVisible();
    const auto progress = [this, shown](int permille) {
        // An unchanged per-mille value is skipped, so even a million-line run updates the bar at
        // most 1001 times.
        if (permille == ProgressBar1->value())
            return;
        ProgressBar1->setValue(permille);
        // A window that was never shown, as in reverse order, is not repainted.
        if (shown)
            ProgressBar1->repaint();
    };
    // The new text is built in one pass over the old one (no list of a million
    // lines); only the result is kept when it is put back.
    const QString result =
        numbers ? m_xf.RunNumbersText(m_source, static_cast<TransformMode>(Tag), v1, v2, progress)
                : m_xf.RunGeometricText(m_source, static_cast<TransformMode>(Tag), v1, v2, angle, progress);
    // The old text is released before the result is put back. An error raised earlier leaves it in
    // place for AppException.
    m_source = QString();
    if (selection)
        ed->insertAtCaret(result);
    else
        ed->setProgramText(result);
    close();
}

void TTransf::AppException(const QString& message) {
    m_failed = true;
    const int index = m_xf.ErrorLineIndex;
    if (TempFile.isEmpty() && !m_source.isEmpty())
        TempFile = TransformTextLines(m_source);  // the lines of a failed run
    if (index >= 0 && index < TempFile.size())
        toolHost().showErrorReport(message, TempFile.at(index), m_firstLine + index);
    else
        toolHost().showErrorReport(message);
    close();
}

// ---- Launchers -----------------------------------------------------------------

TTransf* openTransform(TransformMode mode) {
    struct Launch {
        TransformMode mode;
        int help;
        const char* caption;
        const char* prompt;
        bool x, y, angle;
    };
    // Remove-numbers and reverse have no entry here, so openTransform returns null for them; they
    // have their own launchers below.
    static const Launch launches[] = {
        {xfMirrorX, 58, "MIRROR AROUND Y", "INPUT: X Value for Mirror Axis", true, false, false},
        {xfMirrorY, 59, "MIRROR AROUND X", "INPUT: Y Value for Mirror Axis", false, true, false},
        {xfRotate, 56, "ROTATION AROUND POINT", "INPUT:Center of Rotation and Angle", true, true, true},
        {xfMove, 57, "DISTANCE MOVE", "INPUT:X and Y Distance", true, true, false},
        {xfRenumber, 0, "RENUMBER", "INPUT:START Number and STEP", true, true, false},
    };
    const Launch* l = std::find_if(std::begin(launches), std::end(launches),
                                   [mode](const Launch& c) { return c.mode == mode; });
    if (l == std::end(launches))
        return nullptr;
    Transf = new TTransf();
    Transf->setupDialog(mode, l->help, QLatin1String(l->caption), QLatin1String(l->prompt), l->x, l->y, l->angle);
    // Renumber reuses the X and Y fields as start number and step, both prefilled with 10.
    if (mode == xfRenumber) {
        Transf->Label1->setText(QStringLiteral(" START # "));
        Transf->XValue->setText(QStringLiteral("10"));
        Transf->Label2->setText(QStringLiteral(" STEP "));
        Transf->YValue->setText(QStringLiteral("10"));
    }
    // The main window stays disabled until this window closes.
    toolHost().setMainWindowEnabled(false);
    Transf->show();
    // The window takes the keys at once: the main window is disabled, and a window
    // manager does not always activate a newly shown tool window.
    Transf->activateWindow();
    return Transf;
}

void removeLineNumbers() {
    // Shown without buttons, the window serves only as a progress display while the run starts at
    // once.
    auto* t = new TTransf();
    t->Tag = xfRemoveNumbers;
    t->setWindowTitle(QStringLiteral("REMOVE LINES NUMBERS"));
    toolHost().setMainWindowEnabled(false);
    t->BitBtn1->hide();
    t->BitBtn2->hide();
    t->show();
    // On success the window is hidden and the main window re-enabled here. On failure AppException
    // has already closed the window, which re-enabled it.
    if (t->BitBtn1Click()) {
        t->hide();
        toolHost().setMainWindowEnabled(true);
    }
    delete t;
}

void reverseOrder(const StartPoint& start) {
    auto* t = new TTransf();
    t->Tag = xfReverse;
    // Missing start values default to "0" for X and Y and to "90" for the mode.
    t->StartX = start.x.isEmpty() ? QStringLiteral("0") : start.x;
    t->StartY = start.y.isEmpty() ? QStringLiteral("0") : start.y;
    t->StartMode = start.mode.isEmpty() ? QStringLiteral("90") : start.mode;
    toolHost().setMainWindowEnabled(false);
    // Reverse runs without showing the window and does not close it on success, so the main window
    // is re-enabled here.
    if (t->BitBtn1Click())
        toolHost().setMainWindowEnabled(true);
    delete t;
}
