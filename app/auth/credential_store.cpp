#include "auth/credential_store.h"

#include "app_logger.h"
#include "core/await_within.h"
#include "core/signal_wait.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace qorvin {

namespace {

using Outcome = SecretServiceAnswer::Outcome;

bool isServiceMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

std::unique_ptr<QKeychain::Job> keychainJob(const QString &service, bool isRead, bool isWrite,
                                            const QString &key, const QByteArray &secret) {
    std::unique_ptr<QKeychain::Job> job;
    if (isRead) {
        job = std::make_unique<QKeychain::ReadPasswordJob>(service);
    } else if (isWrite) {
        auto write = std::make_unique<QKeychain::WritePasswordJob>(service);
        write->setBinaryData(secret);
        job = std::move(write);
    } else {
        job = std::make_unique<QKeychain::DeletePasswordJob>(service);
    }
    job->setKey(key);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    return job;
}

} // namespace

CredentialStore::CredentialStore(QString service, std::chrono::milliseconds secretServiceWait)
    : service_(std::move(service))
    , secretServiceWait_(secretServiceWait) {}

QCoro::Task<SecretServiceAnswer> CredentialStore::ask(Request request, QString key,
                                                      QByteArray secret) {
    const std::unique_ptr<QKeychain::Job> job =
        keychainJob(service_, request == Request::read, request == Request::write, key, secret);
    // QtKeychain never answers synchronously, so the finished signal is awaited.
    job->start();
    SignalWait finished(job.get(), &QKeychain::Job::finished);
    co_await finished;
    SecretServiceAnswer answer;
    answer.error = job->errorString();
    if (job->error() == QKeychain::NoError) {
        answer.outcome = Outcome::done;
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job.get()))
            answer.secret = read->binaryData();
    } else if (job->error() == QKeychain::EntryNotFound) {
        answer.outcome = Outcome::notFound;
    } else if (isServiceMissing(job->error())) {
        answer.outcome = Outcome::serviceMissing;
    } else {
        answer.outcome = Outcome::failed;
    }
    co_return answer;
}

QCoro::Task<std::optional<SecretServiceAnswer>>
CredentialStore::askWithin(Request request, QString key, QByteArray secret) {
    std::optional<SecretServiceAnswer> answer =
        co_await awaitWithin(ask(request, key, secret), secretServiceWait_);
    if (!answer) {
        timedOut_ = true;
        fallBackToMemory(
            QStringLiteral("the secret service did not answer within %1 s")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(secretServiceWait_).count()));
    }
    co_return answer;
}

void CredentialStore::fallBackToMemory(const QString &reason) {
    if (!persistent_)
        return;
    persistent_ = false;
    qCWarning(lcApp).noquote()
        << (QStringLiteral("Sign-in tokens cannot be kept: no secret service is available (%1). "
                           "They stay in memory until the app quits; you will sign in again next "
                           "time.")
                .arg(reason));
}

bool CredentialStore::askSecretServiceAgain() {
    if (!timedOut_)
        return false;
    timedOut_ = false;
    persistent_ = true;
    return true;
}

QCoro::Task<std::optional<QByteArray>> CredentialStore::read(QString key) {
    // Kept in memory during a fallback: newer than anything the secret service holds.
    if (const auto kept = memory_.constFind(key); kept != memory_.constEnd())
        co_return *kept;
    if (persistent_) {
        const std::optional<SecretServiceAnswer> answer =
            co_await askWithin(Request::read, key, {});
        if (answer) {
            if (answer->outcome == Outcome::done)
                co_return answer->secret;
            if (answer->outcome == Outcome::notFound)
                co_return std::nullopt;
            if (answer->outcome == Outcome::failed)
                throw std::runtime_error(answer->error.toStdString());
            fallBackToMemory(answer->error);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> CredentialStore::write(QString key, QByteArray secret) {
    if (persistent_) {
        const std::optional<SecretServiceAnswer> answer =
            co_await askWithin(Request::write, key, secret);
        if (answer) {
            if (answer->outcome == Outcome::done) {
                memory_.remove(key);
                co_return;
            }
            if (answer->outcome != Outcome::serviceMissing)
                throw std::runtime_error(answer->error.toStdString());
            fallBackToMemory(answer->error);
        }
    }
    memory_.insert(key, secret);
}

QCoro::Task<> CredentialStore::remove(QString key) {
    memory_.remove(key);
    const bool persistent = persistent_;
    const std::optional<SecretServiceAnswer> answer = co_await askWithin(Request::remove, key, {});
    // Memory only: the secret service was asked on the off chance; its failure changes nothing.
    if (!persistent || !answer)
        co_return;
    if (answer->outcome == Outcome::done || answer->outcome == Outcome::notFound)
        co_return;
    if (answer->outcome == Outcome::failed)
        throw std::runtime_error(answer->error.toStdString());
    fallBackToMemory(answer->error);
}

} // namespace qorvin
