#include "device/firmware/firmware_failure.h"

namespace qorvin {

FirmwareFailure firmwareFailureOf(const RecorderReply &reply, const QString &step) {
    FirmwareFailure failure{FirmwareFailure::Cause::other, step, reply.error.trimmed()};
    if (failure.detail.isEmpty())
        failure.detail = reply.problem;
    if (reply.damaged) {
        failure.cause = FirmwareFailure::Cause::damagedAnswers;
    } else if (reply.problemKind == RecorderProblemKind::busy ||
               reply.error.contains(QLatin1String("resource busy"))) {
        failure.cause = FirmwareFailure::Cause::portBusy;
    } else if (reply.problemKind == RecorderProblemKind::operation) {
        failure.cause = FirmwareFailure::Cause::operationBusy;
    } else if (reply.problemKind == RecorderProblemKind::silent ||
               reply.error.contains(QLatin1String("NMP timeout"))) {
        failure.cause = FirmwareFailure::Cause::unreachable;
    } else if (reply.status == RecorderReply::Status::failed &&
               reply.problemKind == RecorderProblemKind::none) {
        failure.cause = FirmwareFailure::Cause::refused;
    }
    return failure;
}

QString firmwareStepRequest(const QString &step) {
    if (step == u"upload")
        return QStringLiteral("upload");
    if (step == u"list")
        return QStringLiteral("request for its image list");
    if (step == u"test")
        return QStringLiteral("test boot of the new image");
    if (step == u"reset")
        return QStringLiteral("restart");
    if (step == u"confirm")
        return QStringLiteral("confirmation of the new image");
    if (step == u"time")
        return QStringLiteral("new time");
    return QStringLiteral("command");
}

} // namespace qorvin
