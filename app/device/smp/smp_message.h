#pragma once

#include "device/smp/smp_header.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCborMap>
#include <QString>

#include <optional>
#include <variant>

namespace qorvin {

// One SMP packet: the header with its length set, then `body` as CBOR.
QByteArray smpRequest(SmpHeader header, const QCborMap &body);

struct SmpAnswer {
    SmpHeader header;
    QCborMap body;
};

// An answer packet read: its header and CBOR map body, or why it is not one (too short, the
// length disagrees, not CBOR, not a map, trailing bytes). Never throws.
std::variant<SmpAnswer, QString> readSmpAnswer(QByteArrayView packet);

// The error an answer body carries: a non-zero "rc" (first version, and protocol-level errors
// of the second) or an "err" map with "group" and "rc" (group errors of the second version).
// Absent for a success. The text names the code and the recorder's reason ("rsn") when given.
struct SmpAnswerError {
    // The protocol-level code, or the group-specific one when `group` is set.
    qint64 rc = 0;
    std::optional<qint64> group;
    QString text;
};
std::optional<SmpAnswerError> smpAnswerError(const QCborMap &body);

} // namespace qorvin
