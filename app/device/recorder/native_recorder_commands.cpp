#include "device/recorder/native_recorder_commands.h"

#include "device/firmware/firmware_image_file.h"
#include "device/smp/smp_error.h"

#include <QRegularExpression>

namespace qorvin {

namespace {

RecorderReply failure(const SmpError &error, const QString &port) {
    RecorderReply reply;
    reply.exitCode = 1;
    reply.error = error.message();
    switch (error.kind()) {
    case SmpError::Kind::denied:
        reply.status = RecorderReply::Status::unavailable;
        reply.problem = error.message();
        reply.problemKind = RecorderProblemKind::denied;
        break;
    case SmpError::Kind::busy:
    case SmpError::Kind::port:
        reply.status = RecorderReply::Status::failed;
        // Another program may let go of the port; a port that is not there stays away.
        reply.busy = error.kind() == SmpError::Kind::busy;
        reply.problem = error.message();
        reply.problemKind = error.kind() == SmpError::Kind::busy ? RecorderProblemKind::busy
                                                                 : RecorderProblemKind::other;
        break;
    case SmpError::Kind::timeout:
        reply.status = RecorderReply::Status::failed;
        reply.busy = true;
        // The client names the last damaged frame when that is all that came back.
        reply.damaged = error.message().contains(QLatin1String("damaged"));
        reply.problem =
            QStringLiteral("the recorder on %1 does not answer: %2").arg(port, error.message());
        reply.problemKind = RecorderProblemKind::silent;
        break;
    case SmpError::Kind::protocol:
        reply.status = RecorderReply::Status::failed;
        reply.damaged = true;
        break;
    case SmpError::Kind::refused:
    case SmpError::Kind::abandoned:
        reply.status = RecorderReply::Status::failed;
        break;
    }
    return reply;
}

RecorderReply failed(const QString &error) {
    RecorderReply reply;
    reply.status = RecorderReply::Status::failed;
    reply.exitCode = 1;
    reply.error = error;
    return reply;
}

RecorderReply done(QString output = {}) {
    RecorderReply reply;
    reply.output = std::move(output);
    return reply;
}

std::optional<QByteArray> hashBytes(const QString &hash) {
    static const QRegularExpression hex(QStringLiteral("^([0-9a-fA-F]{2})+$"));
    if (!hex.match(hash).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(hash.toLatin1());
}

} // namespace

NativeRecorderCommands::NativeRecorderCommands(QString portPath, NativeRecorderOptions options)
    : client_(std::make_unique<SmpClient>(std::move(portPath), options.client))
    , options_(options) {}

NativeRecorderCommands::~NativeRecorderCommands() = default;

QCoro::Task<> NativeRecorderCommands::prepare() {
    co_return;
}

RecorderImages NativeRecorderCommands::imagesOf(const QList<SmpImageSlot> &entries) {
    static const QRegularExpression version(QStringLiteral("^([0-9]+\\.[0-9]+\\.[0-9]+)"));
    RecorderImages images;
    for (const SmpImageSlot &slot : entries) {
        if (slot.image != 0 || (slot.slot != 0 && slot.slot != 1))
            continue;
        const QString number = QString::number(slot.slot);
        const QRegularExpressionMatch match = version.match(slot.version);
        if (match.hasMatch())
            images.versions.insert(number, match.captured(1));
        if (!slot.hash.isEmpty())
            images.hashes.insert(number, QString::fromLatin1(slot.hash.toHex()));
    }
    return images;
}

QString NativeRecorderCommands::listingOf(const QList<SmpImageSlot> &entries) {
    QString text = QStringLiteral("Images:\n");
    for (const SmpImageSlot &slot : entries) {
        QStringList flags;
        if (slot.active)
            flags << QStringLiteral("active");
        if (slot.confirmed)
            flags << QStringLiteral("confirmed");
        if (slot.pending)
            flags << QStringLiteral("pending");
        if (slot.permanent)
            flags << QStringLiteral("permanent");
        text +=
            QStringLiteral(" image=%1 slot=%2\n    version: %3\n    bootable: %4\n"
                           "    flags: %5\n    hash: %6\n")
                .arg(slot.image)
                .arg(slot.slot)
                .arg(slot.version, slot.bootable ? QStringLiteral("true") : QStringLiteral("false"),
                     flags.join(u' '), QString::fromLatin1(slot.hash.toHex()));
    }
    return text;
}

QCoro::Task<RecorderAnswer<double>> NativeRecorderCommands::readVoltage() {
    RecorderAnswer<double> answer;
    try {
        const QMap<QString, quint64> fields =
            co_await smpReadStatistics(*client_, QStringLiteral("qorvin_stats"));
        answer.value = static_cast<double>(fields.value(QStringLiteral("pwr_supply_mv"), 0));
    } catch (const SmpError &error) {
        answer.reply = failure(error, client_->portPath());
    }
    co_return answer;
}

QCoro::Task<RecorderAnswer<QString>> NativeRecorderCommands::readCpuID() {
    RecorderAnswer<QString> answer;
    try {
        const QMap<QString, quint64> fields =
            co_await smpReadStatistics(*client_, QStringLiteral("cpuinfo_stats"));
        if (fields.contains(QStringLiteral("cpuid")))
            answer.value = QString::number(fields.value(QStringLiteral("cpuid")));
    } catch (const SmpError &error) {
        answer.reply = failure(error, client_->portPath());
    }
    co_return answer;
}

QCoro::Task<RecorderAnswer<RecorderImages>> NativeRecorderCommands::listImages() {
    RecorderAnswer<RecorderImages> answer;
    try {
        const QList<SmpImageSlot> entries = co_await smpReadImageState(*client_);
        answer.value = imagesOf(entries);
        answer.reply.output = listingOf(entries);
    } catch (const SmpError &error) {
        answer.reply = failure(error, client_->portPath());
    }
    co_return answer;
}

QCoro::Task<RecorderReply> NativeRecorderCommands::upload(QString imagePath,
                                                          UploadProgress progress) {
    // Shared by the reader, which may be called until the upload's last chunk.
    const auto file = std::make_shared<FirmwareImageFile>(imagePath);
    if (file->problem() == FirmwareImageFile::Problem::unreadable)
        co_return failed(QStringLiteral("cannot read %1: %2").arg(imagePath, file->errorString()));
    if (file->problem() == FirmwareImageFile::Problem::tooLarge)
        co_return failed(QStringLiteral("%1 is larger than any recorder image").arg(imagePath));
    const QByteArray sha = QByteArray::fromHex(file->sha256().toLatin1());
    if (sha.size() != 32)
        co_return failed(QStringLiteral("cannot read %1 to its end").arg(imagePath));
    SmpUploadSource source;
    source.size = file->size();
    source.sha256 = sha;
    source.read = [file](qint64 offset, qint64 maxBytes) { return file->read(offset, maxBytes); };
    const qint64 size = source.size;
    try {
        co_await smpUploadImage(*client_, source, std::move(progress), options_.upload);
    } catch (const SmpError &error) {
        co_return failure(error, client_->portPath());
    }
    co_return done(QStringLiteral("%1 / %1 bytes\nDone\n").arg(size));
}

QCoro::Task<RecorderReply> NativeRecorderCommands::writeImageState(QString hash, bool confirm) {
    const std::optional<QByteArray> bytes = hashBytes(hash);
    if (!bytes)
        co_return failed(QStringLiteral("not an image hash: %1").arg(hash));
    try {
        const QList<SmpImageSlot> entries = co_await smpWriteImageState(*client_, *bytes, confirm);
        co_return done(listingOf(entries));
    } catch (const SmpError &error) {
        co_return failure(error, client_->portPath());
    }
}

QCoro::Task<RecorderReply> NativeRecorderCommands::testImage(QString hash) {
    return writeImageState(std::move(hash), false);
}

QCoro::Task<RecorderReply> NativeRecorderCommands::confirmImage(QString hash) {
    return writeImageState(std::move(hash), true);
}

QCoro::Task<RecorderReply> NativeRecorderCommands::reset() {
    try {
        co_await smpReset(*client_);
    } catch (const SmpError &error) {
        co_return failure(error, client_->portPath());
    }
    co_return done();
}

QCoro::Task<RecorderReply> NativeRecorderCommands::echo(QString text) {
    QString said;
    try {
        said = co_await smpEcho(*client_, text);
    } catch (const SmpError &error) {
        // Until the recorder is back, every try starts by opening the port afresh.
        client_->close();
        co_return failure(error, client_->portPath());
    }
    if (said != text)
        co_return failed(QStringLiteral("the recorder echoed %1 instead of %2").arg(said, text));
    co_return done(said + QLatin1Char('\n'));
}

QCoro::Task<RecorderReply> NativeRecorderCommands::setTimeNow() {
    try {
        co_await smpSetDateTime(*client_, QDateTime::currentDateTime());
    } catch (const SmpError &error) {
        co_return failure(error, client_->portPath());
    }
    co_return done();
}

} // namespace qorvin
