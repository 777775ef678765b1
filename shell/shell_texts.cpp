#include "shell_texts.h"

#include "l10n/message_lookup.h"

namespace qorvin::shell::texts {

QString openMainWindow() {
    return message("openMainWindow", QStringLiteral("Open Main Window"));
}

QString checkForUpdates() {
    return message("checkForUpdates", QStringLiteral("Check for Updates"));
}

QString closeApp() {
    return message("closeApp", QStringLiteral("Close app"));
}

QString updatesFromPackageManager() {
    return message(
        "updatesFromPackageManager",
        QStringLiteral(
            "Updates for Qorvin Researcher come through your system's package manager."));
}

QString updateUpToDate(const QString &currentVersion) {
    return message("updateUpToDate", QStringLiteral("Qorvin Researcher %1 is up to date."),
                   {currentVersion});
}

QString updateAvailable(const QString &version, const QString &currentVersion) {
    return message("updateAvailable",
                   QStringLiteral("Qorvin Researcher %1 is available. You have version %2."),
                   {version, currentVersion});
}

QString updateCheckFailed(const QString &reason) {
    return message("updateCheckFailed", QStringLiteral("The update check failed: %1"), {reason});
}

QString updateReleaseNotes() {
    return message("updateReleaseNotes", QStringLiteral("Release Notes"));
}

} // namespace qorvin::shell::texts
