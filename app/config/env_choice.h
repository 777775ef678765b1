#pragma once

#include <QString>
#include <QStringList>

namespace qorvin {

// The configuration file chosen at start: "--env FILE" (or "--env=FILE") among `arguments`,
// else QORVIN_ENV_FILE; empty means the ".env" among the assets. The option is taken out of
// `arguments`. A build without development switches takes the option out and returns empty.
QString takeEnvPath(QStringList &arguments);

} // namespace qorvin
