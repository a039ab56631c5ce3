#pragma once
// Database aliases: a name (KORVDB) standing for a folder of dBASE tables.
//
// The aliases live in one small JSON file beside the settings store
// ("aliases.json" next to the file core/registry.h uses); KORVANE_ALIASES names
// another file (tests). The `alias` program registers KORVDB, the speed and feed
// calculators look it up.
#include "core/errors.h"

#include <QString>
#include <optional>

namespace korv::db {

// A failure of the database layer (missing alias, table or field; a file that
// cannot be read or written), with the text the user sees.
class DbError : public KorvError {
public:
    using KorvError::KorvError;
};

struct Alias {
    QString name;    // "KORVDB"
    QString driver;  // "DBASE"
    QString params;  // "PATH:<folder>"
    // The folder of the "PATH:" parameter (empty when there is none).
    QString path() const;
};

class AliasStore {
public:
    explicit AliasStore(const QString& filePath = defaultFilePath());

    // KORVANE_ALIASES, else "aliases.json" in the folder of the settings store.
    static QString defaultFilePath();
    const QString& filePath() const { return m_path; }

    // The alias of that name (case-insensitive); nothing when it is not
    // registered or the file is missing. Throws DbError for an unreadable file.
    std::optional<Alias> find(const QString& name) const;
    // Registers an alias, replacing one of the same name. Throws DbError when the
    // file cannot be written (the old file then stays as it was).
    void add(const Alias& alias);

private:
    QString m_path;
};

// The folder a database alias points at. Throws DbError when the alias is not
// registered or names no folder.
QString aliasFolder(const QString& name, const AliasStore& store = AliasStore());

}  // namespace korv::db
