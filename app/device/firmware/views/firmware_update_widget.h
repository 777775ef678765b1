#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qorvin {

class AsyncButton;
class DeviceCubit;
class FirmwareCubit;
class FirmwareDropArea;

// The firmware card: the recorder's CPU id and versions, rollback to the stored image, the page
// of released images, and the area a new image is dropped on.
class FirmwareUpdateWidget : public QWidget {
    Q_OBJECT
public:
    FirmwareUpdateWidget(DeviceCubit &device, FirmwareCubit &firmware, QWidget *parent = nullptr);

    // A drop of these files on the drop area: checks them, then starts the update.
    void onDragDone(const QList<QUrl> &files);

    FirmwareDropArea *dropArea() const { return dropArea_; }
    AsyncButton *rollbackButton() const { return rollback_; }
    QPushButton *websiteLink() const { return website_; }

private:
    void follow();

    DeviceCubit &device_;
    FirmwareCubit &firmware_;
    QLabel *title_;
    QLabel *cpuLabel_;
    QLabel *cpuID_;
    QLabel *currentLabel_;
    QLabel *currentVersion_;
    QLabel *previousLabel_;
    QLabel *previousVersion_;
    QLabel *rollbackLabel_;
    AsyncButton *rollback_;
    QLabel *websiteLabel_;
    QPushButton *website_;
    FirmwareDropArea *dropArea_;
};

} // namespace qorvin
