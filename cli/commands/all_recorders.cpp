#include "commands/all_recorders.h"

#include "auth/auth_bloc.h"
#include "cli_auth.h"
#include "cli_context.h"
#include "console/command_event.h"
#include "device/several/server_registrar.h"
#include "device/several/several_recorders.h"
#include "event_output.h"
#include "platform/recorder_port.h"
#include "utils/terminal_text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

QJsonObject outcomeJson(const RecorderOutcome &outcome) {
    return {
        {"cpuID", outcome.cpuID},
        {"port", outcome.port},
        {"versionBefore", outcome.versionBefore},
        {"versionAfter", outcome.versionAfter},
        {"clockSetAt", outcome.clockSetAt},
        {"registration", outcome.registration},
        {"deviceId", outcome.deviceId},
        {"result", resultWord(outcome.result)},
        {"reason", outcome.reason},
    };
}

// A stage's machine name and its words for a person.
QString stageLabel(const QString &stage) {
    if (stage == u"reading")
        return QStringLiteral("Reading the recorder");
    if (stage == u"updating")
        return QStringLiteral("Updating the firmware");
    if (stage == u"setting the clock")
        return QStringLiteral("Setting the clock");
    if (stage == u"registering")
        return QStringLiteral("Registering");
    if (stage == u"resetting")
        return QStringLiteral("Restarting the recorder");
    return stage;
}

QString stageKey(const QString &stage) {
    if (stage == u"setting the clock")
        return QStringLiteral("time");
    return stage;
}

// Tells each recorder's stages and upload progress as command events, the recorder named by
// its CPU id once read (its port before).
class ProgressEvents {
public:
    ProgressEvents(SeveralRecorders &several, const QStringList &ports)
        : names_(ports)
        , stages_(ports.size()) {
        QObject::connect(&several, &SeveralRecorders::recorderIdentified, &several,
                         [this](int index, const QString &cpuID) {
                             if (cpuID.isEmpty())
                                 return;
                             // The reading stage ends under the name it started with.
                             end(index, CommandEvent::StageStatus::done);
                             names_[index] = cpuID;
                         });
        QObject::connect(&several, &SeveralRecorders::stageStarted, &several,
                         [this](int index, const QString &stage) {
                             end(index, CommandEvent::StageStatus::done);
                             stages_[index] = stage;
                             emitEvent(CommandEvent::stageStarted(
                                 stageKey(stage), stageLabel(stage), names_.at(index)));
                         });
        QObject::connect(&several, &SeveralRecorders::progressed, &several,
                         [this](int index, qint64 done, qint64 total) {
                             emitEvent(CommandEvent::progress(
                                 QStringLiteral("upload"), QStringLiteral("Uploading the image"),
                                 done, total, CommandEvent::Unit::bytes, names_.at(index)));
                         });
        QObject::connect(&several, &SeveralRecorders::recorderEnded, &several,
                         [this](int index, const RecorderOutcome &outcome) {
                             end(index, outcome.succeeded() ? CommandEvent::StageStatus::done
                                                            : CommandEvent::StageStatus::failed);
                         });
    }

private:
    void end(int index, CommandEvent::StageStatus status) {
        const QString stage = stages_.at(index);
        if (stage.isEmpty())
            return;
        stages_[index].clear();
        emitEvent(
            CommandEvent::stageEnded(stageKey(stage), stageLabel(stage), status, names_.at(index)));
    }

    QStringList names_;
    // The stage each recorder is in; empty between stages.
    QStringList stages_;
};

// The registration's server for a signed-in user, or the reason there is none.
struct Registration {
    RegisterRecorder registrar;
    QString problem;
    int exitCode = kJobFailed;
};

QCoro::Task<Registration> signedInRegistrar() {
    QString problem;
    int code = kJobFailed;
    try {
        const AuthServices services = co_await setupAuthServices();
        const AuthState auth = services.bloc->state();
        if (!auth.isAuthenticated())
            co_return Registration{
                {}, QStringLiteral("not signed in (qorvin login)"), kNotSignedIn};
        co_return Registration{serverRegistrar(auth, *services.devices), {}, kSuccess};
    } catch (const CliSetupError &error) {
        problem = QString::fromUtf8(error.what());
        code = kConfigurationProblem;
    } catch (const std::exception &error) {
        problem = QString::fromUtf8(error.what());
    }
    co_return Registration{{}, problem, code};
}

} // namespace

QCoro::Task<int> runOnAllRecorders(AllRecordersRun run) {
    RegisterRecorder registrar;
    if (run.action == RecorderAction::registration) {
        const Registration registration = co_await signedInRegistrar();
        if (!registration.registrar)
            co_return failWith(registration.problem, registration.exitCode);
        registrar = registration.registrar;
    }
    const QStringList ports = co_await findRecorderPorts(systemRecorderPort());
    if (ports.isEmpty())
        co_return failWith(QStringLiteral("No recorder is connected."), kNoRecorder);
    SeveralRecordersOptions options;
    options.access.transport = run.transport;
    SeveralRecorders several(options);
    const ProgressEvents progress(several, ports);
    QCoro::Task<QList<RecorderOutcome>> running =
        several.run(run.action, ports, run.image, registrar);
    const QList<RecorderOutcome> outcomes = co_await running;

    const QString summary = summaryText(run.action, outcomes);
    bool allDone = true;
    bool anyFailed = false;
    for (const RecorderOutcome &outcome : outcomes) {
        allDone = allDone && outcome.succeeded();
        anyFailed = anyFailed || outcome.result == RecorderOutcome::Result::failed;
    }
    QString reportProblem;
    if (!run.report.isEmpty())
        reportProblem = saveOutcomesCsv(run.report, outcomes);

    QJsonArray recorders;
    QStringList lines;
    for (const RecorderOutcome &outcome : outcomes) {
        recorders.append(outcomeJson(outcome));
        const QString name = outcome.cpuID.isEmpty() ? outcome.port : outcome.cpuID;
        lines << name + QStringLiteral(": ") + resultWord(outcome.result) +
                     (outcome.reason.isEmpty() ? QString() : QStringLiteral(": ") + outcome.reason);
    }
    const QJsonObject fields{{"summary", summary}, {"recorders", recorders}};
    if (!reportProblem.isEmpty()) {
        co_return failWith(
            QStringLiteral("Cannot write the report %1: %2").arg(run.report, reportProblem),
            kJobFailed, fields, lines);
    }
    if (allDone) {
        emitEvent(CommandEvent::result(summary, fields, lines));
        co_return kSuccess;
    }
    // Busy only when nothing else went wrong: a script may then simply try again later.
    co_return failWith(summary, anyFailed ? kJobFailed : kRecorderBusy, fields, lines);
}

QCommandLineOption allRecordersOption() {
    return QCommandLineOption(QStringLiteral("all"),
                              QStringLiteral("Every attached recorder, side by side."));
}

QCommandLineOption reportOption() {
    return QCommandLineOption(
        QStringLiteral("report"),
        QStringLiteral("With --all: save what was done to each recorder as CSV in FILE."),
        QStringLiteral("FILE"));
}

} // namespace qorvin::cli
