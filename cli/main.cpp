#include "app_logger.h"
#include "cli_context.h"
#include "commands/commands.h"
#include "core/app_paths.h"
#include "core/service_registry.h"
#include "core/wait_for_task.h"
#include "orderly_stop.h"

#include <QCoreApplication>
#include <QCoroTask>

namespace {

using namespace qorvin::cli;

void printHelp(QTextStream &stream) {
    stream << "qorvin " << QCoreApplication::applicationVersion()
           << " - the Qorvin Researcher command line\n\n"
           << "usage: qorvin COMMAND [ARGUMENTS]\n\n";
    for (const Command &command : commands())
        stream << "  " << command.usage << "\n      " << command.summary << "\n";
    stream << "\n  qorvin --help      this text\n"
           << "  qorvin --version   the version\n\n"
           << "Exit status: 0 success, 1 the job failed (reason on stderr), 2 usage error.\n"
           << "Set QORVIN_VERBOSE=1 to see the debug log on stderr." << Qt::endl;
}

QCoro::Task<int> dispatch(QStringList arguments) {
    if (arguments.isEmpty()) {
        printHelp(err());
        co_return kUsageError;
    }
    const QString name = arguments.takeFirst();
    if (name == u"--help" || name == u"-h" || name == u"help") {
        printHelp(out());
        co_return kSuccess;
    }
    if (name == u"--version") {
        out() << "qorvin " << QCoreApplication::applicationVersion() << Qt::endl;
        co_return kSuccess;
    }
    for (const Command &command : commands()) {
        if (command.name != name)
            continue;
        co_return co_await command.run(arguments);
    }
    err() << "qorvin: unknown command: " << name << "\nTry 'qorvin --help'." << Qt::endl;
    co_return kUsageError;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();
    qorvin::cli::installOrderlyStop();
    const bool verbose = qEnvironmentVariableIntValue("QORVIN_VERBOSE") == 1;
    qorvin::AppLogger::installSinks(
        {qorvin::AppPaths::logFile(), verbose ? QtDebugMsg : QtWarningMsg});

    const int status = qorvin::waitForTask(dispatch(QCoreApplication::arguments().mid(1)));
    qorvin::ServiceRegistry::instance().reset();
    return status;
}
