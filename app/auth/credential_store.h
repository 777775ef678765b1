#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace qorvin {

// The secure credential store: the platform's secret service (QtKeychain). Where no secret
// service answers, secrets are kept in memory for this run only, with a warning, and never in
// a plain file.
class CredentialStore {
public:
    // `service` groups the entries ("Qorvin Researcher").
    explicit CredentialStore(QString service);
    virtual ~CredentialStore() = default;

    virtual QCoro::Task<std::optional<QByteArray>> read(QString key);
    virtual QCoro::Task<> write(QString key, QByteArray secret);
    virtual QCoro::Task<> remove(QString key);

    // False once the secret service has failed and secrets live in memory only.
    bool isPersistent() const { return persistent_; }

private:
    void fallBackToMemory(const QString &reason);

    QString service_;
    bool persistent_ = true;
    QHash<QString, QByteArray> memory_;
};

} // namespace qorvin
