#pragma once

#include "device/recorder/recorder_commands.h"
#include "device/smp/smp_client.h"
#include "device/smp/smp_commands.h"

#include <memory>

namespace qorvin {

struct NativeRecorderOptions {
    SmpClientOptions client;
    SmpUploadOptions upload;
};

// The recorder reached through our own SMP client on its serial port. The port is opened on the
// first command and kept open until this object goes (or a reset takes the recorder away).
class NativeRecorderCommands : public RecorderCommands {
public:
    explicit NativeRecorderCommands(QString portPath, NativeRecorderOptions options = {});
    ~NativeRecorderCommands() override;

    QString transportName() const override { return QStringLiteral("native"); }
    QCoro::Task<> prepare() override;
    QCoro::Task<RecorderAnswer<double>> readVoltage() override;
    QCoro::Task<RecorderAnswer<QString>> readCpuID() override;
    QCoro::Task<RecorderAnswer<RecorderImages>> listImages() override;
    QCoro::Task<RecorderReply> upload(QString imagePath, UploadProgress progress) override;
    QCoro::Task<RecorderReply> testImage(QString hash) override;
    QCoro::Task<RecorderReply> confirmImage(QString hash) override;
    QCoro::Task<RecorderReply> reset() override;
    QCoro::Task<RecorderReply> echo(QString text) override;
    QCoro::Task<RecorderReply> setTimeNow() override;
    void abandon() override { client_->abandon(); }

    // Link use so far (for measuring).
    const SmpClient &client() const { return *client_; }

    // The slot versions and hashes the device and firmware code read, from the recorder's image
    // list: image 0 only, versions cut to major.minor.revision as the tool's listing is read.
    static RecorderImages imagesOf(const QList<SmpImageSlot> &entries);
    // The same list as the tool prints it, for the developer console.
    static QString listingOf(const QList<SmpImageSlot> &entries);

private:
    QCoro::Task<RecorderReply> writeImageState(QString hash, bool confirm);

    std::unique_ptr<SmpClient> client_;
    NativeRecorderOptions options_;
};

} // namespace qorvin
