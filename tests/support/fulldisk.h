#pragma once
// Full disks for tests of the save path.
//
// SmallDisk mounts a small tmpfs of its own (needs root, as in CI); where mounting
// is not allowed, mounted() is false and why() says so for GTEST_SKIP.
// FailingWrites makes the file writer's writes fail like a full disk after a given
// number of bytes, for the cases a real file system cannot show.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace korv::test {

class SmallDisk {
public:
    // size in bytes; inodes 0 leaves the default count.
    explicit SmallDisk(qint64 size, int inodes = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.path() + "/" + name; }
    // Writes a file directly (for the old content before a test).
    void put(const QString& name, const QByteArray& bytes) const;
    // Fills what is left of the disk with a file "filler".
    void fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

class FailingWrites {
public:
    // Files may grow by `allowed` bytes in all, then writes fail with ENOSPC. With
    // noTempFile the folder holds no temporary file (the writer writes in place).
    explicit FailingWrites(qint64 allowed, bool noTempFile = false);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    qint64 m_left;
};

// A file's bytes, or an empty array.
QByteArray fileBytes(const QString& path);

}  // namespace korv::test
