#include "device/firmware/firmware_cubit.h"

#include "device/firmware/firmware_image_check.h"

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

// Why a sequence stopped, for the failure it leaves.
class FailureError : public std::runtime_error {
public:
    explicit FailureError(FirmwareFailure failure)
        : std::runtime_error(failure.detail.toStdString())
        , failure_(std::move(failure)) {}
    const FirmwareFailure &failure() const { return failure_; }

private:
    FirmwareFailure failure_;
};

// A sequence that cannot go on for a reason other than a failing command: the tool cannot be
// started, the recorder listed no image in slot 1, or it never came back after its restart.
class SequenceError : public FailureError {
public:
    using FailureError::FailureError;
};

// A command the sequence must end on (exit code other than 0).
class CommandFailed : public FailureError {
public:
    using FailureError::FailureError;
};

QString slotOneHash(const QMap<QString, QString> &hashes) {
    const QString hash = hashes.value(QStringLiteral("1"));
    if (hash.isEmpty())
        throw SequenceError({FirmwareFailure::Cause::other, QStringLiteral("list"),
                             QStringLiteral("the recorder lists no image in slot 1")});
    return hash;
}

// A command that could not be sent ends the sequence as an error; one that failed, as a failure.
void requireSuccess(const RecorderReply &reply, const QString &step) {
    if (reply.status == RecorderReply::Status::unavailable)
        throw SequenceError(firmwareFailureOf(reply, step));
    if (!reply.ok())
        throw CommandFailed(firmwareFailureOf(reply, step));
}

