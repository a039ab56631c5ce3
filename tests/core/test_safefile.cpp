#include "core/safefile.h"
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using korv::writeFileSafely;
using korv::test::FailingWrites;
using korv::test::fileBytes;
using korv::test::SmallDisk;

namespace {

QByteArray program(int size, char c = 'X') {
    QByteArray b;
    while (b.size() < size)
        b += QByteArray("G1 ") + c + "10.5 Y-3.25\r\n";
    b.truncate(size);
    return b;
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A real full disk: the old program stays whole, the reason is the system's, and
// no temporary file is left behind.
TEST(SafeFile, FullDiskKeepsTheOldFile) {
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.why());
    const QByteArray old = program(20000, 'A');
    disk.put("part.prg", old);
    disk.fill();
    // Both a text shorter than the old one (smaller than any write buffer) and a longer one.
    for (int size : {5000, 30000}) {
        QString reason;
        EXPECT_FALSE(writeFileSafely(disk.path("part.prg"), program(size, 'B'), &reason)) << size;
        EXPECT_EQ(reason, "No space left on device");
        EXPECT_EQ(fileBytes(disk.path("part.prg")), old);
        EXPECT_EQ(entries(disk.dir()), QStringList({"filler", "part.prg"}));
    }
}

// No free inode for a temporary file: the file is written in place, after checking
// that the text fits; one that does not fit is refused before the file is touched.
TEST(SafeFile, NoTemporaryFileWritesInPlaceOnlyWhatFits) {
    SmallDisk disk(64 * 1024, /*inodes=*/3);  // the root, the program, the filler
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.why());
    const QByteArray old = program(20000, 'A');
    disk.put("part.prg", old);
    disk.fill();
    QString reason;
    EXPECT_FALSE(writeFileSafely(disk.path("part.prg"), program(30000, 'B'), &reason));
    EXPECT_EQ(reason, "No space left on device");
    EXPECT_EQ(fileBytes(disk.path("part.prg")), old);

    const QByteArray shorter = program(5000, 'C');
    EXPECT_TRUE(writeFileSafely(disk.path("part.prg"), shorter, &reason)) << qPrintable(reason);
    EXPECT_EQ(fileBytes(disk.path("part.prg")), shorter);
}

// Failures a real disk shows only by chance: the disk full at once, midway, or one
// byte short, with and without a temporary file.
TEST(SafeFile, FailedWriteAtAnyPointLeavesTheOldText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("part.prg");
    const QByteArray old = program(20000, 'A');
    for (bool inPlace : {false, true})
        for (qint64 allowed : {0, 4096, 9999}) {  // the new text needs 10,000 more bytes in place
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
            f.close();
            QString reason;
            {
                FailingWrites full(allowed, inPlace);
                EXPECT_FALSE(writeFileSafely(path, program(30000, 'B'), &reason)) << inPlace << " " << allowed;
            }
            EXPECT_EQ(reason, "No space left on device");
            EXPECT_EQ(fileBytes(path), old) << inPlace << " " << allowed;
            EXPECT_EQ(entries(dir.path()), QStringList({"part.prg"}));
        }
    // A new file that cannot be written in place does not stay behind half written.
    {
        FailingWrites full(100, /*noTempFile=*/true);
        EXPECT_FALSE(writeFileSafely(dir.filePath("new.prg"), program(3000)));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("new.prg")));
}

TEST(SafeFile, WritesWholeTextKeepingModeAndLinks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("part.prg");
    const QByteArray text = program(100000);
    // Short writes (one byte short of each request) still give the whole text.
    {
        korv::FileWriteCalls& c = korv::fileWriteCalls();
        c.write = [](int fd, const char* data, size_t size) { return ::write(fd, data, size > 1 ? size - 1 : size); };
        EXPECT_TRUE(writeFileSafely(path, text));
        korv::resetFileWriteCalls();
    }
    EXPECT_EQ(fileBytes(path), text);

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.prg")));
    EXPECT_TRUE(writeFileSafely(dir.filePath("link.prg"), "G0 X0\r\n"));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.prg")).isSymLink());
    EXPECT_EQ(fileBytes(path), "G0 X0\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList({"link.prg", "part.prg"}));

    // An empty text empties the file; a folder or a missing folder gives the reason.
    EXPECT_TRUE(writeFileSafely(path, QByteArray()));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    const struct {
        QString path;
        const char* reason;
    } bad[] = {{dir.path(), "Is a directory"}, {dir.filePath("missing/part.prg"), "No such file or directory"}};
    for (const auto& c : bad) {
        QString reason;
        EXPECT_FALSE(writeFileSafely(c.path, "x", &reason));
        EXPECT_EQ(reason, c.reason);
    }
}
