#include "files/file_copy.h"
#include "files/file_system_error.h"
#include "files/sha256.h"
#include "jobs/util/zip_extraction.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>
#include <zlib.h>

namespace qorvin {
namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

// One entry of a ZIP archive written byte by byte, so the fixtures can hold what ordinary
// writers never produce: wrong CRCs, sizes that lie, ZIP64 records, data descriptors.
struct FixtureEntry {
    QByteArray name{};
    QByteArray data{};
    bool deflate = false;
    std::optional<quint32> crc{};          // the CRC-32 the archive states, default the true one
    std::optional<quint32> declaredSize{}; // the unpacked size the archive states
    bool dataDescriptor = false;
    bool zip64 = false;
    bool encrypted = false;
    std::optional<QByteArray> body{}; // the bytes stored, default the data (deflated if asked)
};

void put16(QByteArray &out, quint32 value) {
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}
void put32(QByteArray &out, quint32 value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
void put64(QByteArray &out, quint64 value) {
    put32(out, quint32(value));
    put32(out, quint32(value >> 32));
}

QByteArray rawDeflate(const QByteArray &data) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY); // raw, as ZIP stores it
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

quint32 crcOf(const QByteArray &data) {
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// A ZIP archive of `entries`. With `sharedData`, every central-directory entry points at the
// first entry's local header: entries that overlap, the shape of a ZIP bomb.
QByteArray buildZip(const std::vector<FixtureEntry> &entries, bool sharedData = false) {
    QByteArray archive, directory;
    bool anyZip64 = false;
    for (const FixtureEntry &entry : entries) {
        const QByteArray body =
            entry.body.value_or(entry.deflate ? rawDeflate(entry.data) : entry.data);
        const quint32 crc = entry.crc.value_or(crcOf(entry.data));
        const quint64 size = entry.declaredSize.value_or(quint32(entry.data.size()));
        const quint16 flags = (entry.dataDescriptor ? 0x8 : 0) | (entry.encrypted ? 0x1 : 0);
        const quint16 method = entry.deflate ? 8 : 0;
        const quint64 offset = sharedData ? 0 : quint64(archive.size());
        anyZip64 = anyZip64 || entry.zip64;

        if (!sharedData || archive.isEmpty()) {
            QByteArray local;
            put32(local, 0x04034b50);
            put16(local, entry.zip64 ? 45 : 20);
            put16(local, flags);
            put16(local, method);
            put32(local, 0); // time and date
            const bool late = entry.dataDescriptor;
            put32(local, late ? 0 : crc);
            put32(local, late ? 0 : entry.zip64 ? 0xffffffff : quint32(body.size()));
            put32(local, late ? 0 : entry.zip64 ? 0xffffffff : quint32(size));
            put16(local, quint16(entry.name.size()));
            put16(local, entry.zip64 ? 20 : 0);
            local += entry.name;
            if (entry.zip64) {
                put16(local, 0x0001);
                put16(local, 16);
                put64(local, size);
                put64(local, quint64(body.size()));
            }
            archive += local + body;
            if (entry.dataDescriptor) {
                put32(archive, 0x08074b50);
                put32(archive, crc);
                put32(archive, quint32(body.size()));
                put32(archive, quint32(size));
            }
        }

        put32(directory, 0x02014b50);
        put16(directory, 0x0300 | 45); // made on Unix
        put16(directory, entry.zip64 ? 45 : 20);
        put16(directory, flags);
        put16(directory, method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, entry.zip64 ? 0xffffffff : quint32(body.size()));
        put32(directory, entry.zip64 ? 0xffffffff : quint32(size));
        put16(directory, quint16(entry.name.size()));
        put16(directory, entry.zip64 ? 28 : 0);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0100644u << 16);
        put32(directory, entry.zip64 ? 0xffffffff : quint32(offset));
        directory += entry.name;
        if (entry.zip64) {
            put16(directory, 0x0001);
            put16(directory, 24);
            put64(directory, size);
            put64(directory, quint64(body.size()));
            put64(directory, offset);
        }
    }
    const quint64 directoryOffset = quint64(archive.size());
    archive += directory;
    if (anyZip64) {
        const quint64 recordOffset = quint64(archive.size());
        put32(archive, 0x06064b50);
        put64(archive, 44);
        put16(archive, 45);
        put16(archive, 45);
        put32(archive, 0);
        put32(archive, 0);
        put64(archive, entries.size());
        put64(archive, entries.size());
        put64(archive, quint64(directory.size()));
        put64(archive, directoryOffset);
        put32(archive, 0x07064b50);
        put32(archive, 0);
        put64(archive, recordOffset);
        put32(archive, 1);
    }
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, anyZip64 ? 0xffff : quint16(entries.size()));
    put16(archive, anyZip64 ? 0xffff : quint16(entries.size()));
    put32(archive, anyZip64 ? 0xffffffff : quint32(directory.size()));
    put32(archive, anyZip64 ? 0xffffffff : quint32(directoryOffset));
    put16(archive, 0);
    return archive;
}

