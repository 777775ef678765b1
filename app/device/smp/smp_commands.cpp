#include "device/smp/smp_commands.h"

#include "device/smp/smp_error.h"

#include <QCborValue>
#include <QCryptographicHash>

#include <cstdlib>

namespace qorvin {

namespace {

[[noreturn]] void invalid(const QString &what) {
    throw SmpError(SmpError::Kind::protocol, what);
}

template <typename T> T valueOr(std::variant<T, QString> read) {
    if (QString *problem = std::get_if<QString>(&read))
        invalid(*problem);
    return std::get<T>(std::move(read));
}

// The CBOR length of an upload request with `dataSize` bytes of data, beyond its fields.
qsizetype byteStringHead(qsizetype dataSize) {
    return dataSize < 24 ? 1 : dataSize < 256 ? 2 : dataSize < 65536 ? 3 : 5;
}

} // namespace

QCoro::Task<QString> smpEcho(SmpClient &client, QString text) {
    QCborMap body;
    body.insert(QLatin1String("d"), text);
    const QCborMap answer =
        co_await client.request(SmpOp::write, smp::kOsGroup, smp::kEchoCommand, body);
    const QCborValue said = answer.value(QLatin1String("r"));
    if (!said.isString())
        invalid(QStringLiteral("echo answer without \"r\""));
    co_return said.toString();
}

QCoro::Task<> smpReset(SmpClient &client) {
    co_await client.request(SmpOp::write, smp::kOsGroup, smp::kResetCommand, QCborMap());
    client.close();
}

QString smpDateTimeText(const QDateTime &moment) {
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + sign +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QCoro::Task<> smpSetDateTime(SmpClient &client, QDateTime moment) {
    QCborMap body;
    body.insert(QLatin1String("datetime"), smpDateTimeText(moment));
    co_await client.request(SmpOp::write, smp::kOsGroup, smp::kDateTimeCommand, body);
}

QCoro::Task<QMap<QString, quint64>> smpReadStatistics(SmpClient &client, QString group) {
    QCborMap body;
    body.insert(QLatin1String("name"), group);
    const QCborMap answer =
        co_await client.request(SmpOp::read, smp::kStatGroup, smp::kStatReadCommand, body);
    co_return valueOr(readSmpStatFields(answer));
}

QCoro::Task<QList<SmpImageSlot>> smpReadImageState(SmpClient &client) {
    const QCborMap answer =
        co_await client.request(SmpOp::read, smp::kImageGroup, smp::kImageStateCommand, QCborMap());
    co_return valueOr(readSmpImageSlots(answer));
}

QCoro::Task<QList<SmpImageSlot>> smpWriteImageState(SmpClient &client, QByteArray hash,
                                                    bool confirm) {
    QCborMap body;
    body.insert(QLatin1String("hash"), hash);
    body.insert(QLatin1String("confirm"), confirm);
    const QCborMap answer =
        co_await client.request(SmpOp::write, smp::kImageGroup, smp::kImageStateCommand, body);
    co_return valueOr(readSmpImageSlots(answer));
}

SmpUploadSource SmpUploadSource::fromBytes(QByteArray image) {
    SmpUploadSource source;
    source.size = image.size();
    source.sha256 = QCryptographicHash::hash(image, QCryptographicHash::Sha256);
    source.read = [image](qint64 offset, qint64 maxBytes) { return image.mid(offset, maxBytes); };
    return source;
}

QCoro::Task<> smpUploadImage(SmpClient &client, SmpUploadSource image,
                             std::function<void(qint64, qint64)> progress,
                             SmpUploadOptions options) {
    const qint64 total = image.size;
    const QByteArray sha = image.sha256;
    qint64 offset = 0;
    int stalls = 0;
    // However the recorder moves the offset, the upload ends: at most this many requests.
    qint64 requestsLeft = 0;
    do {
        QCborMap body;
        body.insert(QLatin1String("off"), offset);
        if (offset == 0) {
            body.insert(QLatin1String("len"), total);
            body.insert(QLatin1String("sha"), sha);
        }
        // As much data as fits the packet limit beside the header and the other fields.
        body.insert(QLatin1String("data"), QByteArray());
        const qsizetype fields = body.toCborValue().toCbor().size() - 1;
        qsizetype room = options.maxPacket - SmpHeader::kSize - fields;
        room -= byteStringHead(room);
        if (room <= 0)
            invalid(QStringLiteral("packet limit too small for an upload"));
        if (requestsLeft == 0)
            requestsLeft = 4 * (total / room + 1) + 16;
        else if (--requestsLeft == 0)
            invalid(QStringLiteral("the recorder keeps moving the upload offset"));
        const QByteArray chunk = offset < total ? image.read(offset, room) : QByteArray();
        if (offset < total && chunk.isEmpty())
            throw SmpError(SmpError::Kind::protocol,
                           QStringLiteral("the image cannot be read at byte %1").arg(offset));
        body.insert(QLatin1String("data"), chunk);

        const std::chrono::milliseconds timeout =
            offset == 0 ? options.firstChunkTimeout : std::chrono::milliseconds{};
        const QCborMap answer = co_await client.request(SmpOp::write, smp::kImageGroup,
                                                        smp::kImageUploadCommand, body, timeout);
        const QCborValue next = answer.value(QLatin1String("off"));
        if (!next.isInteger() || next.toInteger() < 0 || next.toInteger() > total)
            invalid(QStringLiteral("upload answer without a valid offset"));
        if (next.toInteger() <= offset && offset < total) {
            if (++stalls >= options.stallLimit)
                invalid(QStringLiteral("the recorder does not take the image beyond byte %1")
                            .arg(offset));
        } else {
            stalls = 0;
        }
        offset = next.toInteger();
        if (progress)
            progress(offset, total);
    } while (offset < total);
}

} // namespace qorvin
