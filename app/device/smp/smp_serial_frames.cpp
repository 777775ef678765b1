#include "device/smp/smp_serial_frames.h"

#include "device/smp/smp_crc16.h"

#include <utility>

namespace qorvin {

namespace {

QByteArrayView marker(const char (&bytes)[2]) {
    return QByteArrayView(bytes, 2);
}

} // namespace

QList<QByteArray> encodeSmpFrames(QByteArrayView packet, qsizetype frameLimit) {
    if (packet.size() + 2 > 0xffff)
        return {};
    const quint16 length = static_cast<quint16>(packet.size() + 2);
    const quint16 crc = smpCrc16(packet);
    QByteArray raw;
    raw.reserve(packet.size() + 4);
    raw.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xff));
    raw.append(packet.data(), packet.size());
    raw.append(static_cast<char>(crc >> 8)).append(static_cast<char>(crc & 0xff));
    const QByteArray text = raw.toBase64();

    // Marker and newline take three bytes; base64 comes in groups of four characters.
    const qsizetype perFrame = qMax<qsizetype>(4, (frameLimit - 3) / 4 * 4);
    QList<QByteArray> frames;
    for (qsizetype at = 0; at < text.size(); at += perFrame) {
        QByteArray frame;
        frame.reserve(perFrame + 3);
        frame.append(at == 0 ? marker(smp::kPacketStart) : marker(smp::kContinuation));
        frame.append(text.mid(at, perFrame));
        frame.append('\n');
        frames.append(frame);
    }
    return frames;
}

void SmpFrameDecoder::feed(QByteArrayView bytes) {
    for (const char byte : bytes) {
        if (byte == '\n') {
            if (!skippingLine_)
                frame(line_);
            line_.clear();
            skippingLine_ = false;
            continue;
        }
        if (skippingLine_)
            continue;
        if (line_.size() >= kMaxLine) {
            line_.clear();
            skippingLine_ = true;
            continue;
        }
        line_.append(byte);
    }
}

void SmpFrameDecoder::frame(QByteArrayView line) {
    if (line.endsWith('\r'))
        line.chop(1);
    const bool start = line.startsWith(marker(smp::kPacketStart));
    const bool continuation = line.startsWith(marker(smp::kContinuation));
    if (!start && !continuation)
        return;
    if (start) {
        if (underWay_)
            fault(QStringLiteral("packet cut short by a new one"), line);
        assembling_.clear();
        underWay_ = true;
    } else if (!underWay_) {
        fault(QStringLiteral("continuation without a packet"), line);
        return;
    }
    const auto decoded = QByteArray::fromBase64Encoding(line.sliced(2).toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        fault(QStringLiteral("frame is not base64"), line);
        underWay_ = false;
        return;
    }
    assembling_.append(*decoded);
    if (assembling_.size() < 2)
        return;
    const qsizetype length =
        (static_cast<quint8>(assembling_[0]) << 8) | static_cast<quint8>(assembling_[1]);
    const qsizetype received = assembling_.size() - 2;
    if (received < length)
        return;
    underWay_ = false;
    if (received > length || length < 2) {
        fault(QStringLiteral("packet longer than its length"), line);
        return;
    }
    const QByteArrayView body = QByteArrayView(assembling_).sliced(2, length - 2);
    const quint16 sent = static_cast<quint16>((static_cast<quint8>(assembling_[length]) << 8) |
                                              static_cast<quint8>(assembling_[length + 1]));
    if (smpCrc16(body) != sent) {
        fault(QStringLiteral("checksum mismatch"), line);
        return;
    }
    // Nobody is reading: keep the newest few, not everything a chatty line sends.
    if (packets_.size() >= kMaxQueued)
        packets_.removeFirst();
    packets_.append(body.toByteArray());
}

void SmpFrameDecoder::fault(const QString &text, QByteArrayView line) {
    ++faults_.count;
    faults_.last = text;
    faults_.lastFrame = line.first(qMin(line.size(), kFaultExcerpt)).toByteArray();
}

SmpFaults SmpFrameDecoder::takeFaults() {
    return std::exchange(faults_, SmpFaults{});
}

void SmpFrameDecoder::reset() {
    line_.clear();
    skippingLine_ = false;
    assembling_.clear();
    underWay_ = false;
}

} // namespace qorvin
