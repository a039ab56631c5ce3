#pragma once
// Machine G-code sets: a named set of the code numbers one machine control uses for
// eleven canned cycles, kept as "<name>.Ini" in the machine folder (eleven lines
// "caption=value"), and the set list (line 0 the index of the current set, then
// the set names) that the main window keeps as GCodeList.
#include <QString>
#include <QStringList>

namespace korv {

// The eleven captions, in file order ("Spot Drilling" ... "Milling Circle left").
const QStringList& gcodeSetCaptions();

// The value of the line named name (the part before the first '=', compared
// without regard to case): everything after that '='; empty when no line has it.
QString gcodeSetValue(const QStringList& lines, const QString& name);

// The file lines "caption=value" of eleven values, in order.
QStringList gcodeSetLines(const QStringList& values);

// Why name cannot be a set name, or an empty text when it can. Refused: an empty
// name, a path separator or "..", and the names of the machine folder's own files.
QString gcodeSetNameProblem(const QString& name);

// The set's file in the machine folder, found without regard to case; when none
// exists, the path where it is created. Empty when the folder or name is unusable.
QString gcodeSetPath(const QString& machineDir, const QString& name);
// The existing file of the set, or an empty text.
QString findGcodeSetFile(const QString& machineDir, const QString& name);

// Reads a set file's lines (CR LF, CR or LF); false when it cannot be read.
bool readGcodeSetFile(const QString& path, QStringList* lines);
// Writes lines with CR LF ends, replacing the file; false when it cannot be written.
bool writeGcodeSetFile(const QString& path, const QStringList& lines, QString* reason = nullptr);

// The set list opened for editing: the names and the index of the current set
// (-1 when line 0 is no number in range). A list of two lines or fewer starts
// as "0", "Default".
struct GcodeSetList {
    QStringList names;
    int index = 0;
};
GcodeSetList openGcodeSetList(const QStringList& list);
// The list to store: the index line, then the names. With no set selected
// (selected -1) the previous index is kept, held within the names.
QStringList closeGcodeSetList(const QStringList& names, int selected, int previous);

// The position of name among names, compared in upper case; -1 when absent.
int findGcodeSetName(const QStringList& names, const QString& name);

}  // namespace korv