// Bytes that compress somewhat, like samples: a counter with noise in the low bits.
QByteArray signalLike(qsizetype size, quint32 seed) {
    QByteArray data(size, Qt::Uninitialized);
    quint32 state = seed;
    for (qsizetype i = 0; i < size; i += 2) {
        state = state * 1664525u + 1013904223u;
        data[i] = char((i / 64) & 0xff);
        if (i + 1 < size)
            data[i + 1] = char((state >> 28) & 0x3);
    }
    return data;
}

FileDigest digestOf(const QByteArray &data) {
    return {data.size(), QString::fromLatin1(
                             QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex())};
}

// Each case runs twice: entries read back from what was written, and entries and the archive
// hashed together from one reading of the archive (as an import does, for its manifest).
class ZipExtractionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        archive = dir.path() + "/drop.zip";
        exportDir = dir.path() + "/export";
        QDir().mkpath(exportDir);
    }

    // Unpacks `bytes` as an archive; gives the failure's text, or nothing.
    std::optional<QString> extract(const QByteArray &bytes) {
        writeFile(archive, bytes);
        try {
            if (!GetParam()) {
                extractTopLevelEntries(archive, exportDir, &digests);
                return std::nullopt;
            }
            std::optional<FileDigest> archiveDigest;
            extractTopLevelEntries(archive, exportDir, &digests, &archiveDigest);
            EXPECT_EQ(archiveDigest, digestOf(bytes));
            return std::nullopt;
        } catch (const FileSystemError &failure) {
            return QString::fromUtf8(failure.what());
        }
    }

    QTemporaryDir dir;
    QString archive;
    QString exportDir;
    std::map<QString, FileDigest> digests;
};

TEST_P(ZipExtractionTest, EveryKindOfEntryArrivesWithItsDigest) {
    // The 24 MB deflated entry inflates over many pieces of input and output; entries with data
    // descriptors go through libzip. Several at once keep the workers busy.
    std::vector<FixtureEntry> entries{
        {.name = "stored.lmr", .data = signalLike(3 << 20, 1)},
        {.name = "deflated.lmr", .data = signalLike(2 << 20, 2), .deflate = true},
        {.name = "large.lmr", .data = signalLike(24 << 20, 3), .deflate = true},
        {.name = "empty.lmr"},
        {.name = "empty-deflated.lmr", .deflate = true},
        {.name = "described.lmr",
         .data = signalLike(100000, 4),
         .deflate = true,
         .dataDescriptor = true},
        {.name = "described-stored.lmr", .data = signalLike(70000, 5), .dataDescriptor = true},
        {.name = "wide.lmr", .data = signalLike(50000, 6), .zip64 = true},
        {.name = "wide-deflated.lmr", .data = signalLike(50000, 7), .deflate = true, .zip64 = true},
        {.name = "sub/skipped.lmr", .data = "in a folder"},
    };
    struct Case {
        const char *label;
        std::vector<FixtureEntry> entries;
    };
    std::vector<FixtureEntry> plain, withZip64;
    for (const FixtureEntry &entry : entries)
        (entry.zip64 ? withZip64 : plain).push_back(entry);
    for (const Case &c : {Case{"plain archive", plain}, Case{"ZIP64 archive", withZip64}}) {
        SCOPED_TRACE(c.label);
        QDir(exportDir).removeRecursively();
        QDir().mkpath(exportDir);
        digests.clear();
        ASSERT_EQ(extract(buildZip(c.entries)), std::nullopt);
        QStringList expected;
        for (const FixtureEntry &entry : c.entries) {
            if (entry.name.contains('/'))
                continue;
            expected << QString::fromLatin1(entry.name);
            const QString path = exportDir + "/" + QString::fromLatin1(entry.name);
            EXPECT_TRUE(readFile(path) == entry.data) << entry.name.constData();
            EXPECT_EQ(digests[QString::fromLatin1(entry.name)], digestOf(entry.data))
                << entry.name.constData();
        }
        expected.sort();
        EXPECT_EQ(entriesOf(exportDir), expected);
    }
}

