/*
 * Keeps settings as named keys of typed values, integer or string, in a JSON file that is loaded
 * lazily on the first OpenKey and written back whole by Flush or CloseKey when anything has
 * changed. A key must be open before its values are read or written, and key and value names are
 * matched without regard to letter case. In read-write mode a missing file is seeded from the
 * bundled defaults, and a damaged file is copied aside before the store starts empty.
 * m_firstPending remembers the first value written since the last save, for the failure text.
 */
#include "core/registry.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace korv {

// Key names are plain strings here; the backslashes carry no meaning to this class.
const QString Registry::kSetUpKey = QStringLiteral("SOFTWARE\\Korvane\\SetUp");

Registry::Registry(const QString& filePath, Access access) : m_path(filePath), m_access(access) {}

Registry::~Registry() = default;

QString Registry::defaultFilePath() {
    // The environment variable, when set and not empty, overrides the per-user configuration
    // location.
    const QByteArray env = qgetenv("KORVANE_REGISTRY");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/korvane/registry.json");
}

// Copies the files of a folder (and its subfolders) that are not there yet; each
// file that could not be copied is added to failures as "<file>: <reason>".
static void copyMissing(const QString& from, const QString& to, QStringList* failures) {
    QDir src(from);
    // The target folder is created first; when that fails, nothing below it is tried and a single
    // failure line is recorded.
    if (!QDir().mkpath(to)) {
        failures->append(QStringLiteral("%1: the folder cannot be created").arg(to));
        return;
    }
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + fi.fileName();
        // Subfolders recurse with the same list, so one list gathers the failures of the whole
        // tree.
        if (fi.isDir()) {
            copyMissing(fi.absoluteFilePath(), target, failures);
        } else if (!QFileInfo::exists(target)) {
            QFile f(fi.absoluteFilePath());
            QString reason;
            // reason stays empty on success; a failed write that gives no reason of its own gets a
            // generic one, so every failed file is listed.
            if (!f.open(QIODevice::ReadOnly))
                reason = f.errorString();
            else if (!writeFileSafely(target, f.readAll(), &reason) && reason.isEmpty())  // no half file is left
                reason = QStringLiteral("it could not be written");
            if (!reason.isEmpty())
                failures->append(QStringLiteral("%1: %2").arg(target, reason));
        }
    }
}

// The defaults point the read-only folders (pictures, help) at the bundled
// resources; the machine folder, which the program writes (speed keys, G-code
// sets), is a copy of the bundled sample beside the store file.
QString Registry::seededText(const QString& text) {
    QString r = text;
    // The machine folder is copied only when the defaults mention ${USERMACHINE}. m_seedProblem
    // keeps the missing files for showing, and the path is substituted even when the copy was
    // incomplete.
    if (r.contains(QStringLiteral("${USERMACHINE}"))) {
        const QString machine = QFileInfo(m_path).absolutePath() + QStringLiteral("/machine");
        QStringList failures;
        copyMissing(resourceDir() + QStringLiteral("/machine"), machine, &failures);
        if (!failures.isEmpty())
            m_seedProblem = QStringLiteral("The sample machine folder could not be copied completely to \"%1\". "
                                           "Missing:\n%2")
                                .arg(machine, failures.join('\n'));
        r.replace(QStringLiteral("${USERMACHINE}"), machine);
    }
    r.replace(QStringLiteral("${RESOURCES}"), resourceDir());
    return r;
}

