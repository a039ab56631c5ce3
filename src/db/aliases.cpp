/*
 * Keeps named database aliases in a JSON object whose "aliases" array holds objects with "name",
 * "driver" and "params" strings. Each find and each add reads the whole file again through
 * readAliases, so nothing is cached between calls. add rewrites the whole array: it drops any
 * entry with the same name (case-insensitive) and appends the new one, so a replaced alias moves
 * to the end. aliasFolder chains find and Alias::path to turn a name into a folder, and throws
 * DbError at whichever step finds nothing.
 */
#include "db/aliases.h"

#include "core/registry.h"
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korv::db {

namespace {

const QString kPathPrefix = QStringLiteral("PATH:");

// The stored aliases; an empty list for a missing file.
QJsonArray readAliases(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read the database aliases from %1: %2").arg(path, f.errorString()));
    const QByteArray data = f.readAll();
    // A file holding only whitespace counts as having no aliases rather than as damaged, so an
    // emptied file behaves like a missing one.
    if (data.trimmed().isEmpty())
        return {};
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    // Valid JSON whose top level is an array is refused in the same way as unparsable text,
    // because only an object can carry the "aliases" key.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw DbError(QStringLiteral("The database alias file %1 is damaged.").arg(path));
    // An object without "aliases", or with a non-array value under it, gives an empty array
    // through toArray, not an error.
    return doc.object().value(QStringLiteral("aliases")).toArray();
}

}  // namespace

QString Alias::path() const {
    // The prefix is searched for anywhere in params and without regard to case. For
    // "DRIVER=X;path:/data;MODE=Y", rest is "/data;MODE=Y", end is 5, and the result is "/data".
    // With no ';' after the prefix, the folder runs to the end of the text.
    const int at = params.indexOf(kPathPrefix, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString rest = params.mid(at + kPathPrefix.size());
    const int end = rest.indexOf(';');
    return end < 0 ? rest : rest.left(end);
}

AliasStore::AliasStore(const QString& filePath) : m_path(filePath) {}

QString AliasStore::defaultFilePath() {
    // Any non-empty value of the variable overrides the default and is decoded with the local
    // 8-bit encoding.
    const QByteArray env = qgetenv("KORVANE_ALIASES");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QFileInfo(Registry::defaultFilePath()).absolutePath() + QStringLiteral("/aliases.json");
}

std::optional<Alias> AliasStore::find(const QString& name) const {
    for (const QJsonValue& v : readAliases(m_path)) {
        const QJsonObject o = v.toObject();
        // The returned alias carries the name as stored, not the spelling asked for. The first
        // matching entry wins.
        if (o.value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
            return Alias{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("driver")).toString(),
                         o.value(QStringLiteral("params")).toString()};
    }
    return std::nullopt;
}

void AliasStore::add(const Alias& alias) {
    QJsonArray kept;
    for (const QJsonValue& v : readAliases(m_path))
        if (v.toObject().value(QStringLiteral("name")).toString().compare(alias.name, Qt::CaseInsensitive) != 0)
            kept.append(v);
    kept.append(QJsonObject{{QStringLiteral("name"), alias.name},
                            {QStringLiteral("driver"), alias.driver},
                            {QStringLiteral("params"), alias.params}});
    // The file's folder is created before writing, so a first registration works even where that
    // folder does not exist yet.
    QFileInfo(m_path).absoluteDir().mkpath(QStringLiteral("."));
    QString reason;
    if (!writeFileSafely(m_path, QJsonDocument(QJsonObject{{QStringLiteral("aliases"), kept}}).toJson(), &reason))
        throw DbError(QStringLiteral("Cannot register the database alias %1 in %2: %3").arg(alias.name, m_path, reason));
}

QString aliasFolder(const QString& name, const AliasStore& store) {
    const std::optional<Alias> a = store.find(name);
    if (!a)
        throw DbError(QStringLiteral("The database alias %1 is not registered. Run the alias program to register it.")
                          .arg(name));
    // Empty both when params has no "PATH:" and when the prefix is directly followed by ';' or by
    // the end of the text.
    const QString folder = a->path();
    if (folder.isEmpty())
        throw DbError(QStringLiteral("The database alias %1 names no folder.").arg(name));
    return folder;
}

}  // namespace korv::db
