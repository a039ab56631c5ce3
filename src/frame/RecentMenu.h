#pragma once
// The recent-files items of a File menu, kept between two separators (the main
// window's menu and each editor window's own).
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QObject;

namespace korv {

// Makes the items between `top` and `bottom` in `menu` show `history` ("&1. path",
// ...): items already there are reused, missing ones added, surplus ones removed.
// Each item carries its own path: a click calls open(path), for as long as
// `context` lives.
void fillRecentItems(QMenu* menu, QAction* top, QAction* bottom, const QStringList& history, QObject* context,
                     const std::function<void(const QString&)>& open);

}  // namespace korv
