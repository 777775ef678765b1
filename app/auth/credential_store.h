#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace qorvin {

// What the secret service said to one request.
struct SecretServiceAnswer {
    enum class Outcome { done, notFound, serviceMissing, failed };
    Outcome outcome = Outcome::done;
    // The secret read (reads only).
    QByteArray secret;
    QString error;
};

// The secure credential store: the platform's secret service (QtKeychain). Where no secret
// service answers, secrets are kept in memory for this run only, with a warning, and never in
// a plain file. A secret service that keeps a request waiting (an unlock prompt nobody
// completes) is given up on after a bounded wait the same way; it is asked again at the next
// sign-in.
class CredentialStore {
public:
    // Long enough to type a keyring password into the unlock prompt.
    static constexpr std::chrono::milliseconds kSecretServiceWait = std::chrono::seconds(45);

    // `service` groups the entries ("Qorvin Researcher").
    explicit CredentialStore(QString service,
                             std::chrono::milliseconds secretServiceWait = kSecretServiceWait);
    virtual ~CredentialStore() = default;

    QCoro::Task<std::optional<QByteArray>> read(QString key);
    QCoro::Task<> write(QString key, QByteArray secret);
    // Removes the entry from memory and from the secret service, also after a fallback to
    // memory, so an entry an earlier run left there goes with a sign-out.
    QCoro::Task<> remove(QString key);

    // False once the secret service has failed and secrets live in memory only.
    bool isPersistent() const { return persistent_; }
    // After the secret service ran out of time: use it again from now on and say so (true);
    // false when there is nothing to try again.
    bool askSecretServiceAgain();

protected:
    enum class Request { read, write, remove };
    // One request to the secret service; may never end.
    virtual QCoro::Task<SecretServiceAnswer> ask(Request request, QString key, QByteArray secret);

private:
    // The answer, or nothing when the secret service ran out of time (then memory is used).
    QCoro::Task<std::optional<SecretServiceAnswer>> askWithin(Request request, QString key,
                                                              QByteArray secret);
    void fallBackToMemory(const QString &reason);

    QString service_;
    std::chrono::milliseconds secretServiceWait_;
    bool persistent_ = true;
    bool timedOut_ = false;
    QHash<QString, QByteArray> memory_;
};

} // namespace qorvin
