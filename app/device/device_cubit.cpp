#include "device/device_cubit.h"

#include "auth/auth_bloc.h"
#include "core/service_registry.h"
#include "device/device_registration.h"
#include "device/util/mcumgr_command.h"
#include "fhir/repositories/device_gql_repository.h"
#include "l10n/s.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <QCoroTimer>

namespace qorvin {

namespace {

void console(const QString &line) {
    qDebug().noquote() << line;
}

// The first group of the first match, or the empty string.
QString firstGroup(const QRegularExpression &expression, const QString &text) {
    const QRegularExpressionMatch match = expression.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QCoro::Task<> pause(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

DeviceCubit::DeviceCubit(DeviceCubitOptions options, QObject *parent)
    : StateHolder<DeviceState>(DeviceState::initial(), parent)
    , options_(std::move(options)) {
    connectTimer_.setInterval(options_.pollPeriod);
    QObject::connect(&connectTimer_, &QTimer::timeout, this, [this] {
        if (++ticks_ >= options_.pollTicks)
            connectTimer_.stop();
        checkForDevice();
    });
    if (options_.checkOnCreation)
        checkForDevice();
}

void DeviceCubit::onPublished(const DeviceState &state) {
    if (state.connected())
        connectTimer_.stop();
}

QCoro::Task<> DeviceCubit::checkForDevice() {
    return check(0);
}

QCoro::Task<> DeviceCubit::check(int nmpRetries) {
    QPointer<DeviceCubit> self(this);
    ++checksRunning_;
    console(QStringLiteral("Checking for device"));
    const QString tty = co_await checktty();
    if (!self)
        co_return;
    if (!tty.isEmpty()) {
        // The connection attempt counts itself from here on.
        connectAttempt(connectionArguments(options_.port->devicePath(tty)), nmpRetries);
        --checksRunning_;
        co_return;
    }
    console(QStringLiteral("No device found"));
    console(QString());
    setRecorderProblem(RecorderProblemKind::none, QString());
    disconnectDevice();
    --checksRunning_;
    Q_EMIT checkEnded();
}

QCoro::Task<QString> DeviceCubit::checktty() {
    // Keep the port alive for the whole query, whatever happens to this holder meanwhile.
    const std::shared_ptr<RecorderPort> port = options_.port;
    co_return co_await port->checktty();
}

QCoro::Task<> DeviceCubit::connectDevice(QStringList conn) {
    return connectAttempt(std::move(conn), 0);
}

QCoro::Task<> DeviceCubit::connectAttempt(QStringList conn, int nmpRetries) {
    QPointer<DeviceCubit> self(this);
    bool retrying = false;
    ++checksRunning_;
    const auto ended = qScopeGuard([&self, &retrying] {
        if (!self)
            return;
        --self->checksRunning_;
        if (!retrying)
            Q_EMIT self->checkEnded();
    });
    const RecorderCommandsOptions commandOptions{options_.transport, options_.mcumgrPath,
                                                 options_.native, options_.timeLimits};
    std::unique_ptr<RecorderCommands> commands =
        co_await makeRecorderCommands(commandOptions, conn);
    if (!self)
        co_return;
    console(QStringLiteral("Connecting to device"));
    RecorderClaim claim;
    if (options_.checkWaitsItsTurn) {
        claim = co_await recorder_access::claimForUser(connectionPort(conn), options_.lock);
        if (!self)
            co_return;
    } else {
        claim = recorder_access::claimForCheck(connectionPort(conn), options_.lock);
    }
    if (claim.outcome == RecorderClaim::Outcome::inUseHere) {
        // The user's action (or a check already under way) has it; this one is not needed.
        console(QStringLiteral("The recorder is in use here; this check is skipped"));
        co_return;
    }
    if (claim.outcome == RecorderClaim::Outcome::busyElsewhere) {
        console(QStringLiteral("Another program is using the recorder"));
        setRecorderProblem(RecorderProblemKind::operation, S().deviceRecorderBusy());
        co_return;
    }
    std::shared_ptr<RecorderLease> lease = claim.lease;
    // The user asks for the recorder: the command under way ends, and so does this check.
    QObject::connect(&lease->yieldRequest(), &StopRequest::requested, &lease->yieldRequest(),
                     [raw = commands.get()] { raw->abandon(); });
    const auto steppedAside = [&lease] {
        if (!lease->mustYield())
            return false;
        console(QStringLiteral("The check steps aside for the user's action"));
        return true;
    };

    const RecorderAnswer<double> stats = co_await commands->readVoltage();
    if (!self || steppedAside())
        co_return;
    if (stats.reply.status == RecorderReply::Status::unavailable) {
        // Said once per check: the attempt ends here, before any further command.
        console(stats.reply.problem);
        setRecorderProblem(stats.reply.problemKind, stats.reply.problem);
        co_return;
    }
    if (!stats.reply.ok()) {
        if (!stats.reply.busy) {
            setRecorderProblem(stats.reply.problemKind, stats.reply.problem);
            console(QStringLiteral("Error getting device stats"));
            console(QString());
            co_return;
        }
        if (nmpRetries >= options_.nmpRetryLimit) {
            console(QStringLiteral("Device does not answer; no further retry"));
            if (stats.reply.problem.isEmpty())
                setRecorderProblem(RecorderProblemKind::silent,
                                   QStringLiteral("the recorder does not answer"));
            else
                setRecorderProblem(stats.reply.problemKind, stats.reply.problem);
            co_return;
        }
        // Nobody is kept from the recorder while this check waits.
        lease.reset();
        commands.reset();
        co_await pause(options_.nmpRetryDelay);
        if (self) {
            retrying = true;
            check(nmpRetries + 1);
        }
        co_return;
    }
    setRecorderProblem(RecorderProblemKind::none, QString());

    const RecorderAnswer<QString> cpu = co_await commands->readCpuID();
    if (!self || steppedAside())
        co_return;
    if (!cpu.reply.ok()) {
        console(QStringLiteral("Error getting cpu stats"));
        console(QString());
        co_return;
    }

    const RecorderAnswer<RecorderImages> images = co_await commands->listImages();
    if (!self || steppedAside())
        co_return;
    if (!images.reply.ok()) {
        console(QStringLiteral("Error getting device versions"));
        console(QString());
        co_return;
    }

    const QMap<QString, QString> &versions = images.value.versions;
    QStringList slotTexts;
    for (auto it = versions.begin(); it != versions.end(); ++it)
        slotTexts << it.key() + QStringLiteral(": ") + it.value();
    console(QStringLiteral("Slot versions: {") + slotTexts.join(QStringLiteral(", ")) +
            QLatin1Char('}'));

    emitDeviceStateConnected(conn, cpu.value, versions.value(QStringLiteral("0")), nullptr,
                             versions.value(QStringLiteral("1")), stats.value);
}

QString DeviceCubit::getCpuVersion(const QString &statOutput) {
    static const QRegularExpression cpuid(QStringLiteral("([0-9]+)\\s+cpuid"));
    return firstGroup(cpuid, statOutput);
}

double DeviceCubit::getVoltage(const QString &statOutput) {
    static const QRegularExpression supply(QStringLiteral("([0-9]+)\\s+pwr_supply_mv"));
    const QString digits = firstGroup(supply, statOutput);
    return digits.isEmpty() ? 0.0 : digits.toDouble();
}

QMap<QString, QString> DeviceCubit::getSlotVersions(const QString &imageListOutput) {
    static const QRegularExpression slot(
        QStringLiteral("slot=([0-9]+)\\s+version:\\s+([0-9]+\\.[0-9]+\\.[0-9]+)"),
        QRegularExpression::MultilineOption);
    QMap<QString, QString> versions;
    for (const QRegularExpressionMatch &match : slot.globalMatch(imageListOutput)) {
        const QString number = match.captured(1);
        if (number == QLatin1String("0") || number == QLatin1String("1"))
            versions.insert(number, match.captured(2));
    }
    return versions;
}

void DeviceCubit::emitDeviceStateConnected(QStringList conn, QString cpuID, QString currentVersion,
                                           std::shared_ptr<const DeviceData> deviceData,
                                           QString previousVersion, double voltage) {
    emit(DeviceState::connected({voltage, std::move(currentVersion), std::move(previousVersion),
                                 std::move(cpuID), std::move(conn), std::move(deviceData)}));
}

void DeviceCubit::disconnectDevice() {
    emit(DeviceState::disconnected());
}

void DeviceCubit::publishDeviceData(const QString &cpuID,
                                    std::shared_ptr<const DeviceData> deviceData) {
    const device_state::Connected *current = state().connected();
    if (!current || current->cpuID != cpuID)
        return;
    emitDeviceStateConnected(current->conn, current->cpuID, current->currentVersion,
                             std::move(deviceData), current->previousVersion, current->voltage);
}

void DeviceCubit::registerDevice() {
    if (!state().connected())
        return;
    ServiceRegistry &registry = ServiceRegistry::instance();
    [](QPointer<DeviceCubit> self, AuthState auth, DeviceGqlRepository &devices) -> QCoro::Task<> {
        try {
            QCoro::Task<> registration = self->registerWith(std::move(auth), devices);
            co_await std::move(registration);
        } catch (const std::exception &error) {
            console(QStringLiteral("Error registering the device: ") +
                    QString::fromUtf8(error.what()));
        }
    }(this, registry.get<AuthBloc>().state(), registry.get<DeviceGqlRepository>());
}

QCoro::Task<> DeviceCubit::registerWith(AuthState auth, DeviceGqlRepository &devices) {
    const device_state::Connected *current = state().connected();
    const Authenticated *user = auth.authenticated();
    if (!current || !user || !user->practitionerRoles)
        co_return;
    QList<std::optional<QString>> organisations;
    for (const PractitionerRole &role : *user->practitionerRoles)
        organisations.append(role.organization ? role.organization->reference : std::nullopt);
    const QString organisation = firstOrganisationReference(organisations);
    const QString cpuID = current->cpuID;
    if (!hasServerIdentity(cpuID))
        throw UnregistrableRecorderError();
    QPointer<DeviceCubit> self(this);
    // Named values: GCC 12 can destroy temporaries of a co_await expression twice.
    const Device device = Device::fromJson(newDeviceResource(cpuID, organisation));
    const Device created = co_await devices.create(device);
    if (self)
        self->publishDeviceData(cpuID,
                                std::make_shared<const DeviceData>(DeviceData{created.toJson()}));
}

void DeviceCubit::onDeviceConnect() {
    connectTimer_.stop();
    ticks_ = 0;
    connectTimer_.start();
}

void DeviceCubit::onDeviceDisconnect() {
    connectTimer_.stop();
    checkForDevice();
}

void DeviceCubit::close() {
    connectTimer_.stop();
    StateHolderBase::close();
}

void DeviceCubit::setRecorderProblem(RecorderProblemKind kind, const QString &problem) {
    if (problem == recorderProblem_ && kind == recorderProblemKind_)
        return;
    recorderProblem_ = problem;
    recorderProblemKind_ = kind;
    Q_EMIT recorderProblemChanged();
}

} // namespace qorvin
