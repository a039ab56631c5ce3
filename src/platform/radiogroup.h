#pragma once
// A group of radio buttons with one item index (-1: none), as the class library's
// radio group offers it: the settings and the tool windows keep item indexes.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace korv {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    int count() const;

signals:
    // A button was clicked (also one that was already checked).
    void itemClicked(int index);

private:
    QButtonGroup* m_group;
};

}  // namespace korv
