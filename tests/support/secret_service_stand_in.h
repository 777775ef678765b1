#pragma once

#include "auth/credential_store.h"

#include <coroutine>
#include <vector>

namespace qorvin::test {

// The credential store over a secret service held in memory, reached through the store's own
// request path (bounded wait, fallback to memory). It can be told to leave every request
// waiting, as a secret service does while its unlock prompt stays open.
class SecretServiceStandIn : public CredentialStore {
public:
    explicit SecretServiceStandIn(std::chrono::milliseconds wait = kSecretServiceWait);
    // Ends the requests still waiting, so none outlives the test.
    ~SecretServiceStandIn() override;

    // What the secret service holds.
    QHash<QString, QByteArray> entries;
    // Requests from now on wait until answerWaiting() or the end of this object.
    bool neverAnswers = false;
    int requests = 0;

    // Lets the waiting requests end (as if the prompt were cancelled).
    void answerWaiting();

protected:
    QCoro::Task<SecretServiceAnswer> ask(Request request, QString key, QByteArray secret) override;

private:
    std::vector<std::coroutine_handle<>> waiting_;
};

} // namespace qorvin::test
