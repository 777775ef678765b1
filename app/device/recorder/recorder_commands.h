#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <functional>

namespace qorvin {

// Why a recorder that is attached cannot be reached, as the device page tells it.
enum class RecorderProblemKind {
    none,
    // This user may not open the port.
    denied,
    // Another program holds the port.
    busy,
    // Nothing answers on the port.
    silent,
    // Another program (a `qorvin` command, another window) is working with the recorder.
    operation,
    // Anything else: the tool cannot run, the port is gone.
    other,
};

// How one command to the recorder ended.
struct RecorderReply {
    enum class Status {
        ok,
        // The recorder was reached and the command failed, or it did not answer.
        failed,
        // The command could not be sent at all (the tool cannot run, the port is refused).
        unavailable,
    };
    Status status = Status::ok;
    // The recorder may answer when asked again a little later (busy, restarting, silent).
    bool busy = false;
    // What came back could not be read: damaged frames, or an answer not in the protocol's form.
    bool damaged = false;
    // What the command said, for the developer console: the tool's exit code and standard
    // output, or 0/1 and a summary for the native client.
    int exitCode = 0;
    QString output;
    // Why the command failed (the tool's standard error, the recorder's error).
    QString error;
    // Why the recorder cannot be reached, for the developer console and the command line;
    // empty when it was reached.
    QString problem;
    RecorderProblemKind problemKind = RecorderProblemKind::none;

    bool ok() const { return status == Status::ok; }
};

template <typename T> struct RecorderAnswer {
    RecorderReply reply;
    T value{};
};

// What the recorder's image list tells: the version and the hash (lower-case hexadecimal) of
// the image in slot "0" and slot "1", when there is one.
struct RecorderImages {
    QMap<QString, QString> versions;
    QMap<QString, QString> hashes;
};

// Bytes of the image the recorder has acknowledged, and the image's size.
using UploadProgress = std::function<void(qint64, qint64)>;

// The commands the device checks and the firmware sequences send to one attached recorder.
// Two implementations: the `mcumgr` tool's command lines, and our own SMP client on the serial
// port. No command throws; each says how it ended.
class RecorderCommands {
public:
    virtual ~RecorderCommands() = default;

    // "mcumgr" or "native".
    virtual QString transportName() const = 0;
    // Readies the transport before an update (the tool is made executable); result ignored.
    virtual QCoro::Task<> prepare() = 0;
    // The supply voltage in millivolts from the "qorvin_stats" group (0 when not reported).
    virtual QCoro::Task<RecorderAnswer<double>> readVoltage() = 0;
    // The CPU id from the "cpuinfo_stats" group (empty when not reported).
    virtual QCoro::Task<RecorderAnswer<QString>> readCpuID() = 0;
    virtual QCoro::Task<RecorderAnswer<RecorderImages>> listImages() = 0;
    virtual QCoro::Task<RecorderReply> upload(QString imagePath, UploadProgress progress) = 0;
    virtual QCoro::Task<RecorderReply> testImage(QString hash) = 0;
    virtual QCoro::Task<RecorderReply> confirmImage(QString hash) = 0;
    virtual QCoro::Task<RecorderReply> reset() = 0;
    virtual QCoro::Task<RecorderReply> echo(QString text) = 0;
    // Sets the recorder's clock to now.
    virtual QCoro::Task<RecorderReply> setTimeNow() = 0;

    // Ends the command under way as soon as it can and sends nothing more: the tool is stopped
    // at once, the native client after its current try. For queries only, which may be left
    // half-done (the connection check stepping aside for the user).
    virtual void abandon() = 0;
};

} // namespace qorvin
