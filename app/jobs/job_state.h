#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace qorvin {

namespace job_state {
struct Initial {
    bool operator==(const Initial &) const = default;
};
struct Running {
    int completedPercentage = 0;
    bool operator==(const Running &) const = default;
};
struct Completed {
    std::optional<QString> outputDir;
    bool operator==(const Completed &) const = default;
};
struct Failed {
    std::optional<QString> error;
    bool operator==(const Failed &) const = default;
};
} // namespace job_state

// The state of one job: initial | running(completedPercentage) | completed(outputDir) |
// failed(error). Compared by value.
class JobState {
public:
    using Variant = std::variant<job_state::Initial, job_state::Running, job_state::Completed,
                                 job_state::Failed>;

    JobState() = default;
    static JobState initial() { return JobState(job_state::Initial{}); }
    static JobState running(int completedPercentage) {
        return JobState(job_state::Running{completedPercentage});
    }
    static JobState completed(std::optional<QString> outputDir = std::nullopt) {
        return JobState(job_state::Completed{std::move(outputDir)});
    }
    static JobState failed(std::optional<QString> error = std::nullopt) {
        return JobState(job_state::Failed{std::move(error)});
    }

    bool isInitial() const { return std::holds_alternative<job_state::Initial>(value_); }
    bool isRunning() const { return std::holds_alternative<job_state::Running>(value_); }
    bool isCompleted() const { return std::holds_alternative<job_state::Completed>(value_); }
    bool isFailed() const { return std::holds_alternative<job_state::Failed>(value_); }

    // One handler per alternative, each receiving its payload.
    template <typename R, typename OnCompleted, typename OnFailed, typename OnInitial,
              typename OnRunning>
    R when(OnCompleted completed, OnFailed failed, OnInitial initial, OnRunning running) const {
        return std::visit(
            [&](const auto &state) -> R {
                using T = std::decay_t<decltype(state)>;
                if constexpr (std::is_same_v<T, job_state::Completed>)
                    return completed(state.outputDir);
                else if constexpr (std::is_same_v<T, job_state::Failed>)
                    return failed(state.error);
                else if constexpr (std::is_same_v<T, job_state::Initial>)
                    return initial();
                else
                    return running(state.completedPercentage);
            },
            value_);
    }

    const Variant &value() const { return value_; }
    // The log form, e.g. "JobState.running(completedPercentage: 40)".
    QString toString() const;

    bool operator==(const JobState &) const = default;

private:
    explicit JobState(Variant value)
        : value_(std::move(value)) {}
    Variant value_;
};

} // namespace qorvin
