#include "device/smp/smp_crc16.h"
#include "device/smp/smp_header.h"
#include "device/smp/smp_message.h"
#include "device/smp/smp_serial_frames.h"

#include <QCborArray>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// An echo request of the first protocol version, sequence 0, body {"d": "hello"}:
// header 02 00 00 09 00 00 00 00, then the CBOR map a1 61 64 65 68 65 6c 6c 6f.
const QByteArray kEchoPacket = hex("0200000900000000a161646568656c6c6f");
// On the line: 06 09, base64 of (length 0x0013, the packet, CRC 0x256f), newline.
const QByteArray kEchoFrame = QByteArray("\x06\x09"
                                         "ABMCAAAJAAAAAKFhZGVoZWxsbyVv\n");

TEST(SmpCrc16, MatchesTheCcittCheckValuesWithZeroStart) {
    EXPECT_EQ(smpCrc16("123456789"), 0x31c3);
    EXPECT_EQ(smpCrc16(kEchoPacket), 0x256f);
    EXPECT_EQ(smpCrc16(""), 0x0000);
    // Fed in pieces, the sum is the same.
    EXPECT_EQ(smpCrc16("6789", smpCrc16("12345")), 0x31c3);
}

TEST(SmpHeaderTest, EncodesAndDecodesEveryFieldBigEndian) {
    const SmpHeader header{.version = 1,
                           .op = SmpOp::write,
                           .flags = 0,
                           .length = 0x0102,
                           .group = 0x0040,
                           .sequence = 0x2a,
                           .command = 5};
    EXPECT_EQ(header.encode(), hex("0a00010200402a05"));
    EXPECT_EQ(SmpHeader::decode(hex("0a00010200402a05")), header);
    EXPECT_EQ(SmpHeader::decode(hex("0300000000010700"))->op, SmpOp::writeAnswer);
    EXPECT_EQ(SmpHeader::decode(hex("0300000000010700"))->version, 0);
    // Too short, or reserved bits set.
    EXPECT_FALSE(SmpHeader::decode(hex("0a000102004000")));
    EXPECT_FALSE(SmpHeader::decode(hex("2a00010200402a05")));
}

TEST(SmpFrames, AShortPacketIsOneFrameByteForByte) {
    const SmpHeader header{.version = 0, .op = SmpOp::write, .group = 0, .command = 0};
    QCborMap body;
    body.insert(QLatin1String("d"), QLatin1String("hello"));
    EXPECT_EQ(smpRequest(header, body), kEchoPacket);
    EXPECT_EQ(encodeSmpFrames(kEchoPacket), QList<QByteArray>{kEchoFrame});

    SmpFrameDecoder decoder;
    decoder.feed(kEchoFrame);
    ASSERT_TRUE(decoder.hasPacket());
    EXPECT_EQ(decoder.takePacket(), kEchoPacket);
    EXPECT_EQ(decoder.takeFaults().count, 0);
}

TEST(SmpFrames, ALongPacketIsCutIntoFramesWithinTheLineLimit) {
    QByteArray packet;
    for (int i = 0; i < 200; ++i)
        packet.append(static_cast<char>(i));
    const QList<QByteArray> frames = encodeSmpFrames(packet);
    // 204 raw bytes are 272 base64 characters: 124 + 124 + 24.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_TRUE(frames[0].startsWith("\x06\x09"));
    EXPECT_TRUE(frames[1].startsWith("\x04\x14"));
    EXPECT_TRUE(frames[2].startsWith("\x04\x14"));
    for (const QByteArray &frame : frames) {
        EXPECT_LE(frame.size(), 127);
        EXPECT_TRUE(frame.endsWith('\n'));
    }
    EXPECT_EQ(frames[0].size(), 127);
    // The length (0x00ca) leads the first frame, the CRC (0x15a1) ends the last.
    EXPECT_TRUE(frames[0].sliced(2).startsWith("AMoAAQID"));
    EXPECT_EQ(QByteArray::fromBase64(frames[2].sliced(2).chopped(1)).right(2), hex("15a1"));

    // Delivered a byte at a time, with console text between the frames.
    SmpFrameDecoder decoder;
    const QByteArray line = "uart:~$ \n" + frames[0] + "log line\r\n" + frames[1] + frames[2];
    for (const char byte : line)
        decoder.feed(QByteArrayView(&byte, 1));
    ASSERT_TRUE(decoder.hasPacket());
    EXPECT_EQ(decoder.takePacket(), packet);
    EXPECT_FALSE(decoder.hasPacket());

    // A smaller limit gives more frames, still each on its own line.
    const QList<QByteArray> small = encodeSmpFrames(packet, 31);
    for (const QByteArray &frame : small)
        EXPECT_LE(frame.size(), 31);
    SmpFrameDecoder again;
    again.feed(small.join());
    EXPECT_EQ(again.takePacket(), packet);

    EXPECT_TRUE(encodeSmpFrames(QByteArray(0xffff, 'x')).isEmpty());
}

