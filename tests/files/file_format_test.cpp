/*
 * Writes small recordings built by lmrFile into a temporary folder and checks what the header
 * reader makes of them. The tests start with the integer decoding, go on to FileFormat, which
 * reads the header while it is constructed and leaves its file at the payload, and end with
 * extractMetadata, which picks one recording of a folder and returns its CPU id in two text forms.
 * Header length depends on the version: 16 bytes for 0 and 1, 24 for 2 and 32 for 3. Each kind of
 * bad input has its own exception type, and the tests pin which one the caller gets.
 */
#include "files/file_format.h"

#include "files/file_system_error.h"
#include "files/job_exception.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::littleEndian;
using test::lmrFile;
using test::LmrHeader;

class FileFormatTest : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &content) {
        const QString path = dir.path() + "/" + name;
        test::writeFile(path, content);
        return path;
    }
    QTemporaryDir dir;
};

// Widths below eight bytes are read as unsigned, so four ff bytes give 4294967295, while eight ff
// bytes fill the qint64 and give -1. The position check matters because fields are read one after
// another: a read must consume exactly its own length.
TEST(ReadInt, DecodesLittleEndianByWidth) {
    struct Case {
        QByteArray bytes;
        int length;
        qint64 expected;
    };
    const std::vector<Case> cases{
        {QByteArray::fromHex("ff"), 1, 255},
        {QByteArray::fromHex("3412"), 2, 0x1234},
        {QByteArray::fromHex("ffffffff"), 4, 0xFFFFFFFFLL},
        {QByteArray::fromHex("0302 01ff"), 4, 0xFF010203LL},
        {QByteArray::fromHex("ffffffffffffffff"), 8, -1},
        {QByteArray::fromHex("1032547698badc0e"), 8, 0x0EDCBA9876543210LL},
    };
    for (const Case &c : cases) {
        QByteArray data = c.bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(readInt(buffer, c.length), c.expected) << c.bytes.toHex().toStdString();
        EXPECT_EQ(buffer.pos(), c.length);
    }
}

// The buffer holds 16 bytes, so even length 16 could be served; the refusal is about the length
// itself. A supported length with too little data, 4 wanted and 3 present, is a different failure:
// EOFError.
TEST(ReadInt, RefusesOtherLengthsAndShortInput) {
    QByteArray data(16, '\0');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    for (int length : {0, 3, 5, 16}) {
        try {
            readInt(buffer, length);
            ADD_FAILURE() << "length " << length << " accepted";
        } catch (const std::invalid_argument &error) {
            EXPECT_EQ(std::string(error.what()), "Unsupported length: " + std::to_string(length));
        }
    }
    QByteArray three(3, '\0');
    QBuffer shortBuffer(&three);
    shortBuffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(readInt(shortBuffer, 4), EOFError);
}

// A field that the version lacks reads as zero even though the fixture was given a value: cpuid 99
// comes back as 0 for versions 0 and 1, and version 2 ignores the software version. In version 3
// the top byte of that number is dropped, so 0xFF010203 becomes 1, 2, 3.
TEST_F(FileFormatTest, ReadsEveryVersionUpToItsPayload) {
    struct Case {
        quint32 version;
        qint64 cpuid;
        quint32 sw;
        qint64 payloadAddress;
        qint64 expectedCpuid;
        QMap<QString, int> expectedSw;
    };
    const QMap<QString, int> zero{{"major", 0}, {"minor", 0}, {"patch", 0}};
    const std::vector<Case> cases{
        {0, 99, 0, 16, 0, zero},
        {1, 99, 0, 16, 0, zero},
        {2, 0x5EADBEEF00000000LL, 0x010203, 24, 0x5EADBEEF00000000LL, zero},
        {3, 42, 0xFF010203u, 32, 42, {{"major", 1}, {"minor", 2}, {"patch", 3}}},
    };
    for (const Case &c : cases) {
        const QString path = write(QStringLiteral("v%1.lmr").arg(c.version),
                                   lmrFile({"LMR1", c.version, 1000, c.cpuid, c.sw}, "PAYLOAD"));
        FileFormat header(path);
        SCOPED_TRACE(c.version);
        EXPECT_EQ(header.fileVersion(), c.version);
        EXPECT_EQ(header.cpuid(), c.expectedCpuid);
        EXPECT_EQ(header.swVersion(), c.expectedSw);
        EXPECT_EQ(header.payloadAddress(), c.payloadAddress);
        EXPECT_EQ(header.file().pos(), c.payloadAddress);
        EXPECT_EQ(header.file().readAll(), QByteArray("PAYLOAD"));
        EXPECT_EQ(header.magicNumber(), QByteArray("LMR1"));
    }
}

TEST_F(FileFormatTest, HeaderExactlyAsLongAsItsVersionNeedsIsEnough) {
    const QByteArray v1 = lmrFile({"LMR1", 1, 0, 0, 0});
    ASSERT_EQ(v1.size(), 16);
    EXPECT_EQ(FileFormat(write("v1.lmr", v1)).payloadAddress(), 16);
}

