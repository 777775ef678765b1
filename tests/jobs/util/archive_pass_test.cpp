#include "files/file_system_error.h"
#include "jobs/util/archive_pass.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace qorvin {
namespace {

constexpr qint64 kMiB = 1 << 20;

QString sha256Of(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// One reading gives the whole file's digest and each range's, whether a range lies within one
// piece of the reading, spans pieces, is empty, or ends with the file; a range beyond the end
// fails when asked for, and the others are unharmed.
TEST(ArchivePass, HashesTheArchiveAndEachRangeFromOneReading) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/archive.zip";
    QByteArray bytes(3 * kMiB + kMiB / 2, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    test::writeFile(path, bytes);

    struct Case {
        const char *label;
        ArchivePass::Range range;
        bool beyondTheEnd = false;
    };
    const std::vector<Case> cases{
        {"within the first piece", {1, 10, 100}},
        {"empty", {2, 200, 0}},
        {"across a piece boundary", {3, kMiB - 5, 10}},
        {"over several pieces", {4, kMiB + 7, 2 * kMiB}},
        {"to the end", {5, bytes.size() - 1000, 1000}},
        {"beyond the end", {6, bytes.size() + 10, 5}, true},
    };
    std::vector<ArchivePass::Range> ranges;
    for (const Case &c : cases)
        ranges.push_back(c.range);

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        ArchivePass pass(fd, path, ranges);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.label);
            if (c.beyondTheEnd) {
                try {
                    pass.entryDigest(c.range.key);
                    ADD_FAILURE() << "no failure";
                } catch (const FileSystemError &failure) {
                    EXPECT_TRUE(QString::fromUtf8(failure.what()).contains("Premature end of file"))
                        << failure.what();
                }
                continue;
            }
            const QByteArray part = bytes.mid(c.range.offset, c.range.length);
            const WrittenDigest digest = pass.entryDigest(c.range.key);
            EXPECT_EQ(digest.file.size, c.range.length);
            EXPECT_EQ(digest.file.sha256, sha256Of(part));
            EXPECT_EQ(digest.crc32, quint32(::crc32(0, reinterpret_cast<const Bytef *>(part.data()),
                                                    uInt(part.size()))));
        }
        const std::optional<FileDigest> whole = pass.archiveDigest();
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(whole->size, bytes.size());
        EXPECT_EQ(whole->sha256, sha256Of(bytes));
    }
    ::close(fd);
}

// A pass dropped before its end (the import failed elsewhere) stops without waiting for the
// rest of the archive.
TEST(ArchivePass, StopsWhenDropped) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/archive.zip";
    test::writeFile(path, QByteArray(8 * kMiB, 'x'));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 20; ++i)
        ArchivePass(fd, path, {{1, 0, 8 * kMiB}});
    ::close(fd);
}

} // namespace
} // namespace qorvin