TEST(SmpFrames, DamagedFramesAreDroppedWithAReason) {
    QByteArray badCrc = kEchoFrame;
    badCrc.replace("yVv", "yVw"); // last CRC byte 0x6f -> 0x70
    QByteArray longLength = QByteArray("\x06\x09") + hex("0010").toBase64() + '\n';
    const struct {
        const char *name;
        QByteArray line;
        const char *fault;
    } cases[] = {
        {"bad checksum", badCrc, "checksum mismatch"},
        {"not base64",
         QByteArray("\x06\x09"
                    "AB*C\n"),
         "frame is not base64"},
        {"continuation first",
         QByteArray("\x04\x14"
                    "AAAA\n"),
         "continuation without a packet"},
        {"overrun", QByteArray("\x06\x09") + hex("0002aabbccdd").toBase64() + '\n',
         "packet longer than its length"},
        {"cut short", longLength + kEchoFrame, "packet cut short by a new one"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmpFrameDecoder decoder;
        decoder.feed(c.line);
        const SmpFaults faults = decoder.takeFaults();
        EXPECT_EQ(faults.count, 1);
        EXPECT_EQ(faults.last, QString::fromLatin1(c.fault));
        // After the fault, a good frame still comes through (the cut-short case has it).
        if (!decoder.hasPacket())
            decoder.feed(kEchoFrame);
        ASSERT_TRUE(decoder.hasPacket());
        EXPECT_EQ(decoder.takePacket(), kEchoPacket);
    }

    // A flood of damaged frames costs a count and the last one, however long it goes on.
    SmpFrameDecoder flooded;
    QByteArray flood;
    for (int i = 0; i < 100'000; ++i)
        flood += badCrc;
    flooded.feed(flood);
    flooded.feed(QByteArray("\x04\x14"
                            "AAAA\n"));
    const SmpFaults faults = flooded.takeFaults();
    EXPECT_EQ(faults.count, 100'001);
    EXPECT_EQ(faults.last, "continuation without a packet");
    EXPECT_EQ(faults.lastFrame, QByteArray("\x04\x14"
                                           "AAAA"));
    EXPECT_EQ(flooded.takeFaults().count, 0);

    // An endless line without newline is skipped, not kept.
    SmpFrameDecoder decoder;
    decoder.feed(QByteArray(SmpFrameDecoder::kMaxLine + 10, 'x'));
    decoder.feed("\n" + kEchoFrame);
    EXPECT_EQ(decoder.takePacket(), kEchoPacket);
}

TEST(SmpAnswers, ReadsHeaderAndMapAndRefusesWhatIsNot) {
    // Answer to an echo: op 3, group 0, sequence 7, body {"r": "hi"} (a1 61 72 62 68 69).
    const auto good = readSmpAnswer(hex("0b00000600000700a16172626869"));
    ASSERT_TRUE(std::holds_alternative<SmpAnswer>(good));
    const SmpAnswer &answer = std::get<SmpAnswer>(good);
    EXPECT_EQ(answer.header.op, SmpOp::writeAnswer);
    EXPECT_EQ(answer.header.sequence, 7);
    EXPECT_EQ(answer.body.value(QLatin1String("r")).toString(), QLatin1String("hi"));

    const struct {
        const char *name;
        QByteArray packet;
        const char *reason;
    } bad[] = {
        {"short", hex("0b0000"), "answer without a valid header"},
        {"length", hex("0b00000700000700a16172626869"), "disagrees with its header"},
        {"not cbor", hex("0b00000100000700ff"), "not CBOR"},
        {"not a map", hex("0b0000010000070001"), "not a map"},
        {"trailing", hex("0b00000200000700a000"), "bytes after"},
        {"truncated map", hex("0b00000200000700a161"), "not CBOR"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        const auto read = readSmpAnswer(c.packet);
        ASSERT_TRUE(std::holds_alternative<QString>(read));
        EXPECT_TRUE(std::get<QString>(read).contains(QLatin1String(c.reason)))
            << std::get<QString>(read).toStdString();
    }
}

TEST(SmpAnswers, ErrorsOfBothVersionsBecomeTexts) {
    QCborMap groupError;
    groupError.insert(QLatin1String("group"), 1);
    groupError.insert(QLatin1String("rc"), 4);
    const struct {
        const char *name;
        QCborMap body;
        bool error;
        const char *text;
    } cases[] = {
        {"empty map is success", QCborMap(), false, ""},
        {"rc 0 is success", QCborMap{{QLatin1String("rc"), 0}}, false, ""},
        {"first version",
         QCborMap{{QLatin1String("rc"), 8}, {QLatin1String("rsn"), QLatin1String("no stats")}},
         true, "the recorder answered: command not supported (rc 8) (no stats)"},
        {"unknown code", QCborMap{{QLatin1String("rc"), 99}}, true,
         "the recorder answered: error (rc 99)"},
        {"second version", QCborMap{{QLatin1String("err"), groupError}}, true,
         "the recorder's image management answered error 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SmpAnswerError> error = smpAnswerError(c.body);
        ASSERT_EQ(error.has_value(), c.error);
        if (error) {
            EXPECT_EQ(error->text, QString::fromLatin1(c.text));
        }
    }
    EXPECT_EQ(smpAnswerError(QCborMap{{QLatin1String("err"), groupError}})->group, 1);
}

} // namespace
} // namespace qorvin
