#include "components/dialog_finished.h"

namespace qorvin {

void DialogFinished::watch(std::coroutine_handle<> waiting) {
    waiting_ = waiting;
    QDialog *dialog = dialog_;
    finished_ = QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog](int result) {
        result_ = result;
        QObject::disconnect(finished_);
        // Resumed from the event loop, not inside the dialog's own done(); a call queued to the
        // dialog is dropped if the dialog goes first, and then `destroyed` resumes instead.
        QMetaObject::invokeMethod(
            dialog, [this] { resume(); }, Qt::QueuedConnection);
    });
    destroyed_ = QObject::connect(dialog, &QObject::destroyed, [this] {
        gone_ = true;
        resume();
    });
}

void DialogFinished::resume() {
    disconnectAll();
    // Last: the waiting coroutine may end, and this object with its frame.
    waiting_.resume();
}

void DialogFinished::disconnectAll() {
    QObject::disconnect(finished_);
    QObject::disconnect(destroyed_);
}

} // namespace qorvin
