/*
 * Feeds checkFirmwareImage and FirmwareImageFile files built on the spot and compares the answers
 * with the expected problem. mcubootImage lays out a valid image byte by byte, and changed damages
 * a copy of it in one field, so a damaged case differs from the accepted image by a single fault.
 * Other tests cover paths that hold no regular file, the size bound, and reading in pieces. The
 * files live in a temporary folder that goes away with the test.
 */
#include "device/firmware/firmware_image_check.h"
#include "device/firmware/firmware_image_file.h"

#include "files/sha256.h"
#include "support/simulated_recorder.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace qorvin {
namespace {

using Problem = FirmwareImageProblem;

// Little-endian whatever the byte order of the host, as the image stores its fields. The caller
// must see to it that offset + 2 lies within bytes. data() detaches a shared QByteArray first, so
// other copies keep their content.
void putU16(QByteArray &bytes, qsizetype offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

void putU32(QByteArray &bytes, qsizetype offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// An MCUboot image as the bootloader lays it out: a 32-byte header, the body, an optional
// protected TLV area and the TLV area with one SHA-256 entry (its value is not checked here).
QByteArray mcubootImage(int bodySize, int protectedEntryBytes = 0) {
    QByteArray header(32, '\0');
    putU32(header, 0, 0x96f3b83d);
    putU16(header, 8, 32);
    // The size in the header counts the area's own 4 bytes of info as well: 12 bytes of entries
    // give 16. Zero means that there is no such area, not an empty one.
    const int protectedSize = protectedEntryBytes ? protectedEntryBytes + 4 : 0;
    putU16(header, 10, static_cast<quint16>(protectedSize));
    putU32(header, 12, static_cast<quint32>(bodySize));
    header[20] = 2; // version 2.0.0
    QByteArray image = header + QByteArray(bodySize, '\x5a');
    if (protectedSize) {
        QByteArray area(protectedSize, '\x11');
        putU16(area, 0, 0x6908);
        putU16(area, 2, static_cast<quint16>(protectedSize));
        image += area;
    }
    // 4 bytes of info, 4 bytes of entry head and a 32-byte value make 40, and the total written at
    // offset 2 includes the info itself.
    QByteArray tlvs(4 + 4 + 32, '\x22');
    putU16(tlvs, 0, 0x6907);
    putU16(tlvs, 2, static_cast<quint16>(tlvs.size()));
    putU16(tlvs, 4, 0x10);
    putU16(tlvs, 6, 32);
    return image + tlvs;
}

// Takes the bytes by value, so the image shared by the cases stays whole.
QByteArray changed(QByteArray bytes, const std::function<void(QByteArray &)> &change) {
    change(bytes);
    return bytes;
}

TEST(FirmwareImageCheck, OnlyAnImageThatFitsItsFilePasses) {
    QTemporaryDir dir;
    const QByteArray image = mcubootImage(4096);
    const qsizetype tlvStart = 32 + 4096;
    struct Case {
        const char *what;
        QByteArray content;
        Problem problem;
    };
    // The size fields are judged against the file. 0xfffffff0 plus the 32-byte header wraps to 16
    // in 32-bit arithmetic, so a sum that narrow would let the huge body through. A TLV total of 4
    // covers just the info, and a protected size of 16 calls for the magic 0x6908 at an offset
    // where 0x6907 stands.
    const std::vector<Case> cases{
        {"an image", image, Problem::none},
        {"an image with a protected TLV area", mcubootImage(4096, 12), Problem::none},
        {"an image padded to its slot", image + QByteArray(8192, '\xff'), Problem::none},
        {"a text file", "This is not firmware, only a note.\n", Problem::notAnImage},
        {"an empty file", "", Problem::notAnImage},
        {"shorter than a header", image.left(20), Problem::notAnImage},
        {"another magic number", changed(image, [](QByteArray &b) { b[0] = 0; }),
         Problem::notAnImage},
        {"a header size smaller than the header",
         changed(image, [](QByteArray &b) { putU16(b, 8, 16); }), Problem::notAnImage},
        {"no body", changed(image, [](QByteArray &b) { putU32(b, 12, 0); }), Problem::notAnImage},
        {"a body larger than the file",
         changed(image, [](QByteArray &b) { putU32(b, 12, 0xfffffff0); }), Problem::notAnImage},
        {"cut short", image.left(image.size() - 10), Problem::notAnImage},
        {"no TLV area", image.left(tlvStart), Problem::notAnImage},
        {"a TLV area longer than the file",
         changed(image, [&](QByteArray &b) { putU16(b, tlvStart + 2, 400); }), Problem::notAnImage},
        {"a TLV area without entries",
         changed(image, [&](QByteArray &b) { putU16(b, tlvStart + 2, 4); }), Problem::notAnImage},
        {"a protected area the header names but the file lacks",
         changed(image, [](QByteArray &b) { putU16(b, 10, 16); }), Problem::notAnImage},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("firmware.bin"));
        test::writeFile(path, c.content);
        EXPECT_EQ(checkFirmwareImage(path), c.problem) << c.what;
    }

    const QString made = dir.filePath(QStringLiteral("made by the image tool.bin"));
    test::makeFirmwareImage(made, QStringLiteral("2.0.0"));
    EXPECT_EQ(checkFirmwareImage(made), Problem::none);
}

TEST(FirmwareImageCheck, FilesThatAreNoImageFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.bin"));
    QDir().mkpath(folder);
    const QString fifo = dir.filePath(QStringLiteral("pipe.bin"));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a check
    // that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Sparse: a size, no blocks.
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    test::writeFile(huge, mcubootImage(4096));
    ASSERT_TRUE(QFile::resize(huge, 200LL * 1024 * 1024));
    const QString atTheBound = dir.filePath(QStringLiteral("bound.bin"));
    test::writeFile(atTheBound, mcubootImage(4096));
    // Growing the file appends zeros after the TLV area, which count as padding. Two files one
    // byte apart pin the bound as inclusive.
    ASSERT_TRUE(QFile::resize(atTheBound, kLargestFirmwareImage));
    const QString pastTheBound = dir.filePath(QStringLiteral("past.bin"));
    test::writeFile(pastTheBound, mcubootImage(4096));
    ASSERT_TRUE(QFile::resize(pastTheBound, kLargestFirmwareImage + 1));

    struct Case {
        const char *what;
        QString path;
        Problem problem;
    };
    const std::vector<Case> cases{
        {"missing", dir.filePath(QStringLiteral("missing.bin")), Problem::unreadable},
        {"a folder", folder, Problem::unreadable},
        {"a FIFO (never waited on)", fifo, Problem::unreadable},
        {"200 MB", huge, Problem::tooLarge},
        {"an image padded to the largest size taken", atTheBound, Problem::none},
        {"one byte more", pastTheBound, Problem::tooLarge},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkFirmwareImage(c.path), c.problem) << c.what;
}

TEST(FirmwareImageFile, ReadsInBoundedPieces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    QByteArray content(300 * 1024 + 123, Qt::Uninitialized);
    // The fixed seed gives the same 307323 bytes on every run, so a failure can be repeated.
    // Random content shows swapped or repeated pieces that a constant filler would hide.
    QRandomGenerator random(7);
    for (char &byte : content)
        byte = static_cast<char>(random.bounded(256));
    test::writeFile(path, content);

    const FirmwareImageFile file(path);
    ASSERT_EQ(file.problem(), FirmwareImageFile::Problem::none);
    EXPECT_EQ(file.size(), content.size());
    QByteArray joined;
    // The next offset is the number of bytes gathered so far, and an empty piece marks the end. A
    // read that came back empty too early would end the loop and fail the comparison below.
    for (;;) {
        // Asked for far more than a piece, each read gives at most one.
        const QByteArray piece = file.read(joined.size(), 1 << 20);
        EXPECT_LE(piece.size(), kFirmwareImagePiece);
        if (piece.isEmpty())
            break;
        joined += piece;
    }
    EXPECT_EQ(joined, content);
    // A read across the end gives what is left, 3 bytes of the 10 asked for; one that starts past
    // the end gives nothing.
    EXPECT_EQ(file.read(content.size() - 3, 10), content.right(3));
    EXPECT_TRUE(file.read(content.size() + 5, 10).isEmpty());
    Sha256 whole;
    whole.update(content.constData(), content.size());
    EXPECT_EQ(file.sha256(), whole.hexDigest());
}

} // namespace
} // namespace qorvin
