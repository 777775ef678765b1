/*
 * Gives each interface text through a method of its own that pairs a catalogue key with the
 * English wording. Plain and parameterised texts go through message, texts that depend on a number
 * through countedMessage, and both look in the current locale's catalogue at each call. The
 * methods keep no text, so one fetched after a change of locale comes in the new language, while a
 * string already handed out stays as it was. A key has to match the catalogue's source text
 * exactly; otherwise the English written here appears and nothing reports the mismatch.
 */
#include "l10n/s.h"

#include "l10n/message_lookup.h"

#include <QLocale>

namespace qorvin {

// The catalogue is searched for the key, not for the English words. Rewording the English
// therefore leaves the translations in use, even when they no longer say the same.
QString S::analysisBinaryPath() const {
    return message("analysisBinaryPath", QStringLiteral("Analysis Binary Path"));
}

QString S::analysisLocalProcessing() const {
    return message("analysisLocalProcessing", QStringLiteral("Run Analysis locally"));
}

// The compiler joins neighbouring literals without adding anything, so the space that ends the
// first piece is needed: without it the text would read "used toextract". The same holds for the
// other texts split over several lines.
QString S::analysisTooltip() const {
    return message("analysisTooltip",
                   QStringLiteral("Choose an analysis binary (.bin file) which will be used to "
                                  "extract and analyse the files."));
}

QString S::browse() const {
    return message("browse", QStringLiteral("Browse"));
}

QString S::selectBin() const {
    return message("selectBin", QStringLiteral("Select analysis binary"));
}

QString S::noBinarySelected() const {
    return message("noBinarySelected", QStringLiteral("No Binary Selected"));
}

QString S::settingsHomeTitle() const {
    return message("settingsHomeTitle", QStringLiteral("Settings"));
}

QString S::settingsLinksTitle() const {
    return message("settingsLinksTitle", QStringLiteral("Resources"));
}

QString S::languageSelectorTitle() const {
    return message("languageSelectorTitle", QStringLiteral("Language"));
}

// The names of the languages are looked up like other texts, so a catalogue can show them in the
// current language instead of each in its own.
QString S::english() const {
    return message("english", QStringLiteral("English"));
}

QString S::french() const {
    return message("french", QStringLiteral("French"));
}

QString S::german() const {
    return message("german", QStringLiteral("German"));
}

// A word for display that changes with the locale; it is no stable form of a boolean to store or
// to compare with.
QString S::stringTrue() const {
    return message("stringTrue", QStringLiteral("True"));
}

QString S::stringFalse() const {
    return message("stringFalse", QStringLiteral("False"));
}

QString S::privacy() const {
    return message("privacy", QStringLiteral("Privacy Policy"));
}

QString S::terms() const {
    return message("terms", QStringLiteral("Terms & Conditions"));
}

QString S::help() const {
    return message("help", QStringLiteral("Help"));
}

QString S::home() const {
    return message("home", QStringLiteral("Home"));
}

QString S::device() const {
    return message("device", QStringLiteral("Device"));
}

QString S::tagline() const {
    return message("tagline", QStringLiteral("Qorvin: Listen to your gut"));
}

// The product's name is looked up too, so a catalogue entry could replace it. Code that needs a
// fixed name for the program cannot take it from here.
QString S::title() const {
    return message("title", QStringLiteral("Qorvin Researcher"));
}

QString S::login() const {
    return message("login", QStringLiteral("Login"));
}

QString S::logout() const {
    return message("logout", QStringLiteral("Logout"));
}

QString S::errorNoInternet() const {
    return message("errorNoInternet", QStringLiteral("Please check your internet connection"));
}

QString S::deviceAvailableFirmwares() const {
    return message("deviceAvailableFirmwares", QStringLiteral("Available Firmwares"));
}

// The English ends in a space, and message trims nothing, so the space reaches the caller. A
// translation is returned just as exactly, with or without such a space.
QString S::deviceAvailableFirmwaresTitle() const {
    return message("deviceAvailableFirmwaresTitle", QStringLiteral("Go to website "));
}

QString S::deviceBatteryEmpty() const {
    return message("deviceBatteryEmpty", QStringLiteral("Empty"));
}

// The key names the place of use. A language can choose a word that suits a battery here without
// changing other texts about errors.
QString S::deviceBatteryError() const {
    return message("deviceBatteryError", QStringLiteral("Error"));
}

QString S::deviceBatteryTooltip() const {
    return message("deviceBatteryTooltip",
                   QStringLiteral("Disconnect and reconnect device to refresh battery voltage"));
}

QString S::deviceBatteryUnknown() const {
    return message("deviceBatteryUnknown", QStringLiteral("Unknown"));
}

QString S::deviceConnected() const {
    return message("deviceConnected", QStringLiteral("Connected"));
}

// Key and wording differ: the shown term can be changed without touching the key or the catalogue
// entries found by it.
QString S::deviceCpuID() const {
    return message("deviceCpuID", QStringLiteral("Device ID"));
}

QString S::deviceCurrentVersion() const {
    return message("deviceCurrentVersion", QStringLiteral("Current Version"));
}

QString S::deviceDisconnected() const {
    return message("deviceDisconnected", QStringLiteral("Not Connected"));
}

// A process gets its groups at sign-in, which is why the text asks for a new sign-in after the
// user is added. "dialout" is a system group's name and has to stay the same in a translation.
QString S::deviceProblemDenied() const {
    return message("deviceProblemDenied",
                   QStringLiteral("The device is attached, but this user may not open its port. "
                                  "Add your user to the \"dialout\" group and sign in to the "
                                  "computer again, or install the Qorvin Researcher package, "
                                  "whose device rule gives access."));
}

// "Refresh" is the label that deviceRefresh() gives, written out here instead of passed as an
// argument. Renaming the button means changing this text, deviceProblemSilent and the translations
// of both.
QString S::deviceProblemBusy() const {
    return message("deviceProblemBusy",
                   QStringLiteral("The device's port is in use by another program. Close that "
                                  "program, then press Refresh."));
}

// The port opened in this case, so the advice is to replug the device, not to change rights or
// close a program as in the two texts before.
QString S::deviceProblemSilent() const {
    return message("deviceProblemSilent",
                   QStringLiteral("The device is attached but does not answer. Unplug it, plug "
                                  "it in again, then press Refresh."));
}

// The wording for a problem without a known cause: it names neither a reason nor a remedy, since
// either could mislead.
QString S::deviceProblemOther() const {
    return message("deviceProblemOther",
                   QStringLiteral("The device is attached but cannot be reached."));
}

QString S::deviceHomeTitle() const {
    return message("deviceHomeTitle", QStringLiteral("Device Home"));
}

QString S::devicePreviousVersion() const {
    return message("devicePreviousVersion", QStringLiteral("Previous Version"));
}

QString S::deviceRefresh() const {
    return message("deviceRefresh", QStringLiteral("Refresh"));
}

QString S::deviceRegister() const {
    return message("deviceRegister", QStringLiteral("Register"));
}

QString S::deviceRegistered() const {
    return message("deviceRegistered", QStringLiteral("Device Registered"));
}

QString S::deviceSeveralBusy() const {
    return message("deviceSeveralBusy",
                   QStringLiteral("Busy: another program is using the device"));
}

QString S::deviceSeveralDone() const {
    return message("deviceSeveralDone", QStringLiteral("Done"));
}

// The reason goes in as it is given: "no answer" makes "Failed: no answer". It is not looked up
// here, so a translated sentence needs a reason that is already translated.
QString S::deviceSeveralFailed(const QString &reason) const {
    return message("deviceSeveralFailed", QStringLiteral("Failed: %1"), {reason});
}

QString S::deviceSeveralNotRegistered() const {
    return message("deviceSeveralNotRegistered", QStringLiteral("Not registered"));
}

QString S::deviceSeveralPort() const {
    return message("deviceSeveralPort", QStringLiteral("Port"));
}

QString S::deviceSeveralReportError(const QString &reason) const {
    return message("deviceSeveralReportError", QStringLiteral("The report could not be saved: %1"),
                   {reason});
}

QString S::deviceSeveralReportSaved() const {
    return message("deviceSeveralReportSaved", QStringLiteral("Report saved"));
}

// The ellipsis is a single character, unlike the three full stops in texts such as
// deviceFirmwareUpdateStart. A comparison with the text has to use the same character.
QString S::deviceSeveralSaveReport() const {
    return message("deviceSeveralSaveReport", QStringLiteral("Save report…"));
}

QString S::deviceSeveralSelect(const QString &cpuID) const {
    return message("deviceSeveralSelect", QStringLiteral("Select device %1"), {cpuID});
}

QString S::deviceSeveralSelectAll() const {
    return message("deviceSeveralSelectAll", QStringLiteral("Select all"));
}

// The summaries count what was done: French agrees its participle with that number.
QString S::deviceSeveralSummaryClock(int done, int total) const {
    // "%n" takes `done` and %1 takes `total`: 2 and 5 give "2 of 5 had their clock set". The total
    // is written with QLocale() because countedMessage writes `done` that way, so both numbers get
    // the same digits and grouping.
    return countedMessage(
        "deviceSeveralSummaryClock", QStringLiteral("%n of %1 had their clock set"),
        QStringLiteral("%n of %1 had their clock set"), done, {QLocale().toString(total)});
}

QString S::deviceSeveralSummaryRegister(int done, int total) const {
    // Only `done` chooses the plural form; `total` is plain text by then. With 1 and 4 a catalogue
    // uses its form for 1, although four devices are meant by the second number.
    return countedMessage("deviceSeveralSummaryRegister", QStringLiteral("%n of %1 registered"),
                          QStringLiteral("%n of %1 registered"), done, {QLocale().toString(total)});
}

QString S::deviceSeveralSummaryReset(int done, int total) const {
    // Both English forms are given although they are equal, because countedMessage needs one for 1
    // and one for other numbers. Zero takes the second: "0 of 3 reset".
    return countedMessage("deviceSeveralSummaryReset", QStringLiteral("%n of %1 reset"),
                          QStringLiteral("%n of %1 reset"), done, {QLocale().toString(total)});
}

QString S::deviceSeveralSummaryUpdate(int done, int total) const {
    // The numbers are grouped as the default locale does it; in US English 1200 and 1500 give
    // "1,200 of 1,500 updated".
    return countedMessage("deviceSeveralSummaryUpdate", QStringLiteral("%n of %1 updated"),
                          QStringLiteral("%n of %1 updated"), done, {QLocale().toString(total)});
}

// The count arrives as text, so no plural form can be chosen from it. The wording with a colon
// avoids the need: "Attached devices: 1" reads as well as "Attached devices: 8".
QString S::deviceSeveralTitle(const QString &count) const {
    return message("deviceSeveralTitle", QStringLiteral("Attached devices: %1"), {count});
}

QString S::deviceSeveralUpdate() const {
    return message("deviceSeveralUpdate", QStringLiteral("Update firmware…"));
}

// The stage is put in as text, so it has to be in the interface language already. A phrase such as
// firmwareUpdateMessageTest() brings its own dots: "Working: Testing firmware...".
QString S::deviceSeveralWorking(const QString &stage) const {
    return message("deviceSeveralWorking", QStringLiteral("Working: %1"), {stage});
}

QString S::deviceFirmwareDropDisconnect() const {
    return message(
        "deviceFirmwareDropDisconnect",
        QStringLiteral("Device is not connected. Please connect the device and try again."));
}

QString S::deviceFirmwareDropErrorCount() const {
    return message("deviceFirmwareDropErrorCount",
                   QStringLiteral("Only one file is allowed to be uploaded."));
}

// The accepted ending is written into the text. If it changes, deviceFirmwareDropTitle,
// deviceFirmwareChooseFile and deviceFirmwareNotAnImage name it too, as do their translations.
QString S::deviceFirmwareDropFormatError() const {
    return message("deviceFirmwareDropFormatError",
                   QStringLiteral("File is the wrong format. Please upload a .bin file."));
}

QString S::deviceFirmwareDropTitle() const {
    return message("deviceFirmwareDropTitle", QStringLiteral("Drop .bin firmware file here"));
}

QString S::deviceFirmwareErrorReset() const {
    return message("deviceFirmwareErrorReset",
                   QStringLiteral("Error resetting device. Please try again."));
}

QString S::deviceFirmwareErrorRollback() const {
    return message("deviceFirmwareErrorRollback",
                   QStringLiteral("Error rolling back the firmware. Please try again."));
}

// deviceManageTimeError reports the same failure under another key, so a new wording or
// translation of one leaves the other as it was.
QString S::deviceFirmwareErrorTime() const {
    return message("deviceFirmwareErrorTime",
                   QStringLiteral("Error setting the time. Please try again"));
}

QString S::deviceFirmwareErrorUnknown() const {
    return message("deviceFirmwareErrorUnknown",
                   QStringLiteral("There was an error. Please try again."));
}

QString S::deviceFirmwareErrorUpdate() const {
    return message("deviceFirmwareErrorUpdate",
                   QStringLiteral("Error updating firmware. Please try again."));
}

// Says the same as firmwareUpdateWarning in milder words. The two have separate keys, so a change
// to the warning has to be made in both.
QString S::deviceFirmwareNoDisconnect() const {
    return message(
        "deviceFirmwareNoDisconnect",
        QStringLiteral("Don't disconnect the device while the firmware is being updated."));
}

QString S::deviceFirmwareRollback() const {
    return message("deviceFirmwareRollback",
                   QStringLiteral("Rollback firmware to previous stored version"));
}

// Shares its English with deviceFirmwareRollbackConfirm but not its key: a language may want a
// noun on one button and a command on the other.
QString S::deviceFirmwareRollbackButton() const {
    return message("deviceFirmwareRollbackButton", QStringLiteral("Rollback"));
}

QString S::deviceFirmwareRollbackCancel() const {
    return message("deviceFirmwareRollbackCancel", QStringLiteral("Cancel"));
}

QString S::deviceFirmwareRollbackConfirm() const {
    return message("deviceFirmwareRollbackConfirm", QStringLiteral("Rollback"));
}

QString S::deviceFirmwareRollbackSubtitle() const {
    return message("deviceFirmwareRollbackSubtitle",
                   QStringLiteral("You are about to rollback the device firmware to version {}. "
                                  "Would you like to continue?"));
}

QString S::deviceFirmwareRollbackSuccess() const {
    return message("deviceFirmwareRollbackSuccess",
                   QStringLiteral("Firmware rolled back successfully"));
}

QString S::deviceFirmwareRollbackTitle() const {
    return message("deviceFirmwareRollbackTitle", QStringLiteral("Rollback Firmware"));
}

// deviceFirmwareUpdateSuccess has the same English under another key. A catalogue needs an entry
// for each; one that has only the first shows English for the second.
QString S::deviceFirmwareSuccess() const {
    return message("deviceFirmwareSuccess", QStringLiteral("Firmware updated successfully"));
}

QString S::deviceFirmwareTitle() const {
    return message("deviceFirmwareTitle", QStringLiteral("Firmware"));
}

QString S::deviceFirmwareUpdateStart() const {
    return message("deviceFirmwareUpdateStart",
                   QStringLiteral("Updating firmware. Please wait..."));
}

QString S::deviceFirmwareUpdateSuccess() const {
    return message("deviceFirmwareUpdateSuccess", QStringLiteral("Firmware updated successfully"));
}

QString S::deviceFirmwareUpdateTitle() const {
    return message("deviceFirmwareUpdateTitle", QStringLiteral("Update Firmware"));
}

// The texts of this group describe work that is still going on, so they end in dots and state no
// result.
QString S::firmwareUpdateMessageCheck() const {
    return message("firmwareUpdateMessageCheck", QStringLiteral("Checking firmware version..."));
}

QString S::firmwareUpdateMessageConfirm() const {
    return message("firmwareUpdateMessageConfirm", QStringLiteral("Confirming update..."));
}

QString S::firmwareUpdateMessageList() const {
    return message("firmwareUpdateMessageList", QStringLiteral("Listing available updates..."));
}

QString S::firmwareUpdateMessageLoading() const {
    return message("firmwareUpdateMessageLoading", QStringLiteral("Updating firmware..."));
}

QString S::firmwareUpdateMessageReset() const {
    return message("firmwareUpdateMessageReset", QStringLiteral("Resetting device..."));
}

QString S::firmwareUpdateMessageTest() const {
    return message("firmwareUpdateMessageTest", QStringLiteral("Testing firmware..."));
}

QString S::firmwareUpdateMessageTime() const {
    return message("firmwareUpdateMessageTime", QStringLiteral("Synchronizing time..."));
}

// Reads the same as firmwareUpdateMessageLoading in English: a step that has no text of its own is
// still shown as part of the update. In English the two cannot be told apart on screen.
QString S::firmwareUpdateMessageUnknown() const {
    return message("firmwareUpdateMessageUnknown", QStringLiteral("Updating firmware..."));
}

QString S::firmwareUpdateMessageUpload() const {
    return message("firmwareUpdateMessageUpload", QStringLiteral("Uploading firmware..."));
}

// The stress lies in the capitals of the text itself. Nothing marks it for a translator, who has
// to stress the word by the means of the other language.
QString S::firmwareUpdateWarning() const {
    return message(
        "firmwareUpdateWarning",
        QStringLiteral("Do NOT disconnect the device while the firmware is being updated."));
}

QString S::deviceManageResetCancel() const {
    return message("deviceManageResetCancel", QStringLiteral("Cancel"));
}

QString S::deviceManageResetConfirm() const {
    return message("deviceManageResetConfirm", QStringLiteral("Reset"));
}

// The loss of all data is stated in the question because the button, deviceManageResetConfirm,
// says no more than "Reset". A shorter wording has to keep that sentence.
QString S::deviceManageResetSubtitle() const {
    return message("deviceManageResetSubtitle",
                   QStringLiteral("You are about to reset the device. This will erase all data on "
                                  "the device. Would you like to continue?"));
}

QString S::deviceManageResetSuccess() const {
    return message("deviceManageResetSuccess", QStringLiteral("Device reset successfully"));
}

QString S::deviceManageResetTitle() const {
    return message("deviceManageResetTitle", QStringLiteral("Reset Device"));
}

// deviceManageTimeDialogConfirm carries the same words, so that the button in the dialog repeats
// the one named here. Change both to keep them alike.
QString S::deviceManageTimeButton() const {
    return message("deviceManageTimeButton", QStringLiteral("Sync Clock"));
}

QString S::deviceManageTimeDialogCancel() const {
    return message("deviceManageTimeDialogCancel", QStringLiteral("Cancel"));
}

QString S::deviceManageTimeDialogConfirm() const {
    return message("deviceManageTimeDialogConfirm", QStringLiteral("Sync Clock"));
}

QString S::deviceManageTimeDialogCurrentTime() const {
    return message("deviceManageTimeDialogCurrentTime", QStringLiteral("Current time"));
}

// Says which time the device will get, the local one; deviceManageTimeTitle makes the same
// promise. Both would be untrue if the clock were set to another zone.
QString S::deviceManageTimeDialogSubtitle() const {
    return message("deviceManageTimeDialogSubtitle",
                   QStringLiteral("You are about to set the device time to your local timezone. "
                                  "Would you like to continue?"));
}

QString S::deviceManageTimeDialogTitle() const {
    return message("deviceManageTimeDialogTitle", QStringLiteral("Set Time"));
}

QString S::deviceManageTimeError() const {
    return message("deviceManageTimeError",
                   QStringLiteral("Error setting time. Please try again."));
}

QString S::deviceManageTimeSuccess() const {
    return message("deviceManageTimeSuccess", QStringLiteral("Time set successfully"));
}

QString S::deviceManageTimeTitle() const {
    return message("deviceManageTimeTitle", QStringLiteral("Set time to local timezone"));
}

QString S::deviceManageTitle() const {
    return message("deviceManageTitle", QStringLiteral("Device Management"));
}

QString S::extractor() const {
    return message("extractor", QStringLiteral("Extractor"));
}

QString S::extractorHistoryTitle() const {
    return message("extractorHistoryTitle", QStringLiteral("File Management"));
}

// Tells the user a rule about what belongs in an archive. The method only supplies the sentence;
// it does not look at any file.
QString S::extractorHomeDragFooter1() const {
    return message(
        "extractorHomeDragFooter1",
        QStringLiteral("If a .zip is uploaded, all .lmr files should be from one client."));
}

QString S::extractorHomeDragFooter2() const {
    return message(
        "extractorHomeDragFooter2",
        QStringLiteral("If one .lmr files is uploaded it will be analysed as standalone file."));
}

// The 4 GB limit stands here as plain text and again in extractorHomeErrorLarge. A new limit means
// changing both texts and their translations, besides the check itself.
QString S::extractorHomeDragSubtitle() const {
    return message("extractorHomeDragSubtitle",
                   QStringLiteral("Support formats .zip and .lmr up to a total of 4 GB"));
}

QString S::extractorHomeDragTitle() const {
    return message("extractorHomeDragTitle", QStringLiteral("Drag and drop files here"));
}

// Names the two accepted endings, as extractorHomeDragSubtitle does. A further format has to be
// added in both places, or the advice and the refusal would contradict each other.
QString S::extractorHomeErrorFormat() const {
    return message("extractorHomeErrorFormat",
                   QStringLiteral("File is not a .zip file or a .lmr file."));
}

QString S::extractorHomeErrorLarge() const {
    return message("extractorHomeErrorLarge",
                   QStringLiteral("File is too large. Please upload a file less than 4 GB."));
}

QString S::extractorHomeSubtitle() const {
    return message("extractorHomeSubtitle", QStringLiteral("File Extractor"));
}

QString S::extractorHomeTitle() const {
    return message("extractorHomeTitle", QStringLiteral("Extractor"));
}

QString S::extractorProcessButton() const {
    return message("extractorProcessButton", QStringLiteral("Process Files"));
}

// Asks for a name that is not there. A name that was given but cannot be used has its own text,
// extractorProcessNameInvalid, which lists what is not allowed.
QString S::extractorProcessError() const {
    return message("extractorProcessError", QStringLiteral("Please provide a name"));
}

// Only the unit is added here, so the caller has to divide by the size of a gigabyte and format
// the number first: "1.5" gives "1.5 GB", while a count of bytes would come out as that many
// gigabytes.
QString S::extractorProcessFile(const QString &size) const {
    return message("extractorProcessFile", QStringLiteral("%1 GB"), {size});
}

QString S::extractorProcessFilesTitle() const {
    return message("extractorProcessFilesTitle", QStringLiteral("Your uploads"));
}

QString S::extractorProcessHint() const {
    return message("extractorProcessHint", QStringLiteral("Untitled Export"));
}

QString S::extractorProcessName() const {
    return message("extractorProcessName", QStringLiteral("Export Name"));
}

QString S::extractorProcessSubtitle() const {
    return message("extractorProcessSubtitle", QStringLiteral("Processing file"));
}

QString S::extractorProcessTitle() const {
    return message("extractorProcessTitle", QStringLiteral("File Extractor"));
}

QString S::sdCards() const {
    return message("sdCards", QStringLiteral("Sd Cards"));
}

QString S::sdCardCopy() const {
    return message("sdCardCopy", QStringLiteral("Copy"));
}

// "Retry" also stands under historyFileDescriptorRetry and documentLoadRetry. Separate keys let a
// language say what is tried again: a copy, a file or a page.
QString S::sdCardCopyRetry() const {
    return message("sdCardCopyRetry", QStringLiteral("Retry"));
}

QString S::noSdCardConnected() const {
    return message("noSdCardConnected", QStringLiteral("No sd cards connected"));
}

QString S::storageName() const {
    return message("storageName", QStringLiteral("Storage Name"));
}

QString S::storageUsedVsTotal() const {
    return message("storageUsedVsTotal", QStringLiteral("Storage used / total"));
}

QString S::fileCopyingDone() const {
    return message("fileCopyingDone", QStringLiteral("Files copied"));
}

// Names no cause. fileCopyingNotEnoughSpaceError and fileCopyingNoFilesFound exist for cases where
// the user can do something with the reason.
QString S::fileCopyingGenericError() const {
    return message("fileCopyingGenericError", QStringLiteral("Something went wrong."));
}

QString S::fileCopyingNoFilesFound() const {
    return message("fileCopyingNoFilesFound", QStringLiteral("No .lmr files found"));
}

QString S::fileCopyingNotEnoughSpaceError() const {
    return message("fileCopyingNotEnoughSpaceError", QStringLiteral("Not enough disk space."));
}

QString S::historyDelete() const {
    return message("historyDelete", QStringLiteral("Delete Patient Data"));
}

// One of several texts that read "Cancel", each with its own key. Translating one does not
// translate the rest.
QString S::historyDeleteCancel() const {
    return message("historyDeleteCancel", QStringLiteral("Cancel"));
}

QString S::historyDeleteConfirm() const {
    return message("historyDeleteConfirm",
                   QStringLiteral("Are you sure you want to delete this export?"));
}

// The answer names the action instead of saying "Yes", so the button can be understood without the
// question in historyDeleteConfirm.
QString S::historyDeleteConfirmYes() const {
    return message("historyDeleteConfirmYes", QStringLiteral("Delete"));
}

// historyRemoveFailed also reports an export that was not deleted. They are independent entries,
// so a new wording for one does not reach the other.
QString S::historyDeleteError() const {
    return message("historyDeleteError", QStringLiteral("Error deleting export"));
}

QString S::historyDeleteSuccess() const {
    return message("historyDeleteSuccess", QStringLiteral("Export deleted successfully"));
}

QString S::historyDownloadDir() const {
    return message("historyDownloadDir", QStringLiteral("Set downloads folder"));
}

QString S::historyEmpty() const {
    return message("historyEmpty", QStringLiteral("No previous exports"));
}

QString S::historyExport() const {
    return message("historyExport", QStringLiteral("Export"));
}

QString S::historyFileDescriptorComplete() const {
    return message("historyFileDescriptorComplete", QStringLiteral("Completed"));
}

QString S::historyFileDescriptorProcessing() const {
    return message("historyFileDescriptorProcessing", QStringLiteral("Processing .lmr file..."));
}

// Kept apart from historyFileDescriptorProcessing so that the user can tell work on the recording
// from work of the analysis; the report has a third text.
QString S::historyFileDescriptorProcessingAnalysis() const {
    return message("historyFileDescriptorProcessingAnalysis",
                   QStringLiteral("Processing analysis..."));
}

QString S::historyFileDescriptorRemove() const {
    return message("historyFileDescriptorRemove", QStringLiteral("Remove"));
}

QString S::historyFileDescriptorReport() const {
    return message("historyFileDescriptorReport", QStringLiteral("Generating report..."));
}

QString S::historyFileDescriptorRetry() const {
    return message("historyFileDescriptorRetry", QStringLiteral("Retry"));
}

QString S::historyFileErrorLog() const {
    return message("historyFileErrorLog", QStringLiteral("Error Logs"));
}

QString S::historyFileErrorViewLogs() const {
    return message("historyFileErrorViewLogs", QStringLiteral("View Logs"));
}

QString S::historyProcessingError() const {
    return message("historyProcessingError",
                   QStringLiteral("There was an error, please try again."));
}

QString S::historySubtitle() const {
    return message("historySubtitle", QStringLiteral("Your previous exports"));
}

QString S::historyTitle() const {
    return message("historyTitle", QStringLiteral("History"));
}

QString S::downloader() const {
    return message("downloader", QStringLiteral("File Downloader"));
}

QString S::downloaderDownloadZipSubtitle() const {
    return message("downloaderDownloadZipSubtitle", QStringLiteral("Get all the processed files."));
}

QString S::downloaderDownloadZipTitle() const {
    return message("downloaderDownloadZipTitle",
                   QStringLiteral("Download all outputs and source files"));
}

// "Set" means the folder that was chosen, while in historyDownloadDir the same word is a command.
// A translation needs different words for the two.
QString S::downloaderScaffoldMessageConfirm() const {
    return message("downloaderScaffoldMessageConfirm",
                   QStringLiteral("The output can be found in the set downloads folder."));
}

QString S::downloaderSubtitle() const {
    return message("downloaderSubtitle", QStringLiteral("Your output is ready"));
}

QString S::stagingTitle() const {
    return message("stagingTitle", QStringLiteral("Unprocessed card copies"));
}

QString S::stagingProcess() const {
    return message("stagingProcess", QStringLiteral("Process"));
}

// The escapes produce a backslash between quotation marks, and NUL is spelled out because it
// cannot be shown. The sentence only states the rule; the code that tests names has to refuse the
// same ones.
QString S::extractorProcessNameInvalid() const {
    return message(
        "extractorProcessNameInvalid",
        QStringLiteral(
            "The name must not be \".\" or \"..\" and must not contain \"/\", \"\\\" or NUL."));
}

QString S::historyRemoveFailed() const {
    return message("historyRemoveFailed", QStringLiteral("The export could not be deleted."));
}

// The path opens the sentence: "/opt/a.txt" gives "/opt/a.txt cannot be used as the analysis
// program: ...". A translation may place %1 elsewhere, since it is found by number and not by
// position.
QString S::analysisNotAProgram(const QString &path) const {
    return message("analysisNotAProgram",
                   QStringLiteral("%1 cannot be used as the analysis program: choose a .bin or "
                                  ".exe file, or a file that may be run as a program."),
                   {path});
}

QString S::historyVerify() const {
    return message("historyVerify", QStringLiteral("Verify"));
}

// The count comes as text, so "1" would give "All 1 recordings". The case of one recording has its
// own sentence, historyVerifyMatchesOne, and the caller has to choose between them.
QString S::historyVerifyMatches(const QString &count) const {
    return message("historyVerifyMatches", QStringLiteral("All %1 recordings match the manifest."),
                   {count});
}

// Gives the reason along with the fact, so that a missing manifest does not look like damage to
// the export.
QString S::historyVerifyNoManifest() const {
    return message("historyVerifyNoManifest",
                   QStringLiteral("This export has no manifest to verify against: it was made "
                                  "before manifests were written."));
}

// The reason follows a colon, so it should be a phrase without a full stop. manifestNotJson()
// fits: "The manifest cannot be trusted: not valid JSON".
QString S::historyVerifyInvalidManifest(const QString &reason) const {
    return message("historyVerifyInvalidManifest",
                   QStringLiteral("The manifest cannot be trusted: %1"), {reason});
}

// Takes one finished list, however many recordings differ. Phrases from the next three methods fit
// in it once joined: "a.lmr changed, b.lmr missing".
QString S::historyVerifyDifferences(const QString &recordings) const {
    return message("historyVerifyDifferences",
                   QStringLiteral("Recordings differ from the manifest: %1"), {recordings});
}

// Name and verb form one entry, so a language can put the name where its grammar wants it. Joining
// the name and a translated word in code would fix the English order.
QString S::historyVerifyChanged(const QString &name) const {
    return message("historyVerifyChanged", QStringLiteral("%1 changed"), {name});
}

QString S::historyVerifyMissing(const QString &name) const {
    return message("historyVerifyMissing", QStringLiteral("%1 missing"), {name});
}

// The opposite of historyVerifyMissing: here the recording exists and the manifest does not list
// it, there the manifest lists a recording that is gone.
QString S::historyVerifyExtra(const QString &name) const {
    return message("historyVerifyExtra", QStringLiteral("%1 not in the manifest"), {name});
}

// Means that the check gave no result. historyVerifyDifferences is a result, so the two must not
// stand in for each other.
QString S::historyVerifyFailed() const {
    return message("historyVerifyFailed", QStringLiteral("The export could not be verified."));
}

QString S::navigationTitle() const {
    return message("navigationTitle", QStringLiteral("Main navigation"));
}

QString S::featureUnavailable() const {
    return message("featureUnavailable", QStringLiteral("This feature is not available yet."));
}

QString S::pageNotFoundTitle() const {
    return message("pageNotFoundTitle", QStringLiteral("Page not found"));
}

QString S::pageNotFoundMessage() const {
    return message("pageNotFoundMessage", QStringLiteral("There is no page at this address."));
}

QString S::documentLoading() const {
    return message("documentLoading", QStringLiteral("Loading document"));
}

QString S::documentLoadError() const {
    return message(
        "documentLoadError",
        QStringLiteral(
            "The document could not be loaded. Check your internet connection and try again."));
}

QString S::documentLoadRetry() const {
    return message("documentLoadRetry", QStringLiteral("Retry"));
}

QString S::analysisInfoName() const {
    return message("analysisInfoName", QStringLiteral("More information"));
}

// This and analysisNetworkOn are whole sentences instead of one sentence with a word swapped,
// because another language may need to change more than that word.
QString S::analysisNetworkOff() const {
    return message("analysisNetworkOff",
                   QStringLiteral("Analysis runs on this computer, without the network"));
}

QString S::analysisNetworkOn() const {
    return message("analysisNetworkOn", QStringLiteral("Analysis uses the network"));
}

QString S::analysisLocalFixed() const {
    return message("analysisLocalFixed", QStringLiteral("This setting cannot be changed here."));
}

QString S::close() const {
    return message("close", QStringLiteral("Close"));
}

QString S::historyVerifyMatchesOne() const {
    return message("historyVerifyMatchesOne",
                   QStringLiteral("The recording matches the manifest."));
}

QString S::deviceFirmwareChooseFile() const {
    return message("deviceFirmwareChooseFile", QStringLiteral("Choose a .bin firmware file"));
}

QString S::overviewSummaryTitle() const {
    return message("overviewSummaryTitle", QStringLiteral("Summary"));
}

QString S::overviewRecorders() const {
    return message("overviewRecorders", QStringLiteral("Recorder"));
}

// Stands in the place of a recorder's name, and says that the headers gave none instead of leaving
// the value blank.
QString S::overviewNoRecorder() const {
    return message("overviewNoRecorder", QStringLiteral("None could be read from the headers"));
}

QString S::overviewRecordings() const {
    return message("overviewRecordings", QStringLiteral("Recordings"));
}

// The second number is part of the first: "12" and "3" give "12, of which 3 with an unreadable
// header", so 9 could be read. Passing only the readable ones as `count` would make the sentence
// untrue.
QString S::overviewRecordingsUnreadable(const QString &count, const QString &unreadable) const {
    return message("overviewRecordingsUnreadable",
                   QStringLiteral("%1, of which %2 with an unreadable header"),
                   {count, unreadable});
}

QString S::overviewFirstStart() const {
    return message("overviewFirstStart", QStringLiteral("First start"));
}

QString S::overviewLastStart() const {
    return message("overviewLastStart", QStringLiteral("Last start"));
}

QString S::overviewTotalSize() const {
    return message("overviewTotalSize", QStringLiteral("Total size"));
}

QString S::overviewFileVersions() const {
    return message("overviewFileVersions", QStringLiteral("File versions"));
}

QString S::overviewSoftwareVersions() const {
    return message("overviewSoftwareVersions", QStringLiteral("Recorder software"));
}

QString S::overviewSource() const {
    return message("overviewSource", QStringLiteral("Source"));
}

// Both parameters are strings, so the compiler accepts them in the wrong order. "CARD" and
// "1234-ABCD" give "SD card CARD (1234-ABCD)".
QString S::overviewSourceCard(const QString &name, const QString &uuid) const {
    return message("overviewSourceCard", QStringLiteral("SD card %1 (%2)"), {name, uuid});
}

QString S::overviewSourceFiles() const {
    return message("overviewSourceFiles", QStringLiteral("Dropped files"));
}

// The digest is put in as given and is not shortened here. The full value is needed to compare it
// with one computed from the archive.
QString S::overviewSourceArchive(const QString &name, const QString &sha256) const {
    return message("overviewSourceArchive", QStringLiteral("ZIP archive %1, SHA-256 %2"),
                   {name, sha256});
}

QString S::overviewSourceStaging() const {
    return message("overviewSourceStaging", QStringLiteral("Folder of a card copy"));
}

QString S::overviewImported() const {
    return message("overviewImported", QStringLiteral("Imported"));
}

// Used for facts that only a manifest could supply. overviewInvalidManifest says "Unknown"
// instead, because there a manifest exists but its content is not relied on.
QString S::overviewNoManifest() const {
    return message("overviewNoManifest",
                   QStringLiteral("Not recorded: this export has no manifest."));
}

// The reason stands in brackets before the full stop, so it has to come without one:
// manifestTooLarge() gives "... cannot be trusted (too large to be a manifest)."
QString S::overviewInvalidManifest(const QString &reason) const {
    return message("overviewInvalidManifest",
                   QStringLiteral("Unknown: the manifest cannot be trusted (%1)."), {reason});
}

QString S::overviewReport() const {
    return message("overviewReport", QStringLiteral("Report"));
}

// Two counts cannot share one lookup, as a message chooses its plural form by a single number.
// Both therefore arrive as finished phrases: overviewRecordingCount(5) and overviewRefusedCount(1)
// make "report.json lists 5 recordings, 1 refused".
QString S::overviewReportRead(const QString &reported, const QString &refused) const {
    return message("overviewReportRead", QStringLiteral("report.json lists %1, %2"),
                   {reported, refused});
}

// Says that the file is not there; overviewReportUnreadable is for one that exists but gives
// nothing usable. The first can pass once the analysis has run.
QString S::overviewReportAbsent() const {
    return message("overviewReportAbsent",
                   QStringLiteral("Missing: the analysis has not written report.json."));
}

QString S::overviewReportUnreadable() const {
    return message("overviewReportUnreadable", QStringLiteral("report.json cannot be read."));
}

QString S::overviewTimelineTitle() const {
    return message("overviewTimelineTitle", QStringLiteral("Timeline"));
}

QString S::overviewShowAsTable() const {
    return message("overviewShowAsTable", QStringLiteral("Show as table"));
}

// Lists the keys and mouse actions as plain text. When a key of the timeline changes, this
// sentence and its translations have to follow, since nothing ties them together.
QString S::overviewTimelineHelp() const {
    return message("overviewTimelineHelp",
                   QStringLiteral("Zoom with the mouse wheel or + and -, move by dragging or with "
                                  "the arrow keys; 0 shows everything."));
}

// `count` and `gaps` are phrases with their noun, such as "5 recordings" and "2 gaps", giving "5
// recordings from Monday to Friday, 2 gaps." The words "Show as table" repeat
// overviewShowAsTable(), so each translation has to use its own wording of that label.
QString S::overviewTimelineDescription(const QString &count, const QString &first,
                                       const QString &last, const QString &gaps) const {
    return message("overviewTimelineDescription",
                   QStringLiteral("%1 from %2 to %3, %4. Show as table lists them."),
                   {count, first, last, gaps});
}

QString S::overviewNoRecordings() const {
    return message("overviewNoRecordings", QStringLiteral("This export holds no recordings."));
}

QString S::overviewGapsTitle() const {
    return message("overviewGapsTitle", QStringLiteral("Gaps"));
}

QString S::overviewSkippedLinks() const {
    return message("overviewSkippedLinks", QStringLiteral("Links not opened"));
}

QString S::overviewNoGaps() const {
    return message("overviewNoGaps", QStringLiteral("No gaps between the recordings."));
}

// The day is named once, so `from` and `to` need only the time: "10:00", "11:30" and "3 May" give
// "No recording between 10:00 and 11:30 on 3 May".
QString S::overviewGapSameDay(const QString &from, const QString &to, const QString &day) const {
    return message("overviewGapSameDay", QStringLiteral("No recording between %1 and %2 on %3"),
                   {from, to, day});
}

// There is no place for a day here, so each of the two arguments has to bring its own; bare times
// would hide that the gap runs past midnight.
QString S::overviewGapAcrossDays(const QString &from, const QString &to) const {
    return message("overviewGapAcrossDays", QStringLiteral("No recording between %1 and %2"),
                   {from, to});
}

// Wraps a finished gap sentence instead of repeating its wording, so it works for both kinds:
// overviewGapAcrossDays() with recorder "7" gives "No recording between ... and ... (recorder 7)".
QString S::overviewGapOfRecorder(const QString &gap, const QString &recorder) const {
    return message("overviewGapOfRecorder", QStringLiteral("%1 (recorder %2)"), {gap, recorder});
}

// The reason is a phrase in lower case, as from overviewHeaderEndsInside(): "Unreadable header:
// the file ends inside the header".
QString S::overviewUnreadable(const QString &reason) const {
    return message("overviewUnreadable", QStringLiteral("Unreadable header: %1"), {reason});
}

QString S::overviewColumnFile() const {
    return message("overviewColumnFile", QStringLiteral("File"));
}

QString S::overviewColumnStart() const {
    return message("overviewColumnStart", QStringLiteral("Start"));
}

QString S::overviewColumnSize() const {
    return message("overviewColumnSize", QStringLiteral("Size"));
}

QString S::overviewColumnRecorder() const {
    return message("overviewColumnRecorder", QStringLiteral("Recorder"));
}

QString S::overviewColumnSoftware() const {
    return message("overviewColumnSoftware", QStringLiteral("Software"));
}

QString S::overviewOutputsTitle() const {
    return message("overviewOutputsTitle", QStringLiteral("Outputs"));
}

QString S::overviewOpen() const {
    return message("overviewOpen", QStringLiteral("Open"));
}

// Has a key of its own because the name cannot simply be put after overviewOpen(): in German, for
// example, the verb follows the name.
QString S::overviewOpenNamed(const QString &name) const {
    return message("overviewOpenNamed", QStringLiteral("Open %1"), {name});
}

QString S::overviewShowInFolder() const {
    return message("overviewShowInFolder", QStringLiteral("Show in folder"));
}

QString S::overviewNoOutputs() const {
    return message("overviewNoOutputs",
                   QStringLiteral("The analysis program has not written anything here yet."));
}

QString S::overviewOpenFailed(const QString &name) const {
    return message("overviewOpenFailed", QStringLiteral("%1 could not be opened."), {name});
}

QString S::overviewIntegrityTitle() const {
    return message("overviewIntegrityTitle", QStringLiteral("Integrity"));
}

// Limited to this computer on purpose: a check made elsewhere is not ruled out by the sentence,
// and a shorter wording would claim more.
QString S::overviewNeverVerified() const {
    return message("overviewNeverVerified", QStringLiteral("Not verified on this computer."));
}

// The time is text already, so the caller decides its format and time zone; nothing is converted
// here.
QString S::overviewLastVerified(const QString &time) const {
    return message("overviewLastVerified", QStringLiteral("Last checked %1"), {time});
}

QString S::overviewLoadFailed() const {
    return message("overviewLoadFailed", QStringLiteral("The export could not be read."));
}

QString S::historyShowOverview() const {
    return message("historyShowOverview", QStringLiteral("Show the export's overview"));
}

// The folder comes first and the cause second. "/data/x" and "disk full" give "... the folder
// /data/x could not be created (disk full)."
QString S::fileCopyingStagingError(const QString &folder, const QString &reason) const {
    return message(
        "fileCopyingStagingError",
        QStringLiteral("The copy could not start: the folder %1 could not be created (%2)."),
        {folder, reason});
}

// The title of the list is an argument, so the sentence always shows the name passed to it and no
// translation has to repeat that name. stagingTitle() has the form it expects.
QString S::fileCopyingCardRemoved(const QString &listTitle) const {
    return message("fileCopyingCardRemoved",
                   QStringLiteral("The SD card was removed during the copy. The recordings copied "
                                  "so far are listed under “%1”."),
                   {listTitle});
}

// A separate sentence, because with nothing copied there is no list to send the user to.
QString S::fileCopyingCardRemovedNothingCopied() const {
    return message(
        "fileCopyingCardRemovedNothingCopied",
        QStringLiteral("The SD card was removed during the copy. No recording was copied."));
}

// Takes the button's label as an argument, unlike deviceProblemBusy. With deviceRefresh() passed
// in, a new label appears here without a change to this text.
QString S::deviceLookupError(const QString &refresh) const {
    return message("deviceLookupError",
                   QStringLiteral("The recorder's registration could not be checked on the server. "
                                  "Press “%1” to try again."),
                   {refresh});
}

QString S::signInLoadError() const {
    return message(
        "signInLoadError",
        QStringLiteral(
            "The sign-in page could not be loaded. Check your internet connection and try again."));
}

QString S::signInProgramFailed(const QString &program) const {
    return message("signInProgramFailed",
                   QStringLiteral("The sign-in window could not be opened: %1 did not start. "
                                  "Reinstall Qorvin Researcher or ask your IT department."),
                   {program});
}

QString S::signInLoadCancel() const {
    return message("signInLoadCancel", QStringLiteral("Cancel"));
}

// The order of the words belongs to the catalogue: "Verify" and "Trial" give "Verify Trial" in
// English, and an entry "%2 %1" would give "Trial Verify", because arg() goes by number.
QString S::historyRowAction(const QString &action, const QString &exportName) const {
    return message("historyRowAction", QStringLiteral("%1 %2"), {action, exportName});
}

QString S::historyEmptyHint() const {
    return message(
        "historyEmptyHint",
        QStringLiteral("Copy an SD card or drop .lmr or .zip files above to start an export."));
}

// Breaks off before the objects of the sentence, which authRegisterLinks supplies. A translation
// has to split its sentence at a point where the two names can follow.
QString S::authRegisterIntro() const {
    return message("authRegisterIntro", QStringLiteral("By creating an account you agree to the"));
}

// Completes the sentence begun in authRegisterIntro. With authTermsOfService() and privacy() it
// reads "Terms of Service and Privacy Policy"; only the "and" comes from this entry.
QString S::authRegisterLinks(const QString &terms, const QString &privacy) const {
    return message("authRegisterLinks", QStringLiteral("%1 and %2"), {terms, privacy});
}

QString S::authTermsOfService() const {
    return message("authTermsOfService", QStringLiteral("Terms of Service"));
}

QString S::signInCancel() const {
    return message("signInCancel", QStringLiteral("Cancel"));
}

// Says what is cancelled, which the bare "Cancel" of signInCancel leaves to the surroundings. It
// can be understood where those are not seen.
QString S::signInCancelName() const {
    return message("signInCancelName", QStringLiteral("Cancel sign-in"));
}

QString S::signInPage() const {
    return message("signInPage", QStringLiteral("Sign-in page"));
}

QString S::signInInItsWindow() const {
    return message("signInInItsWindow", QStringLiteral("Sign in in the window that has opened."));
}

// The quoted command is typed as it stands, so a translation must leave it alone. The file's path
// is an argument and does not have to be kept in step here.
QString S::signInNoConfiguration(const QString &file) const {
    return message("signInNoConfiguration",
                   QStringLiteral("This computer has no organisation configuration yet, so signing "
                                  "in is not possible. Your IT department sets it up in %1 and "
                                  "checks it with \"qorvin doctor\"."),
                   {file});
}

// One place takes all the names, so the caller joins them first. "A, B" gives "... ignores the
// development settings A, B and uses ...".
QString S::developmentSwitchesIgnored(const QString &names) const {
    return message("developmentSwitchesIgnored",
                   QStringLiteral("This release build ignores the development settings %1 and "
                                  "uses the configuration installed with it."),
                   {names});
}

// Gives the cause and two ways on. The command in quotation marks has to survive translation
// unchanged, as the user types it.
QString S::signInRefusedAsRoot() const {
    return message(
        "signInRefusedAsRoot",
        QStringLiteral("Signing in is not possible while Qorvin Researcher runs as root: its web "
                       "engine does not run there. Start the app as a normal user, or sign in "
                       "with \"qorvin login\" in a terminal."));
}

// The other case of running as root: here the pages do run, without the sandbox, while
// signInRefusedAsRoot tells that signing in is refused.
QString S::webEngineWithoutSandbox() const {
    return message("webEngineWithoutSandbox",
                   QStringLiteral("Qorvin Researcher runs as root: the sign-in and document pages "
                                  "run without the web engine's sandbox."));
}

// Speaks of the content: a file can end in .bin and still not be an image.
// deviceFirmwareDropFormatError, which complains about the wrong format of the file, would puzzle
// the user then.
QString S::deviceFirmwareNotAnImage() const {
    return message("deviceFirmwareNotAnImage",
                   QStringLiteral("This file is not a firmware image. Please upload a .bin "
                                  "firmware file for the device."));
}

QString S::deviceFirmwareTooLarge() const {
    return message("deviceFirmwareTooLarge",
                   QStringLiteral("This file is too large to be a firmware image for the device."));
}

QString S::deviceFirmwareUnreadable() const {
    return message("deviceFirmwareUnreadable", QStringLiteral("The firmware file cannot be read."));
}

// Advises waiting, where deviceProblemBusy advises closing the other program: stopping a program
// that is at work on the device could do harm.
QString S::deviceRecorderBusy() const {
    return message("deviceRecorderBusy",
                   QStringLiteral("Another program is using the device. Please wait until it "
                                  "has finished and try again."));
}

QString S::extractorProcessNameTakenTitle() const {
    return message("extractorProcessNameTakenTitle",
                   QStringLiteral("Export name already used today"));
}

// Ends in a choice of two, which extractorProcessMerge and extractorProcessRename name as actions.
// If one of those labels changes its meaning, the question has to change with it.
QString S::extractorProcessNameTaken(const QString &name) const {
    return message("extractorProcessNameTaken",
                   QStringLiteral("An export named \"%1\" was already started today. Add these "
                                  "files to it, or choose another name?"),
                   {name});
}

QString S::extractorProcessMerge() const {
    return message("extractorProcessMerge", QStringLiteral("Add to it"));
}

QString S::extractorProcessRename() const {
    return message("extractorProcessRename", QStringLiteral("Choose another name"));
}

// States first that nothing was imported, so the user need not look for a partly filled export.
// `files` is a single text, and several names have to be joined before the call.
QString S::extractorProcessRefused(const QString &name, const QString &files) const {
    return message("extractorProcessRefused",
                   QStringLiteral("Nothing was imported: the export \"%1\" already holds different "
                                  "files named %2. Choose another name."),
                   {name, files});
}

QString S::overviewHeaderStartOutOfRange() const {
    return message("overviewHeaderStartOutOfRange",
                   QStringLiteral("the start time is out of range"));
}

// The file opened and could be read but was too short, which sets it apart from
// overviewHeaderCannotOpen and overviewHeaderReadError.
QString S::overviewHeaderEndsInside() const {
    return message("overviewHeaderEndsInside", QStringLiteral("the file ends inside the header"));
}

QString S::overviewHeaderWrongVersion() const {
    return message("overviewHeaderWrongVersion", QStringLiteral("Wrong File version"));
}

QString S::overviewHeaderCannotOpen() const {
    return message("overviewHeaderCannotOpen", QStringLiteral("the file cannot be opened"));
}

QString S::overviewHeaderReadError() const {
    return message("overviewHeaderReadError", QStringLiteral("the header cannot be read"));
}

// This and the manifest reasons after it are fragments without capital or full stop, because they
// are meant to stand inside another sentence, after a colon or in brackets.
QString S::manifestNotJson() const {
    return message("manifestNotJson", QStringLiteral("not valid JSON"));
}

QString S::manifestWrongShape() const {
    return message("manifestWrongShape", QStringLiteral("it does not have the form of a manifest"));
}

QString S::manifestUnknownVersion() const {
    return message("manifestUnknownVersion", QStringLiteral("unknown format version"));
}

QString S::manifestNotRegularFile() const {
    return message("manifestNotRegularFile", QStringLiteral("not a regular file"));
}

QString S::manifestTooLarge() const {
    return message("manifestTooLarge", QStringLiteral("too large to be a manifest"));
}

QString S::manifestCannotRead() const {
    return message("manifestCannotRead", QStringLiteral("cannot be read"));
}

// Gives the cause alone. deviceProblemDenied covers the same case and adds what the user can do.
QString S::deviceProblemDetailDenied() const {
    return message("deviceProblemDetailDenied",
                   QStringLiteral("The system does not let this user open the device's port."));
}

QString S::deviceProblemDetailBusy() const {
    return message("deviceProblemDetailBusy",
                   QStringLiteral("Another program holds the device's port."));
}

QString S::deviceProblemDetailSilent() const {
    return message("deviceProblemDetailSilent",
                   QStringLiteral("The device's port opens, but nothing answers on it."));
}

// Covers two causes in one sentence, since the user sees the same result whether the port or the
// program fails.
QString S::deviceProblemDetailOther() const {
    return message("deviceProblemDetailOther",
                   QStringLiteral("The device's port cannot be used, or the program that talks to "
                                  "the device cannot run."));
}

// The value is shown unchanged, so the user can see what was refused. An empty one leaves nothing
// after the colon.
QString S::fileCopyingUnusableVolumeUuid(const QString &uuid) const {
    return message("fileCopyingUnusableVolumeUuid", QStringLiteral("Unusable volume UUID: %1"),
                   {uuid});
}

QString S::fileCopyingUnusableMountPoint(const QString &mountPoint) const {
    return message("fileCopyingUnusableMountPoint", QStringLiteral("Unusable mount point: %1"),
                   {mountPoint});
}

QString S::signInBusy() const {
    return message("signInBusy", QStringLiteral("Busy"));
}

// Without a catalogue only the number 1 takes the first form: 1 gives "1 recording", while 0 and 2
// give "0 recordings" and "2 recordings". A catalogue follows its own language's rule.
QString S::overviewRecordingCount(int count) const {
    return countedMessage("overviewRecordingCount", QStringLiteral("%n recording"),
                          QStringLiteral("%n recordings"), count);
}

// English does not change the word, but the call still counts, so that a language whose participle
// agrees with the number can give two forms.
QString S::overviewRefusedCount(int count) const {
    return countedMessage("overviewRefusedCount", QStringLiteral("%n refused"),
                          QStringLiteral("%n refused"), count);
}

// Gives a fragment without a full stop, which lets it stand as the last part of
// overviewTimelineDescription: 2 gives "2 gaps".
QString S::overviewGapCount(int count) const {
    return countedMessage("overviewGapCount", QStringLiteral("%n gap"), QStringLiteral("%n gaps"),
                          count);
}

// Same English forms as overviewRecordingCount under another key, so a catalogue needs the plural
// forms entered twice.
QString S::stagingRecordings(int count) const {
    return countedMessage("stagingRecordings", QStringLiteral("%n recording"),
                          QStringLiteral("%n recordings"), count);
}

} // namespace qorvin
