#pragma once
// The editor program's command line: up to ten program files and one option that
// applies to all of them ("/C" copy to the save folder, "/S" send, "/T" trace).
// Each argument is one name or one option; an option may stand alone or in double
// quotes ("/T"), and a later option replaces an earlier one.
#include <QChar>
#include <QString>
#include <QStringList>

namespace korv {

struct CommandLineRequest {
    QStringList names;  // absolute paths, in command-line order, at most 10
    QChar option;       // the letter after '/', null when none was given
};

inline constexpr int kMaxCommandLineNames = 10;

// Scans the program's arguments (without the program's own path). Relative names
// are taken from currentDir. The eleventh name ends the scan: it and everything
// after it, options included, are ignored.
CommandLineRequest scanCommandLine(const QStringList& args, const QString& currentDir);

// True when the name is handled: a file of that name exists and its name does not
// end in ".EXE" or ".COM" (any case).
bool commandLineNamePasses(const QString& path);

// Copies a file into folder under its own file name without overwriting. Returns
// an empty text, or why it was not copied.
QString copyToSaveFolder(const QString& path, const QString& folder);

}  // namespace korv
