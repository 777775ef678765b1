#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace qorvin {

// SMP packets on a serial line. A packet travels as its 16-bit big-endian length (body plus
// checksum), the body and the body's CRC-16, base64-encoded and cut into newline-ended frames
// of at most `frameLimit` bytes: the first starts with 0x06 0x09, every further one with
// 0x04 0x14.
namespace smp {
inline constexpr qsizetype kFrameLimit = 127;
inline constexpr char kPacketStart[] = {0x06, 0x09};
inline constexpr char kContinuation[] = {0x04, 0x14};
} // namespace smp

// The frames that carry `packet`, each with its marker and final newline. The base64 text is cut
// at multiples of four characters, so every frame decodes on its own. Empty when the packet
// does not fit the 16-bit length.
QList<QByteArray> encodeSmpFrames(QByteArrayView packet, qsizetype frameLimit = smp::kFrameLimit);

// Damaged frames seen since they were last taken: how many, and the last one. A line that
// sends nothing but damage costs a count, not a list.
struct SmpFaults {
    qint64 count = 0;
    // Why the last one was dropped ("checksum mismatch", ...).
    QString last;
    // The first bytes of the last one's line.
    QByteArray lastFrame;
};

// Collects packets from the bytes a serial line delivers, in whatever pieces they arrive.
// Lines without a frame marker (console output sharing the line) are skipped; a continuation
// without a packet under way, a frame that is not base64, a length overrun or a checksum
// mismatch drops the packet under way and is counted as a fault.
class SmpFrameDecoder {
public:
    // A line longer than this is not a frame; it is skipped up to its end.
    static constexpr qsizetype kMaxLine = 4096;
    static constexpr qsizetype kMaxQueued = 16;
    // How much of a damaged frame is kept to show.
    static constexpr qsizetype kFaultExcerpt = 48;

    // Takes more bytes; complete packets (body without length and checksum) are queued.
    void feed(QByteArrayView bytes);
    bool hasPacket() const { return !packets_.isEmpty(); }
    QByteArray takePacket() { return packets_.takeFirst(); }
    // Faults seen since the last call; cleared.
    SmpFaults takeFaults();
    // Forgets a packet under way and any partial line.
    void reset();

private:
    void frame(QByteArrayView line);
    void fault(const QString &text, QByteArrayView line);

    QByteArray line_;
    bool skippingLine_ = false;
    QByteArray assembling_;
    bool underWay_ = false;
    QList<QByteArray> packets_;
    SmpFaults faults_;
};

} // namespace qorvin
