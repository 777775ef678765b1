#include "update_controller.h"

#include "app_logger.h"
#include "appcast.h"
#include "shell_texts.h"

#include <QCoroNetworkReply>
#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace qorvin::shell {

namespace {

constexpr int kTransferTimeoutMs = 15000;
// An appcast is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFeedBytes = 1024 * 1024;

void showInMessageBox(const UpdateCheckResult &result, const QString &currentVersion) {
    auto *box = new QMessageBox(QMessageBox::Information, texts::checkForUpdates(),
                                result.text(currentVersion));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(texts::checkForUpdates());
    box->setAccessibleDescription(result.text(currentVersion));
    if (result.outcome == UpdateCheckResult::Outcome::failed)
        box->setIcon(QMessageBox::Warning);
    box->addButton(QMessageBox::Ok);
    if (result.outcome == UpdateCheckResult::Outcome::newer && result.releaseNotesLink.isValid() &&
        !result.releaseNotesLink.isEmpty()) {
        QPushButton *notes = box->addButton(texts::updateReleaseNotes(), QMessageBox::ActionRole);
        notes->setAccessibleName(texts::updateReleaseNotes());
        const QUrl link = result.releaseNotesLink;
        QObject::connect(notes, &QPushButton::clicked, box,
                         [link] { QDesktopServices::openUrl(link); });
    }
    box->open();
}

} // namespace

QString UpdateCheckResult::text(const QString &currentVersion) const {
    switch (outcome) {
    case Outcome::noFeed:
        return texts::updatesFromPackageManager();
    case Outcome::upToDate:
        return texts::updateUpToDate(currentVersion);
    case Outcome::newer:
        return texts::updateAvailable(version, currentVersion);
    case Outcome::failed:
        break;
    }
    return texts::updateCheckFailed(reason);
}

UpdateController::UpdateController(QUrl feed, QString currentVersion, Presenter present,
                                   QObject *parent)
    : QObject(parent)
    , feed_(std::move(feed))
    , currentVersion_(std::move(currentVersion))
    , present_(std::move(present))
    , network_(new QNetworkAccessManager(this)) {
    if (!present_)
        present_ = [version = currentVersion_](const UpdateCheckResult &result) {
            showInMessageBox(result, version);
        };
}

UpdateController::~UpdateController() = default;

QUrl UpdateController::builtInFeed() {
    return QUrl(QStringLiteral(QORVIN_APPCAST_URL));
}

QCoro::Task<UpdateCheckResult> UpdateController::check() {
    if (feed_.isEmpty())
        co_return UpdateCheckResult{};
    QNetworkRequest request(feed_);
    request.setTransferTimeout(kTransferTimeoutMs);
    QPointer<UpdateController> self(this);
    QPointer<QNetworkReply> reply = network_->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxFeedBytes && reply)
            reply->abort();
    });
    co_await qCoro(reply.data()).waitForFinished();
    UpdateCheckResult result;
    if (!self || !reply) {
        result.outcome = UpdateCheckResult::Outcome::failed;
        result.reason = QStringLiteral("the check was stopped");
        co_return result;
    }
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        result.outcome = UpdateCheckResult::Outcome::failed;
        result.reason = reply->errorString();
        co_return result;
    }
    const Appcast appcast = parseAppcast(reply->readAll());
    if (!appcast.error.isEmpty()) {
        result.outcome = UpdateCheckResult::Outcome::failed;
        result.reason = appcast.error;
        co_return result;
    }
    const std::optional<AppcastItem> newer =
        appcast.newerThan(QVersionNumber::fromString(currentVersion_));
    if (!newer) {
        result.outcome = UpdateCheckResult::Outcome::upToDate;
        result.version = currentVersion_;
        co_return result;
    }
    result.outcome = UpdateCheckResult::Outcome::newer;
    result.version = newer->displayVersion;
    result.releaseNotesLink = newer->releaseNotesLink;
    co_return result;
}

QCoro::Task<> UpdateController::runCheck(bool userInitiated) {
    QPointer<UpdateController> self(this);
    const UpdateCheckResult result = co_await check();
    if (!self)
        co_return;
    const bool show = userInitiated || result.outcome == UpdateCheckResult::Outcome::newer;
    if (!userInitiated && result.outcome == UpdateCheckResult::Outcome::failed)
        AppLogger::instance().debug(QStringLiteral("Background update check failed: ") +
                                    result.reason);
    if (show)
        present_(result);
    Q_EMIT checked(result);
}

void UpdateController::checkForUpdates() {
    runCheck(true);
}

void UpdateController::checkInBackground() {
    runCheck(false);
}

void UpdateController::scheduleBackgroundCheck(int delayMs) {
    if (!feed_.isEmpty())
        QTimer::singleShot(delayMs, this, &UpdateController::checkInBackground);
}

} // namespace qorvin::shell
