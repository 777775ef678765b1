/*
 * Gives the user interface its translated text: a caller obtains an S from S::of() and calls the
 * accessor for the message it needs, passing any variable parts as arguments. S declares no data
 * members, so the language is state shared by the whole program, and S::load() replaces it for all
 * instances at once. load() returns a task, so a LocaleLoadError reaches the caller when the task
 * is awaited. Accessors return their QString by value, so text already placed in a widget keeps
 * its old language until it is looked up again after a load.
 */
#pragma once

#include "l10n/app_locale.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <stdexcept>

// S::of() takes a pointer and nothing here uses the object itself, so this declaration is enough.
// The pointer defaults to null, so code without a QObject at hand can call S::of() too.
class QObject;

namespace qorvin {

// Loading a locale failed (its string table is missing or is not a JSON object); the locale
// in force before stays.
class LocaleLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every user-visible text, one accessor per message key. Each accessor carries the English
// text so that a missing catalogue or key still shows something sensible.
class S {
public:
    // Registers the locale's catalogue, reads its string table and makes it the locale every
    // lookup uses. Fails with a LocaleLoadError, leaving the current locale, when the table
    // cannot be read or decoded.
    static QCoro::Task<S> load(AppLocale locale);
    // The catalogue object for a screen. It carries no data: every lookup goes through the
    // current locale, so any instance will do.
    static S of(const QObject *context = nullptr);

    // Settings and analysis
    [[nodiscard]] QString analysisBinaryPath() const;
    // The accessors share one pattern: const, returning a QString, and marked [[nodiscard]]
    // because a lookup whose text is dropped achieves nothing. A new message should follow it and
    // also needs an entry in each locale's string table, or users of other languages are shown
    // English.
    [[nodiscard]] QString analysisLocalProcessing() const;
    [[nodiscard]] QString analysisTooltip() const;
    [[nodiscard]] QString browse() const;
    [[nodiscard]] QString selectBin() const;
    [[nodiscard]] QString noBinarySelected() const;
    [[nodiscard]] QString settingsHomeTitle() const;
    [[nodiscard]] QString settingsLinksTitle() const;
    [[nodiscard]] QString languageSelectorTitle() const;
    // The language names go through the current locale like other messages, so the name shown for
    // a language depends on the loaded table, not on the language being named.
    [[nodiscard]] QString english() const;
    [[nodiscard]] QString french() const;
    [[nodiscard]] QString german() const;
    // The words for a boolean. Neither takes an argument, so the caller makes the choice, as in
    // value ? s.stringTrue() : s.stringFalse().
    [[nodiscard]] QString stringTrue() const;
    [[nodiscard]] QString stringFalse() const;
    [[nodiscard]] QString privacy() const;
    [[nodiscard]] QString terms() const;
    [[nodiscard]] QString help() const;

    // Navigation and general
    [[nodiscard]] QString home() const;
    [[nodiscard]] QString device() const;
    [[nodiscard]] QString tagline() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString login() const;
    [[nodiscard]] QString logout() const;
    [[nodiscard]] QString errorNoInternet() const;

