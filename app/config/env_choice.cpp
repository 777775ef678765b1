#include "config/env_choice.h"

#include "core/development_switches.h"

namespace qorvin {

QString takeEnvPath(QStringList &arguments) {
    QString chosen;
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments[i] == QStringLiteral("--env") && i + 1 < arguments.size()) {
            chosen = arguments[i + 1];
            arguments.remove(i, 2);
        } else if (arguments[i].startsWith(QStringLiteral("--env="))) {
            chosen = arguments[i].mid(6);
            arguments.remove(i);
        } else {
            ++i;
        }
    }
    // A release build still takes the option out, so that it never reads as an argument, but
    // keeps the configured file.
    if (!chosen.isEmpty() && !developmentSwitchesBuiltIn()) {
        noteIgnoredSwitch(QStringLiteral("--env"));
        return {};
    }
    if (chosen.isEmpty())
        chosen = developmentVariable("QORVIN_ENV_FILE").value_or(QString());
    return chosen;
}

} // namespace qorvin
