#include "core/safefile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace korv {

namespace {

FileWriteCalls realCalls() {
    FileWriteCalls c;
    c.write = [](int fd, const char* data, size_t size) { return ::write(fd, data, size); };
    c.fsync = [](int fd) { return ::fsync(fd); };
    c.makeTemp = [](char* templ) { return ::mkstemp(templ); };
    c.freeSpace = [](const QString& dir, qint64* freeBytes, qint64* blockSize) {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(dir).constData(), &st) != 0)
            return false;
        *freeBytes = static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
        *blockSize = st.f_frsize > 0 ? static_cast<qint64>(st.f_frsize) : 1;
        return true;
    };
    return c;
}

QString systemReason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// Writes all of `bytes`, going on after short writes; false with errno set.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = fileWriteCalls().write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool fail(QString* reason, int err) {
    if (reason)
        *reason = systemReason(err);
    return false;
}

// In place, for a folder that holds no temporary file. The text is refused before
// the file is touched when the free space cannot take it; a write that fails anyway
// puts the old bytes back.
bool writeInPlace(const QByteArray& target, const QString& dir, const QByteArray& bytes, bool existed, mode_t mode,
                  QString* reason) {
    QByteArray old;
    if (existed) {
        const int rfd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        if (rfd < 0)
            return fail(reason, errno);
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(rfd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int err = errno;
                ::close(rfd);
                return fail(reason, err);
            }
            if (n == 0)
                break;
            old.append(buf, n);
        }
        ::close(rfd);
    }

    qint64 freeBytes = 0, block = 1;
    if (fileWriteCalls().freeSpace(dir, &freeBytes, &block)) {
        const auto blocks = [block](qint64 size) { return (size + block - 1) / block; };
        const qint64 needed = (blocks(bytes.size()) - blocks(old.size())) * block;
        if (needed > freeBytes)
            return fail(reason, ENOSPC);
    }

    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return fail(reason, errno);
    if (writeAll(fd, bytes) && ::ftruncate(fd, bytes.size()) == 0 && fileWriteCalls().fsync(fd) == 0) {
        if (::close(fd) != 0)
            return fail(reason, errno);
        return true;
    }
    const int err = errno;
    // Put the old text back: it fitted before, so it fits again.
    bool restored = ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, old) && ::ftruncate(fd, old.size()) == 0;
    fileWriteCalls().fsync(fd);
    ::close(fd);
    if (!existed)
        restored = ::unlink(target.constData()) == 0;
    if (reason) {
        *reason = systemReason(err);
        if (!restored)
            *reason += QStringLiteral(". The old content could not be written back");
    }
    return false;
}

}  // namespace

FileWriteCalls& fileWriteCalls() {
    static FileWriteCalls calls = realCalls();
    return calls;
}

void resetFileWriteCalls() {
    fileWriteCalls() = realCalls();
}

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* reason) {
    if (path.isEmpty())
        return fail(reason, ENOENT);
    // A link is followed so that it stays a link to the rewritten file.
    QString targetPath = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(targetPath);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        targetPath = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QByteArray target = QFile::encodeName(targetPath);
    const QString dir = QFileInfo(targetPath).absolutePath();

    struct stat st {};
    const bool existed = ::stat(target.constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
        return fail(reason, EISDIR);
    // A file the user may not write stays so: the rename must not get round that.
    if (existed && ::access(target.constData(), W_OK) != 0)
        return fail(reason, errno);
    const mode_t mode = existed ? (st.st_mode & 07777) : newFileMode();

    QByteArray temp = QFile::encodeName(dir + QStringLiteral("/.") + QFileInfo(targetPath).fileName()) + ".XXXXXX";
    const int fd = fileWriteCalls().makeTemp(temp.data());
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return fail(reason, errno);
        return writeInPlace(target, dir, bytes, existed, mode, reason);
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || fileWriteCalls().fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(reason, err);
    }
    if (existed)  // the owner stays where we may set it (as root); elsewhere it is ours anyway
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    if (::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(reason, err);
    }
    // The rename itself reaches the disk with the folder.
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace korv
