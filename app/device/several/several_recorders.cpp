/*
 * Runs one action on several recorders as coroutines side by side and gathers one outcome for
 * each. A turn reads its recorder, then either asks the registrar or drives a firmware cubit of
 * its own, and after a successful update reads the recorder once more. Progress goes out as
 * signals that carry the recorder's position in the list of ports, while the outcomes come back as
 * the result of the run. Each turn works on its own copy of the options and takes one locking that
 * serves all its steps.
 */
#include "device/several/several_recorders.h"

#include "device/firmware/firmware_cubit.h"
#include "device/firmware/firmware_failure.h"
#include "device/firmware/firmware_image_check.h"

#include <QPointer>

#include <stdexcept>
#include <vector>

namespace qorvin {

namespace {

QString stageName(RecorderAction action) {
    switch (action) {
    case RecorderAction::update:
        return QStringLiteral("updating");
    case RecorderAction::syncClock:
        return QStringLiteral("setting the clock");
    case RecorderAction::registration:
        return QStringLiteral("registering");
    case RecorderAction::reset:
        return QStringLiteral("resetting");
    }
    return {};
}

// Why a recorder could not be read, in the words of its reading.
QString unreadableReason(const RecorderReading &reading) {
    // The port being gone is tested first, so it wins over any problem text the reading also
    // holds.
    if (reading.state.isDisconnected())
        return QStringLiteral("the recorder is no longer attached");
    if (!reading.problem.isEmpty())
        return reading.problem;
    return QStringLiteral("the recorder did not answer");
}

// Decides whether a failed reading is reported as busy. If so, runOne replaces the reading's own
// problem text with the fixed busy wording.
bool heldElsewhere(RecorderProblemKind kind) {
    return kind == RecorderProblemKind::operation || kind == RecorderProblemKind::busy;
}

QString failureReason(RecorderAction action, const QString &detail) {
    QString what;
    switch (action) {
    case RecorderAction::update:
        what = QStringLiteral("the update failed");
        break;
    case RecorderAction::syncClock:
        what = QStringLiteral("the recorder did not take the time");
        break;
    case RecorderAction::reset:
        what = QStringLiteral("the recorder did not take the reset");
        break;
    case RecorderAction::registration:
        what = QStringLiteral("the registration failed");
        break;
    }
    // Without a detail the sentence stands alone, so no colon is left dangling at its end.
    return detail.isEmpty() ? what : what + QStringLiteral(": ") + detail;
}

// One recorder's failed sequence, short enough for a summary that names several.
QString firmwareReason(RecorderAction action, const FirmwareFailure &failure) {
    const QString detail = failure.detail.trimmed();
    // With the detail "timeout", an unreachable recorder gives "the recorder does not answer
    // (timeout)"; with a blank one the brackets are left out.
    const auto withDetail = [&detail](const QString &text) {
        return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + u')';
    };
    switch (failure.cause) {
    case FirmwareFailure::Cause::refused:
        return withDetail(QStringLiteral("the recorder refused the ") +
                          firmwareStepRequest(failure.step));
    case FirmwareFailure::Cause::noRestart:
        return QStringLiteral("the recorder did not come back after its restart");
    case FirmwareFailure::Cause::damagedAnswers:
        return withDetail(QStringLiteral("the recorder's answers arrive damaged"));
    case FirmwareFailure::Cause::notAnImage:
        return QStringLiteral("the file is not a firmware image");
    case FirmwareFailure::Cause::unreachable:
        return withDetail(QStringLiteral("the recorder does not answer"));
    // runOne turns the two busy causes into busyReason before it calls this function. They are
    // listed to complete the switch and would get the action's general text.
    case FirmwareFailure::Cause::portBusy:
    case FirmwareFailure::Cause::operationBusy:
    case FirmwareFailure::Cause::other:
    case FirmwareFailure::Cause::none:
        break;
    }
    return failureReason(action, detail);
}

QString busyReason() {
    return QStringLiteral("another program is using the recorder");
}

} // namespace

SeveralRecorders::SeveralRecorders(SeveralRecordersOptions options, QObject *parent)
    : QObject(parent)
    , options_(std::move(options)) {}

QCoro::Task<QList<RecorderOutcome>> SeveralRecorders::run(RecorderAction action, QStringList ports,
                                                          QString image,
                                                          RegisterRecorder registrar) {
    if (action == RecorderAction::update) {
        const FirmwareImageProblem problem = checkFirmwareImage(image);
        if (problem != FirmwareImageProblem::none) {
            QList<RecorderOutcome> refused;
            for (const QString &port : ports) {
                // Result keeps its default, failed. No turn starts on this path, so callers get
                // these outcomes without any signal.
                RecorderOutcome outcome;
                outcome.port = port;
                outcome.reason = firmwareImageProblemText(problem);
                refused << outcome;
            }
            co_return refused;
        }
    }
    // Every recorder's turn starts at once; they run on side by side while each is awaited.
    std::vector<QCoro::Task<RecorderOutcome>> running;
    running.reserve(static_cast<std::size_t>(ports.size()));
    for (int index = 0; index < ports.size(); ++index)
        running.push_back(runOne(index, ports.at(index), action, image, registrar));
    // Awaiting in list order keeps the outcomes in the order of the ports, even when a later
    // recorder ends first.
    QList<RecorderOutcome> outcomes;
    for (QCoro::Task<RecorderOutcome> &outcome : running)
        outcomes << co_await outcome;
    co_return outcomes;
}

QCoro::Task<RecorderOutcome> SeveralRecorders::runOne(int index, QString port,
                                                      RecorderAction action, QString image,
                                                      RegisterRecorder registrar) {
    // Turns null if the object is destroyed while this coroutine is suspended; the ending below
    // then still returns an outcome but sends no signal.
    QPointer<SeveralRecorders> self(this);
    // A copy in the coroutine's frame, so the settings stay readable after a suspension even if
    // the object has gone.
    const SeveralRecordersOptions options = options_;
    // Called once per turn. The first reading, the firmware cubit and the reading after an update
    // must share this locking for the recorder to stay held between them.
    const RecorderLocking lock = options.locking();
    RecorderOutcome outcome;
    outcome.port = port;
    // Sends the outcome as it stands at the call, so every field must be filled in before a return
    // goes through here.
    const auto ended = [&]() {
        if (self)
            Q_EMIT self->recorderEnded(index, outcome);
        return outcome;
    };

    // Sent before the first suspension, thus while run() is still being called. Listeners must be
    // connected, and able to resolve the index, before they call run().
    Q_EMIT stageStarted(index, QStringLiteral("reading"));
    const RecorderReading before = co_await readRecorder(port, lock, options.access);
    const device_state::Connected *connected = before.state.connected();
    if (!connected) {
        outcome.result = heldElsewhere(before.problemKind) ? RecorderOutcome::Result::busy
                                                           : RecorderOutcome::Result::failed;
        outcome.reason = outcome.result == RecorderOutcome::Result::busy ? busyReason()
                                                                         : unreadableReason(before);
        co_return ended();
    }
    outcome.cpuID = connected->cpuID;
    outcome.versionBefore = connected->currentVersion;
    // Preset to the first reading's version, so a failed update also reports the same version
    // before and after. Only a successful update replaces it.
    outcome.versionAfter = connected->currentVersion;
    const QStringList conn = connected->conn;
    if (self) {
        Q_EMIT self->recorderIdentified(index, outcome.cpuID);
        Q_EMIT self->stageStarted(index, stageName(action));
    }

    if (action == RecorderAction::registration) {
        try {
            // Thrown inside the try so that a missing registrar ends like any other refusal, as
            // "the registration failed: nobody to register with".
            if (!registrar)
                throw std::runtime_error("nobody to register with");
            // Named tasks: GCC 12 can destroy temporaries of a co_await expression twice.
            QCoro::Task<RegistrationAnswer> registering = registrar(outcome.cpuID);
            const RegistrationAnswer answer = co_await registering;
            outcome.registration = answer.alreadyKnown ? QStringLiteral("already registered")
                                                       : QStringLiteral("registered");
            outcome.deviceId = answer.deviceId;
            outcome.result = RecorderOutcome::Result::done;
        } catch (const std::exception &error) {
            // Result is still the default, failed, so only the reason has to be filled in.
            outcome.reason = failureReason(action, QString::fromUtf8(error.what()));
        }
        co_return ended();
    }

    FirmwareCubitOptions firmware;
    // The cubit reaches the recorder with the same access settings as the readings, so both use
    // the same transport and limits.
    firmware.transport = options.access.transport;
    firmware.mcumgrPath = options.access.mcumgrPath;
    firmware.native = options.access.native;
    firmware.timeLimits = options.access.timeLimits;
    firmware.echoPeriod = options.echoPeriod;
    firmware.restartWaitLimit = options.restartWaitLimit;
    firmware.lock = lock;
    FirmwareCubit cubit(firmware);
    // The cubit's signal carries only byte counts; the index is added here so that a listener can
    // tell the recorders apart.
    QObject::connect(
        &cubit, &FirmwareCubit::uploadProgress, this,
        [this, index](qint64 done, qint64 total) { Q_EMIT progressed(index, done, total); });
    // Registration has returned above, so whatever is neither an update nor a clock setting is a
    // reset.
    QCoro::Task<> sequence = action == RecorderAction::update
                                 ? cubit.startFirmwareUpdate(image, conn)
                             : action == RecorderAction::syncClock ? cubit.setTime(conn)
                                                                   : cubit.reset(conn);
    co_await sequence;

    const FirmwareState end = cubit.state();
    // The good end state depends on the action: an update must reach UpdateSuccess, while the
    // other two fall back to Initial. An update found in Initial therefore counts as failed.
    const bool succeeded = action == RecorderAction::update
                               ? end.is<firmware_state::UpdateSuccess>()
                               : end.is<firmware_state::Initial>();
    if (!succeeded) {
        const FirmwareFailure failure = cubit.lastFailure();
        const bool busy = failure.cause == FirmwareFailure::Cause::portBusy ||
                          failure.cause == FirmwareFailure::Cause::operationBusy;
        outcome.result = busy ? RecorderOutcome::Result::busy : RecorderOutcome::Result::failed;
        outcome.reason = busy ? busyReason() : firmwareReason(action, failure);
        co_return ended();
    }
    outcome.result = RecorderOutcome::Result::done;
    // An update records a clock time as well as a clock setting does; a reset leaves it empty. The
    // time comes from options.now after the sequence has ended, not from the recorder.
    if (action != RecorderAction::reset) {
        const QDateTime setAt = options.now();
        // Qt's ISO format leaves the offset out for plain local time. Converting to a fixed offset
        // first makes the text end in, say, +02:00 for a zone two hours ahead of UTC.
        outcome.clockSetAt = setAt.toOffsetFromUtc(setAt.offsetFromUtc()).toString(Qt::ISODate);
    }
    if (action == RecorderAction::update) {
        if (self)
            Q_EMIT self->stageStarted(index, QStringLiteral("reading"));
        const RecorderReading after = co_await readRecorder(port, lock, options.access);
        const device_state::Connected *now = after.state.connected();
        // A failed second reading does not undo the update: the result stays done and only the
        // version is left empty.
        outcome.versionAfter = now ? now->currentVersion : QString();
    }
    co_return ended();
}

} // namespace qorvin
