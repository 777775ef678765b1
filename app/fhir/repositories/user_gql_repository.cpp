/*
 * Asks the server who the signed-in user is and lets overlapping calls share one query. The first
 * call stores a promise in the shared Pending state, sends the query and settles the promise with
 * the outcome; calls arriving meanwhile await its future. Once settled, the promise is removed, so
 * the result is not cached and the next call asks again.
 */
#include "fhir/repositories/user_gql_repository.h"

#include "fhir/repositories/gql_operations.h"
#include "graphql/graphql_client.h"
#include "graphql/graphql_error.h"

#include <QCoroFuture>
#include <QJsonObject>

namespace qorvin {

namespace {

// A missing or null Me, or a missing or null reference inside it, means no user; other unexpected
// JSON types throw.
std::optional<QString> referenceOf(const QJsonValue &data) {
    if (!data.isObject())
        throw GraphQlAnswerError("the answer has no data");
    const QJsonValue me = data.toObject().value(QStringLiteral("Me"));
    if (me.isNull() || me.isUndefined())
        return std::nullopt;
    if (!me.isObject())
        throw GraphQlAnswerError("Me is not an object");
    const QJsonValue reference = me.toObject().value(QStringLiteral("reference"));
    if (reference.isNull() || reference.isUndefined())
        return std::nullopt;
    if (!reference.isString())
        throw GraphQlAnswerError("Me.reference is not a text");
    return reference.toString();
}

} // namespace

QCoro::Task<std::optional<QString>> UserGqlRepository::myUserReference() {
    // This copy lives in the coroutine, so the state stays valid if the repository is destroyed
    // during a wait.
    const std::shared_ptr<Pending> pending = pending_;
    if (pending->promise) {
        QFuture<std::optional<QString>> outcome = pending->promise->future();
        const std::optional<QString> shared = co_await outcome;
        co_return shared;
    }
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    // Stored before the query is awaited, so that a call made during the wait finds it.
    pending->promise = promise;
    // Touches nothing of the repository: it may be gone by the time the answer comes.
    const auto settle = [pending, promise](std::optional<QString> outcome) {
        promise->addResult(std::move(outcome));
        promise->finish();
        // Clears the slot only while it still holds this lookup's promise.
        if (pending->promise == promise)
            pending->promise.reset();
    };
    try {
        // Named arguments: GCC 12 can destroy temporaries of a co_await expression twice.
        const QString document = gql_operations::me();
        const QJsonObject noVariables;
        const QJsonValue data = co_await client_.run(document, noVariables);
        const std::optional<QString> reference = referenceOf(data);
        settle(reference);
        co_return reference;
    } catch (...) {
        // Without this, the failed lookup's promise would stay stored and later calls would wait
        // on it.
        settle(std::nullopt);
        throw;
    }
}

} // namespace qorvin
