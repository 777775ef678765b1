// qorvin doctor: checks the setup an organisation made, one finding per line, each with how to
// fix it, before users meet the problem.
#include "cli_auth.h"
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "config/env.h"
#include "core/app_paths.h"
#include "doctor/configuration_checks.h"
#include "doctor/machine_checks.h"
#include "doctor/server_checks.h"
#include "event_output.h"
#include "jobs/util/lmr_extractor_binary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace qorvin::cli {

namespace {

void print(const SetupChecks &checks, bool json) {
    if (json) {
        QJsonArray array;
        for (const SetupCheck &check : checks)
            array.append(QJsonObject{{QStringLiteral("check"), check.name},
                                     {QStringLiteral("status"), statusWord(check.status)},
                                     {QStringLiteral("detail"), check.detail}});
        printJsonDocument(QJsonDocument(array).toJson(QJsonDocument::Compact));
        return;
    }
    qsizetype width = 0;
    for (const SetupCheck &check : checks)
        width = std::max(width, check.name.size());
    for (const SetupCheck &check : checks)
        out() << statusWord(check.status).leftJustified(5) << check.name.leftJustified(width + 2)
              << escapeField(check.detail) << '\n';
    out().flush();
}

void append(SetupChecks &to, SetupChecks more) {
    for (SetupCheck &check : more)
        to.push_back(std::move(check));
}

} // namespace

QCoro::Task<int> doctorCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addOption(jsonOption);
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("doctor")), parser, arguments, {0, 0}))
        co_return *stop;

    HeadlessContext *context = co_await setupHeadless();
    bool usable = false;
    SetupChecks checks = checkConfiguration(envPath(), usable);
    // The servers are contacted only with a configuration that passed its own checks.
    if (usable) {
        checks.push_back(co_await checkIdentityProvider(effectiveIdentityAuthority()));
        checks.push_back(checkRedirectAddress());
        checks.push_back(co_await checkGraphQlServer(QUrl(Env::baseUrlGraphQl())));
    }
    checks.push_back(co_await checkSecretService());
    append(checks, co_await checkRecorderPorts());
    const std::optional<QString> chosen = context->settings().state().analysisBinaryPath;
    checks.push_back(co_await checkAnalysisProgram(chosen.value_or(getLmrExtractorBinaryPath())));
    checks.push_back(checkRsync());
    checks.push_back(checkFreeSpace(AppPaths::dataRoot()));

    print(checks, parser.isSet(jsonOption));
    const bool failed = std::any_of(checks.begin(), checks.end(), [](const SetupCheck &check) {
        return check.status == SetupCheck::Status::fail;
    });
    co_return failed ? kJobFailed : kSuccess;
}

} // namespace qorvin::cli
