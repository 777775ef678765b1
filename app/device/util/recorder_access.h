#pragma once

#include "core/stop_request.h"
#include "device/util/recorder_lock.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace qorvin {

class RecorderGate;

// This process's use of one recorder, identified by its port. While it lives, nobody else in
// this process sends anything to that recorder, and the recorder's cross-process lock is held,
// so no other program does either.
class RecorderLease {
public:
    ~RecorderLease();
    RecorderLease(const RecorderLease &) = delete;
    RecorderLease &operator=(const RecorderLease &) = delete;

    // Set for the application's own background work (a connection check) when the user asks
    // for the recorder: the work ends its current try and gives the lease back.
    StopRequest &yieldRequest() { return *yield_; }
    bool mustYield() const { return yield_->isRequested(); }

private:
    friend class RecorderGate;
    RecorderLease(std::shared_ptr<RecorderGate> gate, std::shared_ptr<RecorderLock> lock);

    std::shared_ptr<RecorderGate> gate_;
    std::shared_ptr<RecorderLock> lock_;
    std::unique_ptr<StopRequest> yield_;
};

// What asking for a recorder gave.
struct RecorderClaim {
    enum class Outcome {
        granted,
        // Something in this process has it: background work steps back and tries later.
        inUseHere,
        // Another program holds the recorder's lock.
        busyElsewhere,
    };
    Outcome outcome = Outcome::granted;
    std::shared_ptr<RecorderLease> lease;

    bool granted() const { return outcome == Outcome::granted; }
};

// Who gets a recorder in this process. The user's actions come first: background work takes a
// recorder only when nobody in this process has it or waits for it, and gives it back at the
// end of its current try when the user asks for it. The user's actions take it in the order
// asked. Each port has its own gate, so several recorders are used side by side.
namespace recorder_access {

// For background work: at once, or not at all.
RecorderClaim claimForCheck(const QString &port, const RecorderLocking &locking);

// For the user's action: waits until background work on this port has stepped aside and the
// user's earlier actions on it have ended, then takes the cross-process lock. Busy only when
// another program holds that lock.
QCoro::Task<RecorderClaim> claimForUser(QString port, RecorderLocking locking);

} // namespace recorder_access

} // namespace qorvin
