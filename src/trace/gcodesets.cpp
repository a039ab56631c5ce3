/*
 * Provides the eleven canned-cycle captions, turns value lists into "caption=value" file lines and
 * reads values back from them, checks set names before they become file names in the machine
 * folder, reads and writes set files, and converts the stored set list (index line, then names) to
 * and from its editing form. Both path functions call gcodeSetNameProblem first, so a refused name
 * yields an empty path, which readGcodeSetFile then treats as unreadable.
 */
#include "trace/gcodesets.h"

#include "core/paths.h"
#include "core/safefile.h"
#include "core/settings.h"

#include <QFile>

namespace korv {

const QStringList& gcodeSetCaptions() {
    static const QStringList captions{
        QStringLiteral("Spot Drilling"),  QStringLiteral("Counter Sink"),
        QStringLiteral("Pack Drilling"),  QStringLiteral("Deep Hole Drilling"),
        QStringLiteral("Tapping"),        QStringLiteral("Reverse Tapping"),
        QStringLiteral("Boring 1"),       QStringLiteral("Boring 2"),
        QStringLiteral("Boring 3"),       QStringLiteral("Milling Circle right"),
        QStringLiteral("Milling Circle left"),
    };
    return captions;
}

// The first matching line wins, and only the first '=' splits, so a value may itself hold '=';
// "TAPPING" finds "Tapping=84" and returns "84".
QString gcodeSetValue(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

QStringList gcodeSetLines(const QStringList& values) {
    QStringList lines;
    const QStringList& captions = gcodeSetCaptions();
    // The result always has one line per caption; a missing value becomes an empty text after '=',
    // and values past the eleventh are ignored.
    for (int i = 0; i < captions.size(); ++i)
        lines << captions[i] + '=' + values.value(i);
    return lines;
}

QString gcodeSetNameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please type a name for the G-code set.");
    // Any ".." inside the name is refused, not only a whole "..", so "a..b" is refused too.
    if (name.contains('/') || name.contains('\\') || name.contains(QLatin1String("..")))
        return QStringLiteral("\"%1\" cannot be a set name: a set name may not hold '/', '\\' or \"..\".")
            .arg(name);
    // Compared without regard to case because set files are looked up without regard to case, so
    // "macros" would reach Macros.Ini.
    for (const char* own : {"Macros", "GCodes", "GCodeHlp"})
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return QStringLiteral("\"%1\" cannot be a set name: \"%1.Ini\" is a file of the machine folder.")
                .arg(name);
    return QString();
}

QString findGcodeSetFile(const QString& machineDir, const QString& name) {
    if (!gcodeSetNameProblem(name).isEmpty())
        return QString();
    return findFileNoCase(machineDir, name + QStringLiteral(".Ini"));
}

QString gcodeSetPath(const QString& machineDir, const QString& name) {
    if (!gcodeSetNameProblem(name).isEmpty())
        return QString();
    return resolveFileNoCase(machineDir, name + QStringLiteral(".Ini"));
}

bool readGcodeSetFile(const QString& path, QStringList* lines) {
    QFile f(path);
    // The empty path is checked first, so an empty result from gcodeSetPath or findGcodeSetFile
    // reads as a failure and lines is left untouched.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    *lines = memoLines(QString::fromLocal8Bit(f.readAll()));
    return true;
}

bool writeGcodeSetFile(const QString& path, const QStringList& lines, QString* reason) {
    return writeFileSafely(path, memoText(lines).toLocal8Bit(), reason);
}

GcodeSetList openGcodeSetList(const QStringList& list) {
    QStringList l = list;
    // A list of just an index and one name is also replaced by "0", "Default".
    if (l.size() <= 2)
        l = QStringList{QStringLiteral("0"), QStringLiteral("Default")};
    GcodeSetList r;
    bool ok = false;
    // takeFirst removes the index line, so names are the lines after it; {"1","A","B"} gives index
    // 1 of A,B, while "x" or "2" gives -1.
    r.index = l.takeFirst().trimmed().toInt(&ok);
    r.names = l;
    if (!ok || r.index < 0 || r.index >= r.names.size())
        r.index = -1;
    return r;
}

QStringList closeGcodeSetList(const QStringList& names, int selected, int previous) {
    int index = selected;
    // With names A,B,C: selected -1 and previous 2 stores 2; previous 5 stores 0; an empty names
    // list stores 0.
    if (index < 0 || index >= names.size())
        index = previous >= 0 && previous < names.size() ? previous : 0;
    QStringList l{QString::number(index)};
    l << names;
    return l;
}

int findGcodeSetName(const QStringList& names, const QString& name) {
    // Both sides are upper-cased, so "default" finds "Default"; the first match is returned.
    const QString upper = name.toUpper();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toUpper() == upper)
            return i;
    return -1;
}

}  // namespace korv