bool Registry::load() {
    // m_loaded is set first, so a failed load is not retried by later OpenKey calls; each load
    // starts from an empty key list.
    m_loaded = true;
    m_keys.clear();
    m_problem.clear();
    QByteArray data;
    QFile f(m_path);
    if (f.exists()) {
        // An existing file that cannot be opened makes the store unreadable, so OpenKey then
        // returns false for every key.
        if (!f.open(QIODevice::ReadOnly))
            return m_readable = false;
        data = f.readAll();
    } else if (m_access == Access::ReadWrite) {
        // First run: the store is seeded from the bundled defaults, as an installer
        // would have written the key.
        QFile d(resourceDir() + QStringLiteral("/defaults/registry.json"));
        if (d.open(QIODevice::ReadOnly)) {
            data = seededText(QString::fromUtf8(d.readAll())).toUtf8();
            // Seeded data is marked dirty so that the first Flush writes the store file.
            m_dirty = true;
        }
    }
    // An empty or blank file, and a read-only store with no file, load as no keys and still count
    // as readable.
    if (data.trimmed().isEmpty())
        return m_readable = true;
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    // Valid JSON whose top level is not an object counts as damaged too.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        if (m_access == Access::ReadOnly) {
            m_problem = QStringLiteral("The settings file \"%1\" is damaged.").arg(m_path);
            return m_readable = false;
        }
        // A damaged store is kept aside and the program starts as on a first run.
        // When it cannot be kept aside it stays as it is: nothing is written over it.
        const QString aside = m_path + QStringLiteral(".damaged");
        QString reason;
        // On success the store loads with no keys; the original file stays in place until a later
        // save replaces it.
        if (!writeFileSafely(aside, data, &reason)) {
            m_problem = QStringLiteral(
                            "The settings file \"%1\" is damaged and could not be kept aside as \"%2\": %3. "
                            "It is left as it is; the settings of this session will not be saved.")
                            .arg(m_path, aside, reason);
            return m_readable = false;
        }
        return m_readable = true;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        Key key;
        key.name = it.key();
        // A key whose value is not an array yields no values, and entries without a name are
        // skipped.
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject o = v.toObject();
            Value val;
            val.name = o.value(QStringLiteral("name")).toString();
            if (val.name.isEmpty())
                continue;
            // Any type other than "integer" is read as a string; an integer is narrowed to 32 bits
            // by the cast.
            val.isInteger = o.value(QStringLiteral("type")).toString() == QStringLiteral("integer");
            if (val.isInteger)
                val.number = static_cast<qint32>(o.value(QStringLiteral("value")).toInteger());
            else
                val.text = o.value(QStringLiteral("value")).toString();
            key.values.append(val);
        }
        m_keys.append(key);
    }
    return m_readable = true;
}

void Registry::save() {
    // A read-only store never saves; the text names the first value written since the last save.
    if (m_access == Access::ReadOnly)
        throw RegistryError(QStringLiteral("Failed to set data for '%1'").arg(m_firstPending));
    QJsonObject root;
    for (const Key& k : m_keys) {
        QJsonArray arr;
        for (const Value& v : k.values) {
            QJsonObject o;
            o.insert(QStringLiteral("name"), v.name);
            o.insert(QStringLiteral("type"), v.isInteger ? QStringLiteral("integer") : QStringLiteral("string"));
            if (v.isInteger)
                o.insert(QStringLiteral("value"), static_cast<qint64>(v.number));
            else
                o.insert(QStringLiteral("value"), v.text);
            arr.append(o);
        }
        root.insert(k.name, arr);
    }
    const QString what = m_firstPending.isEmpty() ? QString() : m_firstPending;
    // The store's folder is created on demand; a failure here shows up as the write failing.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // On failure m_dirty and m_firstPending stay set, so a later Flush tries again, and
    // m_saveError keeps the reason.
    if (!writeFileSafely(m_path, QJsonDocument(root).toJson(QJsonDocument::Indented), &m_saveError))
        throw RegistryError(QStringLiteral("Failed to set data for '%1'").arg(what));
    m_saveError.clear();
    m_dirty = false;
    m_firstPending.clear();
}

