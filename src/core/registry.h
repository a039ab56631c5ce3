#pragma once
// The settings store: a typed key/value store of our own, kept in one file.
//
// Like the system registry it keeps strings and 32-bit integers apart, which the
// settings reader depends on: reading an integer where a string is stored (or the
// other way round) fails with "Invalid data type for '%s'", a missing integer
// with "Failed to get data for '%s'", while a missing string reads as empty.
// Value names compare without regard to case and keep the order of first writing.
//
// The file is JSON, written atomically. KORVANE_REGISTRY names it; otherwise it
// lies in the user's config folder. A file that does not exist yet is seeded from
// the bundled defaults (resources/defaults/registry.json), with the sample machine
// folder copied beside the store file; an existing empty file is an empty store.
#include <QList>
#include <QString>
#include <QVariant>

namespace korv {

class Registry {
public:
    // The settings key of the editor program.
    static const QString kSetUpKey;  // "SOFTWARE\Korvane\SetUp"

    // ReadOnly: the store is only read. A missing file is an empty store (nothing is
    // seeded), a damaged one is reported in problem() and left as it is, and
    // nothing is ever written.
    enum class Access { ReadWrite, ReadOnly };

    explicit Registry(const QString& filePath = defaultFilePath(), Access access = Access::ReadWrite);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // KORVANE_REGISTRY, else <config folder>/korvane/registry.json.
    static QString defaultFilePath();
    const QString& filePath() const { return m_path; }

    // Opens a key; with canCreate a missing key is created. Returns false when the
    // key is missing (and not created) or the store file cannot be read.
    bool OpenKey(const QString& key, bool canCreate);
    // Writes pending changes and closes the key. Throws RegistryError when the
    // file cannot be written (the key stays open with its changes).
    void CloseKey();
    bool HasCurrentKey() const { return m_keyOpen; }

    QString ReadString(const QString& name) const;
    int ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const;

    // Writes are kept until CloseKey (or Flush) saves them; a write with no key
    // open throws "Failed to set data for '%s'".
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value);

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    // Names of the open key's values, in stored order.
    QStringList GetValueNames() const;
    // The stored type of a value: "string", "integer", or empty when missing.
    QString ValueType(const QString& name) const;

    // Saves pending writes now.
    void Flush();

    // The system's reason why the last save failed ("No space left on device").
    const QString& saveError() const { return m_saveError; }
    // Set when the file was damaged and could not be kept aside: the store is then
    // neither read nor written, and this text tells the user why.
    const QString& problem() const { return m_problem; }
    // Set on a first run when files of the sample machine folder could not be
    // copied beside the store: which files, and the system's reason for each.
    // The store itself is read and written as usual.
    const QString& seedProblem() const { return m_seedProblem; }

private:
    struct Value {
        QString name;
        bool isInteger = false;
        QString text;
        qint32 number = 0;
    };
    struct Key {
        QString name;
        QList<Value> values;
    };

    bool load();
    QString seededText(const QString& text);
    void save();
    Key* currentKey();
    const Key* currentKey() const;
    const Value* find(const QString& name) const;
    Value& findOrAdd(const QString& name);

    QString m_path;
    Access m_access = Access::ReadWrite;
    QList<Key> m_keys;
    QString m_current;
    bool m_keyOpen = false;
    bool m_loaded = false;
    bool m_readable = false;
    bool m_dirty = false;
    QString m_firstPending;
    QString m_saveError;
    QString m_problem;
    QString m_seedProblem;
};

}  // namespace korv
