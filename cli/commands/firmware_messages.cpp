#include "commands/firmware_messages.h"

#include "cli_context.h"
#include "device/firmware/firmware_image_check.h"

namespace qorvin::cli {

namespace {

QString withDetail(const QString &text, const QString &detail) {
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + u')';
}

} // namespace

QString firmwareStepLabel(const QString &step) {
    if (step == u"upload")
        return QStringLiteral("Uploading the image");
    if (step == u"list")
        return QStringLiteral("Reading the recorder's images");
    if (step == u"test")
        return QStringLiteral("Marking the image for a test boot");
    if (step == u"reset")
        return QStringLiteral("Restarting the recorder");
    if (step == u"restart")
        return QStringLiteral("Waiting for the recorder to come back");
    if (step == u"confirm")
        return QStringLiteral("Confirming the image");
    if (step == u"time")
        return QStringLiteral("Setting the clock");
    return step;
}

QString firmwareFailureText(const FirmwareFailure &failure, bool rollback) {
    const QString detail = failure.detail.trimmed();
    switch (failure.cause) {
    case FirmwareFailure::Cause::refused: {
        const bool beforeRestart =
            failure.step == u"upload" || failure.step == u"test" || failure.step == u"list";
        return withDetail(QStringLiteral("The recorder refused the ") +
                              firmwareStepRequest(failure.step),
                          detail) +
               (beforeRestart
                    ? QStringLiteral(". It keeps running its current firmware. Check that the "
                                     "image is meant for this recorder, then try again.")
                    : QStringLiteral(". Try again; if it refuses again, unplug the recorder, "
                                     "plug it in again and check it with qorvin device."));
    }
    case FirmwareFailure::Cause::noRestart:
        return QStringLiteral(
            "The recorder did not come back within 5 minutes after its restart. Unplug it and "
            "plug it in again, then check its firmware versions with qorvin device; a new image "
            "that was never confirmed is replaced by the previous one at its next restart.");
    case FirmwareFailure::Cause::damagedAnswers:
        return withDetail(QStringLiteral("The recorder's answers arrive damaged"), detail) +
               QStringLiteral(". Check the USB cable (a short data cable, plugged in directly), "
                              "then try again.");
    case FirmwareFailure::Cause::portBusy:
        return withDetail(QStringLiteral("Another program is using the recorder's port"), detail) +
               QStringLiteral(". Close it (a serial terminal, another mcumgr), then try again.");
    case FirmwareFailure::Cause::operationBusy:
        return QStringLiteral("The recorder is busy with another operation (in the app or "
                              "another qorvin). Wait until it has finished, then try again.");
    case FirmwareFailure::Cause::notAnImage:
        return firmwareImageProblemText(FirmwareImageProblem::notAnImage);
    case FirmwareFailure::Cause::unreachable:
        return withDetail(QStringLiteral("The recorder stopped answering at the ") +
                              firmwareStepRequest(failure.step),
                          detail) +
               QStringLiteral(". Check that it is plugged in and switched on, then try again.");
    case FirmwareFailure::Cause::none:
    case FirmwareFailure::Cause::other:
        break;
    }
    return withDetail(QStringLiteral("The firmware %1 failed at the %2")
                          .arg(rollback ? QStringLiteral("rollback") : QStringLiteral("update"),
                               firmwareStepRequest(failure.step)),
                      detail) +
           QStringLiteral(". Try again; QORVIN_VERBOSE=1 shows what the recorder said.");
}

int firmwareFailureCode(const FirmwareFailure &failure) {
    switch (failure.cause) {
    case FirmwareFailure::Cause::portBusy:
    case FirmwareFailure::Cause::operationBusy:
        return kRecorderBusy;
    case FirmwareFailure::Cause::unreachable:
        return kNoRecorder;
    default:
        return kJobFailed;
    }
}

} // namespace qorvin::cli
