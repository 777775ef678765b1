#include "auth/credential_store.h"

#include "app_logger.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace qorvin {

namespace {

// Runs a keychain job to its end. QtKeychain never answers synchronously, so the finished
// signal is awaited.
QCoro::Task<> runJob(QKeychain::Job &job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

bool isServiceMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

} // namespace

CredentialStore::CredentialStore(QString service)
    : service_(std::move(service)) {}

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

QCoro::Task<std::optional<QByteArray>> CredentialStore::read(QString key) {
    if (persistent_) {
        QKeychain::ReadPasswordJob job(service_);
        job.setKey(key);
        co_await runJob(job);
        if (job.error() == QKeychain::NoError)
            co_return job.binaryData();
        if (job.error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (!isServiceMissing(job.error()))
            throw std::runtime_error(job.errorString().toStdString());
        fallBackToMemory(job.errorString());
    }
    const auto found = memory_.constFind(key);
    co_return found == memory_.constEnd() ? std::nullopt : std::optional<QByteArray>(*found);
}

QCoro::Task<> CredentialStore::write(QString key, QByteArray secret) {
    if (persistent_) {
        QKeychain::WritePasswordJob job(service_);
        job.setKey(key);
        job.setBinaryData(secret);
        co_await runJob(job);
        if (job.error() == QKeychain::NoError)
            co_return;
        if (!isServiceMissing(job.error()))
            throw std::runtime_error(job.errorString().toStdString());
        fallBackToMemory(job.errorString());
    }
    memory_.insert(key, secret);
}

QCoro::Task<> CredentialStore::remove(QString key) {
    memory_.remove(key);
    if (!persistent_)
        co_return;
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    co_await runJob(job);
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        co_return;
    if (!isServiceMissing(job.error()))
        throw std::runtime_error(job.errorString().toStdString());
    fallBackToMemory(job.errorString());
}

} // namespace qorvin
