#pragma once
// PanelBar: a status bar of sunken panels of fixed widths, the last one taking the
// rest of the width. Panels are addressed by index; texts are set as they come.
//
//     auto* bar = new korv::PanelBar({"X:", "Y:", ""}, {120, 120}, this);
//     bar->setPanelText(0, "X: 12.5");
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace korv {

class PanelBar : public QWidget {
    Q_OBJECT
public:
    // texts: one per panel; widths: of every panel but the last (50 when missing).
    PanelBar(const QStringList& texts, const QList<int>& widths, QWidget* parent = nullptr);
    void setPanelText(int i, const QString& text);  // an index out of range is ignored
    QString panelText(int i) const;
    int count() const { return m_panels.size(); }

private:
    QList<QLabel*> m_panels;
};

}  // namespace korv
