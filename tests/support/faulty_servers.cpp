#include "support/faulty_servers.h"

#include "core/wait_for_task.h"
#include "test_paths.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace qorvin::test {

FaultyServers::FaultyServers()
    : process_(std::make_unique<QProcess>()) {
    const QString dir = QStringLiteral(QORVIN_SOURCE_DIR "/tests/servers");
    process_->setWorkingDirectory(dir);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral("node"), {dir + QStringLiteral("/faulty.mjs")});
    if (!process_->waitForStarted(10000))
        throw std::runtime_error("cannot start node for the faulty stand-in servers");
    while (!process_->canReadLine()) {
        if (!process_->waitForReadyRead(20000))
            throw std::runtime_error("the faulty stand-in servers did not start");
    }
    const QJsonObject addresses = QJsonDocument::fromJson(process_->readLine()).object();
    base_ = QUrl(addresses.value(QStringLiteral("base")).toString());
    other_ = QUrl(addresses.value(QStringLiteral("other")).toString());
}

FaultyServers::~FaultyServers() {
    process_->closeWriteChannel();
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

QUrl FaultyServers::url(const QString &kind, const QString &rest) const {
    QUrl url = base_;
    url.setPath(u'/' + kind + rest);
    return url;
}

QByteArray FaultyServers::http(const QByteArray &method, const QUrl &url) {
    QNetworkAccessManager network;
    QNetworkReply *reply = network.sendCustomRequest(QNetworkRequest(url), method);
    waitForTask(
        [](QNetworkReply *r) -> QCoro::Task<> { co_await qCoro(r).waitForFinished(); }(reply));
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

int FaultyServers::heldCount() {
    return QJsonDocument::fromJson(
               http("GET", url(QStringLiteral("control"), QStringLiteral("/held"))))
        .object()
        .value(QStringLiteral("held"))
        .toInt();
}

void FaultyServers::release() {
    http("POST", url(QStringLiteral("control"), QStringLiteral("/release")));
}

QJsonArray FaultyServers::seenByOther() {
    QUrl seen = other_;
    seen.setPath(QStringLiteral("/control/seen"));
    return QJsonDocument::fromJson(http("GET", seen)).array();
}

} // namespace qorvin::test
