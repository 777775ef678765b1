#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace qorvin::shell {

// What an update check found.
struct UpdateCheckResult {
    enum class Outcome { noFeed, upToDate, newer, failed };
    Outcome outcome = Outcome::noFeed;
    // The newer version (newer) or the running one (upToDate).
    QString version;
    QUrl releaseNotesLink;
    // Why the check failed.
    QString reason;

    // The message for the user, in the interface language.
    QString text(const QString &currentVersion) const;
};

// Checks the appcast feed the build names for a newer version. It only tells and links: it
// never downloads or runs anything. Without a feed (a distribution package) updates come
// through the system's package manager.
class UpdateController : public QObject {
    Q_OBJECT
public:
    using Presenter = std::function<void(const UpdateCheckResult &)>;

    // `present` shows the outcome of a check the user asked for; the default is a message box.
    UpdateController(QUrl feed, QString currentVersion, Presenter present = {},
                     QObject *parent = nullptr);
    ~UpdateController() override;

    // The feed compiled into this build; empty for a distribution package.
    static QUrl builtInFeed();

    QString currentVersion() const { return currentVersion_; }

    QCoro::Task<UpdateCheckResult> check();
    // The menu action: checks and shows the outcome, whatever it is.
    void checkForUpdates();
    // A quiet check: failures go to the log only; a newer version is also shown.
    void checkInBackground();
    // Starts a quiet check `delayMs` from now when there is a feed.
    void scheduleBackgroundCheck(int delayMs = 5000);

Q_SIGNALS:
    // A check (of either kind) has ended with `result`.
    void checked(const qorvin::shell::UpdateCheckResult &result);

private:
    QCoro::Task<> runCheck(bool userInitiated);

    QUrl feed_;
    QString currentVersion_;
    Presenter present_;
    QNetworkAccessManager *network_ = nullptr;
};

} // namespace qorvin::shell
