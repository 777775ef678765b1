#include "device/util/recorder_access.h"

#include "core/signal_wait.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>

namespace qorvin {

// One recorder's turn-taking in this process. Lives as long as the process: a handful of ports
// at most.
class RecorderGate : public QObject {
    Q_OBJECT
public:
    RecorderLease *holder = nullptr;
    bool holderIsUser = false;
    // The user's actions waiting for this recorder, by ticket, in the order they asked.
    std::deque<quint64> waiting;
    quint64 nextTicket = 0;

    // Wakes the waiters on the next turn of the event loop, not inside whatever gave the
    // recorder back (a lease's destructor at the end of a coroutine).
    void wakeWaiters() {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT released(); }, Qt::QueuedConnection);
    }

    std::shared_ptr<RecorderLease> grant(const std::shared_ptr<RecorderGate> &self,
                                         std::shared_ptr<RecorderLock> lock, bool user) {
        std::shared_ptr<RecorderLease> lease(new RecorderLease(self, std::move(lock)));
        holder = lease.get();
        holderIsUser = user;
        return lease;
    }

signals:
    void released();
};

namespace {

std::shared_ptr<RecorderGate> gateFor(const QString &port) {
    static QHash<QString, std::shared_ptr<RecorderGate>> gates;
    std::shared_ptr<RecorderGate> &gate = gates[RecorderLock::lockFile(port)];
    if (!gate)
        gate = std::make_shared<RecorderGate>();
    return gate;
}

// A waiter also looks again this often, so a wake that went astray costs a moment, not a hang.
constexpr std::chrono::milliseconds kRecheck{500};

} // namespace

RecorderLease::RecorderLease(std::shared_ptr<RecorderGate> gate, std::shared_ptr<RecorderLock> lock)
    : gate_(std::move(gate))
    , lock_(std::move(lock))
    , yield_(std::make_unique<StopRequest>()) {}

RecorderLease::~RecorderLease() {
    // The cross-process lock goes first, so whoever is woken can take it.
    lock_.reset();
    if (gate_->holder == this) {
        gate_->holder = nullptr;
        gate_->wakeWaiters();
    }
}

namespace recorder_access {

RecorderClaim claimForCheck(const QString &port, const RecorderLocking &locking) {
    const std::shared_ptr<RecorderGate> gate = gateFor(port);
    if (gate->holder || !gate->waiting.empty())
        return {RecorderClaim::Outcome::inUseHere, nullptr};
    std::shared_ptr<RecorderLock> lock = locking(port);
    if (!lock)
        return {RecorderClaim::Outcome::busyElsewhere, nullptr};
    return {RecorderClaim::Outcome::granted, gate->grant(gate, std::move(lock), false)};
}

QCoro::Task<RecorderClaim> claimForUser(QString port, RecorderLocking locking) {
    const std::shared_ptr<RecorderGate> gate = gateFor(port);
    const quint64 ticket = gate->nextTicket++;
    gate->waiting.push_back(ticket);
    while (gate->holder || gate->waiting.front() != ticket) {
        if (gate->holder && !gate->holderIsUser)
            gate->holder->yieldRequest().request();
        SignalWait released(gate.get(), &RecorderGate::released, kRecheck);
        co_await released;
    }
    gate->waiting.pop_front();
    std::shared_ptr<RecorderLock> lock = locking(port);
    if (!lock) {
        // The next one in line may still get it (another program may have let go meanwhile).
        gate->wakeWaiters();
        co_return RecorderClaim{RecorderClaim::Outcome::busyElsewhere, nullptr};
    }
    co_return RecorderClaim{RecorderClaim::Outcome::granted,
                            gate->grant(gate, std::move(lock), true)};
}

} // namespace recorder_access

} // namespace qorvin

#include "recorder_access.moc"
