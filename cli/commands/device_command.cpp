#include "auth/auth_bloc.h"
#include "cli_auth.h"
#include "cli_context.h"
#include "commands/all_recorders.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/firmware_messages.h"
#include "commands/recorder_lookup.h"
#include "device/device_cubit.h"
#include "device/device_registration.h"
#include "device/firmware/firmware_cubit.h"
#include "device/models/battery_model.h"
#include "device/several/recorder_reading.h"
#include "device/util/mcumgr_command.h"
#include "event_output.h"
#include "fhir/repositories/device_gql_repository.h"
#include "platform/recorder_port.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

QJsonObject describe(const DeviceState &state) {
    const device_state::Connected *connected = state.connected();
    if (!connected)
        return {{"connected", false}};
    return {
        {"connected", true},
        {"port", connectionPort(connected->conn)},
        {"cpuID", connected->cpuID},
        {"voltage", connected->voltage},
        {"battery", getBatteryPercentage(nullptr, connected->voltage)},
        {"currentVersion", connected->currentVersion},
        {"previousVersion", connected->previousVersion},
    };
}

// What the server knows of the recorder with this CPU id: {"registered": bool, and when it is,
// "deviceId"}.
QCoro::Task<QJsonObject> lookUp(DeviceGqlRepository &devices, QString cpuID) {
    const DeviceSearchParameters search{.identifier = cpuID};
    const FhirSearchCursor<Device> found = co_await devices.search(search);
    if (found.edges.isEmpty())
        co_return QJsonObject{{"registered", false}};
    co_return QJsonObject{{"registered", true},
                          {"deviceId", found.edges.first().resource.id.value_or(QString())}};
}

// The server's repository for a signed-in user; null without a configuration or a sign-in.
QCoro::Task<DeviceGqlRepository *> signedInDevices() {
    try {
        const AuthServices services = co_await setupAuthServices();
        if (services.bloc->state().isAuthenticated())
            co_return services.devices;
    } catch (const CliSetupError &) {
        // No server configured: the recorder alone is reported.
    }
    co_return nullptr;
}