    // Device
    [[nodiscard]] QString deviceAvailableFirmwares() const;
    [[nodiscard]] QString deviceAvailableFirmwaresTitle() const;
    [[nodiscard]] QString deviceBatteryEmpty() const;
    [[nodiscard]] QString deviceBatteryError() const;
    [[nodiscard]] QString deviceBatteryTooltip() const;
    [[nodiscard]] QString deviceBatteryUnknown() const;
    [[nodiscard]] QString deviceConnected() const;
    [[nodiscard]] QString deviceCpuID() const;
    [[nodiscard]] QString deviceCurrentVersion() const;
    [[nodiscard]] QString deviceDisconnected() const;
    // Denied, busy, silent and other are the four problem cases, with Other for whatever fits none
    // of the first three. The deviceProblemDetail accessors near the end repeat the same four, so
    // a new case needs an accessor in both groups, and a caller showing both must pick the same
    // case from each.
    [[nodiscard]] QString deviceProblemDenied() const;
    [[nodiscard]] QString deviceProblemBusy() const;
    [[nodiscard]] QString deviceProblemSilent() const;
    [[nodiscard]] QString deviceProblemOther() const;
    [[nodiscard]] QString deviceHomeTitle() const;
    [[nodiscard]] QString devicePreviousVersion() const;
    [[nodiscard]] QString deviceRefresh() const;
    [[nodiscard]] QString deviceRegister() const;
    [[nodiscard]] QString deviceRegistered() const;
    [[nodiscard]] QString deviceSeveralBusy() const;
    [[nodiscard]] QString deviceSeveralDone() const;
    // The reason has to be worded for the user and in the current language before the call: texts
    // are looked up by message key, so an argument is not translated on its way through.
    [[nodiscard]] QString deviceSeveralFailed(const QString &reason) const;
    [[nodiscard]] QString deviceSeveralNotRegistered() const;
    [[nodiscard]] QString deviceSeveralPort() const;
    [[nodiscard]] QString deviceSeveralReportError(const QString &reason) const;
    [[nodiscard]] QString deviceSeveralReportSaved() const;
    [[nodiscard]] QString deviceSeveralSaveReport() const;
    // Takes the identifier so that the text can differ from device to device. With several devices
    // listed, one fixed text could not tell their entries apart.
    [[nodiscard]] QString deviceSeveralSelect(const QString &cpuID) const;
    [[nodiscard]] QString deviceSeveralSelectAll() const;
    // The four summaries take done first and total second. Both are int, so swapped arguments
    // still compile: with 3 of 5 devices finished the call is (3, 5), while (5, 3) would claim
    // five out of three. Each operation has a whole text of its own, because a verb inserted into
    // a shared sentence would not fit the grammar of every language.
    [[nodiscard]] QString deviceSeveralSummaryClock(int done, int total) const;
    [[nodiscard]] QString deviceSeveralSummaryRegister(int done, int total) const;
    [[nodiscard]] QString deviceSeveralSummaryReset(int done, int total) const;
    [[nodiscard]] QString deviceSeveralSummaryUpdate(int done, int total) const;
    // The count arrives as text, unlike the int in the summaries above. An int does not convert to
    // QString by itself, so the caller formats it first, for example QString::number(4) for "4".
    [[nodiscard]] QString deviceSeveralTitle(const QString &count) const;
    [[nodiscard]] QString deviceSeveralUpdate() const;
    // The stage is a text placed inside another, so look up both under the same locale. A stage
    // string kept from before a language change would give a sentence in two languages.
    [[nodiscard]] QString deviceSeveralWorking(const QString &stage) const;

