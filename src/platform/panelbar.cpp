/*
 * Builds a row of sunken labels of fixed widths whose last label stretches, and reads or writes
 * their texts by index, ignoring indexes out of range.
 */
#include "platform/panelbar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korv {

PanelBar::PanelBar(const QStringList& texts, const QList<int>& widths, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int i = 0; i < texts.size(); ++i) {
        auto* l = new QLabel(texts[i], this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(0);
        // Every panel but the last is fixed: texts {"X:", "Y:", ""} with widths {120} give 120,
        // then 50, then the stretching last panel.
        if (i + 1 < texts.size())
            l->setFixedWidth(widths.value(i, 50));
        m_panels << l;
        row->addWidget(l, i + 1 < texts.size() ? 0 : 1);
    }
}

void PanelBar::setPanelText(int i, const QString& text) {
    if (i >= 0 && i < m_panels.size())
        m_panels[i]->setText(text);
}

QString PanelBar::panelText(int i) const {
    return i >= 0 && i < m_panels.size() ? m_panels[i]->text() : QString();
}

}  // namespace korv
