#pragma once
// Button and window pictures. Standard actions come from the desktop's icon theme
// (freedesktop names: "document-open", "edit-undo", ...) with a bundled picture as
// fallback; the system's own pictures (cycles, transfer, trace, ...) are bundled
// SVG files in resources/icons, sharp at every scale.
//
//     action->setIcon(korv::themeIcon("document-save"));   // theme, else bundled
//     action->setIcon(korv::bundledIcon("trace"));          // resources/icons/trace.svg
#include <QIcon>
#include <QString>

namespace korv {

// resources/icons/<name>.svg; a null icon when the file is missing.
QIcon bundledIcon(const QString& name);
// The theme's icon of that name, else bundledIcon(name).
QIcon themeIcon(const QString& name);

}  // namespace korv