    // Firmware
    [[nodiscard]] QString deviceFirmwareDropDisconnect() const;
    [[nodiscard]] QString deviceFirmwareDropErrorCount() const;
    [[nodiscard]] QString deviceFirmwareDropFormatError() const;
    [[nodiscard]] QString deviceFirmwareDropTitle() const;
    // Reset, rollback, time and update have failure texts of their own, with Unknown for a failure
    // that fits none of them. They take no error code or reason, so a caller holding such detail
    // must show or log it separately.
    [[nodiscard]] QString deviceFirmwareErrorReset() const;
    [[nodiscard]] QString deviceFirmwareErrorRollback() const;
    [[nodiscard]] QString deviceFirmwareErrorTime() const;
    [[nodiscard]] QString deviceFirmwareErrorUnknown() const;
    [[nodiscard]] QString deviceFirmwareErrorUpdate() const;
    [[nodiscard]] QString deviceFirmwareNoDisconnect() const;
    [[nodiscard]] QString deviceFirmwareRollback() const;
    [[nodiscard]] QString deviceFirmwareRollbackButton() const;
    [[nodiscard]] QString deviceFirmwareRollbackCancel() const;
    [[nodiscard]] QString deviceFirmwareRollbackConfirm() const;
    [[nodiscard]] QString deviceFirmwareRollbackSubtitle() const;
    [[nodiscard]] QString deviceFirmwareRollbackSuccess() const;
    [[nodiscard]] QString deviceFirmwareRollbackTitle() const;
    [[nodiscard]] QString deviceFirmwareSuccess() const;
    [[nodiscard]] QString deviceFirmwareTitle() const;
    [[nodiscard]] QString deviceFirmwareUpdateStart() const;
    [[nodiscard]] QString deviceFirmwareUpdateSuccess() const;
    [[nodiscard]] QString deviceFirmwareUpdateTitle() const;
    // The firmwareUpdateMessage accessors stand in alphabetical order, which says nothing about
    // the order in which the steps run. Unknown gives the caller something to show for a state
    // that has no message of its own.
    [[nodiscard]] QString firmwareUpdateMessageCheck() const;
    [[nodiscard]] QString firmwareUpdateMessageConfirm() const;
    [[nodiscard]] QString firmwareUpdateMessageList() const;
    [[nodiscard]] QString firmwareUpdateMessageLoading() const;
    [[nodiscard]] QString firmwareUpdateMessageReset() const;
    [[nodiscard]] QString firmwareUpdateMessageTest() const;
    [[nodiscard]] QString firmwareUpdateMessageTime() const;
    [[nodiscard]] QString firmwareUpdateMessageUnknown() const;
    [[nodiscard]] QString firmwareUpdateMessageUpload() const;
    [[nodiscard]] QString firmwareUpdateWarning() const;

    // Device management
    [[nodiscard]] QString deviceManageResetCancel() const;
    [[nodiscard]] QString deviceManageResetConfirm() const;
    [[nodiscard]] QString deviceManageResetSubtitle() const;
    [[nodiscard]] QString deviceManageResetSuccess() const;
    [[nodiscard]] QString deviceManageResetTitle() const;
    [[nodiscard]] QString deviceManageTimeButton() const;
    [[nodiscard]] QString deviceManageTimeDialogCancel() const;
    [[nodiscard]] QString deviceManageTimeDialogConfirm() const;
    [[nodiscard]] QString deviceManageTimeDialogCurrentTime() const;
    [[nodiscard]] QString deviceManageTimeDialogSubtitle() const;
    [[nodiscard]] QString deviceManageTimeDialogTitle() const;
    [[nodiscard]] QString deviceManageTimeError() const;
    [[nodiscard]] QString deviceManageTimeSuccess() const;
    [[nodiscard]] QString deviceManageTimeTitle() const;
    [[nodiscard]] QString deviceManageTitle() const;

    // Extraction
    [[nodiscard]] QString extractor() const;
    [[nodiscard]] QString extractorHistoryTitle() const;
    // The two footer parts are separate messages, so the screen has to place them in order itself,
    // and each must make sense to a translator who sees it alone.
    [[nodiscard]] QString extractorHomeDragFooter1() const;
    [[nodiscard]] QString extractorHomeDragFooter2() const;
    [[nodiscard]] QString extractorHomeDragSubtitle() const;
    [[nodiscard]] QString extractorHomeDragTitle() const;
    [[nodiscard]] QString extractorHomeErrorFormat() const;
    [[nodiscard]] QString extractorHomeErrorLarge() const;
    [[nodiscard]] QString extractorHomeSubtitle() const;
    [[nodiscard]] QString extractorHomeTitle() const;
    [[nodiscard]] QString extractorProcessButton() const;
    [[nodiscard]] QString extractorProcessError() const;
    // size is already formatted, e.g. "2.00".
    [[nodiscard]] QString extractorProcessFile(const QString &size) const;
    [[nodiscard]] QString extractorProcessFilesTitle() const;
    [[nodiscard]] QString extractorProcessHint() const;
    [[nodiscard]] QString extractorProcessName() const;
    [[nodiscard]] QString extractorProcessSubtitle() const;
    [[nodiscard]] QString extractorProcessTitle() const;