void logResult(const RecorderReply &reply) {
    console(QString::number(reply.exitCode));
    console(reply.output);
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
    , options_(std::move(options)) {
    connect(this, &FirmwareCubit::uploadProgress, this, [this](qint64 acknowledged, qint64 total) {
        uploadAcknowledged_ = acknowledged;
        uploadTotal_ = total;
    });
}

bool FirmwareCubit::isRunning() const {
    return state().is<firmware_state::UpdateLoading>() ||
           state().is<firmware_state::RollbackLoading>();
}

qint64 FirmwareCubit::now() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

QCoro::Task<std::shared_ptr<RecorderLease>> FirmwareCubit::claimRecorder(QStringList conn) {
    const RecorderClaim claim =
        co_await recorder_access::claimForUser(connectionPort(conn), options_.lock);
    if (!claim.granted())
        console(QStringLiteral("Another program is using the recorder; nothing sent"));
    co_return claim.lease;
}

QCoro::Task<std::unique_ptr<RecorderCommands>> FirmwareCubit::commandsFor(QStringList conn) {
    const RecorderCommandsOptions options{options_.transport, options_.mcumgrPath, options_.native,
                                          options_.timeLimits};
    co_return co_await makeRecorderCommands(options, std::move(conn));
}

QCoro::Task<> FirmwareCubit::waitForRestart(RecorderCommands &commands) {
    QPointer<FirmwareCubit> self(this);
    const std::chrono::milliseconds period = options_.echoPeriod;
    const std::chrono::milliseconds limit = options_.restartWaitLimit;
    QElapsedTimer waited;
    waited.start();
    const QString hello = QStringLiteral("hello");
    for (;;) {
        co_await pause(period);
        if (!self)
            co_return;
        const RecorderReply answer = co_await commands.echo(hello);
        if (answer.ok())
            co_return;
        if (answer.status == RecorderReply::Status::unavailable)
            throw SequenceError(firmwareFailureOf(answer, QStringLiteral("restart")));
        if (waited.elapsed() >= limit.count())
            throw SequenceError({FirmwareFailure::Cause::noRestart, QStringLiteral("restart"),
                                 QStringLiteral("the recorder did not answer after its restart")});
    }
}

QCoro::Task<> FirmwareCubit::startFirmwareUpdate(QString path, QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    lastFailure_ = {};
    if (checkFirmwareImage(path) != FirmwareImageProblem::none) {
        console(QStringLiteral("Not a firmware image; nothing sent: ") + path);
        lastFailure_ = {FirmwareFailure::Cause::notAnImage, QStringLiteral("upload"), path};
        emit(FirmwareState::updateError(FirmwareErrorType::notAnImage));
        co_return;
    }
    std::shared_ptr<RecorderLease> lease = co_await claimRecorder(conn);
    if (!self)
        co_return;
    if (!lease) {
        lastFailure_ = {FirmwareFailure::Cause::portBusy, QStringLiteral("upload"), {}};
        emit(FirmwareState::updateError(FirmwareErrorType::busy));
        co_return;
    }
    emit(FirmwareState::updateLoading(5, FirmwareUpdateProgress::upload, now()));
    FirmwareState end = FirmwareState::updateSuccess();
    try {
        co_await updateSequence(std::move(path), std::move(conn));
    } catch (const CommandFailed &error) {
        lastFailure_ = error.failure();
        end = FirmwareState::updateError(FirmwareErrorType::update);
    } catch (const FailureError &error) {
        console(QString::fromStdString(error.what()));
        lastFailure_ = error.failure();
        end = FirmwareState::updateError(FirmwareErrorType::unknown);
    } catch (const std::exception &error) {
        console(QString::fromStdString(error.what()));
        lastFailure_ = {FirmwareFailure::Cause::other, {}, QString::fromStdString(error.what())};
        end = FirmwareState::updateError(FirmwareErrorType::unknown);
    }
    // Given back before the end is told, so the device check that follows finds it free.
    lease.reset();
    if (self)
        emit(end);
}

QCoro::Task<> FirmwareCubit::updateSequence(QString path, QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    const std::unique_ptr<RecorderCommands> commands = co_await commandsFor(conn);
    co_await commands->prepare();

    console(QStringLiteral("uploading file"));
    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("upload"));
    uploadAcknowledged_ = 0;
    uploadTotal_ = 0;
    const UploadProgress progress = [self](qint64 acknowledged, qint64 total) {
        if (self)
            Q_EMIT self->uploadProgress(acknowledged, total);
    };
    const RecorderReply uploaded = co_await commands->upload(path, progress);
    logResult(uploaded);
    requireSuccess(uploaded, QStringLiteral("upload"));

    console(QStringLiteral("listing uploaded file"));
    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("list"));
    const RecorderAnswer<RecorderImages> listed = co_await commands->listImages();
    logResult(listed.reply);
    requireSuccess(listed.reply, QStringLiteral("list"));

    const QMap<QString, QString> &hashes = listed.value.hashes;
    QStringList hashTexts;
    for (auto it = hashes.begin(); it != hashes.end(); ++it)
        hashTexts << it.key() + QStringLiteral(": ") + it.value();
    console(QStringLiteral("slotHashes"));
    console(QLatin1Char('{') + hashTexts.join(QStringLiteral(", ")) + QLatin1Char('}'));

    console(QStringLiteral("testing uploaded file"));
    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("test"));
    const QString hash = slotOneHash(hashes);
    const RecorderReply tested = co_await commands->testImage(hash);
    logResult(tested);
    requireSuccess(tested, QStringLiteral("test"));

    console(QStringLiteral("resetting device"));
    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("reset"));
    const RecorderReply restarted = co_await commands->reset();
    logResult(restarted);
    requireSuccess(restarted, QStringLiteral("reset"));

    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("restart"));
    co_await waitForRestart(*commands);
    if (!self)
        co_return;

    console(QStringLiteral("confirming uploaded file"));
    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("confirm"));
    const RecorderReply confirmed = co_await commands->confirmImage(hash);
    logResult(confirmed);
    requireSuccess(confirmed, QStringLiteral("confirm"));

    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("time"));
    const RecorderReply clock = co_await commands->setTimeNow();
    logResult(clock);
    requireSuccess(clock, QStringLiteral("time"));
}

