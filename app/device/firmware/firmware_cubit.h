#pragma once

#include "core/state_holder.h"
#include "device/firmware/firmware_failure.h"
#include "device/firmware/firmware_state.h"
#include "device/recorder/recorder_transport.h"
#include "device/util/get_mcumgr_binary.h"
#include "device/util/mcumgr_command.h"
#include "device/util/recorder_access.h"

#include <QCoroTask>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <functional>

namespace qorvin {

struct FirmwareCubitOptions {
    std::function<QCoro::Task<QString>()> mcumgrPath = getMcumgrBinaryPath;
    // Which way commands reach the recorder; absent: the preference when a sequence starts.
    std::optional<RecorderTransport> transport;
    NativeRecorderOptions native;
    // The restarted recorder is asked `echo hello` once per period until it answers.
    std::chrono::milliseconds echoPeriod{1000};
    // A restart, image swap included, takes well under a minute; after this long without an
    // answer the recorder is not coming back by itself and the sequence ends as an error.
    std::chrono::milliseconds restartWaitLimit{5 * 60 * 1000};
    // Milliseconds since 1970-01-01 UTC, for the loading states.
    std::function<qint64()> now;
    // Each operation has the recorder to itself for its whole sequence. It waits for the
    // application's own connection check to step aside and for the user's earlier operations
    // on the recorder to end; only one that finds another program holding the recorder ends at
    // once as `busy`.
    RecorderLocking lock = lockEachOperation();
    McumgrTimeLimits timeLimits;
};

// Runs the recorder's maintenance operations as fixed command sequences (through the `mcumgr`
// tool or the native client, see RecorderCommands) over the connection arguments of a connected
// recorder, and publishes how they go. One operation at a time: operations in this process take
// their turn, a connection check steps aside for them, and one started while another program
// has the recorder is refused before it sends anything. An update sends only a firmware image.
class FirmwareCubit : public StateHolder<FirmwareState> {
    Q_OBJECT
public:
    explicit FirmwareCubit(FirmwareCubitOptions options = {}, QObject *parent = nullptr);

    // Uploads the image into slot 1, test-boots it, waits for the recorder, confirms it and sets
    // the clock. Completes when success or an error has been published. A file that is no
    // firmware image ends it as `notAnImage` before anything is sent.
    QCoro::Task<> startFirmwareUpdate(QString path, QStringList conn);
    // Test-boots the image already in slot 1, waits for the recorder, confirms it and sets the
    // clock. Completes when success or an error has been published.
    QCoro::Task<> startFirmwareRollback(QStringList conn);
    // Restarts the recorder; publishes only on failure.
    QCoro::Task<> reset(QStringList conn);
    // Sets the recorder's clock to now; publishes only on failure.
    QCoro::Task<> setTime(QStringList conn);

    // Whether an update or a rollback is under way (its loading state is the current one).
    bool isRunning() const;
    // How much of the running update's image the recorder has taken so far, as last told by
    // `uploadProgress` (0 of 0 before the first report), so a page shown again can pick it up.
    qint64 uploadAcknowledged() const { return uploadAcknowledged_; }
    qint64 uploadTotal() const { return uploadTotal_; }

    // Slot number text ("0", "1") to image hash from `image list` output; other slots are left
    // out and a later entry for the same slot wins.
    static QMap<QString, QString> getSlotHashes(const QString &imageListOutput);

    // Why the last operation ended in error (cause none while it has not).
    const FirmwareFailure &lastFailure() const { return lastFailure_; }

signals:
    // During an update's upload: the bytes the recorder has acknowledged and the image's size
    // (only where the transport tells; the tool does not).
    void uploadProgress(qint64 acknowledged, qint64 total);
    // An update's next step begins: "upload", "list", "test", "reset", "restart" (the wait for
    // the restarted recorder), "confirm", "time".
    void stepStarted(const QString &step);

private:
    QCoro::Task<std::unique_ptr<RecorderCommands>> commandsFor(QStringList conn);
    QCoro::Task<> updateSequence(QString path, QStringList conn);
    QCoro::Task<> rollbackSequence(QStringList conn);
    QCoro::Task<> waitForRestart(RecorderCommands &commands);
    QCoro::Task<> runAlone(QStringList conn, bool reset, FirmwareErrorType onFailure);
    // Waits for the recorder (see recorder_access); null when another program has it.
    QCoro::Task<std::shared_ptr<RecorderLease>> claimRecorder(QStringList conn);
    qint64 now() const;

    FirmwareCubitOptions options_;
    FirmwareFailure lastFailure_;
    qint64 uploadAcknowledged_ = 0;
    qint64 uploadTotal_ = 0;
};

} // namespace qorvin