    // SD cards and copying
    [[nodiscard]] QString sdCards() const;
    [[nodiscard]] QString sdCardCopy() const;
    [[nodiscard]] QString sdCardCopyRetry() const;
    [[nodiscard]] QString noSdCardConnected() const;
    [[nodiscard]] QString storageName() const;
    [[nodiscard]] QString storageUsedVsTotal() const;
    [[nodiscard]] QString fileCopyingDone() const;
    // The general text for a failed copy. Prefer the two more specific ones below where they
    // apply, since they tell the user what to change before trying again.
    [[nodiscard]] QString fileCopyingGenericError() const;
    [[nodiscard]] QString fileCopyingNoFilesFound() const;
    [[nodiscard]] QString fileCopyingNotEnoughSpaceError() const;

    // History and downloads
    [[nodiscard]] QString historyDelete() const;
    [[nodiscard]] QString historyDeleteCancel() const;
    [[nodiscard]] QString historyDeleteConfirm() const;
    [[nodiscard]] QString historyDeleteConfirmYes() const;
    [[nodiscard]] QString historyDeleteError() const;
    [[nodiscard]] QString historyDeleteSuccess() const;
    [[nodiscard]] QString historyDownloadDir() const;
    [[nodiscard]] QString historyEmpty() const;
    [[nodiscard]] QString historyExport() const;
    [[nodiscard]] QString historyFileDescriptorComplete() const;
    [[nodiscard]] QString historyFileDescriptorProcessing() const;
    [[nodiscard]] QString historyFileDescriptorProcessingAnalysis() const;
    [[nodiscard]] QString historyFileDescriptorRemove() const;
    [[nodiscard]] QString historyFileDescriptorReport() const;
    [[nodiscard]] QString historyFileDescriptorRetry() const;
    [[nodiscard]] QString historyFileErrorLog() const;
    [[nodiscard]] QString historyFileErrorViewLogs() const;
    [[nodiscard]] QString historyProcessingError() const;
    [[nodiscard]] QString historySubtitle() const;
    [[nodiscard]] QString historyTitle() const;
    // Unprocessed card copies and export names
    [[nodiscard]] QString stagingTitle() const;
    [[nodiscard]] QString stagingProcess() const;
    // Takes the number itself rather than formatted text, so the wording can depend on it: many
    // languages need different forms for 1 and 2, and zero has to read properly as well.
    [[nodiscard]] QString stagingRecordings(int count) const;
    [[nodiscard]] QString extractorProcessNameInvalid() const;
    [[nodiscard]] QString historyRemoveFailed() const;
    [[nodiscard]] QString analysisNotAProgram(const QString &path) const;
    // Checking an export against its manifest
    [[nodiscard]] QString historyVerify() const;
    // Meant for counts other than one, as the singular has its own accessor below. The count is
    // already text here, so the caller decides from the number: 12 leads to
    // historyVerifyMatches("12"), and 1 to historyVerifyMatchesOne().
    [[nodiscard]] QString historyVerifyMatches(const QString &count) const;
    [[nodiscard]] QString historyVerifyMatchesOne() const;
    [[nodiscard]] QString historyVerifyNoManifest() const;
    // Takes a finished explanation, which is what the manifest accessors near the end return. An
    // export with no manifest at all has its own text above and needs no reason.
    [[nodiscard]] QString historyVerifyInvalidManifest(const QString &reason) const;
    // One string holds all the findings, so several must be joined before the call. With one
    // changed and one missing recording, the results of historyVerifyChanged(name) and
    // historyVerifyMissing(name) can be combined into this single argument.
    [[nodiscard]] QString historyVerifyDifferences(const QString &recordings) const;
    [[nodiscard]] QString historyVerifyChanged(const QString &name) const;
    [[nodiscard]] QString historyVerifyMissing(const QString &name) const;
    [[nodiscard]] QString historyVerifyExtra(const QString &name) const;
    [[nodiscard]] QString historyVerifyFailed() const;
    // The overview of one export
    [[nodiscard]] QString overviewSummaryTitle() const;
    [[nodiscard]] QString overviewRecorders() const;
    [[nodiscard]] QString overviewNoRecorder() const;
    [[nodiscard]] QString overviewRecordings() const;
    // Both numbers are text and the total comes first, so the compiler cannot notice a swap. For
    // 12 recordings of which 2 cannot be read, pass ("12", "2").
    [[nodiscard]] QString overviewRecordingsUnreadable(const QString &count,
                                                       const QString &unreadable) const;
    [[nodiscard]] QString overviewFirstStart() const;
    [[nodiscard]] QString overviewLastStart() const;
    [[nodiscard]] QString overviewTotalSize() const;
    [[nodiscard]] QString overviewFileVersions() const;
    [[nodiscard]] QString overviewSoftwareVersions() const;
    [[nodiscard]] QString overviewSource() const;
    // The source wording depends on where the export came from. A card is given by name and uuid
    // and an archive by name and sha256, in that order, while loose files and staging take no
    // arguments. The second value is an identifier, so pass it unaltered.
    [[nodiscard]] QString overviewSourceCard(const QString &name, const QString &uuid) const;
    [[nodiscard]] QString overviewSourceFiles() const;
    [[nodiscard]] QString overviewSourceArchive(const QString &name, const QString &sha256) const;
    [[nodiscard]] QString overviewSourceStaging() const;
    [[nodiscard]] QString overviewImported() const;
    [[nodiscard]] QString overviewNoManifest() const;
    [[nodiscard]] QString overviewInvalidManifest(const QString &reason) const;
    [[nodiscard]] QString overviewReport() const;
    // `reported` and `refused` are the counted texts (overviewRecordingCount,
    // overviewRefusedCount).
    [[nodiscard]] QString overviewReportRead(const QString &reported, const QString &refused) const;
    // Absent and unreadable are kept apart so that an export without a report is not presented as
    // one whose report is damaged.
    [[nodiscard]] QString overviewReportAbsent() const;
    [[nodiscard]] QString overviewReportUnreadable() const;
    [[nodiscard]] QString overviewTimelineTitle() const;
    [[nodiscard]] QString overviewShowAsTable() const;
    [[nodiscard]] QString overviewTimelineHelp() const;
    // All four arguments are QString, so a wrong order compiles: count, first, last, gaps.
    // overviewGapCount() turns a number into a text that can serve as the last one.
    [[nodiscard]] QString overviewTimelineDescription(const QString &count, const QString &first,
                                                      const QString &last,
                                                      const QString &gaps) const;
    [[nodiscard]] QString overviewNoRecordings() const;
    [[nodiscard]] QString overviewGapsTitle() const;
    [[nodiscard]] QString overviewSkippedLinks() const;
    [[nodiscard]] QString overviewNoGaps() const;
    // The day is passed once, so from and to need only the time, for example ("09:10", "11:40", "3
    // May"). The variant for several days has no day parameter, so there both ends must carry
    // their own date, as in ("3 May 23:50", "4 May 00:20").
    [[nodiscard]] QString overviewGapSameDay(const QString &from, const QString &to,
                                             const QString &day) const;
    [[nodiscard]] QString overviewGapAcrossDays(const QString &from, const QString &to) const;
    // Wraps a gap text that has already been built by one of the two accessors above. Two gap
    // forms and one wrapper make three messages, where a recorder version of each form would make
    // four.
    [[nodiscard]] QString overviewGapOfRecorder(const QString &gap, const QString &recorder) const;
    // The reason is a finished text, such as the overviewHeader accessors near the end return.
    [[nodiscard]] QString overviewUnreadable(const QString &reason) const;
    [[nodiscard]] QString overviewColumnFile() const;
    [[nodiscard]] QString overviewColumnStart() const;
    [[nodiscard]] QString overviewColumnSize() const;
    [[nodiscard]] QString overviewColumnRecorder() const;
    [[nodiscard]] QString overviewColumnSoftware() const;
    [[nodiscard]] QString overviewOutputsTitle() const;
    [[nodiscard]] QString overviewOpen() const;
    // Names the item to open, so that several can be told apart where overviewOpen() would read
    // the same for each.
    [[nodiscard]] QString overviewOpenNamed(const QString &name) const;
    [[nodiscard]] QString overviewShowInFolder() const;
    [[nodiscard]] QString overviewNoOutputs() const;
    [[nodiscard]] QString overviewOpenFailed(const QString &name) const;
    [[nodiscard]] QString overviewIntegrityTitle() const;
    [[nodiscard]] QString overviewNeverVerified() const;
    // The time is already formatted, so the caller chooses its format and should match it to the
    // current language. When there has been no check, use overviewNeverVerified() rather than
    // passing an empty string.
    [[nodiscard]] QString overviewLastVerified(const QString &time) const;
    [[nodiscard]] QString overviewLoadFailed() const;
    [[nodiscard]] QString historyShowOverview() const;
    [[nodiscard]] QString downloader() const;
    [[nodiscard]] QString downloaderDownloadZipSubtitle() const;
    [[nodiscard]] QString downloaderDownloadZipTitle() const;
    [[nodiscard]] QString downloaderScaffoldMessageConfirm() const;
    [[nodiscard]] QString downloaderSubtitle() const;

