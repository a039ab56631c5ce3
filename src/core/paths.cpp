/*
 * Builds paths with forward slashes and finds files whatever their letter case: the exact path is
 * tried first, then the folder listing is compared case-insensitively, and resolveFileNoCase falls
 * back to the joined path for a file not yet created.
 */
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>

namespace korv {

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return QString();
    QString f = QDir::fromNativeSeparators(folder);
    // A folder that already ends in a slash gets no second one.
    if (f.endsWith('/'))
        return f + name;
    return f + '/' + name;
}

QString findFileNoCase(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    const QString exact = joinPath(folder, name);
    if (QFileInfo(exact).isFile())
        return exact;
    QDir dir(QDir::fromNativeSeparators(folder));
    // Hidden and system files are listed too, so they can match.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return QString();
}

QString resolveFileNoCase(const QString& folder, const QString& name) {
    QString found = findFileNoCase(folder, name);
    return found.isEmpty() ? joinPath(folder, name) : found;
}

bool isExecutableName(const QString& name) {
    // Only the last four characters are compared, so "A.exe" counts and a name shorter than four
    // never does.
    const QString tail = name.right(4).toUpper();
    return tail == QLatin1String(".EXE") || tail == QLatin1String(".COM");
}

QString resourceDir() {
    const QByteArray env = qgetenv("KORVANE_RESOURCES");
    // The environment variable, when set and not empty, wins over the build-time folder.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(KORVANE_RESOURCE_DIR);
}

}  // namespace korv
