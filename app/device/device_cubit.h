#pragma once

#include "auth/auth_state.h"
#include "core/state_holder.h"
#include "device/device_state.h"
#include "device/recorder/recorder_transport.h"
#include "device/util/get_mcumgr_binary.h"
#include "device/util/mcumgr_command.h"
#include "device/util/recorder_access.h"
#include "platform/recorder_port.h"

#include <QCoroTask>
#include <QMap>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace qorvin {

class DeviceGqlRepository;

struct DeviceCubitOptions {
    std::shared_ptr<RecorderPort> port = systemRecorderPort();
    std::function<QCoro::Task<QString>()> mcumgrPath = getMcumgrBinaryPath;
    // Which way commands reach the recorder; absent: the preference at the time of each check.
    std::optional<RecorderTransport> transport;
    NativeRecorderOptions native;
    // Attach polling: one check per period, at most `pollTicks` checks.
    std::chrono::milliseconds pollPeriod{1000};
    int pollTicks = 5;
    // A recorder that answers statistics with an NMP error (busy or still starting) is asked
    // again after this pause, at most `nmpRetryLimit` times in a row: a minute of silence is
    // enough to call it gone, and endless retries would keep the port busy behind the user's
    // back. The next attach, detach or refresh starts afresh.
    std::chrono::milliseconds nmpRetryDelay{5000};
    int nmpRetryLimit = 12;
    // The application checks at once; a caller that wants to hear the first check's end
    // connects first and starts it itself.
    bool checkOnCreation = true;
    // A reading the user asked for (the recorder list, the readings around an action on several
    // recorders) waits its turn like the user's actions instead of skipping when a background
    // check has the recorder: the check steps aside and the reading gets an answer.
    bool checkWaitsItsTurn = false;
    // How a check takes the recorder's cross-process lock while it asks (see recorder_access:
    // within this process the user's actions come first).
    RecorderLocking lock = lockEachOperation();
    McumgrTimeLimits timeLimits;
};

// Knows whether the recorder is attached and, when it is, what it reports. It checks at
// construction, on USB attach (polling) and detach, on request and after firmware operations.
// A check is background work: it finds the recorder in use in this process (the user's action,
// another check) and skips, or steps aside when the user asks for the recorder, leaving the
// state as it is. Only another program holding the recorder shows as a problem.
class DeviceCubit : public StateHolder<DeviceState> {
    Q_OBJECT
public:
    explicit DeviceCubit(DeviceCubitOptions options = {}, QObject *parent = nullptr);

    // One discovery and connection attempt. Completes when discovery has finished; the
    // connection part runs on.
    QCoro::Task<> checkForDevice();
    // The recorder's tty name, or the empty string.
    QCoro::Task<QString> checktty();
    // Reads statistics, CPU id and slot versions, then publishes `connected`. A command that
    // fails leaves the state as it is.
    QCoro::Task<> connectDevice(QStringList conn);

    static QString getCpuVersion(const QString &statOutput);
    static double getVoltage(const QString &statOutput);
    // Slot number text ("0", "1") to version; other slots are left out, a later entry for the
    // same slot wins.
    static QMap<QString, QString> getSlotVersions(const QString &imageListOutput);

    void emitDeviceStateConnected(QStringList conn, QString cpuID, QString currentVersion,
                                  std::shared_ptr<const DeviceData> deviceData,
                                  QString previousVersion, double voltage);
    void disconnectDevice();
    // The server's answer about the recorder with this CPU id (a lookup or a registration):
    // republishes the current `connected` state with it. In any other state, or when another
    // recorder has been connected meanwhile, nothing happens: its answer would describe the
    // wrong recorder.
    void publishDeviceData(const QString &cpuID, std::shared_ptr<const DeviceData> deviceData);

    // Registers the connected recorder on the server for the signed-in user's organisation.
    // Returns at once; the outcome shows as the state's device data, a failure only in the log.
    void registerDevice();
    // The same steps, awaited: the registry's services are replaced by the given ones. Does
    // nothing unless connected and signed in with practitioner roles. Fails with
    // NoElementError when no role has an organisation, with UnregistrableRecorderError when the
    // recorder reports no CPU id, and with the repository's errors.
    QCoro::Task<> registerWith(AuthState auth, DeviceGqlRepository &devices);

    // USB attach: polls for the recorder (see DeviceCubitOptions) until it is connected.
    void onDeviceConnect();
    // USB detach: stops the polling and checks once.
    void onDeviceDisconnect();
    // Stops the polling and publishes nothing more.
    void close();

    // Where this holder looks for recorders.
    std::shared_ptr<RecorderPort> port() const { return options_.port; }
    // How it reaches them.
    std::optional<RecorderTransport> transport() const { return options_.transport; }

    bool isPolling() const { return connectTimer_.isActive(); }
    // Whether a check is still under way (or waiting to retry).
    bool isChecking() const { return checksRunning_ > 0; }
    // Why the last check could not reach the recorder: the tool cannot be run (its path and the
    // system's reason), the port is refused or busy, the recorder does not answer, or another
    // program has the recorder. Empty when it was reached.
    QString recorderProblem() const { return recorderProblem_; }
    RecorderProblemKind recorderProblemKind() const { return recorderProblemKind_; }

signals:
    void recorderProblemChanged();
    // A check has ended: it published its result, or a command failed and it left the state
    // as it was. Not sent when the check hands over to a retry.
    void checkEnded();

protected:
    void onPublished(const DeviceState &state) override;

private:
    QCoro::Task<> check(int nmpRetries);
    QCoro::Task<> connectAttempt(QStringList conn, int nmpRetries);
    void setRecorderProblem(RecorderProblemKind kind, const QString &problem);

    DeviceCubitOptions options_;
    QTimer connectTimer_;
    int ticks_ = 0;
    int checksRunning_ = 0;
    QString recorderProblem_;
    RecorderProblemKind recorderProblemKind_ = RecorderProblemKind::none;
};

} // namespace qorvin