QCoro::Task<> FirmwareCubit::startFirmwareRollback(QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    lastFailure_ = {};
    std::shared_ptr<RecorderLease> lease = co_await claimRecorder(conn);
    if (!self)
        co_return;
    if (!lease) {
        lastFailure_ = {FirmwareFailure::Cause::portBusy, QStringLiteral("list"), {}};
        emit(FirmwareState::rollbackError(FirmwareErrorType::busy));
        co_return;
    }
    emit(FirmwareState::rollbackLoading(0, FirmwareUpdateProgress::upload, now()));
    FirmwareState end = FirmwareState::rollbackSuccess();
    try {
        co_await rollbackSequence(std::move(conn));
    } catch (const CommandFailed &error) {
        lastFailure_ = error.failure();
        end = FirmwareState::rollbackError(FirmwareErrorType::rollback);
    } catch (const FailureError &error) {
        lastFailure_ = error.failure();
        end = FirmwareState::rollbackError(FirmwareErrorType::unknown);
    } catch (const std::exception &error) {
        lastFailure_ = {FirmwareFailure::Cause::other, {}, QString::fromStdString(error.what())};
        end = FirmwareState::rollbackError(FirmwareErrorType::unknown);
    }
    lease.reset();
    if (self)
        emit(end);
}

QCoro::Task<> FirmwareCubit::rollbackSequence(QStringList conn) {
    QPointer<FirmwareCubit> self(this);
    const std::unique_ptr<RecorderCommands> commands = co_await commandsFor(conn);

    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("list"));
    const RecorderAnswer<RecorderImages> listed = co_await commands->listImages();
    requireSuccess(listed.reply, QStringLiteral("list"));
    const QMap<QString, QString> hashes = listed.value.hashes;
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(20, FirmwareUpdateProgress::list, now()));
    Q_EMIT stepStarted(QStringLiteral("test"));

    const QString hash = slotOneHash(hashes);
    requireSuccess(co_await commands->testImage(hash), QStringLiteral("test"));
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(40, FirmwareUpdateProgress::reset, now()));
    Q_EMIT stepStarted(QStringLiteral("reset"));

    requireSuccess(co_await commands->reset(), QStringLiteral("reset"));
    if (self)
        Q_EMIT self->stepStarted(QStringLiteral("restart"));
    co_await waitForRestart(*commands);
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(60, FirmwareUpdateProgress::confirm, now()));
    Q_EMIT stepStarted(QStringLiteral("confirm"));

    requireSuccess(co_await commands->confirmImage(hash), QStringLiteral("confirm"));
    if (!self)
        co_return;
    emit(FirmwareState::rollbackLoading(80, FirmwareUpdateProgress::time, now()));
    Q_EMIT stepStarted(QStringLiteral("time"));

    requireSuccess(co_await commands->setTimeNow(), QStringLiteral("time"));
}

QCoro::Task<> FirmwareCubit::reset(QStringList conn) {
    return runAlone(std::move(conn), true, FirmwareErrorType::reset);
}

QCoro::Task<> FirmwareCubit::setTime(QStringList conn) {
    return runAlone(std::move(conn), false, FirmwareErrorType::time);
}

QCoro::Task<> FirmwareCubit::runAlone(QStringList conn, bool reset, FirmwareErrorType onFailure) {
    QPointer<FirmwareCubit> self(this);
    const QString step = reset ? QStringLiteral("reset") : QStringLiteral("time");
    lastFailure_ = {};
    std::shared_ptr<RecorderLease> lease = co_await claimRecorder(conn);
    if (!self)
        co_return;
    if (!lease) {
        lastFailure_ = {FirmwareFailure::Cause::portBusy, step, {}};
        emit(FirmwareState::updateError(FirmwareErrorType::busy));
        co_return;
    }
    std::unique_ptr<RecorderCommands> commands = co_await commandsFor(std::move(conn));
    RecorderReply result;
    if (reset)
        result = co_await commands->reset();
    else
        result = co_await commands->setTimeNow();
    commands.reset();
    lease.reset();
    // A command that cannot be sent is a failure like any other: these run without anyone
    // waiting for them, so there is no caller to hand an error to.
    if (!result.ok()) {
        if (result.status == RecorderReply::Status::unavailable)
            console(result.error);
        if (self) {
            lastFailure_ = firmwareFailureOf(result, step);
            emit(FirmwareState::updateError(onFailure));
        }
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
