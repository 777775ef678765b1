#pragma once

#include <QMetaObject>
#include <QNetworkReply>

#include <coroutine>

class QNetworkAccessManager;

namespace qorvin {

// Awaited as a named local (`ReplyFinished finished(reply); co_await finished;`: GCC 12 can
// destroy a co_await expression's temporaries twice), it waits until the reply has finished, with
// or without an error. It resumes the moment the reply emits `finished`, which abort() emits too:
// an owner that aborts its replies before it goes (abortRunningReplies) so lets every coroutine
// waiting on one run on and end. qCoro(reply).waitForFinished() resumes through a call queued to
// the reply, which never comes once the reply is destroyed, and the waiting coroutine's frame would
// stay behind.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply *reply)
        : reply_(reply) {}
    ReplyFinished(const ReplyFinished &) = delete;
    ReplyFinished &operator=(const ReplyFinished &) = delete;
    ~ReplyFinished() { QObject::disconnect(connection_); }

    auto operator co_await() &noexcept {
        // Small and copyable (GCC 12 copies awaiters); the connection stays in this object.
        struct Awaiter {
            ReplyFinished *wait;
            bool await_ready() const noexcept { return wait->reply_->isFinished(); }
            void await_suspend(std::coroutine_handle<> waiting) { wait->resumeOnFinish(waiting); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    void resumeOnFinish(std::coroutine_handle<> waiting) {
        connection_ = QObject::connect(reply_, &QNetworkReply::finished, reply_, [this, waiting] {
            QObject::disconnect(connection_);
            waiting.resume();
        });
    }

    QNetworkReply *reply_;
    QMetaObject::Connection connection_;
};

// Aborts every reply of `network` that is still under way, so their waiting coroutines resume
// (with OperationCanceledError) while their owner is still whole. For owners' destructors.
void abortRunningReplies(QNetworkAccessManager &network);

} // namespace qorvin