// The recorder's registration as `devices` knows it; empty without a server or a CPU id to
// look up. A failed lookup is said on stderr and leaves the registration out.
QCoro::Task<QJsonObject> registrationOf(const DeviceState &state, DeviceGqlRepository *devices) {
    const device_state::Connected *connected = state.connected();
    if (!devices || !connected || !hasServerIdentity(connected->cpuID))
        co_return QJsonObject();
    const QString cpuID = connected->cpuID;
    QString failure;
    try {
        co_return co_await lookUp(*devices, cpuID);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    err() << "qorvin: cannot look the recorder up on the server: " << escapeMessage(failure)
          << Qt::endl;
    co_return QJsonObject();
}

// The recorder's registration for a signed-in user (see registrationOf).
QCoro::Task<QJsonObject> registrationOf(const DeviceState &state) {
    if (!state.connected() || !hasServerIdentity(state.connected()->cpuID))
        co_return QJsonObject();
    DeviceGqlRepository *devices = co_await signedInDevices();
    co_return co_await registrationOf(state, devices);
}

void printRegistration(const QJsonObject &fields) {
    if (!fields.contains("registered"))
        return;
    if (!fields.value("registered").toBool()) {
        out() << "registration: not registered" << Qt::endl;
        return;
    }
    out() << "registration: registered\n"
          << "device id: " << escapeField(fields.value("deviceId").toString()) << Qt::endl;
}

void printText(const QJsonObject &fields) {
    if (!fields.value("connected").toBool()) {
        out() << "connected: no" << Qt::endl;
        return;
    }
    if (fields.contains("problem")) {
        out() << "connected: yes\n"
              << "port: " << escapeField(fields.value("port").toString()) << '\n'
              << "problem: " << escapeField(fields.value("problem").toString()) << Qt::endl;
        return;
    }
    out() << "connected: yes\n"
          << "port: " << escapeField(fields.value("port").toString()) << '\n'
          << "cpu id: " << escapeField(fields.value("cpuID").toString()) << '\n'
          << "voltage: " << fields.value("voltage").toDouble() << " mV\n"
          << "battery: " << escapeField(fields.value("battery").toString()) << '\n'
          << "current version: " << escapeField(fields.value("currentVersion").toString()) << '\n'
          << "previous version: " << escapeField(fields.value("previousVersion").toString())
          << Qt::endl;
    printRegistration(fields);
}

// Creates the recorder's Device on the server for the signed-in user's organisation, unless
// the server knows it already.
QCoro::Task<int> registerRecorder(DeviceCubit &cubit) {
    const device_state::Connected *connected = cubit.state().connected();
    if (!connected)
        co_return failWith(QStringLiteral("No recorder is connected. Plug it in with its USB cable "
                                          "and switch it on, then try again."),
                           kNoRecorder);
    const QString cpuID = connected->cpuID;
    QString failure;
    try {
        const AuthServices services = co_await setupAuthServices();
        const AuthState auth = services.bloc->state();
        if (!auth.isAuthenticated())
            co_return failWith(QStringLiteral("Not signed in. Sign in with qorvin login, then try "
                                              "again."),
                               kNotSignedIn);
        if (!hasServerIdentity(cpuID))
            throw UnregistrableRecorderError();
        const QJsonObject known = co_await lookUp(*services.devices, cpuID);
        if (known.value("registered").toBool()) {
            const QString deviceId = known.value("deviceId").toString();
            co_return commandSucceeded(
                QStringLiteral("already registered\ndevice id: ") + escapeField(deviceId) + u'\n',
                {{"cpuID", cpuID}, {"deviceId", deviceId}, {"alreadyRegistered", true}});
        }
        QCoro::Task<> registration = cubit.registerWith(auth, *services.devices);
        co_await std::move(registration);
        const device_state::Connected *registered = cubit.state().connected();
        if (!registered || !registered->deviceData || !registered->deviceData->device)
            co_return commandFailed(
                QStringLiteral("the recorder was not registered (is the user's sign-in complete?)"),
                kJobFailed, {{"cpuID", cpuID}});
        const QString deviceId = registered->deviceData->device->value("id").toString();
        co_return commandSucceeded(
            QStringLiteral("registered\ndevice id: ") + escapeField(deviceId) + u'\n',
            {{"cpuID", cpuID}, {"deviceId", deviceId}, {"alreadyRegistered", false}});
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return commandFailed(failure, kJobFailed, {{"cpuID", cpuID}});
}

// Restarts the recorder or sets its clock. Success publishes nothing, so only a failure has a
// state to print.
QCoro::Task<int> maintain(const Command &command, const QString &action,
                          std::optional<RecorderTransport> transport) {
    const bool reset = action == u"reset";
    if (!reset && action != u"sync-clock")
        co_return usageError(command, QStringLiteral("unknown action: %1").arg(action));
    const RecorderLocking lock = keepFirstLock();
    int lookupFailure = kNoRecorder;
    const std::optional<QStringList> conn =
        co_await connectedRecorder(lock, transport, &lookupFailure);
    if (!conn)
        co_return lookupFailure;
    FirmwareCubitOptions options;
    options.lock = lock;
    options.transport = transport;
    FirmwareCubit cubit(options);
    QCoro::Task<> running = reset ? cubit.reset(*conn) : cubit.setTime(*conn);
    co_await running;
    if (!cubit.state().is<firmware_state::Initial>()) {
        const FirmwareFailure &failure = cubit.lastFailure();
        co_return failWith(
            firmwareFailureText(failure, false), firmwareFailureCode(failure),
            {{QStringLiteral("step"), failure.step}, {QStringLiteral("detail"), failure.detail}});
    }
    emitEvent(
        CommandEvent::result({}, {{QStringLiteral("port"), connectionPort(*conn)}},
                             {reset ? QStringLiteral("reset sent") : QStringLiteral("clock set")}));
    co_return kSuccess;
}

// Every attached recorder, read side by side: one block each (a blank line between), or with
// `json` one array of the objects a single recorder's --json gives. A recorder that cannot be
// read is listed with its port and the problem, and makes the exit status 1.
QCoro::Task<int> listAllRecorders(bool json, std::optional<RecorderTransport> transport) {
    const QStringList ports = co_await findRecorderPorts(systemRecorderPort());
    RecorderAccess access;
    access.transport = transport;
    QCoro::Task<QList<RecorderReading>> reading = readRecorders(ports, access);
    const QList<RecorderReading> readings = co_await reading;
    bool lookUps = false;
    for (const RecorderReading &recorder : readings)
        lookUps = lookUps || (recorder.state.connected() &&
                              hasServerIdentity(recorder.state.connected()->cpuID));
    DeviceGqlRepository *devices = nullptr;
    if (lookUps)
        devices = co_await signedInDevices();
    QJsonArray all;
    bool unreadable = false;
    for (const RecorderReading &recorder : readings) {
        // Gone between discovery and reading: not attached any more.
        if (recorder.state.isDisconnected())
            continue;
        QJsonObject fields = describe(recorder.state);
        if (recorder.state.isInitial()) {
            unreadable = true;
            fields = {{"connected", true},
                      {"port", recorder.port},
                      {"problem", recorder.problem.isEmpty()
                                      ? QStringLiteral("the recorder did not answer")
                                      : recorder.problem}};
        }
        const QJsonObject registration = co_await registrationOf(recorder.state, devices);
        for (auto it = registration.begin(); it != registration.end(); ++it)
            fields.insert(it.key(), it.value());
        all.append(fields);
    }
    if (json) {
        printJsonDocument(QJsonDocument(all).toJson(QJsonDocument::Compact));
    } else if (all.isEmpty()) {
        out() << "connected: no" << Qt::endl;
    } else {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (i > 0)
                out() << Qt::endl;
            printText(all.at(i).toObject());
        }
    }
    co_return unreadable ? kJobFailed : kSuccess;
}

} // namespace

