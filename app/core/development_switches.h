#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qorvin {

// The development switches: QORVIN_ENV_FILE (and --env), QORVIN_IDENTITY_AUTHORITY,
// QORVIN_SAMPLE_CARDS, QORVIN_RECORDER_SIMULATOR and QORVIN_RECORDER_PORT. A build configured with
// QORVIN_DEVELOPMENT_SWITCHES=OFF (release builds, the Debian package) compiles out every reading
// of them, so nothing on the user's side (an edited autostart entry, a shell profile) can point
// the installed app at another identity provider or server.
bool developmentSwitchesBuiltIn();

// The value of a development variable; nothing when it is unset, empty, or compiled out.
std::optional<QString> developmentVariable(const char *name);

// The switches given to this run that the build ignores: every development variable that is
// set, and the --env option once noteIgnoredSwitch has reported it. Empty in a development build.
QStringList ignoredDevelopmentSwitches();
void noteIgnoredSwitch(const QString &name);

} // namespace qorvin
