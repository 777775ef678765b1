#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace qorvin {

// What a packet does: read or write, asked or answered.
enum class SmpOp : quint8 { read = 0, readAnswer = 1, write = 2, writeAnswer = 3 };

// The management groups and commands the recorder is asked about.
namespace smp {
inline constexpr quint16 kOsGroup = 0;
inline constexpr quint16 kImageGroup = 1;
inline constexpr quint16 kStatGroup = 2;
inline constexpr quint8 kEchoCommand = 0;
inline constexpr quint8 kDateTimeCommand = 4;
inline constexpr quint8 kResetCommand = 5;
inline constexpr quint8 kImageStateCommand = 0;
inline constexpr quint8 kImageUploadCommand = 1;
inline constexpr quint8 kStatReadCommand = 0;
} // namespace smp

// The eight bytes in front of every SMP packet's CBOR body, big-endian:
// res(3 bits) ver(2) op(3) | flags | data length (16) | group (16) | sequence | command.
struct SmpHeader {
    static constexpr qsizetype kSize = 8;

    // 0: the first protocol version (errors as "rc"); 1: the second (group errors as "err").
    quint8 version = 1;
    SmpOp op = SmpOp::read;
    quint8 flags = 0;
    quint16 length = 0;
    quint16 group = 0;
    quint8 sequence = 0;
    quint8 command = 0;

    QByteArray encode() const;
    // The header at the start of `bytes`; absent when there are fewer than eight bytes or the
    // reserved bits are set.
    static std::optional<SmpHeader> decode(QByteArrayView bytes);

    bool operator==(const SmpHeader &) const = default;
};

} // namespace qorvin
