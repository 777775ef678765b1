#include "device/firmware/firmware_state.h"

namespace qorvin {

namespace {

template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

QString loadingText(const char *name, int percentage, FirmwareUpdateProgress progress, qint64 now) {
    return QStringLiteral("FirmwareState.%1(percentage: %2, progress: %3, now: %4)")
        .arg(QLatin1String(name))
        .arg(percentage)
        .arg(toString(progress))
        .arg(now);
}

QString errorText(const char *name, FirmwareErrorType message) {
    return QStringLiteral("FirmwareState.%1(message: %2)")
        .arg(QLatin1String(name), toString(message));
}

} // namespace

QString toString(FirmwareErrorType type) {
    switch (type) {
    case FirmwareErrorType::update:
        return QStringLiteral("FirmwareErrorType.update");
    case FirmwareErrorType::rollback:
        return QStringLiteral("FirmwareErrorType.rollback");
    case FirmwareErrorType::reset:
        return QStringLiteral("FirmwareErrorType.reset");
    case FirmwareErrorType::time:
        return QStringLiteral("FirmwareErrorType.time");
    case FirmwareErrorType::notAnImage:
        return QStringLiteral("FirmwareErrorType.notAnImage");
    case FirmwareErrorType::busy:
        return QStringLiteral("FirmwareErrorType.busy");
    case FirmwareErrorType::unknown:
        break;
    }
    return QStringLiteral("FirmwareErrorType.unknown");
}

QString toString(FirmwareUpdateProgress progress) {
    switch (progress) {
    case FirmwareUpdateProgress::upload:
        return QStringLiteral("FirmwareUpdateProgress.upload");
    case FirmwareUpdateProgress::list:
        return QStringLiteral("FirmwareUpdateProgress.list");
    case FirmwareUpdateProgress::reset:
        return QStringLiteral("FirmwareUpdateProgress.reset");
    case FirmwareUpdateProgress::confirm:
        return QStringLiteral("FirmwareUpdateProgress.confirm");
    case FirmwareUpdateProgress::time:
        break;
    }
    return QStringLiteral("FirmwareUpdateProgress.time");
}

QString FirmwareState::toString() const {
    using namespace firmware_state;
    return std::visit(
        Overloaded{
            [](const Initial &) { return QStringLiteral("FirmwareState.initial()"); },
            [](const UpdateLoading &s) {
                return loadingText("updateLoading", s.percentage, s.progress, s.now);
            },
            [](const UpdateSuccess &) { return QStringLiteral("FirmwareState.updateSuccess()"); },
            [](const UpdateError &s) { return errorText("updateError", s.message); },
            [](const RollbackLoading &s) {
                return loadingText("rollbackLoading", s.percentage, s.progress, s.now);
            },
            [](const RollbackSuccess &) {
                return QStringLiteral("FirmwareState.rollbackSuccess()");
            },
            [](const RollbackError &s) { return errorText("rollbackError", s.message); },
        },
        value_);
}

} // namespace qorvin
