/*
 * Points KORVANE_REGISTRY at a store file in a temporary folder, and on destruction restores the
 * previous value or unsets it.
 */
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korv::test {

TestEnv::TestEnv(bool empty) {
    // Checked apart from the value because an unset variable and an empty one both read as empty.
    m_hadOld = qEnvironmentVariableIsSet("KORVANE_REGISTRY");
    m_old = qgetenv("KORVANE_REGISTRY");
    qputenv("KORVANE_REGISTRY", registryFile().toLocal8Bit());
    if (empty)
        writeFile("registry.json", QByteArray());
}

TestEnv::~TestEnv() {
    if (m_hadOld)
        qputenv("KORVANE_REGISTRY", m_old);
    else
        qunsetenv("KORVANE_REGISTRY");
}

QString TestEnv::writeFile(const QString& name, const QByteArray& content) const {
    const QString path = m_dir.path() + "/" + name;
    // Parent folders are made first; the path is returned even if the write fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

QByteArray TestEnv::readFile(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace korv::test
