#pragma once
// A font dialog with a colour choice (Qt's own font dialog has none).
#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace korv {

class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    FontColorDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);
    QFont selectedFont() const;
    QColor selectedColor() const { return m_color; }
    void setSelectedColor(const QColor& c);

private:
    QFontDialog* m_fonts;
    QPushButton* m_colorButton;
    QColor m_color;
};

}  // namespace korv