TEST_F(FileFormatTest, TruncatedHeadersFailWithEndOfFile) {
    // Besides the empty file, each version is cut one byte short of its full length. Version 3 is
    // also cut to 28 bytes, which shows that its last four bytes are required too.
    const std::vector<QByteArray> truncated{
        {},
        lmrFile({"LMR1", 1, 0, 0, 0}).left(15),
        lmrFile({"LMR1", 2, 0, 7, 0}).left(23),
        lmrFile({"LMR1", 3, 0, 7, 0}).left(31),
        lmrFile({"LMR1", 3, 0, 7, 0}).left(28),
    };
    for (const QByteArray &bytes : truncated)
        EXPECT_THROW(FileFormat(write("short.lmr", bytes)), EOFError) << bytes.size();
}

TEST_F(FileFormatTest, VersionAboveThreeIsRefused) {
    // 0xFFFFFFFF would be -1 as a signed number and pass a plain "above three" test, so the
    // version has to be compared as unsigned. The 32 extra bytes keep a short file from being the
    // reason for the failure.
    for (quint32 version : {4u, 0xFFFFFFFFu}) {
        try {
            FileFormat(write("bad.lmr", lmrFile({"LMR1", version, 0, 0, 0}) + QByteArray(32, 0)));
            ADD_FAILURE() << "version " << version << " accepted";
        } catch (const InvalidFileError &error) {
            EXPECT_EQ(error.message(), "Wrong File version");
        }
    }
}

TEST_F(FileFormatTest, InitialTimeIsUtcMillisecondsShownInLocalTime) {
    FileFormat epoch(write("t0.lmr", lmrFile({"LMR1", 1, 0, 0, 0})));
    EXPECT_EQ(epoch.initialTime().toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(epoch.initialTime().timeSpec(), Qt::LocalTime);

    FileFormat later(write("t1.lmr", lmrFile({"LMR1", 1, 1718000000123LL, 0, 0})));
    EXPECT_EQ(later.initialTime().toMSecsSinceEpoch(), 1718000000123LL);
}

TEST_F(FileFormatTest, MissingFileFailsWithFileSystemError) {
    EXPECT_THROW(FileFormat(dir.path() + "/absent.lmr"), FileSystemError);
}

// The long form is 16 upper-case hex digits padded with zeros. The short form is the low 32 bits
// as an unsigned decimal: 0x0EDCBA9876543210 keeps 0x76543210, which is 1985229328, and -1 gives
// 4294967295.
TEST(CpuId, LongAndShortForms) {
    struct Case {
        qint64 cpuid;
        QString longForm;
        QString shortForm;
    };
    const std::vector<Case> cases{
        {0x5EADBEEF00000000LL, "5EADBEEF00000000", "0"},
        {0x0EDCBA9876543210LL, "0EDCBA9876543210", "1985229328"},
        {0, "0000000000000000", "0"},
        {0xFFFFFFFFLL, "00000000FFFFFFFF", "4294967295"},
        {-1, "FFFFFFFFFFFFFFFF", "4294967295"},
    };
    for (const Case &c : cases) {
        const LmrMetadata metadata = lmrMetadataOf(c.cpuid);
        EXPECT_EQ(metadata.cpuIdLong, c.longForm);
        EXPECT_EQ(metadata.cpuId, c.shortForm);
        EXPECT_EQ(QString::number(getCpuId(c.cpuid)), c.shortForm);
    }
}

// The recording b.lmr is written first and 0-other.txt sorts ahead of both, so neither creation
// order nor plain name order over all files would give the expected id.
TEST_F(FileFormatTest, ExtractMetadataReadsTheFirstRecordingByName) {
    write("b.lmr", lmrFile({"LMR1", 3, 0, 0x1111, 0}));
    write("a.lmr", lmrFile({"LMR1", 3, 0, 0x0EDCBA9876543210LL, 0}));
    write("0-other.txt", "not a recording");
    const LmrMetadata metadata = extractMetadata(dir.path());
    EXPECT_EQ(metadata.cpuIdLong, "0EDCBA9876543210");
    EXPECT_EQ(metadata.cpuId, "1985229328");
}

// The suffix is matched by case, so a folder holding only REC.LMR counts as having no recordings.
TEST_F(FileFormatTest, ExtractMetadataWithoutRecordingsFails) {
    write("REC.LMR", lmrFile({"LMR1", 3, 0, 1, 0}));
    try {
        extractMetadata(dir.path());
        ADD_FAILURE() << "no failure";
    } catch (const JobException &error) {
        EXPECT_EQ(error.text(), "Exception: No files");
    }
}

// The file has 20 of the 32 bytes that version 3 needs. The EOFError reaches the caller instead of
// being turned into empty metadata.
TEST_F(FileFormatTest, ExtractMetadataPassesHeaderFailuresOn) {
    write("a.lmr", lmrFile({"LMR1", 3, 0, 1, 0}).left(20));
    EXPECT_THROW(extractMetadata(dir.path()), EOFError);
}

} // namespace
} // namespace qorvin
