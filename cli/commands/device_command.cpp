#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/recorder_lookup.h"
#include "device/firmware/firmware_cubit.h"
#include "device/models/battery_model.h"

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

// Restarts the recorder or sets its clock. Success publishes nothing, so only a failure has a
// state to print.
QCoro::Task<int> maintain(const Command &command, const QString &action) {
    const bool reset = action == u"reset";
    if (!reset && action != u"sync-clock")
        co_return usageError(command, QStringLiteral("unknown action: %1").arg(action));
    const std::optional<QStringList> conn = co_await connectedRecorder();
    if (!conn)
        co_return kJobFailed;
    FirmwareCubit cubit;
    QObject::connect(&cubit, &StateHolderBase::changed, &cubit,
                     [&cubit] { out() << cubit.state().toString() << Qt::endl; });
    QCoro::Task<> running = reset ? cubit.reset(*conn) : cubit.setTime(*conn);
    co_await running;
    if (!cubit.state().is<firmware_state::Initial>()) {
        err() << (reset ? "the recorder did not take the reset"
                        : "the recorder did not take the time")
              << Qt::endl;
        co_return kJobFailed;
    }
    out() << (reset ? "reset sent" : "clock set") << Qt::endl;
    co_return kSuccess;
}

} // namespace

QCoro::Task<int> deviceCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("device"));
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addOption(jsonOption);
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {0, 1}))
        co_return *stop;

    if (parser.positionalArguments().size() == 1)
        co_return co_await maintain(command, parser.positionalArguments().first());

    const std::optional<DeviceState> state = co_await lookForRecorder();
    if (!state)
        co_return kJobFailed;
    const QJsonObject fields = describe(*state);
    if (parser.isSet(jsonOption))
        out() << QJsonDocument(fields).toJson(QJsonDocument::Compact) << Qt::endl;
    else
        printText(fields);
    co_return kSuccess;
}

} // namespace qorvin::cli
