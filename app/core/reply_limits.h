#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkReply;
class QNetworkRequest;

namespace qorvin {

// How long one HTTP exchange may take from request to last byte, and how large its answer may
// grow.
struct ReplyLimits {
    std::chrono::milliseconds deadline;
    qint64 maxAnswerBytes;
};

// Follows redirects only within the request's own origin (scheme, host and port), so headers
// such as Authorization never reach another server; a redirect elsewhere fails the request.
void followSameOriginRedirectsOnly(QNetworkRequest &request);

// Watches one reply and aborts it when it runs past its deadline or its answer grows past its
// cap; the abort finishes the reply, so whoever waits for it carries on. Live while the reply
// is awaited.
class ReplyLimit {
public:
    ReplyLimit(QNetworkReply *reply, ReplyLimits limits);
    ReplyLimit(const ReplyLimit &) = delete;
    ReplyLimit &operator=(const ReplyLimit &) = delete;
    ~ReplyLimit();

    // Why the reply was cut short ("no answer within 15 s"), or why it failed in a way worth
    // naming (a redirect to another server); empty otherwise.
    QString failure() const;

private:
    void cut(const QString &reason);

    QPointer<QNetworkReply> reply_;
    ReplyLimits limits_;
    QTimer deadline_;
    QMetaObject::Connection progress_;
    QString reason_;
};

} // namespace qorvin
