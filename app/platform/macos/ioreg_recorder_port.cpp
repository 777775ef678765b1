#include "platform/macos/ioreg_recorder_port.h"

#include "core/process_runner.h"
#include "platform/macos/get_device_tty.h"

#include <QDebug>

#include <stdexcept>

namespace qorvin {

namespace {

// The tool's standard output as UTF-8 text; its exit code and standard error are not looked
// at. Throws when the tool cannot be started or its output is not valid UTF-8.
QCoro::Task<QString> ioregOutput(QStringList arguments) {
    const ProcessResult result = co_await runProcess(QLatin1String("ioreg"), arguments);
    if (!result.started)
        throw std::runtime_error("ioreg: " + result.errorString.toStdString());
    // Malformed UTF-8 arrives as replacement characters, which a property list never holds.
    if (result.stdOut.contains(QChar::ReplacementCharacter))
        throw std::runtime_error("ioreg: output is not valid UTF-8");
    co_return result.stdOut;
}

} // namespace

QCoro::Task<QString> IoregRecorderPort::checktty() {
    const QStringList ttys = co_await checkttys();
    co_return ttys.value(0);
}

QCoro::Task<QStringList> IoregRecorderPort::checkttys() {
    // Both queries list every recorder in document order; the first one of each is the value
    // the single-recorder lookup has always taken.
    try {
        const QStringList usbDevice{"-r", "-c", "IOUSBDevice", "-l", "-n", "USB-DEV", "-a"};
        const QString text = co_await ioregOutput(usbDevice);
        const QStringList ttys = getDeviceTtys(text);
        if (ttys.isEmpty())
            throw std::runtime_error("Device TTY not found");
        co_return ttys;
    } catch (const std::exception &) {
        // Any failure of the first query leads to the fallback below.
    }
    try {
        const QStringList serialClients{"-r", "-c", "IOSerialBSDClient", "-a"};
        const QString text = co_await ioregOutput(serialClients);
        co_return getNumericModemTtys(text);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error checking for device";
        qDebug().noquote() << error.what();
        qDebug().noquote() << "(in IoregRecorderPort::checktty)";
    }
    co_return QStringList();
}

QString IoregRecorderPort::devicePath(const QString &ttyName) const {
    return QStringLiteral("/dev/tty.") + ttyName;
}

} // namespace qorvin
