#include "device/smp/smp_client.h"

#include "core/signal_wait.h"
#include "device/smp/smp_error.h"
#include "device/smp/smp_message.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>

#include <unistd.h>

namespace qorvin {

namespace {

// Wakes the answer wait this often even without input, to notice a port that went away.
constexpr std::chrono::milliseconds kPollSlice{200};

SmpOp answerOp(SmpOp op) {
    return op == SmpOp::read ? SmpOp::readAnswer : SmpOp::writeAnswer;
}

} // namespace

QString smpPortProblem(const QString &path, QSerialPort::SerialPortError error, bool permitted,
                       const QString &systemText) {
    if (error == QSerialPort::DeviceNotFoundError)
        return QStringLiteral("the recorder's port %1 is not there").arg(path);
    if (error == QSerialPort::PermissionError && !permitted)
        return QStringLiteral("no permission to open the recorder's port %1: add your user to "
                              "the \"dialout\" group (then log in again), or install the "
                              "package, whose device rule gives the signed-in user access")
            .arg(path);
    if (error == QSerialPort::PermissionError)
        return QStringLiteral("the recorder's port %1 is busy: another program is using it")
            .arg(path);
    return QStringLiteral("cannot open the recorder's port %1: %2").arg(path, systemText);
}

SmpClient::SmpClient(QString portPath, SmpClientOptions options, QObject *parent)
    : QObject(parent)
    , portPath_(std::move(portPath))
    , options_(options) {}

SmpClient::~SmpClient() {
    close();
}

void SmpClient::open() {
    if (port_.isOpen())
        return;
    port_.setPortName(portPath_);
    port_.setBaudRate(options_.baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (port_.open(QIODevice::ReadWrite)) {
        decoder_.reset();
        return;
    }
    const QByteArray native = QFile::encodeName(portPath_);
    const bool permitted = ::access(native.constData(), R_OK | W_OK) == 0;
    const QString problem =
        smpPortProblem(portPath_, port_.error(), permitted, port_.errorString());
    const bool refused = port_.error() == QSerialPort::PermissionError;
    port_.clearError();
    throw SmpError(refused ? (permitted ? SmpError::Kind::busy : SmpError::Kind::denied)
                           : SmpError::Kind::port,
                   problem);
}

void SmpClient::close() {
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    decoder_.reset();
}

void SmpClient::portFailed(const QString &what) {
    const QString reason = port_.errorString();
    close();
    throw SmpError(
        SmpError::Kind::port,
        QStringLiteral("the recorder's port %1 failed while %2: %3").arg(portPath_, what, reason));
}

void SmpClient::noteFault(qint64 count, const QString &reason, const QByteArray &frame) {
    faultCount_ += count;
    lastFault_ = reason;
    lastFaultFrame_ = frame;
}

void SmpClient::logFaults() {
    if (faultCount_ == 0)
        return;
    // One line per request: a recorder that sends nothing but damage must not rotate the log.
    qDebug().noquote() << QStringLiteral("SMP: %1 damaged frame(s) or answer(s) from %2 during "
                                         "one request; the last: %3 (%4)")
                              .arg(faultCount_)
                              .arg(portPath_, lastFault_,
                                   QString::fromLatin1(lastFaultFrame_.toPercentEncoding()));
    faultCount_ = 0;
    lastFaultFrame_.clear();
}

void SmpClient::drain() {
    const QByteArray bytes = port_.readAll();
    bytesReceived_ += bytes.size();
    decoder_.feed(bytes);
}

QCoro::Task<QCborMap> SmpClient::request(SmpOp op, quint16 group, quint8 command, QCborMap body,
                                         std::chrono::milliseconds timeout) {
    QPointer<SmpClient> self(this);
    // One request at a time: a second caller waits its turn.
    while (busy_) {
        SignalWait idle(this, &SmpClient::idle, kPollSlice);
        co_await idle;
        if (!self)
            throw SmpError(SmpError::Kind::port, QStringLiteral("the connection was closed"));
    }
    busy_ = true;
    struct Release {
        QPointer<SmpClient> client;
        ~Release() {
            if (!client)
                return;
            client->logFaults();
            client->busy_ = false;
            Q_EMIT client->idle();
        }
    } release{self};

    const QString abandoned = QStringLiteral("the request was abandoned");
    if (abandoned_)
        throw SmpError(SmpError::Kind::abandoned, abandoned);
    const std::chrono::milliseconds limit = timeout.count() > 0 ? timeout : options_.timeout;
    bool downgraded = false;
    for (;;) {
        open();
        SmpHeader header{.version = options_.version,
                         .op = op,
                         .group = group,
                         .sequence = sequence_++,
                         .command = command};
        const QByteArray packet = smpRequest(header, body);
        const QList<QByteArray> frames = encodeSmpFrames(packet, options_.frameLimit);
        if (frames.isEmpty())
            throw SmpError(SmpError::Kind::protocol, QStringLiteral("request too large"));
        const QByteArray line = frames.join();

        std::optional<QCborMap> answer;
        lastFault_.clear();
        lastFaultFrame_.clear();
        for (int attempt = 1; attempt <= options_.attempts && !answer; ++attempt) {
            if (abandoned_)
                throw SmpError(SmpError::Kind::abandoned, abandoned);
            if (port_.write(line) != line.size())
                portFailed(QStringLiteral("sending"));
            bytesSent_ += line.size();
            answer = co_await awaitAnswer(header, limit);
            if (!self)
                throw SmpError(SmpError::Kind::port, QStringLiteral("the connection was closed"));
            if (!answer && abandoned_)
                throw SmpError(SmpError::Kind::abandoned, abandoned);
        }
        if (!answer) {
            QString message = QStringLiteral("the recorder did not answer within %1 ms (%2 tries)")
                                  .arg(limit.count())
                                  .arg(options_.attempts);
            if (!lastFault_.isEmpty())
                message += QStringLiteral("; what came back was damaged: ") + lastFault_;
            throw SmpError(SmpError::Kind::timeout, message);
        }
        const std::optional<SmpAnswerError> error = smpAnswerError(*answer);
        if (!error)
            co_return *answer;
        // "Protocol version too new": this recorder speaks only the first version.
        if (error->rc == 13 && !error->group && options_.version != 0 && !downgraded) {
            options_.version = 0;
            downgraded = true;
            continue;
        }
        throw SmpError(SmpError::Kind::refused, error->text);
    }
}

QCoro::Task<std::optional<QCborMap>> SmpClient::awaitAnswer(SmpHeader request,
                                                            std::chrono::milliseconds timeout) {
    QPointer<SmpClient> self(this);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        drain();
        if (const SmpFaults faults = decoder_.takeFaults(); faults.count > 0)
            noteFault(faults.count, faults.last, faults.lastFrame);
        while (decoder_.hasPacket()) {
            const auto read = readSmpAnswer(decoder_.takePacket());
            if (const QString *problem = std::get_if<QString>(&read)) {
                noteFault(1, *problem, {});
                continue;
            }
            const SmpAnswer &answer = std::get<SmpAnswer>(read);
            // An answer to an earlier, given-up request is not this one's.
            if (answer.header.sequence != request.sequence ||
                answer.header.group != request.group || answer.header.command != request.command ||
                answer.header.op != answerOp(request.op))
                continue;
            co_return answer.body;
        }
        if (port_.error() != QSerialPort::NoError && port_.error() != QSerialPort::TimeoutError)
            portFailed(QStringLiteral("waiting for an answer"));
        const auto remaining = timeout - std::chrono::milliseconds(waited.elapsed());
        // An abandoned query stops waiting at the next slice: its late answer, if any, is
        // told apart by its sequence number.
        if (remaining.count() <= 0 || abandoned_)
            co_return std::nullopt;
        SignalWait readable(&port_, &QIODevice::readyRead, std::min(remaining, kPollSlice));
        co_await readable;
        if (!self)
            co_return std::nullopt;
    }
}

} // namespace qorvin
