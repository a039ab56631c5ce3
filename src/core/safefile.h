#pragma once
// Writing a whole file so that a failure never loses what was there.
//
// Every file the program writes goes through writeFileSafely: the editor's Save,
// the settings store, "Macros.Ini", the G-code set files, and any later writer (the
// Communication window's "Save to FILE" included). Do not write files with
// QFile/QSaveFile directly: QSaveFile::commit() reports success when the final flush
// of its buffer fails on a full disk, and leaves an empty file behind.
//
// How it writes:
//  - Normally into a new temporary file beside the target; every write, the fsync
//    and the close are checked, and only then is the temporary renamed over the
//    target. The old file is untouched until that rename. The target's permissions
//    are kept (a file the user may not write is refused); a symbolic link is
//    followed and stays a link.
//  - When no temporary file can be made in the folder (a folder the user may not
//    create files in, no free inodes), the file is written in place: first the free
//    space is checked and a text that will not fit is refused before the file is
//    touched; if the write still fails, the old bytes are written back.
// On failure the reason is the system's own text ("No space left on device",
// "Permission denied"), never a made-up one.
#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace korv {

// Writes `bytes` as the whole content of `path`. Returns true on success; otherwise
// false with the system's reason in *reason, and the file holds its old content (or
// does not exist, when it did not before).
bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The system calls the writer makes. Tests replace them to act out a full disk or a
// folder that holds no temporary file; each returns like the system call it stands
// for and sets errno on failure.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const char* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(char* pathTemplate)> makeTemp;  // mkstemp
    // Free bytes for an unprivileged writer in the folder; false when unknown.
    std::function<bool(const QString& dir, qint64* freeBytes, qint64* blockSize)> freeSpace;
};
FileWriteCalls& fileWriteCalls();
// Puts the real system calls back.
void resetFileWriteCalls();

}  // namespace korv
