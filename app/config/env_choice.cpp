#include "config/env_choice.h"

#include <QtGlobal>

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
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("QORVIN_ENV_FILE");
    return chosen;
}

} // namespace qorvin