QCoro::Task<int> deviceCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("device"));
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    const QCommandLineOption transportChoice = transportOption();
    parser.addOption(transportChoice);
    const QCommandLineOption all = allRecordersOption();
    parser.addOption(all);
    const QCommandLineOption report = reportOption();
    parser.addOption(report);
    parser.addPositionalArgument(
        QStringLiteral("action"),
        QStringLiteral("register: register the recorder on the server; reset: restart it; "
                       "sync-clock: set its clock to now."),
        QStringLiteral("[register|reset|sync-clock]"));
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {0, 1}))
        co_return *stop;
    const auto chosen = chosenTransport(parser, transportChoice);
    if (const QString *problem = std::get_if<QString>(&chosen))
        co_return usageError(command, *problem);
    const std::optional<RecorderTransport> transport =
        std::get<std::optional<RecorderTransport>>(chosen);
    const QString action = parser.positionalArguments().value(0);
    if (parser.isSet(report) && (!parser.isSet(all) || action.isEmpty()))
        co_return usageError(command, QStringLiteral("--report needs --all and an action"));
    if (parser.isSet(all)) {
        if (action.isEmpty())
            co_return co_await listAllRecorders(parser.isSet(jsonOption), transport);
        AllRecordersRun run;
        run.transport = transport;
        run.report = parser.value(report);
        if (action == u"register")
            run.action = RecorderAction::registration;
        else if (action == u"reset")
            run.action = RecorderAction::reset;
        else if (action == u"sync-clock")
            run.action = RecorderAction::syncClock;
        else
            co_return usageError(command, QStringLiteral("unknown action: %1").arg(action));
        co_return co_await runOnAllRecorders(run);
    }
    const bool registering = action == QStringLiteral("register");
    if (!registering && !parser.positionalArguments().isEmpty())
        co_return co_await maintain(command, parser.positionalArguments().first(), transport);
    // Registration needs the server: without its configuration, stop before the recorder.
    if (registering) {
        if (const std::optional<int> problem = configurationProblem())
            co_return *problem;
    }

    int lookupFailure = kNoRecorder;
    const std::unique_ptr<DeviceCubit> found =
        co_await lookForRecorder(lockEachOperation(), transport, &lookupFailure);
    if (!found)
        co_return lookupFailure;
    DeviceCubit &cubit = *found;
    if (registering) {
        const int result = co_await registerRecorder(cubit);
        cubit.close();
        co_return result;
    }
    cubit.close();
    QJsonObject fields = describe(cubit.state());
    const QJsonObject registration = co_await registrationOf(cubit.state());
    for (auto it = registration.begin(); it != registration.end(); ++it)
        fields.insert(it.key(), it.value());
    if (parser.isSet(jsonOption))
        printJsonDocument(QJsonDocument(fields).toJson(QJsonDocument::Compact));
    else
        printText(fields);
    co_return kSuccess;
}

} // namespace qorvin::cli
