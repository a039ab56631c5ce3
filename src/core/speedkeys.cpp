/*
 * Reads, takes out and puts back header-led sections of the speed-key and help line lists, and
 * expands the '?' fields of a stored line. Every lookup goes through FindSectionLine, so a header
 * matches a whole line regardless of letter case, and only its first occurrence counts.
 */
#include "core/speedkeys.h"

#include "core/gcodetext.h"

namespace korv {

bool RepairSetList(QStringList& setList) {
    int index = 0;
    if (TryStrToInt(setList.value(0), &index))
        return false;
    setList = QStringList{QStringLiteral("0"), QStringLiteral("Default")};
    return true;
}

QString CurrentSetName(const QStringList& setList) {
    int index = 0;
    if (!TryStrToInt(setList.value(0), &index) || index < 0 || index >= setList.size() - 1)
        return QString();
    return setList.value(index + 1);
}

QString SpeedKeyHeader(const QString& setName, int key) {
    return QLatin1Char('[') + setName + QStringLiteral("F%1]").arg(key);
}

int FindSectionLine(const QStringList& lines, const QString& header) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).compare(header, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList SpeedKeyBody(const QStringList& lines, const QString& header) {
    QStringList body;
    const int at = FindSectionLine(lines, header);
    if (at < 0)
        return body;
    // Unlike TakeSpeedKeySection, this stops at the first empty line, not at the next '[' header.
    for (int i = at + 1; i < lines.size() && !lines.at(i).isEmpty(); ++i)
        body << lines.at(i);
    return body;
}

QStringList TakeSpeedKeySection(QStringList& store, const QString& header) {
    QStringList body;
    const int at = FindSectionLine(store, header);
    if (at < 0)
        return body;
    store.removeAt(at);
    // Each removal shifts the next line down to index at, so the loop reads that index every time;
    // empty lines inside the section are removed but not returned.
    while (at < store.size()) {
        const QString line = store.at(at);
        if (line.startsWith(QLatin1Char('[')))
            break;
        if (!line.isEmpty())
            body << line;
        store.removeAt(at);
    }
    return body;
}

void PutSpeedKeySection(QStringList& store, const QString& header, QStringList keyLines) {
    while (!keyLines.isEmpty() && keyLines.first().isEmpty())
        keyLines.removeFirst();
    if (keyLines.isEmpty())
        return;
    // Only one trailing empty line is dropped before the single closing empty line is added.
    if (keyLines.last().isEmpty())
        keyLines.removeLast();
    QStringList section;
    section << header << keyLines << QString();
    store = section + store;
}

QString ExpandFields(const QString& stored, const FieldPrompt& prompt) {
    QString out;
    for (const QChar c : stored) {
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        // Example: "X?Y?" with answers "10" then "" gives "X10", then "X10Y", whose 'Y' the empty
        // answer removes, leaving "X10".
        const QString answer = prompt(out);
        if (!answer.isEmpty())
            out += answer;
        else if (!out.isEmpty())
            out.chop(1);
    }
    return out;
}

QString HelpHeaderFor(int entry) {
    return QStringLiteral("[HelpG%1]").arg(entry);
}

HelpSection FindHelpSection(const QStringList& helpLines, const QString& header) {
    HelpSection s;
    const int at = FindSectionLine(helpLines, header);
    if (at < 0)
        return s;
    s.found = true;
    // The template is the line right after the header, even when that line is empty; the help text
    // starts one line later.
    s.templ = helpLines.value(at + 1);
    for (int i = at + 2; i < helpLines.size() && !helpLines.at(i).isEmpty(); ++i)
        s.text << helpLines.at(i);
    return s;
}

}  // namespace korv
