#pragma once

#include <QString>
#include <QStringList>

namespace qorvin {

// The configuration file chosen at start: "--env FILE" (or "--env=FILE") among `arguments`,
// else QORVIN_ENV_FILE; empty means the ".env" among the assets. The option is taken out of
// `arguments`.
QString takeEnvPath(QStringList &arguments);

} // namespace qorvin
