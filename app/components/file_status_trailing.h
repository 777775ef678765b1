#pragma once

#include "store/directory_data.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace qorvin {

class TooltipController;

// The controls at the end of an export's row in the history, by the export's status, always
// ending with "Verify" (once the recordings are in the export) and "Remove".
class FileStatusWidget : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> remove;
        std::function<void()> retry;
        std::function<void()> openDownload;
        std::function<void()> verify;
    };

    FileStatusWidget(DirectoryData data, Actions actions, QWidget *parent = nullptr);

    const DirectoryData &data() const { return data_; }
    // Each is null when the status does not offer it.
    QPushButton *progressButton() const { return progress_; }
    QPushButton *completeButton() const { return complete_; }
    QPushButton *retryButton() const { return retry_; }
    QPushButton *viewLogsButton() const { return viewLogs_; }
    QPushButton *verifyButton() const { return verify_; }
    QPushButton *removeButton() const { return remove_; }
    TooltipController *logController() const { return logController_; }

private:
    DirectoryData data_;
    QPushButton *progress_ = nullptr;
    QPushButton *complete_ = nullptr;
    QPushButton *retry_ = nullptr;
    QPushButton *viewLogs_ = nullptr;
    QPushButton *verify_ = nullptr;
    QPushButton *remove_ = nullptr;
    TooltipController *logController_ = nullptr;
};

} // namespace qorvin
