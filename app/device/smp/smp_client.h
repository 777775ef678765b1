#pragma once

#include "device/smp/smp_header.h"
#include "device/smp/smp_serial_frames.h"

#include <QCborMap>
#include <QCoroTask>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <chrono>

namespace qorvin {

struct SmpClientOptions {
    // How long one try waits for its answer, and how many tries a request gets. A retry
    // resends the same packet with the same sequence number, so a late answer still counts.
    std::chrono::milliseconds timeout{3000};
    int attempts = 3;
    qsizetype frameLimit = smp::kFrameLimit;
    qint32 baudRate = 115200;
    // The protocol version requests are sent with. A recorder that says the second version is
    // too new for it is asked again with the first, once per client.
    quint8 version = 1;
};

// Speaks SMP with the recorder over its serial port: one request at a time, each with a
// time limit and a bounded number of tries, so no request waits for ever. The port is opened on
// the first request and stays open until close() or until it fails; the next request opens it
// again (the recorder comes back after a restart). Errors are thrown as SmpError.
class SmpClient : public QObject {
    Q_OBJECT
public:
    explicit SmpClient(QString portPath, SmpClientOptions options = {}, QObject *parent = nullptr);
    ~SmpClient() override;

    QString portPath() const { return portPath_; }
    const SmpClientOptions &options() const { return options_; }

    // Sends one request and returns the answer's body. A recorder's error code, an answer of
    // the wrong form, no answer in time (after every try) or a port that cannot be opened or
    // fails throws SmpError. `timeout` replaces the per-try limit when set (slow commands).
    QCoro::Task<QCborMap> request(SmpOp op, quint16 group, quint8 command, QCborMap body,
                                  std::chrono::milliseconds timeout = {});

    // Opens the port unless it is open; throws SmpError with a message that says what to do.
    void open();
    void close();
    bool isOpen() const { return port_.isOpen(); }
    // The request under way stops waiting for its answer within a fraction of a second, and
    // later ones are not sent: they throw SmpError of kind `abandoned`.
    void abandon() { abandoned_ = true; }

    // Bytes put on the line and taken from it since creation (link use, for measuring).
    qint64 bytesSent() const { return bytesSent_; }
    qint64 bytesReceived() const { return bytesReceived_; }

signals:
    // A request has ended; the next waiting one may go.
    void idle();

private:
    QCoro::Task<std::optional<QCborMap>> awaitAnswer(SmpHeader request,
                                                     std::chrono::milliseconds timeout);
    void drain();
    void noteFault(qint64 count, const QString &reason, const QByteArray &frame);
    void logFaults();
    [[noreturn]] void portFailed(const QString &what);

    QString portPath_;
    SmpClientOptions options_;
    QSerialPort port_;
    SmpFrameDecoder decoder_;
    quint8 sequence_ = 0;
    // Damaged frames and answers seen during the current request: how many and the last one,
    // for its error and for one log line when it ends.
    qint64 faultCount_ = 0;
    QString lastFault_;
    QByteArray lastFaultFrame_;
    bool busy_ = false;
    bool abandoned_ = false;
    qint64 bytesSent_ = 0;
    qint64 bytesReceived_ = 0;
};

// What the recorder's port refusal means for the user: the permission case names the group to
// join and the package's device rule, the busy case says another program holds the port.
QString smpPortProblem(const QString &path, QSerialPort::SerialPortError error, bool permitted,
                       const QString &systemText);

} // namespace qorvin
