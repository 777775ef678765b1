#pragma once

#include "device/several/recorder_outcome.h"
#include "device/several/recorder_reading.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

namespace qorvin {

// The server's answer to a registration: whether it knew the recorder already, and its Device.
struct RegistrationAnswer {
    bool alreadyKnown = false;
    QString deviceId;
};
// Registers the recorder with this CPU id (or finds it registered); throws with the reason.
using RegisterRecorder = std::function<QCoro::Task<RegistrationAnswer>(QString cpuID)>;

struct SeveralRecordersOptions {
    RecorderAccess access;
    // The restarted recorder is asked once per period until it answers, at most this long.
    std::chrono::milliseconds echoPeriod{1000};
    std::chrono::milliseconds restartWaitLimit{5 * 60 * 1000};
    // Each recorder is taken for its whole turn, from its first reading to its last command, so
    // no other program comes between; a new locking per recorder.
    std::function<RecorderLocking()> locking = keepFirstLock;
    // The time a clock was set, for the record.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// Runs one action on several recorders side by side, each on its own port with its own lock,
// and tells how each goes. One recorder failing, or held by another program, does not stop the
// others.
class SeveralRecorders : public QObject {
    Q_OBJECT
public:
    explicit SeveralRecorders(SeveralRecordersOptions options = {}, QObject *parent = nullptr);

    // Reads each recorder, runs `action` on it and, after an update, reads its versions again.
    // An update's `image` is checked once, before anything is sent to any recorder; a file that
    // is no firmware image fails every recorder untouched. A registration asks `registrar`.
    // The outcomes come in the order of `ports`.
    QCoro::Task<QList<RecorderOutcome>> run(RecorderAction action, QStringList ports,
                                            QString image = {}, RegisterRecorder registrar = {});

signals:
    // Recorder `index` (its place in `ports`) starts a stage: "reading", "updating",
    // "setting the clock", "registering", "resetting".
    void stageStarted(int index, const QString &stage);
    // How far recorder `index`'s upload has come: bytes acknowledged of the image's size.
    void progressed(int index, qint64 done, qint64 total);
    // Recorder `index` is through; its CPU id is known from its first reading on.
    void recorderEnded(int index, const qorvin::RecorderOutcome &outcome);
    // Recorder `index` was read: its CPU id, for whoever names it in progress.
    void recorderIdentified(int index, const QString &cpuID);

private:
    QCoro::Task<RecorderOutcome> runOne(int index, QString port, RecorderAction action,
                                        QString image, RegisterRecorder registrar);

    SeveralRecordersOptions options_;
};

} // namespace qorvin
