/*
 * Looks icons up by name, first in the desktop theme, then as an SVG under the resource directory,
 * giving a null icon when neither exists.
 */
#include "platform/icons.h"

#include "core/paths.h"

#include <QFileInfo>

namespace korv {

QIcon bundledIcon(const QString& name) {
    const QString path = resourceDir() + QStringLiteral("/icons/") + name + QStringLiteral(".svg");
    if (!QFileInfo::exists(path))
        return QIcon();
    return QIcon(path);
}

QIcon themeIcon(const QString& name) {
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return bundledIcon(name);
}

}  // namespace korv
