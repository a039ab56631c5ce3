#include "platform/fontdialog.h"

#include "platform/screenfit.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korv {

namespace {

// The font with the style name of its family that has its weight and slant. Qt's
// font dialog looks a style up by a generic name ("Normal", "Italic"); a family
// whose styles are named otherwise ("Book", "Oblique") would show, and hand back,
// the first of its styles instead of the font's own.
QFont withMatchingStyleName(QFont font) {
    if (!font.styleName().isEmpty())
        return font;
    const QString family = font.family();
    const int size = font.pointSize() > 0 ? font.pointSize() : 10;
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont f = QFontDatabase::font(family, style, size);
        if (f.italic() != font.italic())
            continue;
        const int distance = qAbs(int(f.weight()) - int(font.weight()));
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
        font.setStyleName(best);
    return font;
}

// Qt's font dialog as a part of this window. Ending it ends the window: left to
// itself, the part would close alone (Escape, Enter in its lists) and leave an empty
// window. The keys that end a dialog go on to the window, so that Enter in its
// fields presses OK.
class FontChooser : public QFontDialog {
public:
    using QFontDialog::QFontDialog;

    void done(int result) override {
        if (auto* window = qobject_cast<QDialog*>(parentWidget()))
            window->done(result);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};

}  // namespace

FontColorDialog::FontColorDialog(const QFont& font, const QColor& color, QWidget* parent)
    : QDialog(parent), m_color(color) {
    setWindowTitle(tr("Font"));
    keepOnScreen(this);
    auto* v = new QVBoxLayout(this);
    m_fonts = new FontChooser(withMatchingStyleName(font), this);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setWindowFlags(Qt::Widget);
    v->addWidget(m_fonts);
    auto* h = new QHBoxLayout;
    auto* colorLabel = new QLabel(tr("&Color:"), this);
    h->addWidget(colorLabel);
    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName("ColorButton");
    colorLabel->setBuddy(m_colorButton);
    h->addWidget(m_colorButton);
    h->addStretch();
    v->addLayout(h);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        QColor c = QColorDialog::getColor(m_color, this);
        if (c.isValid())
            setSelectedColor(c);
    });
    setSelectedColor(color);
}

QFont FontColorDialog::selectedFont() const {
    return m_fonts->currentFont();
}

void FontColorDialog::setSelectedColor(const QColor& c) {
    m_color = c;
    m_colorButton->setText(c.name());
    m_colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

}  // namespace korv
