#include "core/reply_finished.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace qorvin {

void abortRunningReplies(QNetworkAccessManager &network) {
    // A resumed coroutine may start or delete replies: take the list first, guard each one.
    QList<QPointer<QNetworkReply>> running;
    for (QNetworkReply *reply : network.findChildren<QNetworkReply *>())
        if (reply->isRunning())
            running.append(reply);
    for (const QPointer<QNetworkReply> &reply : std::as_const(running))
        if (reply)
            reply->abort();
}

} // namespace qorvin
