/*
 * Shows a history list as numbered items between two marker actions of a menu. Actions already
 * between the markers are relabelled, missing ones are inserted before `bottom`, and any left over
 * are removed.
 */
#include "frame/RecentMenu.h"

#include <QAction>
#include <QMenu>

namespace korv {

void fillRecentItems(QMenu* menu, QAction* top, QAction* bottom, const QStringList& history, QObject* context,
                     const std::function<void(const QString&)>& open) {
    const QList<QAction*> acts = menu->actions();
    const int first = acts.indexOf(top) + 1;
    // Counts the items now between the markers; for example, with `top` at index 2 and `bottom` at
    // 6, first is 3 and existing is 3.
    const int existing = acts.indexOf(bottom) - first;
    for (int i = 0; i < history.size(); ++i) {
        const QString caption = QStringLiteral("&%1. %2").arg(i + 1).arg(history[i]);
        if (i < existing) {
            acts[first + i]->setText(caption);
            acts[first + i]->setData(history[i]);
        } else {
            auto* a = new QAction(caption, menu);
            a->setData(history[i]);
            QObject::connect(a, &QAction::triggered, context, [open, a] { open(a->data().toString()); });
            menu->insertAction(bottom, a);
        }
    }
    // Indexes refer to the `acts` snapshot taken before any insertion, so new items do not shift
    // them. With 2 history entries and 4 existing items, indexes 3 and 2 are removed.
    for (int i = existing - 1; i >= int(history.size()); --i) {
        QAction* a = acts[first + i];
        menu->removeAction(a);
        a->deleteLater();
    }
}

}  // namespace korv