// The open key is looked up again by name on each call, which stays valid after m_keys grows,
// unlike a stored pointer.
Registry::Key* Registry::currentKey() {
    if (!m_keyOpen)
        return nullptr;
    for (Key& k : m_keys)
        if (k.name.compare(m_current, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const Registry::Key* Registry::currentKey() const {
    // Shares the lookup with the non-const overload; the lookup changes nothing.
    return const_cast<Registry*>(this)->currentKey();
}

bool Registry::OpenKey(const QString& key, bool canCreate) {
    if (!m_loaded)
        load();
    if (!m_readable)
        return false;
    for (const Key& k : m_keys)
        if (k.name.compare(key, Qt::CaseInsensitive) == 0) {
            // The stored spelling of the name is kept rather than the caller's, so later lookups
            // match the file's key.
            m_current = k.name;
            m_keyOpen = true;
            return true;
        }
    // A missing key is created only when the caller asks and the store is writable; the new key
    // marks the store dirty even with no values.
    if (!canCreate || m_access == Access::ReadOnly)
        return false;
    m_keys.append(Key{key, {}});
    m_current = key;
    m_keyOpen = true;
    m_dirty = true;
    return true;
}

void Registry::Flush() {
    if (m_dirty)
        save();
}

void Registry::CloseKey() {
    if (!m_keyOpen)
        return;
    // Pending changes are written before closing; if save throws, the key stays open.
    Flush();
    m_keyOpen = false;
    m_current.clear();
}

const Registry::Value* Registry::find(const QString& name) const {
    const Key* k = currentKey();
    if (!k)
        return nullptr;
    for (const Value& v : k->values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

Registry::Value& Registry::findOrAdd(const QString& name) {
    Key* k = currentKey();
    // Writing with no open key throws the same failure text that a failed save uses.
    if (!k)
        throw RegistryError(QStringLiteral("Failed to set data for '%1'").arg(name));
    for (Value& v : k->values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    // A new value starts as an empty string; the write methods then set its type.
    k->values.append(Value{name, false, QString(), 0});
    // The returned reference points into the key's list and is used at once, before anything else
    // is appended.
    return k->values.last();
}

QString Registry::ReadString(const QString& name) const {
    const Value* v = find(name);
    // A missing string reads as empty, whereas ReadInteger throws for a missing value.
    if (!v)
        return QString();
    // Reading a value of the other type throws instead of converting it.
    if (v->isInteger)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v->text;
}

int Registry::ReadInteger(const QString& name) const {
    const Value* v = find(name);
    if (!v)
        throw RegistryError(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (!v->isInteger)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v->number;
}

bool Registry::ReadBool(const QString& name) const {
    // Booleans are stored as integers, so any non-zero number reads as true.
    return ReadInteger(name) != 0;
}

void Registry::WriteString(const QString& name, const QString& value) {
    Value& v = findOrAdd(name);
    v.isInteger = false;
    v.text = value;
    v.number = 0;
    // Only the first write since the last save is remembered for the error text.
    if (m_firstPending.isEmpty())
        m_firstPending = name;
    m_dirty = true;
}

void Registry::WriteInteger(const QString& name, int value) {
    Value& v = findOrAdd(name);
    v.isInteger = true;
    v.text.clear();
    v.number = value;
    if (m_firstPending.isEmpty())
        m_firstPending = name;
    m_dirty = true;
}

void Registry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

bool Registry::ValueExists(const QString& name) const {
    return find(name) != nullptr;
}

bool Registry::DeleteValue(const QString& name) {
    Key* k = currentKey();
    if (!k)
        return false;
    for (int i = 0; i < k->values.size(); ++i)
        if (k->values[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            k->values.removeAt(i);
            // Deletion marks the store dirty without recording a name in m_firstPending.
            m_dirty = true;
            return true;
        }
    return false;
}

QStringList Registry::GetValueNames() const {
    QStringList names;
    // With no open key, the list is empty.
    if (const Key* k = currentKey())
        for (const Value& v : k->values)
            names << v.name;
    return names;
}

QString Registry::ValueType(const QString& name) const {
    const Value* v = find(name);
    // An unknown name gives an empty type text rather than throwing.
    if (!v)
        return QString();
    return v->isInteger ? QStringLiteral("integer") : QStringLiteral("string");
}

}  // namespace korv
