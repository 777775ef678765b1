#include "device/firmware/firmware_cubit.h"

#include "device/firmware/firmware_image_check.h"
#include "device/util/mcumgr_command.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <QCoroTimer>

#include <stdexcept>

namespace qorvin {

namespace {

void console(const QString &line) {
    qDebug().noquote() << line;
}

// A sequence that cannot go on for a reason other than a failing command: the tool cannot be
// started, the recorder listed no image in slot 1, or it never came back after its restart.
class SequenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command the sequence must end on (exit code other than 0).
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Command words, built outside the await expressions (GCC 12 cannot keep braced lists of
// temporaries in a coroutine frame).
QStringList words(std::initializer_list<const char *> parts) {
    QStringList list;
    for (const char *part : parts)
        list << QLatin1String(part);
    return list;
}

QString slotOneHash(const QMap<QString, QString> &hashes) {
    const QString hash = hashes.value(QStringLiteral("1"));
    if (hash.isEmpty())
        throw SequenceError("the recorder lists no image in slot 1");
    return hash;
}

void requireSuccess(const ProcessResult &result) {
    if (result.exitCode != 0)
        throw CommandFailed(result.stdErr.toStdString());
}

void logResult(const ProcessResult &result) {
    console(QString::number(result.exitCode));
    console(result.stdOut);
}

QCoro::Task<> pause(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

FirmwareCubit::FirmwareCubit(FirmwareCubitOptions options, QObject *parent)
    : StateHolder<FirmwareState>(FirmwareState::initial(), parent)
    , options_(std::move(options)) {}

qint64 FirmwareCubit::now() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

std::shared_ptr<RecorderLock> FirmwareCubit::lockRecorder(const QStringList &conn) const {
    std::shared_ptr<RecorderLock> lock = options_.lock(connectionPort(conn));
    if (!lock)
        console(QStringLiteral("The recorder is busy with another operation; nothing sent"));
    return lock;
}

QCoro::Task<ProcessResult> FirmwareCubit::run(QString mcumgr, QStringList conn, QStringList words) {
    ProcessResult result =
        co_await runMcumgr(std::move(mcumgr), std::move(conn), words, options_.timeLimits);
    if (!result.started)
        throw SequenceError(
            QStringLiteral("mcumgr cannot be run: %1").arg(result.errorString).toStdString());
    co_return result;
}

QCoro::Task<> FirmwareCubit::waitForRestart(QString mcumgr, QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    const std::chrono::milliseconds period = options_.echoPeriod;
    const std::chrono::milliseconds limit = options_.restartWaitLimit;
    QElapsedTimer waited;
    waited.start();
    const QStringList echo = words({"echo", "hello"});
    for (;;) {
        co_await pause(period);
        if (!self)
            co_return;
        const ProcessResult answer = co_await run(mcumgr, conn, echo);
        if (answer.exitCode == 0)
            co_return;
        if (waited.elapsed() >= limit.count())
            throw SequenceError("the recorder did not answer after its restart");
    }
}

QCoro::Task<> FirmwareCubit::startFirmwareUpdate(QString path, QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    if (checkFirmwareImage(path) != FirmwareImageProblem::none) {
        console(QStringLiteral("Not a firmware image; nothing sent: ") + path);
        emit(FirmwareState::updateError(FirmwareErrorType::notAnImage));
        co_return;
    }
    std::shared_ptr<RecorderLock> lock = lockRecorder(conn);
    if (!lock) {
        emit(FirmwareState::updateError(FirmwareErrorType::busy));
        co_return;
    }
    emit(FirmwareState::updateLoading(5, FirmwareUpdateProgress::upload, now()));
    FirmwareState end = FirmwareState::updateSuccess();
    try {
        co_await updateSequence(std::move(path), std::move(conn));
    } catch (const CommandFailed &) {
        end = FirmwareState::updateError(FirmwareErrorType::update);
    } catch (const std::exception &error) {
        console(QString::fromStdString(error.what()));
        end = FirmwareState::updateError(FirmwareErrorType::unknown);
    }
    // Given back before the end is told, so the device check that follows finds it free.
    lock.reset();
    if (self)
        emit(end);
}

QCoro::Task<> FirmwareCubit::updateSequence(QString path, QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    const auto pathOf = options_.mcumgrPath;
    const QString mcumgr = co_await pathOf();
    const QStringList chmodArguments{QStringLiteral("+x"), mcumgr};
    co_await runProcess(QStringLiteral("chmod"), chmodArguments);

    console(QStringLiteral("uploading file"));
    const QStringList uploadCommand = words({"image", "upload"}) << path;
    const ProcessResult uploaded = co_await run(mcumgr, conn, uploadCommand);
    logResult(uploaded);
    requireSuccess(uploaded);

    console(QStringLiteral("listing uploaded file"));
    const QStringList listCommand = words({"image", "list"});
    const ProcessResult listed = co_await run(mcumgr, conn, listCommand);
    logResult(listed);
    requireSuccess(listed);

    const QMap<QString, QString> hashes = getSlotHashes(listed.stdOut);
    QStringList hashTexts;
    for (auto it = hashes.begin(); it != hashes.end(); ++it)
        hashTexts << it.key() + QStringLiteral(": ") + it.value();
    console(QStringLiteral("slotHashes"));
    console(QLatin1Char('{') + hashTexts.join(QStringLiteral(", ")) + QLatin1Char('}'));

    console(QStringLiteral("testing uploaded file"));
    const QString hash = slotOneHash(hashes);
    const QStringList testCommand = words({"image", "test"}) << hash;
    const ProcessResult tested = co_await run(mcumgr, conn, testCommand);
    logResult(tested);
    requireSuccess(tested);

    console(QStringLiteral("resetting device"));
    const QStringList resetCommand = words({"reset"});
    const ProcessResult restarted = co_await run(mcumgr, conn, resetCommand);
    logResult(restarted);
    requireSuccess(restarted);

    co_await waitForRestart(mcumgr, conn);
    if (!self)
        co_return;

    console(QStringLiteral("confirming uploaded file"));
    const QStringList confirmCommand = words({"image", "confirm"}) << hash;
    const ProcessResult confirmed = co_await run(mcumgr, conn, confirmCommand);
    logResult(confirmed);
    requireSuccess(confirmed);

    const QStringList clockCommand = words({"datetime", "now"});
    const ProcessResult clock = co_await run(mcumgr, conn, clockCommand);
    logResult(clock);
    requireSuccess(clock);
}

QCoro::Task<> FirmwareCubit::startFirmwareRollback(QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    std::shared_ptr<RecorderLock> lock = lockRecorder(conn);
    if (!lock) {
        emit(FirmwareState::rollbackError(FirmwareErrorType::busy));
        co_return;
    }
    emit(FirmwareState::rollbackLoading(0, FirmwareUpdateProgress::upload, now()));
    FirmwareState end = FirmwareState::rollbackSuccess();
    try {
        co_await rollbackSequence(std::move(conn));
    } catch (const CommandFailed &) {
        end = FirmwareState::rollbackError(FirmwareErrorType::rollback);
    } catch (const std::exception &) {
        end = FirmwareState::rollbackError(FirmwareErrorType::unknown);
    }
    lock.reset();
    if (self)
        emit(end);
}

QCoro::Task<> FirmwareCubit::rollbackSequence(QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    const auto pathOf = options_.mcumgrPath;
    const QString mcumgr = co_await pathOf();

    const QStringList listCommand = words({"image", "list"});
    const ProcessResult listed = co_await run(mcumgr, conn, listCommand);
    requireSuccess(listed);
    const QMap<QString, QString> hashes = getSlotHashes(listed.stdOut);
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(20, FirmwareUpdateProgress::list, now()));

    const QString hash = slotOneHash(hashes);
    const QStringList testCommand = words({"image", "test"}) << hash;
    requireSuccess(co_await run(mcumgr, conn, testCommand));
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(40, FirmwareUpdateProgress::reset, now()));

    const QStringList resetCommand = words({"reset"});
    requireSuccess(co_await run(mcumgr, conn, resetCommand));
    co_await waitForRestart(mcumgr, conn);
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(60, FirmwareUpdateProgress::confirm, now()));

