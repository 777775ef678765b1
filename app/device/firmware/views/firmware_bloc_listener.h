#pragma once

#include <QObject>
#include <QPointer>

#include <QDialog>
class QWidget;

namespace qorvin {

class DeviceCubit;
class FirmwareCubit;

// Follows the firmware holder while the device page is shown: a progress dialog during an
// update, a new device check after every result (it refreshes the versions), and the result
// messages. Lives as a child of the page, so it hears nothing once the page has gone; its
// progress dialog goes with it, since nothing would be left to close it, and comes back with the
// page while the update still runs.
class FirmwareBlocListener : public QObject {
    Q_OBJECT
public:
    FirmwareBlocListener(FirmwareCubit &firmware, DeviceCubit &device, QWidget *page);
    ~FirmwareBlocListener() override;

    // The open progress dialog, or null.
    QDialog *progressDialog() const { return dialog_; }

private:
    void react();
    void showUpload(qint64 acknowledged, qint64 total);
    void openProgressDialog();
    void closeProgressDialog();

    FirmwareCubit &firmware_;
    DeviceCubit &device_;
    QWidget *page_;
    QPointer<QDialog> dialog_;
};

} // namespace qorvin
