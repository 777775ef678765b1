#include "support/stand_in_servers.h"

#include "core/wait_for_task.h"
#include "test_paths.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace qorvin::test {

StandInServers::StandInServers()
    : process_(std::make_unique<QProcess>()) {
    const QString dir = QStringLiteral(QORVIN_SOURCE_DIR "/tests/servers");
    process_->setWorkingDirectory(dir);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral("node"), {dir + QStringLiteral("/serve.mjs")});
    if (!process_->waitForStarted(10000))
        throw std::runtime_error("cannot start node for the stand-in servers");
    while (!process_->canReadLine()) {
        if (!process_->waitForReadyRead(20000))
            throw std::runtime_error(
                "the stand-in servers did not start (npm ci in tests/servers?)");
    }
    const QJsonObject addresses = QJsonDocument::fromJson(process_->readLine()).object();
    graphql_ = QUrl(addresses.value(QStringLiteral("graphql")).toString());
    identity_ = addresses.value(QStringLiteral("identity")).toString();
    control_ = QUrl(addresses.value(QStringLiteral("control")).toString());
}

StandInServers::~StandInServers() {
    // Closing stdin ends the servers; the kill is the fallback.
    process_->closeWriteChannel();
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

QByteArray StandInServers::http(const QByteArray &method, const QUrl &url, const QByteArray &body) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    waitForTask(
        [](QNetworkReply *r) -> QCoro::Task<> { co_await qCoro(r).waitForFinished(); }(reply));
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

void StandInServers::control(const QJsonObject &change) {
    http("POST", control_, QJsonDocument(change).toJson(QJsonDocument::Compact));
}

QJsonArray StandInServers::requests() {
    QUrl url = control_;
    url.setPath(url.path() + QStringLiteral("/requests"));
    return QJsonDocument::fromJson(http("GET", url, {})).array();
}

} // namespace qorvin::test