    const QStringList confirmCommand = words({"image", "confirm"}) << hash;
    requireSuccess(co_await run(mcumgr, conn, confirmCommand));
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(80, FirmwareUpdateProgress::time, now()));

    const QStringList clockCommand = words({"datetime", "now"});
    requireSuccess(co_await run(mcumgr, conn, clockCommand));
}

QCoro::Task<> FirmwareCubit::reset(QStringList conn) {
    return runAlone(std::move(conn), words({"reset"}), FirmwareErrorType::reset);
}

QCoro::Task<> FirmwareCubit::setTime(QStringList conn) {
    return runAlone(std::move(conn), words({"datetime", "now"}), FirmwareErrorType::time);
}

QCoro::Task<> FirmwareCubit::runAlone(QStringList conn, QStringList words,
                                      FirmwareErrorType onFailure) {
    QPointer<FirmwareCubit> self(this);
    std::shared_ptr<RecorderLock> lock = lockRecorder(conn);
    if (!lock) {
        emit(FirmwareState::updateError(FirmwareErrorType::busy));
        co_return;
    }
    const auto pathOf = options_.mcumgrPath;
    const QString mcumgr = co_await pathOf();
    const ProcessResult result =
        co_await runMcumgr(mcumgr, std::move(conn), std::move(words), options_.timeLimits);
    lock.reset();
    // A tool that cannot be started is a failure like any other: these run without anyone
    // waiting for them, so there is no caller to hand an error to.
    if (!result.succeeded()) {
        if (!result.started)
            console(
                QStringLiteral("mcumgr cannot be run: %1 (%2)").arg(mcumgr, result.errorString));
        if (self)
            emit(FirmwareState::updateError(onFailure));
    }
}

QMap<QString, QString> FirmwareCubit::getSlotHashes(const QString &imageListOutput) {
    static const QRegularExpression slot(
        QStringLiteral(
            "slot=(\\d+)\\s+version:.*\\s+bootable:.*\\s+flags:.*\\s+hash:\\s+([a-f0-9]+)"),
        QRegularExpression::MultilineOption);
    QMap<QString, QString> hashes;
    for (const QRegularExpressionMatch &match : slot.globalMatch(imageListOutput)) {
        const QString number = match.captured(1);
        if (number == QLatin1String("0") || number == QLatin1String("1"))
            hashes.insert(number, match.captured(2));
    }
    return hashes;
}

} // namespace qorvin
