#include "device/recorder/mcumgr_recorder_commands.h"

#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "device/util/mcumgr_command.h"

namespace qorvin {

namespace {

// Command words, built outside the await expressions (GCC 12 cannot keep braced lists of
// temporaries in a coroutine frame).
QStringList words(std::initializer_list<const char *> parts) {
    QStringList list;
    for (const char *part : parts)
        list << QLatin1String(part);
    return list;
}

} // namespace

McumgrRecorderCommands::McumgrRecorderCommands(QString executable, QStringList conn,
                                               McumgrTimeLimits limits)
    : executable_(std::move(executable))
    , conn_(std::move(conn))
    , limits_(limits) {}

RecorderReply McumgrRecorderCommands::replyOf(const QString &executable,
                                              const ProcessResult &result) {
    RecorderReply reply;
    reply.exitCode = result.exitCode;
    reply.output = result.stdOut;
    reply.error = result.stdErr;
    if (!result.started) {
        reply.status = RecorderReply::Status::unavailable;
        reply.error =
            QStringLiteral("mcumgr cannot be run: %1 (%2)").arg(executable, result.errorString);
        reply.problem = reply.error;
        reply.problemKind = RecorderProblemKind::other;
        return reply;
    }
    if (result.cancelled) {
        reply.status = RecorderReply::Status::failed;
        reply.error = QStringLiteral("mcumgr was stopped: the command was abandoned");
        return reply;
    }
    if (result.exitCode != 0) {
        reply.status = RecorderReply::Status::failed;
        reply.busy = result.stdErr.contains(QLatin1String("NMP"));
    }
    return reply;
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::run(QStringList words, QString *output) {
    const ProcessResult result =
        co_await runMcumgr(executable_, conn_, std::move(words), limits_, &abandoned_);
    if (output)
        *output = result.stdOut;
    co_return replyOf(executable_, result);
}

QCoro::Task<> McumgrRecorderCommands::prepare() {
    const QStringList arguments{QStringLiteral("+x"), executable_};
    co_await runProcess(QStringLiteral("chmod"), arguments);
}

template <typename T>
QCoro::Task<RecorderAnswer<T>> McumgrRecorderCommands::ask(QStringList command,
                                                           T (*parse)(const QString &)) {
    QString output;
    RecorderAnswer<T> answer;
    answer.reply = co_await run(std::move(command), &output);
    if (answer.reply.ok())
        answer.value = parse(output);
    co_return answer;
}

QCoro::Task<RecorderAnswer<double>> McumgrRecorderCommands::readVoltage() {
    return ask<double>(words({"stat", "qorvin_stats"}), &DeviceCubit::getVoltage);
}

QCoro::Task<RecorderAnswer<QString>> McumgrRecorderCommands::readCpuID() {
    return ask<QString>(words({"stat", "cpuinfo_stats"}), &DeviceCubit::getCpuVersion);
}

QCoro::Task<RecorderAnswer<RecorderImages>> McumgrRecorderCommands::listImages() {
    return ask<RecorderImages>(words({"image", "list"}), [](const QString &output) {
        return RecorderImages{DeviceCubit::getSlotVersions(output),
                              FirmwareCubit::getSlotHashes(output)};
    });
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::upload(QString imagePath, UploadProgress) {
    const QStringList command = words({"image", "upload"}) << imagePath;
    co_return co_await run(command);
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::testImage(QString hash) {
    const QStringList command = words({"image", "test"}) << hash;
    co_return co_await run(command);
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::confirmImage(QString hash) {
    const QStringList command = words({"image", "confirm"}) << hash;
    co_return co_await run(command);
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::reset() {
    const QStringList command = words({"reset"});
    co_return co_await run(command);
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::echo(QString text) {
    const QStringList command = words({"echo"}) << text;
    co_return co_await run(command);
}

QCoro::Task<RecorderReply> McumgrRecorderCommands::setTimeNow() {
    const QStringList command = words({"datetime", "now"});
    co_return co_await run(command);
}

} // namespace qorvin
