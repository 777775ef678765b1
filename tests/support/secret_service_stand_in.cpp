#include "support/secret_service_stand_in.h"

namespace qorvin::test {

SecretServiceStandIn::SecretServiceStandIn(std::chrono::milliseconds wait)
    : CredentialStore(QStringLiteral("qorvin-test"), wait) {}

SecretServiceStandIn::~SecretServiceStandIn() {
    answerWaiting();
}

void SecretServiceStandIn::answerWaiting() {
    for (const std::coroutine_handle<> handle : std::exchange(waiting_, {}))
        handle.resume();
}

QCoro::Task<SecretServiceAnswer> SecretServiceStandIn::ask(Request request, QString key,
                                                           QByteArray secret) {
    ++requests;
    if (neverAnswers) {
        struct Held {
            std::vector<std::coroutine_handle<>> *waiting;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { waiting->push_back(handle); }
            void await_resume() const noexcept {}
        };
        co_await Held{&waiting_};
        // Ended without an answer: nothing here may touch this object any more.
        co_return SecretServiceAnswer{
            SecretServiceAnswer::Outcome::serviceMissing, {}, QStringLiteral("cancelled")};
    }
    SecretServiceAnswer answer;
    switch (request) {
    case Request::read:
        if (!entries.contains(key))
            answer.outcome = SecretServiceAnswer::Outcome::notFound;
        else
            answer.secret = entries.value(key);
        break;
    case Request::write:
        entries.insert(key, secret);
        break;
    case Request::remove:
        if (!entries.remove(key))
            answer.outcome = SecretServiceAnswer::Outcome::notFound;
        break;
    }
    co_return answer;
}

} // namespace qorvin::test
