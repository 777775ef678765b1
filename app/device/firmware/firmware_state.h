#pragma once

#include <QString>

#include <variant>

namespace qorvin {

// Which operation failed, or `unknown` when a sequence ended on an error rather than on a
// failing command. Nothing was sent for the last two: `notAnImage`, the file given for an
// update is no firmware image; `busy`, another operation (in this or another process) had the
// recorder.
enum class FirmwareErrorType { update, rollback, reset, time, unknown, notAnImage, busy };

// The step a loading state announces.
enum class FirmwareUpdateProgress { upload, list, reset, confirm, time };

QString toString(FirmwareErrorType type);
QString toString(FirmwareUpdateProgress progress);

namespace firmware_state {
struct Initial {
    bool operator==(const Initial &) const = default;
};
struct UpdateLoading {
    int percentage = 0;
    FirmwareUpdateProgress progress = FirmwareUpdateProgress::upload;
    // Milliseconds since 1970-01-01 UTC at publication.
    qint64 now = 0;
    bool operator==(const UpdateLoading &) const = default;
};
struct UpdateSuccess {
    bool operator==(const UpdateSuccess &) const = default;
};
struct UpdateError {
    FirmwareErrorType message = FirmwareErrorType::unknown;
    bool operator==(const UpdateError &) const = default;
};
struct RollbackLoading {
    int percentage = 0;
    FirmwareUpdateProgress progress = FirmwareUpdateProgress::upload;
    qint64 now = 0;
    bool operator==(const RollbackLoading &) const = default;
};
struct RollbackSuccess {
    bool operator==(const RollbackSuccess &) const = default;
};
struct RollbackError {
    FirmwareErrorType message = FirmwareErrorType::unknown;
    bool operator==(const RollbackError &) const = default;
};
} // namespace firmware_state

// Where the last firmware operation stands. Compared by value; the holder keeps the last result
// until the next operation publishes.
class FirmwareState {
public:
    using Variant = std::variant<firmware_state::Initial, firmware_state::UpdateLoading,
                                 firmware_state::UpdateSuccess, firmware_state::UpdateError,
                                 firmware_state::RollbackLoading, firmware_state::RollbackSuccess,
                                 firmware_state::RollbackError>;

    FirmwareState() = default;
    template <typename Alternative>
    FirmwareState(Alternative alternative) // NOLINT(google-explicit-constructor): a tagged value
        : value_(std::move(alternative)) {}

    static FirmwareState initial() { return firmware_state::Initial{}; }
    static FirmwareState updateLoading(int percentage, FirmwareUpdateProgress progress,
                                       qint64 now) {
        return firmware_state::UpdateLoading{percentage, progress, now};
    }
    static FirmwareState updateSuccess() { return firmware_state::UpdateSuccess{}; }
    static FirmwareState updateError(FirmwareErrorType message) {
        return firmware_state::UpdateError{message};
    }
    static FirmwareState rollbackLoading(int percentage, FirmwareUpdateProgress progress,
                                         qint64 now) {
        return firmware_state::RollbackLoading{percentage, progress, now};
    }
    static FirmwareState rollbackSuccess() { return firmware_state::RollbackSuccess{}; }
    static FirmwareState rollbackError(FirmwareErrorType message) {
        return firmware_state::RollbackError{message};
    }

    template <typename Alternative> const Alternative *as() const {
        return std::get_if<Alternative>(&value_);
    }
    template <typename Alternative> bool is() const {
        return std::holds_alternative<Alternative>(value_);
    }
    const Variant &value() const { return value_; }

    // The log form, e.g. "FirmwareState.rollbackLoading(percentage: 20, progress:
    // FirmwareUpdateProgress.list, now: 1765000000000)".
    QString toString() const;

    bool operator==(const FirmwareState &) const = default;

private:
    Variant value_;
};

} // namespace qorvin
