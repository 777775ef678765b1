/*
 * Runs one command per process. main prepares logging, stop handling and the configuration path,
 * then blocks on dispatch, which settles the output face and looks the command up in the table
 * that commands() gives. printHelp and helpFields draw on that same table and on the exit codes,
 * one for people and one for scripts. The exit status comes from the command unless a stop signal
 * overrides it.
 */
#include "app_logger.h"
#include "cli_auth.h"
#include "cli_context.h"
#include "commands/commands.h"
#include "config/env_choice.h"
#include "core/app_paths.h"
#include "core/development_switches.h"
#include "core/service_registry.h"
#include "core/wait_for_task.h"
#include "event_output.h"
#include "orderly_stop.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace qorvin;
using namespace qorvin::cli;

// Writes to whichever stream it is given: stderr when no command was named, a string when help was
// asked for.
void printHelp(QTextStream &stream) {
    stream << "qorvin " << QCoreApplication::applicationVersion()
           << " - the Qorvin Researcher command line\n\n"
           << "usage: qorvin COMMAND [ARGUMENTS]\n\n";
    for (const Command &command : commands())
        stream << "  " << command.usage << "\n      " << command.summary << "\n";
    stream
        << "\n  qorvin --help      this text\n"
        << "  qorvin --version   the version\n\n"
        << "Every command takes --json. A listing (exports, cards, device, doctor, fhir devices,\n"
        << "header, paths, settings, show, staging) prints its JSON document, or the error event\n"
        << "below when it cannot. Every other command prints one JSON object per line, each with\n"
        << "an \"event\" key: \"stage\" (\"stage\", \"status\"), \"progress\"\n"
        << "(\"stage\", \"done\", \"total\", \"unit\"), and last \"result\" (\"ok\": true,\n"
        << "\"seconds\" and the command's fields) or \"error\" (\"ok\": false, \"message\",\n"
        << "\"code\": the exit status). Words for a person then go to stderr. The README\n"
        << "names each command's result fields.\n\n"
        << "Exit status:\n";
    // Padding to three places lines up codes of one to three digits.
    for (const qorvin::ExitCodeMeaning &exit : qorvin::exitCodeTable())
        stream << "  " << QString::number(exit.code).rightJustified(3) << "  " << exit.meaning
               << "\n";
    stream << "\nSet QORVIN_VERBOSE=1 to see the debug log on stderr." << Qt::endl;
    if (qorvin::developmentSwitchesBuiltIn())
        stream << "--env FILE (or QORVIN_ENV_FILE) reads another configuration file." << Qt::endl;
}

// What --help says, for a script: the commands and the exit statuses.
QJsonObject helpFields() {
    // Built from the tables printHelp reads, so a new command or exit code appears in both without
    // a change here.
    QJsonArray listed;
    for (const Command &command : commands())
        listed.append(QJsonObject{{QStringLiteral("name"), command.name},
                                  {QStringLiteral("usage"), command.usage},
                                  {QStringLiteral("summary"), command.summary}});
    QJsonArray statuses;
    for (const qorvin::ExitCodeMeaning &exit : qorvin::exitCodeTable())
        statuses.append(QJsonObject{{QStringLiteral("code"), exit.code},
                                    {QStringLiteral("meaning"), exit.meaning}});
    return {{QStringLiteral("version"), QCoreApplication::applicationVersion()},
            {QStringLiteral("commands"), listed},
            {QStringLiteral("exitStatuses"), statuses}};
}

// Works on its own copy of the arguments, which it edits as it goes. Every path gives back an exit
// status.
QCoro::Task<int> dispatch(QStringList arguments) {
    // "qorvin --json exports" means what "qorvin exports --json" does.
    const QString json = QStringLiteral("--json");
    bool jsonFirst = false;
    // Removes each leading --json: "--json --json exports" becomes "exports" with jsonFirst set,
    // and the next step makes that "exports --json".
    while (!arguments.isEmpty() && arguments.first() == json) {
        arguments.removeFirst();
        jsonFirst = true;
    }
    // Nothing is appended to an empty list, or --json would be taken for the command's name below.
    if (jsonFirst && arguments.size() > 0 && !arguments.contains(json))
        arguments << json;
    if (arguments.isEmpty()) {
        if (jsonFirst) {
            // The usual choice of face comes only after a name was found, so this early exit has
            // to make its own.
            useEventOutput(true);
            co_return failWith(QStringLiteral("no command given; try 'qorvin --help'"),
                               kUsageError);
        }
        printHelp(err());
        co_return kUsageError;
    }
    // What remains are the command's own arguments, with --json still among them.
    const QString name = arguments.takeFirst();
    // Chosen before the command runs, so that even its usage errors come as JSON.
    useEventOutput(arguments.contains(json));
    if (name == u"--help" || name == u"-h" || name == u"help") {
        // Rendered into a string first, so that commandSucceeded can print either this text or,
        // with --json, the fields.
        QString text;
        QTextStream stream(&text);
        printHelp(stream);
        co_return commandSucceeded(text, helpFields());
    }
    if (name == u"--version") {
        co_return commandSucceeded(
            QStringLiteral("qorvin ") + QCoreApplication::applicationVersion() + u'\n',
            {{QStringLiteral("version"), QCoreApplication::applicationVersion()}});
    }
    for (const Command &command : commands()) {
        if (command.name != name)
            continue;
        // The name is already gone from `arguments`. The first entry with that name is run and
        // ends the search.
        const int status = co_await command.run(arguments);
        // Whatever path the command took, a script reading --json gets its last event.
        co_return endJsonOutput(status);
    }
    if (jsonOutput())
        co_return failWith(QStringLiteral("unknown command: %1").arg(name), kUsageError);
    // The name is whatever was typed and may hold control characters, so it is escaped before it
    // reaches the terminal.
    err() << "qorvin: unknown command: " << qorvin::escapeField(name) << "\nTry 'qorvin --help'."
          << Qt::endl;
    co_return kUsageError;
}

} // namespace

int main(int argc, char **argv) {
    // Has to exist before the arguments are read through Qt and before any task can wait on the
    // event loop.
    QCoreApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();
    // Installed ahead of the command, so that a stop signal is already handled when its work
    // begins.
    qorvin::cli::installOrderlyStop();
    // Only the number 1 turns the debug log on; an unset or non-numeric variable reads as 0.
    const bool verbose = qEnvironmentVariableIntValue("QORVIN_VERBOSE") == 1;
    qorvin::AppLogger::installSinks(
        {qorvin::AppPaths::logFile(), verbose ? QtDebugMsg : QtWarningMsg});

    // Drops the program's own name, leaving the command first.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // --env FILE (or QORVIN_ENV_FILE) chooses another configuration file.
    qorvin::cli::setEnvPath(qorvin::takeEnvPath(arguments));
    if (const QStringList ignored = qorvin::ignoredDevelopmentSwitches(); !ignored.isEmpty())
        err() << "qorvin: this build ignores the development settings "
              << ignored.join(QStringLiteral(", ")) << Qt::endl;
    int status = qorvin::waitForTask(dispatch(arguments));
    // Done once the command has ended but while `app` still exists, so that the services do not
    // outlive the application object.
    qorvin::ServiceRegistry::instance().reset();
    // A stopped command says so in its status, however its job ended.
    if (const int signal = qorvin::cli::stopSignal(); signal != 0)
        status = 128 + signal;
    // After Ctrl-C, SIGINT being 2, this is 130, the value shells use for a program ended by that
    // signal.
    return status;
}
