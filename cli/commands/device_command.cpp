#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "device/device_cubit.h"
#include "device/models/battery_model.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

// The device node out of the connection string "dev=NODE,baud=115200".
QString portOf(const QStringList &conn) {
    QString text = conn.value(3);
    if (text.startsWith(QLatin1String("dev=")))
        text.remove(0, 4);
    if (text.endsWith(QLatin1String(",baud=115200")))
        text.chop(12);
    return text;
}

QJsonObject describe(const DeviceState &state) {
    const device_state::Connected *connected = state.connected();
    if (!connected)
        return {{"connected", false}};
    return {
        {"connected", true},
        {"port", portOf(connected->conn)},
        {"cpuID", connected->cpuID},
        {"voltage", connected->voltage},
        {"battery", getBatteryPercentage(nullptr, connected->voltage)},
        {"currentVersion", connected->currentVersion},
        {"previousVersion", connected->previousVersion},
    };
}

void printText(const QJsonObject &fields) {
    if (!fields.value("connected").toBool()) {
        out() << "connected: no" << Qt::endl;
        return;
    }
    out() << "connected: yes\n"
          << "port: " << fields.value("port").toString() << '\n'
          << "cpu id: " << fields.value("cpuID").toString() << '\n'
          << "voltage: " << fields.value("voltage").toDouble() << " mV\n"
          << "battery: " << fields.value("battery").toString() << '\n'
          << "current version: " << fields.value("currentVersion").toString() << '\n'
          << "previous version: " << fields.value("previousVersion").toString() << Qt::endl;
}

} // namespace

QCoro::Task<int> deviceCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("device"));
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addOption(jsonOption);
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {0, 0}))
        co_return *stop;

    DeviceCubitOptions options;
    // One check, not a watch: a busy recorder gets one more chance, not a minute of them.
    options.nmpRetryLimit = 1;
    options.checkOnCreation = false;
    DeviceCubit cubit(options);
    bool ended = false;
    QObject::connect(&cubit, &DeviceCubit::checkEnded, &cubit, [&ended] { ended = true; });
    cubit.checkForDevice();
    if (!ended)
        co_await qCoro(&cubit, &DeviceCubit::checkEnded);
    cubit.close();

    if (cubit.state().isInitial()) {
        if (!cubit.mcumgrProblem().isEmpty())
            err() << cubit.mcumgrProblem() << Qt::endl;
        else
            err() << "the recorder did not answer (QORVIN_VERBOSE=1 shows what it said)"
                  << Qt::endl;
        co_return kJobFailed;
    }
    const QJsonObject fields = describe(cubit.state());
    if (parser.isSet(jsonOption))
        out() << QJsonDocument(fields).toJson(QJsonDocument::Compact) << Qt::endl;
    else
        printText(fields);
    co_return kSuccess;
}

} // namespace qorvin::cli
