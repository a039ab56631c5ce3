/*
 * Builds a fixed-size, frameless, always-on-top modal about dialog: an upper panel with a painted
 * picture and four labels, and a lower panel with an OK button. The constructor creates the
 * widgets and sizes the labels to their text; FormCreate then sets the final geometry. eventFilter
 * turns a left-button release on the panels or the picture into OK, and on the mail label into
 * opening mail. runAboutBox keeps the current box in the guarded pointer About and deletes the
 * previous box later.
 */
#include "frame/AboutBox.h"
#include "platform/help.h"

#include "core/product.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/screenfit.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

QPointer<TAbout> About;

namespace {

// The product's picture: an end mill over a work piece with its tool path.
QPixmap productPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(QColor(236, 240, 248));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is drawn in a 105-unit square that is scaled to size; size 105 gives a scale of
    // 1.
    const qreal s = size / 105.0;
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(QRectF(10, 72, 85, 22));  // work piece
    p.setPen(QPen(QColor(0, 120, 215), 2, Qt::DashLine));
    QPainterPath path;
    path.moveTo(14, 70);
    path.lineTo(40, 70);
    // A half-circle from (40,70) to (64,70) that bulges upward around the place where the tool
    // stands.
    path.arcTo(QRectF(40, 58, 24, 24), 180, -180);
    path.lineTo(92, 70);
    p.drawPath(path);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(44, 10, 16, 28));  // shank
    p.setBrush(QColor(120, 125, 140));
    p.drawRect(QRectF(46, 38, 12, 26));  // flutes
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    // Four slanted lines across the flutes, each falling 4 units from right to left.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(46, 42 + i * 6), QPointF(58, 38 + i * 6));
    return pm;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place, bool bold,
              int pixelSize = 0) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(bold);
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    l->setFont(f);
    l->setGeometry(place);
    return l;
}

}  // namespace

TAbout::TAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("About");
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("About Quillmark"));
    setModal(true);
    korv::setHelpContext(this, 70);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setMidLineWidth(6);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setPixmap(productPicture(105));
    Label1 = label(Panel1, "Label1", korv::product::kTitle, QRect(152, 24, 206, 20), true, 19);
    Label2 = label(Panel1, "Label2", korv::product::kVersion, QRect(216, 48, 78, 16), true);
    Label3 = label(Panel1, "Label3", korv::product::kNotice, QRect(112, 160, 270, 16), true);
    Label4 = label(Panel1, "Label4", QStringLiteral("E-mail: ") + korv::product::kSupportMail,
                   QRect(112, 184, 273, 16), false);
    QFont lf = Label4->font();
    lf.setUnderline(true);
    Label4->setFont(lf);
    QPalette pal = Label4->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(pal);
    // Each label keeps its laid-out width as a minimum and grows only when its text needs more.
    // adjustSize alone could shrink it, which is why the width is taken back up to the minimum.
    for (QLabel* l : {Label1, Label2, Label3, Label4}) {
        l->setMinimumWidth(l->width());
        l->adjustSize();
        l->resize(qMax(l->width(), l->minimumWidth()), l->height());
    }

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(2);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), Panel2);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn1->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Panel2),
                       static_cast<QWidget*>(Label4)})
        w->installEventFilter(this);

    FormCreate();
}

void TAbout::FormCreate() {
    // The position given here is replaced once the box is shown, because showEvent centres it on
    // the screen.
    setGeometry(250, 224, 427, 273);
    setFixedSize(427, 273);
    Panel1->setGeometry(0, 0, 427, 225);
    Image1->setGeometry(32, 24, 105, 105);
    Panel2->setGeometry(0, 224, 427, 49);
    BitBtn1->setGeometry(176, 10, 75, 25);
    Label4->setCursor(korv::screenCursor(korv::crPointTo));
}

void TAbout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the screen, with OK focused.
    korv::centreOnScreen(this);
    BitBtn1->setFocus();
}

bool TAbout::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            if (watched == Label4)
                Label4Click();
            else
                BitBtn1Click();
            // Returning true swallows the release, so the watched widget does not handle it as
            // well. Other buttons and other events go on to the base filter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TAbout::BitBtn1Click() {
    accept();
}

void TAbout::Label4Click() {
    korv::openUrlOrReport(this, QUrl(QStringLiteral("mailto:") + korv::product::kSupportMail));
}

namespace korv {

void runAboutBox(QWidget* parent) {
    // A closed box is only hidden; the box of the previous command goes when a new
    // one is made.
    if (About)
        About->deleteLater();
    auto* box = new TAbout(parent);
    // About is a QPointer, so it becomes null once a box is destroyed. deleteLater runs only after
    // control returns to the event loop.
    About = box;
    dialogs().execModal(box);
}

}  // namespace korv
