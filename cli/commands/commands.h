#pragma once

#include "utils/terminal_text.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qorvin::cli {

struct Command {
    QString name;
    QString usage;
    QString summary;
    std::function<QCoro::Task<int>(QStringList arguments)> run;
};

// Every subcommand, in the order --help lists them.
const std::vector<Command> &commands();

// Removes `flag` from `arguments`; true when it was there.
bool takeFlag(QStringList &arguments, const QString &flag);
// Prints "qorvin: <problem>" and the command's usage on stderr; returns the usage exit status.
int usageError(const Command &command, const QString &problem);
const Command &commandNamed(const QString &name);

QCoro::Task<int> analyzeCommand(QStringList arguments);
QCoro::Task<int> cardsCommand(QStringList arguments);
QCoro::Task<int> deviceCommand(QStringList arguments);
QCoro::Task<int> firmwareCommand(QStringList arguments);
QCoro::Task<int> doctorCommand(QStringList arguments);
QCoro::Task<int> downloadCommand(QStringList arguments);
QCoro::Task<int> exportsCommand(QStringList arguments);
QCoro::Task<int> fhirCommand(QStringList arguments);
QCoro::Task<int> headerCommand(QStringList arguments);
QCoro::Task<int> importCommand(QStringList arguments);
QCoro::Task<int> loginCommand(QStringList arguments);
QCoro::Task<int> logoutCommand(QStringList arguments);
QCoro::Task<int> pathsCommand(QStringList arguments);
QCoro::Task<int> settingsCommand(QStringList arguments);
QCoro::Task<int> showCommand(QStringList arguments);
QCoro::Task<int> stagingCommand(QStringList arguments);
QCoro::Task<int> verifyCommand(QStringList arguments);
QCoro::Task<int> whoamiCommand(QStringList arguments);

} // namespace qorvin::cli
