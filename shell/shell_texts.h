#pragma once

#include <QString>

// The shell's own texts (tray menu and update messages), looked up in the message catalogue
// of the interface language in force, with the English text as fallback.
namespace qorvin::shell::texts {

QString openMainWindow();
QString checkForUpdates();
QString closeApp();
QString updatesFromPackageManager();
QString updateUpToDate(const QString &currentVersion);
QString updateAvailable(const QString &version, const QString &currentVersion);
QString updateCheckFailed(const QString &reason);
QString updateReleaseNotes();

} // namespace qorvin::shell::texts
