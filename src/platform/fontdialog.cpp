#include "platform/fontdialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korv {

FontColorDialog::FontColorDialog(const QFont& font, const QColor& color, QWidget* parent)
    : QDialog(parent), m_color(color) {
    setWindowTitle(tr("Font"));
    auto* v = new QVBoxLayout(this);
    m_fonts = new QFontDialog(font, this);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setWindowFlags(Qt::Widget);
    v->addWidget(m_fonts);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(tr("&Color:"), this));
    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName("ColorButton");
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