TEST_P(ZipExtractionTest, BadEntriesFailWithoutLeavingPartFiles) {
    const QByteArray data = signalLike(300000, 9);
    const quint32 wrongCrc = crcOf(data) ^ 1;
    const QByteArray large = signalLike(24 << 20, 9);
    const QByteArray largeDeflated = rawDeflate(large);
    const auto size = quint32(data.size());
    struct Case {
        const char *label;
        QByteArray archive;
        QString reason;
    };
    const std::vector<Case> cases{
        {"stored entry, wrong CRC", buildZip({{.name = "a.lmr", .data = data, .crc = wrongCrc}}),
         "entry a.lmr: CRC error"},
        {"deflated entry, wrong CRC",
         buildZip({{.name = "a.lmr", .data = data, .deflate = true, .crc = wrongCrc}}),
         "entry a.lmr: CRC error"},
        {"large deflated entry, wrong CRC",
         buildZip({{.name = "a.lmr", .data = large, .deflate = true, .crc = 1234}}),
         "entry a.lmr: CRC error"},
        {"deflated entry cut short",
         buildZip({{.name = "a.lmr",
                    .data = large,
                    .deflate = true,
                    .body = largeDeflated.left(largeDeflated.size() / 2)}}),
         "entry a.lmr: Compressed data invalid"},
        {"deflated entry that is not deflate data",
         buildZip(
             {{.name = "a.lmr", .data = data, .deflate = true, .body = QByteArray(64, '\xff')}}),
         "entry a.lmr: Compressed data invalid"},
        {"stored entry declared larger",
         buildZip({{.name = "a.lmr", .data = data, .declaredSize = size + 1}}),
         "entry a.lmr: stored with"},
        {"deflated entry declared larger",
         buildZip({{.name = "a.lmr", .data = data, .deflate = true, .declaredSize = size + 1}}),
         "entry a.lmr: unpacks to a size other than the declared"},
        {"deflated entry declared smaller",
         buildZip({{.name = "a.lmr", .data = data, .deflate = true, .declaredSize = size - 1}}),
         "entry a.lmr: unpacks to a size other than the declared"},
        {"overlapping entries",
         buildZip({{.name = "a.lmr", .data = data}, {.name = "b.lmr", .data = data}}, true),
         "entries a.lmr and b.lmr overlap"},
        {"encrypted entry", buildZip({{.name = "a.lmr", .data = data, .encrypted = true}}),
         "entry a.lmr is encrypted, which is not supported"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(exportDir).removeRecursively();
        QDir().mkpath(exportDir);
        const std::optional<QString> failure = extract(c.archive);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->startsWith("Cannot read archive " + archive + ": "))
            << failure->toStdString();
        EXPECT_TRUE(failure->contains(c.reason)) << failure->toStdString();
        // Neither the entry's final name nor a temporary file of it.
        EXPECT_EQ(entriesOf(exportDir), QStringList{});
    }
}

TEST_P(ZipExtractionTest, EntriesBeforeAFailedOneStillArrive) {
    std::vector<FixtureEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back({.name = QByteArray("rec_") + QByteArray::number(i) + ".lmr",
                           .data = signalLike(1 << 20, quint32(i)),
                           .deflate = i % 2 == 1});
    entries[4].crc = 0;
    const std::optional<QString> failure = extract(buildZip(entries));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains("entry rec_4.lmr: CRC error")) << failure->toStdString();
    const QStringList arrived = entriesOf(exportDir);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(arrived.contains(QStringLiteral("rec_%1.lmr").arg(i)));
    EXPECT_FALSE(arrived.contains("rec_4.lmr"));
    for (const QString &name : arrived)
        EXPECT_FALSE(isPartialFileName(name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Hashing, ZipExtractionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "OneReading" : "ReadBack";
                         });

TEST(FileCopy, KernelCopyDigestsWhatWasWritten) {
    QTemporaryDir dir;
    // Over several kernel-copy pieces and read-back pieces, ending in a part piece.
    const QByteArray data = signalLike((40 << 20) + 12345, 11);
    writeFile(dir.path() + "/source.lmr", data);
    writeFile(dir.path() + "/copy.lmr", "an older file");
    FileDigest digest;
    copyFileReplacing(dir.path() + "/source.lmr", dir.path() + "/copy.lmr", &digest);
    EXPECT_EQ(digest, digestOf(data));
    EXPECT_TRUE(readFile(dir.path() + "/copy.lmr") == data);
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"copy.lmr", "source.lmr"}));
}

} // namespace
} // namespace qorvin
