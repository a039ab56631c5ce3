#pragma once
// A temporary settings store and folders for one test: KORVANE_REGISTRY points at
// an empty store file inside a temporary folder for the object's lifetime.
#include "support/qtprint.h"

#include <QString>
#include <QTemporaryDir>

namespace korv::test {

class TestEnv {
public:
    // With empty=true the store file exists and is empty (a first run on an empty
    // key); otherwise it does not exist (seeded from the bundled defaults).
    explicit TestEnv(bool empty = true);
    ~TestEnv();

    QString dir() const { return m_dir.path(); }
    QString registryFile() const { return m_dir.path() + "/registry.json"; }
    // Writes a file below dir() and returns its path.
    QString writeFile(const QString& name, const QByteArray& content) const;
    QByteArray readFile(const QString& path) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

}  // namespace korv::test
