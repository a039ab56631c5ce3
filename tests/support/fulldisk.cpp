/*
 * Two ways to make saves hit a full disk. SmallDisk mounts a sized tmpfs on its own temporary
 * folder and unmounts it when destroyed. FailingWrites swaps the writer's file hooks for ones that
 * stop file growth after a byte budget, and restores all hooks on destruction.
 */
#include "support/fulldisk.h"

#include "core/safefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korv::test {

SmallDisk::SmallDisk(qint64 size, int inodes) {
    QByteArray options = "size=" + QByteArray::number(size);
    if (inodes > 0)
        options += ",nr_inodes=" + QByteArray::number(inodes);
    // The options read like "size=65536,nr_inodes=4"; on failure the folder stays unmounted and
    // the reason is recorded.
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("a small file system cannot be mounted here (%1): needs root")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk() {
    // A lazy detach lets the unmount succeed even with files still open; it runs before the
    // temporary folder member is removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::put(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void SmallDisk::fill() const {
    const int fd = ::open(QFile::encodeName(path("filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    const QByteArray chunk(4096, 'f');
    // Whole pages are written until the disk refuses one, then single bytes use up the remainder.
    while (::write(fd, chunk.constData(), chunk.size()) > 0) {
    }
    // A last partial page.
    while (::write(fd, chunk.constData(), 1) > 0) {
    }
    ::close(fd);
}

FailingWrites::FailingWrites(qint64 allowed, bool noTempFile) : m_left(allowed) {
    FileWriteCalls& c = fileWriteCalls();
    // Like a full disk: bytes over the file's present length always fit, only the
    // growth counts against what is left.
    c.write = [this](int fd, const char* data, size_t size) -> ssize_t {
        struct stat st {};
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        // room is the bytes between the offset and the current end, which an overwrite reuses
        // without cost; if stat or seek fails it is 0.
        const qint64 room = ::fstat(fd, &st) == 0 && at >= 0 ? std::max<qint64>(0, st.st_size - at) : 0;
        if (room + m_left <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min<size_t>(size, static_cast<size_t>(room + m_left));
        const ssize_t done = ::write(fd, data, n);
        // Example: size 100, offset 60, 10 left, writing 50 gives room 40, writes all 50 and
        // leaves 0, so the next append fails with ENOSPC.
        if (done > 0)
            m_left -= std::max<qint64>(0, done - room);
        return done;
    };
    if (noTempFile) {
        c.makeTemp = [](char*) {
            errno = EACCES;
            return -1;
        };
        // The free space looks ample: the write itself is what fails.
        c.freeSpace = [](const QString&, qint64* freeBytes, qint64* block) {
            *freeBytes = qint64(1) << 40;
            *block = 4096;
            return true;
        };
    }
}

FailingWrites::~FailingWrites() {
    resetFileWriteCalls();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace korv::test
