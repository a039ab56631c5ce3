#include "traceui/TraceViewSetUp.h"

#include "core/gcodetext.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/numericfield.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"
#include "trace/viewmath.h"
#include "traceui/Unit1.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

QPointer<TViewSetUp> ViewSetUp;

TViewSetUp::TViewSetUp(TTrace1* trace) : QDialog(trace), m_trace(trace) {
    setObjectName(QStringLiteral("ViewSetUp"));
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("View Set UP"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    korv::setHelpContext(this, HelpContext);
    korv::installHelpKey(this);
    // The size is fixed first so that centring uses the final size.
    setFixedSize(296, 370);
    korv::centreOnScreen(this);

    auto* grid = new QGridLayout(this);
    QFont labelFont = font();
    labelFont.setPixelSize(20);
    // Puts the caption in column 0 and the edit in column 1 of row r. It returns the edit and
    // hands out the label only when asked, for the rotation rows that get hidden.
    auto row = [&](int r, const char* name, const QString& caption, QLabel** labelOut) {
        auto* l = new QLabel(caption, this);
        l->setFont(labelFont);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // Wide enough for a coordinate such as "-1234.5678".
        e->setFixedWidth(90);
        grid->addWidget(l, r, 0);
        grid->addWidget(e, r, 1);
        if (labelOut)
            *labelOut = l;
        return e;
    };
    XCorner = row(0, "XCorner", QStringLiteral("Left Corner X="), nullptr);
    YCorner = row(1, "YCorner", QStringLiteral("Left Corner Y="), nullptr);
    ZCorner = row(2, "ZCorner", QStringLiteral("Left Corner Z="), nullptr);
    XRange = row(3, "XRange", QStringLiteral("Screen Size"), nullptr);
    ZRotation = row(4, "ZRotation", QStringLiteral("Rot around Z "), &Label5);
    YRotation = row(5, "YRotation", QStringLiteral("Rot around Y "), &Label6);
    XRotation = row(6, "XRotation", QStringLiteral("Rot around X "), &Label7);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    grid->addWidget(OkBtn, 7, 0);
    grid->addWidget(CancelBtn, 7, 1);
    connect(OkBtn, &QPushButton::clicked, this, &TViewSetUp::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TViewSetUp::CancelBtnClick);

    // The rotations show only in the Iso view.
    const bool iso = isIso();
    // Visibility is decided once. The Trace's controls are disabled while this dialog is open, so
    // the view cannot change under it.
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, Label6, Label7, ZRotation, YRotation, XRotation})
        w->setVisible(iso);
    FormCreate();
}

bool TViewSetUp::isIso() const {
    // false when the Trace is gone.
    return m_trace && m_trace->viewIndex() == korv::vwIso;
}

void TViewSetUp::FormCreate() {
    if (!m_trace)
        return;
    const korv::TraceView& v = m_trace->view();
    const korv::Rotations& r = m_trace->rotations();
    // The fields show the values now in use, formatted by FloatToStr, not the stored ViewIni text.
    XCorner->setText(korv::FloatToStr(v.cornerX));
    YCorner->setText(korv::FloatToStr(v.cornerY));
    ZCorner->setText(korv::FloatToStr(v.cornerZ));
    XRange->setText(korv::FloatToStr(v.size));
    // These are the rotations the Trace draws with. Their rows only show in Iso, where they are
    // the view's own.
    ZRotation->setText(korv::FloatToStr(r.z));
    YRotation->setText(korv::FloatToStr(r.y));
    XRotation->setText(korv::FloatToStr(r.x));
    // The numeric-field check, with the program's editor window as its holder.
    if (korv::ProgramEditor* ed = korv::toolHost().activeEditor())
        for (QLineEdit* e : {XCorner, YCorner, ZCorner, XRange, ZRotation})
            korv::attachNumericField(e, korv::editorFields(ed));
}

void TViewSetUp::OkBtnClick() {
    QList<QLineEdit*> fields{XCorner, YCorner, ZCorner, XRange};
    if (isIso())
        fields << ZRotation << YRotation << XRotation;
    for (QLineEdit* f : fields) {
        korv::Extended v = 0;
        QString problem;
        // Each value must parse and be finite. The screen size must also be above 0 and usable for
        // drawing.
        if (!korv::TryStrToFloat(f->text(), &v) || !std::isfinite(v))
            problem = QStringLiteral("'%1' is not a valid floating point value").arg(f->text());
        else if (f == XRange && !(v > 0))
            problem = QStringLiteral("The screen size must be greater than 0.");
        else if (f == XRange && !korv::viewSizeUsable(v))
            problem = QStringLiteral("'%1' is out of range for a screen size.").arg(f->text());
        // The first bad field gets focus with its text selected, and nothing is written until
        // every field passes.
        if (!problem.isEmpty()) {
            korv::showMessage(this, problem, windowTitle(), QMessageBox::Warning);
            f->setFocus();
            f->selectAll();
            return;
        }
    }
    QStringList& ini = korv::toolHost().settings().ViewIni;
    korv::padViewIni(ini);
    for (int i = 0; i < fields.size(); ++i)
        ini[i + 1] = fields[i]->text();
    close();
}

void TViewSetUp::CancelBtnClick() {
    close();
}

void TViewSetUp::closeEvent(QCloseEvent* e) {
    FormClose();
    QDialog::closeEvent(e);
}

// done closes and also deletes the dialog later; m_closed keeps FormClose to a single run.
void TViewSetUp::done(int r) {
    FormClose();
    QDialog::done(r);
    deleteLater();
}

void TViewSetUp::FormClose() {
    if (m_closed)
        return;
    m_closed = true;
    // With the Trace closed or gone there is nothing to re-enable or redraw.
    if (!m_trace || m_trace->isClosed())
        return;
    m_trace->setTraceEnabled(true);
    m_trace->activateWindow();
    // ViewChoiceChange repaints, and its LoadView reads the new ViewIni (repairing bad lines). Any
    // failure goes to the error handler in force.
    korv::guarded([this] { m_trace->ViewChoiceChange(); });
}
