#include "commands/all_recorders.h"

#include "auth/auth_bloc.h"
#include "cli_auth.h"
#include "cli_context.h"
#include "device/several/server_registrar.h"
#include "device/several/several_recorders.h"
#include "platform/recorder_port.h"
#include "utils/terminal_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

void printJson(const QJsonObject &event) {
    out() << QJsonDocument(event).toJson(QJsonDocument::Compact) << Qt::endl;
}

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

// Names the recorders in progress lines: the CPU id once read, the port before.
class ProgressPrinter {
public:
    ProgressPrinter(SeveralRecorders &several, const QStringList &ports, bool json)
        : names_(ports)
        , percents_(ports.size(), -1)
        , json_(json) {
        QObject::connect(&several, &SeveralRecorders::recorderIdentified, &several,
                         [this](int index, const QString &cpuID) {
                             if (!cpuID.isEmpty())
                                 names_[index] = cpuID;
                         });
        QObject::connect(&several, &SeveralRecorders::stageStarted, &several,
                         [this](int index, const QString &stage) { onStage(index, stage); });
        QObject::connect(
            &several, &SeveralRecorders::progressed, &several,
            [this](int index, qint64 done, qint64 total) { onProgress(index, done, total); });
    }

private:
    void onStage(int index, const QString &stage) {
        if (json_) {
            printJson({{"event", "stage"}, {"recorder", names_.at(index)}, {"stage", stage}});
            return;
        }
        out() << escapeField(names_.at(index)) << ": " << stage << Qt::endl;
    }

    // Each tenth of the way once, so a pipe gets a few lines per recorder, not one per chunk.
    void onProgress(int index, qint64 done, qint64 total) {
        if (total <= 0)
            return;
        const int percent = static_cast<int>(done * 100 / total);
        const int step = percent / 10 * 10;
        if (step <= percents_.at(index))
            return;
        percents_[index] = step;
        if (json_) {
            printJson({{"event", "progress"},
                       {"recorder", names_.at(index)},
                       {"stage", "uploading"},
                       {"done", done},
                       {"total", total}});
            return;
        }
        out() << escapeField(names_.at(index)) << ": uploading " << step << " %" << Qt::endl;
    }

    QStringList names_;
    QList<int> percents_;
    bool json_;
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
        if (!registration.registrar) {
            err() << "qorvin: " << escapeMessage(registration.problem) << Qt::endl;
            co_return registration.exitCode;
        }
        registrar = registration.registrar;
    }
    const QStringList ports = co_await findRecorderPorts(systemRecorderPort());
    if (ports.isEmpty()) {
        err() << "no recorder is connected" << Qt::endl;
        co_return kNoRecorder;
    }
    SeveralRecordersOptions options;
    options.access.transport = run.transport;
    SeveralRecorders several(options);
    const ProgressPrinter printer(several, ports, run.json);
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

    if (run.json) {
        QJsonArray recorders;
        for (const RecorderOutcome &outcome : outcomes)
            recorders.append(outcomeJson(outcome));
        QJsonObject result{{"event", allDone ? "result" : "error"},
                           {"ok", allDone},
                           {"summary", summary},
                           {"recorders", recorders}};
        if (!allDone)
            result.insert("message", summary);
        printJson(result);
    } else {
        for (const RecorderOutcome &outcome : outcomes) {
            const QString name = outcome.cpuID.isEmpty() ? outcome.port : outcome.cpuID;
            out() << escapeField(name) << ": " << resultWord(outcome.result);
            if (!outcome.reason.isEmpty())
                out() << ": " << escapeField(outcome.reason);
            out() << Qt::endl;
        }
        (allDone ? out() : err()) << escapeField(summary) << Qt::endl;
    }
    if (!reportProblem.isEmpty()) {
        err() << "qorvin: cannot write the report " << escapeField(run.report) << ": "
              << escapeMessage(reportProblem) << Qt::endl;
        co_return kJobFailed;
    }
    // Busy only when nothing else went wrong: a script may then simply try again later.
    co_return allDone ? kSuccess : anyFailed ? kJobFailed : kRecorderBusy;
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