    // Frame, documents and assistive technology
    [[nodiscard]] QString navigationTitle() const;
    [[nodiscard]] QString featureUnavailable() const;
    [[nodiscard]] QString pageNotFoundTitle() const;
    [[nodiscard]] QString pageNotFoundMessage() const;
    [[nodiscard]] QString documentLoading() const;
    [[nodiscard]] QString documentLoadError() const;
    [[nodiscard]] QString documentLoadRetry() const;
    [[nodiscard]] QString analysisInfoName() const;
    [[nodiscard]] QString analysisNetworkOff() const;
    [[nodiscard]] QString analysisNetworkOn() const;
    [[nodiscard]] QString analysisLocalFixed() const;
    [[nodiscard]] QString close() const;
    [[nodiscard]] QString deviceFirmwareChooseFile() const;

    // A failed copy, lookup or sign-in page
    [[nodiscard]] QString fileCopyingStagingError(const QString &folder,
                                                  const QString &reason) const;
    // The list's title is passed in, so the message can quote exactly the heading the user sees.
    // When nothing was copied there is no list to point to, and the accessor below does without
    // it.
    [[nodiscard]] QString fileCopyingCardRemoved(const QString &listTitle) const;
    [[nodiscard]] QString fileCopyingCardRemovedNothingCopied() const;
    // Takes the wording of the refresh control as an argument, so the message and the control
    // cannot drift apart when one is retranslated.
    [[nodiscard]] QString deviceLookupError(const QString &refresh) const;
    [[nodiscard]] QString signInLoadError() const;
    [[nodiscard]] QString signInProgramFailed(const QString &program) const;
    [[nodiscard]] QString signInLoadCancel() const;
    // The action comes first and the export name second. Both are QString, so a swap goes
    // unnoticed by the compiler and shows up only in the text.
    [[nodiscard]] QString historyRowAction(const QString &action, const QString &exportName) const;
    [[nodiscard]] QString historyEmptyHint() const;
    [[nodiscard]] QString authRegisterIntro() const;
    // Both parts are inserted texts of the same type, terms before privacy. Passing them as
    // arguments leaves each translation free to place them where its grammar wants them.
    [[nodiscard]] QString authRegisterLinks(const QString &terms, const QString &privacy) const;
    [[nodiscard]] QString authTermsOfService() const;
    [[nodiscard]] QString signInCancel() const;
    [[nodiscard]] QString signInCancelName() const;
    [[nodiscard]] QString signInPage() const;
    [[nodiscard]] QString signInInItsWindow() const;
    [[nodiscard]] QString signInNoConfiguration(const QString &file) const;
    // Deployment: development settings ignored, running as root
    [[nodiscard]] QString developmentSwitchesIgnored(const QString &names) const;
    [[nodiscard]] QString signInRefusedAsRoot() const;
    [[nodiscard]] QString webEngineWithoutSandbox() const;
    [[nodiscard]] QString deviceFirmwareNotAnImage() const;
    [[nodiscard]] QString deviceFirmwareTooLarge() const;
    [[nodiscard]] QString deviceFirmwareUnreadable() const;
    [[nodiscard]] QString deviceRecorderBusy() const;
    // A name already used today, and why a header, a manifest or a recorder cannot be used
    [[nodiscard]] QString extractorProcessNameTakenTitle() const;
    // The name is the one the user entered. Merge and rename below are the two ways on from here,
    // so a screen showing this message should offer both.
    [[nodiscard]] QString extractorProcessNameTaken(const QString &name) const;
    [[nodiscard]] QString extractorProcessMerge() const;
    [[nodiscard]] QString extractorProcessRename() const;
    // The files are one string, so a caller with several names joins them first.
    [[nodiscard]] QString extractorProcessRefused(const QString &name, const QString &files) const;
    // The overviewHeader accessors each word one cause and take no arguments, so the caller maps
    // its own error to one of them. A new cause needs a new accessor here and a branch in that
    // mapping.
    [[nodiscard]] QString overviewHeaderStartOutOfRange() const;
    [[nodiscard]] QString overviewHeaderEndsInside() const;
    [[nodiscard]] QString overviewHeaderWrongVersion() const;
    [[nodiscard]] QString overviewHeaderCannotOpen() const;
    [[nodiscard]] QString overviewHeaderReadError() const;
    // These explain why a manifest cannot be used and fit the reason argument of both
    // historyVerifyInvalidManifest() and overviewInvalidManifest(), so the two places can give the
    // same explanation.
    [[nodiscard]] QString manifestNotJson() const;
    [[nodiscard]] QString manifestWrongShape() const;
    [[nodiscard]] QString manifestUnknownVersion() const;
    [[nodiscard]] QString manifestNotRegularFile() const;
    [[nodiscard]] QString manifestTooLarge() const;
    [[nodiscard]] QString manifestCannotRead() const;
    // Counterparts of the four deviceProblem texts above, under the same case names. Keep the two
    // groups in step.
    [[nodiscard]] QString deviceProblemDetailDenied() const;
    [[nodiscard]] QString deviceProblemDetailBusy() const;
    [[nodiscard]] QString deviceProblemDetailSilent() const;
    [[nodiscard]] QString deviceProblemDetailOther() const;
    // The offending value is part of the message, so pass it as it was read, since a tidied form
    // would hide what was wrong with it.
    [[nodiscard]] QString fileCopyingUnusableVolumeUuid(const QString &uuid) const;
    [[nodiscard]] QString fileCopyingUnusableMountPoint(const QString &mountPoint) const;
    [[nodiscard]] QString signInBusy() const;
    // Turns a number into a counted text for use inside a longer one, for example
    // overviewReportRead(s.overviewRecordingCount(12), s.overviewRefusedCount(1)). Counting each
    // part separately needs a singular and a plural for each, while one sentence holding both
    // numbers would need all four combinations.
    [[nodiscard]] QString overviewRecordingCount(int count) const;
    [[nodiscard]] QString overviewGapCount(int count) const;
    [[nodiscard]] QString overviewRefusedCount(int count) const;
};

} // namespace qorvin
