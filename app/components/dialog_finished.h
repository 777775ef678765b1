#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <optional>

namespace qorvin {

// Waits until a dialog finishes and gives its result code, or nothing when the dialog is
// destroyed first (its window went while it was open, or before the wait could resume). Await
// it as a named local: `DialogFinished finished(dialog); const auto result = co_await finished;`.
// qCoro(dialog, &QDialog::finished) resumes through a call queued to the dialog, which is dropped
// when the dialog is destroyed before it runs: the waiting coroutine would never end.
class DialogFinished {
public:
    explicit DialogFinished(QDialog *dialog)
        : dialog_(dialog) {}
    DialogFinished(const DialogFinished &) = delete;
    DialogFinished &operator=(const DialogFinished &) = delete;
    ~DialogFinished() { disconnectAll(); }

    auto operator co_await() &noexcept {
        // Small and copyable (GCC 12 copies awaiters); the state stays in this object.
        struct Awaiter {
            DialogFinished *wait;
            bool await_ready() const noexcept { return !wait->dialog_; }
            void await_suspend(std::coroutine_handle<> waiting) { wait->watch(waiting); }
            std::optional<int> await_resume() const noexcept {
                return wait->gone_ || !wait->dialog_ ? std::nullopt : wait->result_;
            }
        };
        return Awaiter{this};
    }

private:
    void watch(std::coroutine_handle<> waiting);
    void resume();
    void disconnectAll();

    QPointer<QDialog> dialog_;
    std::coroutine_handle<> waiting_;
    QMetaObject::Connection finished_;
    QMetaObject::Connection destroyed_;
    std::optional<int> result_;
    bool gone_ = false;
};

} // namespace qorvin
