#include "device/smp/smp_message.h"

#include <QCborStreamReader>
#include <QCborValue>

namespace qorvin {

namespace {

// The protocol-level codes every group shares.
QString protocolCodeName(qint64 rc) {
    switch (rc) {
    case 1:
        return QStringLiteral("unknown error");
    case 2:
        return QStringLiteral("out of memory");
    case 3:
        return QStringLiteral("invalid value");
    case 4:
        return QStringLiteral("timed out");
    case 5:
        return QStringLiteral("no such entry");
    case 6:
        return QStringLiteral("wrong state for this command");
    case 7:
        return QStringLiteral("message too large");
    case 8:
        return QStringLiteral("command not supported");
    case 9:
        return QStringLiteral("data corrupt");
    case 10:
        return QStringLiteral("busy");
    case 11:
        return QStringLiteral("access denied");
    case 12:
        return QStringLiteral("protocol version too old");
    case 13:
        return QStringLiteral("protocol version too new");
    default:
        return QStringLiteral("error");
    }
}

QString groupName(qint64 group) {
    switch (group) {
    case 0:
        return QStringLiteral("os");
    case 1:
        return QStringLiteral("image");
    case 2:
        return QStringLiteral("statistics");
    default:
        return QStringLiteral("group %1").arg(group);
    }
}

} // namespace

QByteArray smpRequest(SmpHeader header, const QCborMap &body) {
    const QByteArray data = body.toCborValue().toCbor();
    header.length = static_cast<quint16>(data.size());
    return header.encode() + data;
}

std::variant<SmpAnswer, QString> readSmpAnswer(QByteArrayView packet) {
    const std::optional<SmpHeader> header = SmpHeader::decode(packet);
    if (!header)
        return QStringLiteral("answer without a valid header");
    if (packet.size() - SmpHeader::kSize != header->length)
        return QStringLiteral("answer length %1 disagrees with its header (%2)")
            .arg(packet.size() - SmpHeader::kSize)
            .arg(header->length);
    const QByteArray data = packet.sliced(SmpHeader::kSize).toByteArray();
    QCborStreamReader reader(data);
    const QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError)
        return QStringLiteral("answer is not CBOR: ") + reader.lastError().toString();
    if (reader.currentOffset() != data.size())
        return QStringLiteral("answer has bytes after its CBOR body");
    if (!value.isMap())
        return QStringLiteral("answer body is not a map");
    return SmpAnswer{*header, value.toMap()};
}

std::optional<SmpAnswerError> smpAnswerError(const QCborMap &body) {
    const QString reason = body.value(QLatin1String("rsn")).toString();
    const auto withReason = [&reason](QString text) {
        return reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')');
    };
    const QCborValue err = body.value(QLatin1String("err"));
    if (err.isMap()) {
        const QCborMap map = err.toMap();
        const qint64 rc = map.value(QLatin1String("rc")).toInteger();
        if (rc != 0) {
            const qint64 group = map.value(QLatin1String("group")).toInteger();
            return SmpAnswerError{
                rc, group,
                withReason(QStringLiteral("the recorder's %1 management answered error %2")
                               .arg(groupName(group))
                               .arg(rc))};
        }
    }
    const QCborValue rc = body.value(QLatin1String("rc"));
    if (rc.isInteger() && rc.toInteger() != 0)
        return SmpAnswerError{rc.toInteger(), std::nullopt,
                              withReason(QStringLiteral("the recorder answered: %1 (rc %2)")
                                             .arg(protocolCodeName(rc.toInteger()))
                                             .arg(rc.toInteger()))};
    return std::nullopt;
}

} // namespace qorvin
