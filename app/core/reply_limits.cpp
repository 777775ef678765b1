#include "core/reply_limits.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace qorvin {

namespace {

QString megabytes(qint64 bytes) {
    const double mb = double(bytes) / (1024.0 * 1024.0);
    return mb >= 1.0 ? QStringLiteral("%1 MB").arg(mb, 0, 'g', 3)
                     : QStringLiteral("%1 KB").arg(bytes / 1024);
}

} // namespace

void followSameOriginRedirectsOnly(QNetworkRequest &request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
}

ReplyLimit::ReplyLimit(QNetworkReply *reply, ReplyLimits limits)
    : reply_(reply)
    , limits_(limits) {
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, reply, [this] {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(limits_.deadline).count();
        cut(seconds > 0 ? QStringLiteral("the server did not answer within %1 s").arg(seconds)
                        : QStringLiteral("the server did not answer within %1 ms")
                              .arg(limits_.deadline.count()));
    });
    progress_ = QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [this](qint64 received, qint64 total) {
            if (received > limits_.maxAnswerBytes || total > limits_.maxAnswerBytes)
                cut(QStringLiteral("the server's answer is larger than ") +
                    megabytes(limits_.maxAnswerBytes));
        });
    deadline_.start(limits_.deadline);
}

ReplyLimit::~ReplyLimit() {
    QObject::disconnect(progress_);
}

void ReplyLimit::cut(const QString &reason) {
    if (!reason_.isEmpty() || !reply_ || reply_->isFinished())
        return;
    deadline_.stop();
    reason_ = reason;
    reply_->abort();
}

QString ReplyLimit::failure() const {
    if (!reason_.isEmpty())
        return reason_;
    if (reply_ && reply_->error() == QNetworkReply::InsecureRedirectError)
        return QStringLiteral("the server redirected the request to another address, which is "
                              "not followed");
    return {};
}

} // namespace qorvin
