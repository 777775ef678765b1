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

} // namespace qorvin
