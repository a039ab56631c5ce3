#pragma once
// Folder and file-name helpers. Settings hold folder names; files in the machine
// and picture folders carry Windows names ("Macros.Ini") and are found whatever
// their letter case on disk.
#include <QString>

namespace korv {

// folder + "/" + name; an empty folder gives an empty path (no file at the root).
QString joinPath(const QString& folder, const QString& name);

// The existing file in folder whose name equals name without regard to case, or
// an empty string. An exact match wins over a case-insensitive one.
QString findFileNoCase(const QString& folder, const QString& name);

// Like findFileNoCase, but when no file exists yet, the path where it would be
// created (folder + "/" + name). Empty when folder is empty.
QString resolveFileNoCase(const QString& folder, const QString& name);

// A name ending in ".EXE" or ".COM" (any letter case): never opened as a program.
bool isExecutableName(const QString& name);

// The bundled resources folder (KORVANE_RESOURCES, else the build's own).
QString resourceDir();

}  // namespace korv
