#pragma once
// Speed keys and G-code help templates: the sections of "Macros.Ini" and
// "GCodeHlp.Ini", and the expansion of a stored line whose '?' characters are input
// fields.
//
// "Macros.Ini" is a run of sections: a header line "[<set>F<n>]" (the current
// machine G-code set's name, n = 2..7), the key's program lines, one empty line.
// "GCodeHlp.Ini" is a run of sections "[HelpG<n>]", the entry's template line, then
// help text lines up to the first empty line. Headers are compared as whole lines
// without regard to letter case.
#include <QString>
#include <QStringList>
#include <functional>

namespace korv {

// The set list (line 0: the 0-based index of the current set among the names on
// the lines after it). A list whose line 0 is not a whole number is reset to "0",
// "Default"; returns true when it was reset.
bool RepairSetList(QStringList& setList);

// The current set's name: the line after line 0 at line 0's index (empty past the
// last name).
QString CurrentSetName(const QStringList& setList);

// "[" + set + "F" + key + "]".
QString SpeedKeyHeader(const QString& setName, int key);

// The index of the line equal to header (letter case ignored), or -1.
int FindSectionLine(const QStringList& lines, const QString& header);

// The lines following header up to the first empty line or the end; empty when
// there is no such header.
QStringList SpeedKeyBody(const QStringList& lines, const QString& header);

// Takes a key's section out of the store (for its set-up window): removes the
// header, then every following line until a line beginning with '['; returns the
// non-empty ones in order. Nothing changes when header is absent.
QStringList TakeSpeedKeySection(QStringList& store, const QString& header);

// Puts a key's text back: empty lines at its start are dropped; when text remains,
// the header, the lines (a final empty line excluded) and one empty line go to the
// top of the store.
void PutSpeedKeySection(QStringList& store, const QString& header, QStringList keyLines);

// Asks for the value of one '?' field; gets the text expanded so far and returns
// the answer (upper case).
using FieldPrompt = std::function<QString(const QString& soFar)>;

// Expands a stored line: characters other than '?' are copied; at a '?' the prompt
// is asked with the text so far; a non-empty answer is appended, an empty one
// removes the last character (normally the address letter before the '?').
QString ExpandFields(const QString& stored, const FieldPrompt& prompt);

// A G-code help section: the help text and the template of entry n.
struct HelpSection {
    bool found = false;
    QString templ;
    QStringList text;
};

// "[HelpG" + n + "]".
QString HelpHeaderFor(int entry);
HelpSection FindHelpSection(const QStringList& helpLines, const QString& header);

}  // namespace korv
