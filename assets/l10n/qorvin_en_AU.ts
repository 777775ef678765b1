<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_AU">
<context>
    <name>S</name>
    <message>
        <source>analysisBinaryPath</source>
        <translation>Analysis Binary Path</translation>
    </message>
    <message>
        <source>analysisLocalProcessing</source>
        <translation>Run Analysis locally</translation>
    </message>
    <message>
        <source>analysisTooltip</source>
        <translation>Choose an analysis binary (.bin file) which will be used to extract and analyse the files.</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>deviceAvailableFirmwares</source>
        <translation>Available Firmwares</translation>
    </message>
    <message>
        <source>deviceAvailableFirmwaresTitle</source>
        <translation>Go to website </translation>
    </message>
    <message>
        <source>deviceBatteryEmpty</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>deviceBatteryError</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>deviceBatteryTooltip</source>
        <translation>Disconnect and reconnect device to refresh battery voltage</translation>
    </message>
    <message>
        <source>deviceBatteryUnknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>deviceConnected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>deviceCpuID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>deviceCurrentVersion</source>
        <translation>Current Version</translation>
    </message>
    <message>
        <source>deviceDisconnected</source>
        <translation>Not Connected</translation>
    </message>
    <message>
        <source>deviceFirmwareDropDisconnect</source>
        <translation>Device is not connected. Please connect the device and try again.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropErrorCount</source>
        <translation>Only one file is allowed to be uploaded.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropFormatError</source>
        <translation>File is the wrong format. Please upload a .bin file.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropTitle</source>
        <translation>Drop .bin firmware file here</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorReset</source>
        <translation>Error resetting device. Please try again.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorRollback</source>
        <translation>Error rolling back the firmware. Please try again.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorTime</source>
        <translation>Error setting the time. Please try again</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorUnknown</source>
        <translation>There was an error. Please try again.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorUpdate</source>
        <translation>Error updating firmware. Please try again.</translation>
    </message>
    <message>
        <source>deviceFirmwareNoDisconnect</source>
        <translation>Don&apos;t disconnect the device while the firmware is being updated.</translation>
    </message>
    <message>
        <source>deviceFirmwareRollback</source>
        <translation>Rollback firmware to previous stored version</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackButton</source>
        <translation>Rollback</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackConfirm</source>
        <translation>Rollback</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackSubtitle</source>
        <translation>You are about to rollback the device firmware to version {}. Would you like to continue?</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackSuccess</source>
        <translation>Firmware rolled back successfully</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackTitle</source>
        <translation>Rollback Firmware</translation>
    </message>
    <message>
        <source>deviceFirmwareSuccess</source>
        <translation>Firmware updated successfully</translation>
    </message>
    <message>
        <source>deviceFirmwareTitle</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateStart</source>
        <translation>Updating firmware. Please wait...</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateSuccess</source>
        <translation>Firmware updated successfully</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateTitle</source>
        <translation>Update Firmware</translation>
    </message>
    <message>
        <source>deviceHomeTitle</source>
        <translation>Device Home</translation>
    </message>
    <message>
        <source>deviceManageResetCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>deviceManageResetConfirm</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>deviceManageResetSubtitle</source>
        <translation>You are about to reset the device. This will erase all data on the device. Would you like to continue?</translation>
    </message>
    <message>
        <source>deviceManageResetSuccess</source>
        <translation>Device reset successfully</translation>
    </message>
    <message>
        <source>deviceManageResetTitle</source>
        <translation>Reset Device</translation>
    </message>
    <message>
        <source>deviceManageTimeButton</source>
        <translation>Sync Clock</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogConfirm</source>
        <translation>Sync Clock</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogCurrentTime</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogSubtitle</source>
        <translation>You are about to set the device time to your local timezone. Would you like to continue?</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogTitle</source>
        <translation>Set Time</translation>
    </message>
    <message>
        <source>deviceManageTimeError</source>
        <translation>Error setting time. Please try again.</translation>
    </message>
    <message>
        <source>deviceManageTimeSuccess</source>
        <translation>Time set successfully</translation>
    </message>
    <message>
        <source>deviceManageTimeTitle</source>
        <translation>Set time to local timezone</translation>
    </message>
    <message>
        <source>deviceManageTitle</source>
        <translation>Device Management</translation>
    </message>
    <message>
        <source>devicePreviousVersion</source>
        <translation>Previous Version</translation>
    </message>
    <message>
        <source>deviceProblemBusy</source>
        <translation>The device&apos;s port is in use by another program. Close that program, then press Refresh.</translation>
    </message>
    <message>
        <source>deviceProblemDenied</source>
        <translation>The device is attached, but this user may not open its port. Add your user to the &quot;dialout&quot; group and sign in to the computer again, or install the Qorvin Researcher package, whose device rule gives access.</translation>
    </message>
    <message>
        <source>deviceProblemOther</source>
        <translation>The device is attached but cannot be reached.</translation>
    </message>
    <message>
        <source>deviceProblemSilent</source>
        <translation>The device is attached but does not answer. Unplug it, plug it in again, then press Refresh.</translation>
    </message>
    <message>
        <source>deviceRefresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>deviceRegister</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>deviceRegistered</source>
        <translation>Device Registered</translation>
    </message>
    <message>
        <source>deviceSeveralBusy</source>
        <translation>Busy: another program is using the device</translation>
    </message>
    <message>
        <source>deviceSeveralDone</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>deviceSeveralFailed</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>deviceSeveralNotRegistered</source>
        <translation>Not registered</translation>
    </message>
    <message>
        <source>deviceSeveralPort</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>deviceSeveralReportError</source>
        <translation>The report could not be saved: %1</translation>
    </message>
    <message>
        <source>deviceSeveralReportSaved</source>
        <translation>Report saved</translation>
    </message>
    <message>
        <source>deviceSeveralSaveReport</source>
        <translation>Save report…</translation>
    </message>
    <message>
        <source>deviceSeveralSelect</source>
        <translation>Select device %1</translation>
    </message>
    <message>
        <source>deviceSeveralSelectAll</source>
        <translation>Select all</translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryClock</source>
        <translation>
            <numerusform>%n of %1 had their clock set</numerusform>
            <numerusform>%n of %1 had their clock set</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryRegister</source>
        <translation>
            <numerusform>%n of %1 registered</numerusform>
            <numerusform>%n of %1 registered</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryReset</source>
        <translation>
            <numerusform>%n of %1 reset</numerusform>
            <numerusform>%n of %1 reset</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryUpdate</source>
        <translation>
            <numerusform>%n of %1 updated</numerusform>
            <numerusform>%n of %1 updated</numerusform>
        </translation>
    </message>
    <message>
        <source>deviceSeveralTitle</source>
        <translation>Attached devices: %1</translation>
    </message>
    <message>
        <source>deviceSeveralUpdate</source>
        <translation>Update firmware…</translation>
    </message>
    <message>
        <source>deviceSeveralWorking</source>
        <translation>Working: %1</translation>
    </message>
    <message>
        <source>downloader</source>
        <translation>File Downloader</translation>
    </message>
    <message>
        <source>downloaderDownloadZipSubtitle</source>
        <translation>Get all the processed files.</translation>
    </message>
    <message>
        <source>downloaderDownloadZipTitle</source>
        <translation>Download all outputs and source files</translation>
    </message>
    <message>
        <source>downloaderScaffoldMessageConfirm</source>
        <translation>The output can be found in the set downloads folder.</translation>
    </message>
    <message>
        <source>downloaderSubtitle</source>
        <translation>Your output is ready</translation>
    </message>
    <message>
        <source>english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>errorNoInternet</source>
        <translation>Please check your internet connection</translation>
    </message>
    <message>
        <source>extractor</source>
        <translation>Extractor</translation>
    </message>
    <message>
        <source>extractorHistoryTitle</source>
        <translation>File Management</translation>
    </message>
    <message>
        <source>extractorHomeDragFooter1</source>
        <translation>If a .zip is uploaded, all .lmr files should be from one client.</translation>
    </message>
    <message>
        <source>extractorHomeDragFooter2</source>
        <translation>If one .lmr files is uploaded it will be analysed as standalone file.</translation>
    </message>
    <message>
        <source>extractorHomeDragSubtitle</source>
        <translation>Support formats .zip and .lmr up to a total of 4 GB</translation>
    </message>
    <message>
        <source>extractorHomeDragTitle</source>
        <translation>Drag and drop files here</translation>
    </message>
    <message>
        <source>extractorHomeErrorFormat</source>
        <translation>File is not a .zip file or a .lmr file.</translation>
    </message>
    <message>
        <source>extractorHomeErrorLarge</source>
        <translation>File is too large. Please upload a file less than 4 GB.</translation>
    </message>
    <message>
        <source>extractorHomeSubtitle</source>
        <translation>File Extractor</translation>
    </message>
    <message>
        <source>extractorHomeTitle</source>
        <translation>Extractor</translation>
    </message>
    <message>
        <source>extractorProcessButton</source>
        <translation>Process Files</translation>
    </message>
    <message>
        <source>extractorProcessError</source>
        <translation>Please provide a name</translation>
    </message>
    <message>
        <source>extractorProcessFile</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>extractorProcessFilesTitle</source>
        <translation>Your uploads</translation>
    </message>
    <message>
        <source>extractorProcessHint</source>
        <translation>Untitled Export</translation>
    </message>
    <message>
        <source>extractorProcessName</source>
        <translation>Export Name</translation>
    </message>
    <message>
        <source>extractorProcessSubtitle</source>
        <translation>Processing file</translation>
    </message>
    <message>
        <source>extractorProcessTitle</source>
        <translation>File Extractor</translation>
    </message>
    <message>
        <source>fileCopyingDone</source>
        <translation>Files copied</translation>
    </message>
    <message>
        <source>fileCopyingGenericError</source>
        <translation>Something went wrong.</translation>
    </message>
    <message>
        <source>fileCopyingNoFilesFound</source>
        <translation>No .lmr files found</translation>
    </message>
    <message>
        <source>fileCopyingNotEnoughSpaceError</source>
        <translation>Not enough disk space.</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageCheck</source>
        <translation>Checking firmware version...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageConfirm</source>
        <translation>Confirming update...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageList</source>
        <translation>Listing available updates...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageLoading</source>
        <translation>Updating firmware...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageReset</source>
        <translation>Resetting device...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageTest</source>
        <translation>Testing firmware...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageTime</source>
        <translation>Synchronizing time...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageUnknown</source>
        <translation>Updating firmware...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageUpload</source>
        <translation>Uploading firmware...</translation>
    </message>
    <message>
        <source>firmwareUpdateWarning</source>
        <translation>Do NOT disconnect the device while the firmware is being updated.</translation>
    </message>
    <message>
        <source>french</source>
        <translation>French</translation>
    </message>
    <message>
        <source>german</source>
        <translation>German</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>historyDelete</source>
        <translation>Delete Patient Data</translation>
    </message>
    <message>
        <source>historyDeleteCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>historyDeleteConfirm</source>
        <translation>Are you sure you want to delete this export?</translation>
    </message>
    <message>
        <source>historyDeleteConfirmYes</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>historyDeleteError</source>
        <translation>Error deleting export</translation>
    </message>
    <message>
        <source>historyDeleteSuccess</source>
        <translation>Export deleted successfully</translation>
    </message>
    <message>
        <source>historyDownloadDir</source>
        <translation>Set downloads folder</translation>
    </message>
    <message>
        <source>historyEmpty</source>
        <translation>No previous exports</translation>
    </message>
    <message>
        <source>historyExport</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>historyFileDescriptorComplete</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>historyFileDescriptorProcessing</source>
        <translation>Processing .lmr file...</translation>
    </message>
    <message>
        <source>historyFileDescriptorProcessingAnalysis</source>
        <translation>Processing analysis...</translation>
    </message>
    <message>
        <source>historyFileDescriptorRemove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>historyFileDescriptorReport</source>
        <translation>Generating report...</translation>
    </message>
    <message>
        <source>historyFileDescriptorRetry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>historyFileErrorLog</source>
        <translation>Error Logs</translation>
    </message>
    <message>
        <source>historyFileErrorViewLogs</source>
        <translation>View Logs</translation>
    </message>
    <message>
        <source>historyProcessingError</source>
        <translation>There was an error, please try again.</translation>
    </message>
    <message>
        <source>historySubtitle</source>
        <translation>Your previous exports</translation>
    </message>
    <message>
        <source>historyTitle</source>
        <translation>History</translation>
    </message>
    <message>
        <source>home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>languageSelectorTitle</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>noBinarySelected</source>
        <translation>No Binary Selected</translation>
    </message>
    <message>
        <source>noSdCardConnected</source>
        <translation>No sd cards connected</translation>
    </message>
    <message>
        <source>privacy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>sdCardCopy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>sdCardCopyRetry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>sdCards</source>
        <translation>Sd Cards</translation>
    </message>
    <message>
        <source>selectBin</source>
        <translation>Select analysis binary</translation>
    </message>
    <message>
        <source>settingsHomeTitle</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>settingsLinksTitle</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>storageName</source>
        <translation>Storage Name</translation>
    </message>
    <message>
        <source>storageUsedVsTotal</source>
        <translation>Storage used / total</translation>
    </message>
    <message>
        <source>stringFalse</source>
        <translation>False</translation>
    </message>
    <message>
        <source>stringTrue</source>
        <translation>True</translation>
    </message>
    <message>
        <source>tagline</source>
        <translation>Qorvin: Listen to your gut</translation>
    </message>
    <message>
        <source>terms</source>
        <translation>Terms &amp; Conditions</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Qorvin Researcher</translation>
    </message>
    <message>
        <source>stagingTitle</source>
        <translation>Unprocessed card copies</translation>
    </message>
    <message>
        <source>stagingProcess</source>
        <translation>Process</translation>
    </message>
    <message numerus="yes">
        <source>stagingRecordings</source>
        <translation>
            <numerusform>%n recording</numerusform>
            <numerusform>%n recordings</numerusform>
        </translation>
    </message>
    <message>
        <source>extractorProcessNameInvalid</source>
        <translation>The name must not be &quot;.&quot; or &quot;..&quot; and must not contain &quot;/&quot;, &quot;\&quot; or NUL.</translation>
    </message>
    <message>
        <source>historyRemoveFailed</source>
        <translation>The export could not be deleted.</translation>
    </message>
    <message>
        <source>navigationTitle</source>
        <translation>Main navigation</translation>
    </message>
    <message>
        <source>featureUnavailable</source>
        <translation>This feature is not available yet.</translation>
    </message>
    <message>
        <source>pageNotFoundTitle</source>
        <translation>Page not found</translation>
    </message>
    <message>
        <source>pageNotFoundMessage</source>
        <translation>There is no page at this address.</translation>
    </message>
    <message>
        <source>documentLoading</source>
        <translation>Loading document</translation>
    </message>
    <message>
        <source>documentLoadError</source>
        <translation>The document could not be loaded. Check your internet connection and try again.</translation>
    </message>
    <message>
        <source>documentLoadRetry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>analysisInfoName</source>
        <translation>More information</translation>
    </message>
    <message>
        <source>analysisNetworkOff</source>
        <translation>Analysis runs on this computer, without the network</translation>
    </message>
    <message>
        <source>analysisNetworkOn</source>
        <translation>Analysis uses the network</translation>
    </message>
    <message>
        <source>analysisLocalFixed</source>
        <translation>This setting cannot be changed here.</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>openMainWindow</source>
        <translation>Open Main Window</translation>
    </message>
    <message>
        <source>checkForUpdates</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>closeApp</source>
        <translation>Close app</translation>
    </message>
    <message>
        <source>updatesFromPackageManager</source>
        <translation>Updates for Qorvin Researcher come through your system's package manager.</translation>
    </message>
    <message>
        <source>updateUpToDate</source>
        <translation>Qorvin Researcher %1 is up to date.</translation>
    </message>
    <message>
        <source>updateAvailable</source>
        <translation>Qorvin Researcher %1 is available. You have version %2.</translation>
    </message>
    <message>
        <source>updateCheckFailed</source>
        <translation>The update check failed: %1</translation>
    </message>
    <message>
        <source>updateReleaseNotes</source>
        <translation>Release Notes</translation>
    </message>
    <message>
        <source>historyVerify</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>historyVerifyMatches</source>
        <translation>All %1 recordings match the manifest.</translation>
    </message>
    <message>
        <source>historyVerifyNoManifest</source>
        <translation>This export has no manifest to verify against: it was made before manifests were written.</translation>
    </message>
    <message>
        <source>historyVerifyInvalidManifest</source>
        <translation>The manifest cannot be trusted: %1</translation>
    </message>
    <message>
        <source>historyVerifyDifferences</source>
        <translation>Recordings differ from the manifest: %1</translation>
    </message>
    <message>
        <source>historyVerifyChanged</source>
        <translation>%1 changed</translation>
    </message>
    <message>
        <source>historyVerifyMissing</source>
        <translation>%1 missing</translation>
    </message>
    <message>
        <source>historyVerifyExtra</source>
        <translation>%1 not in the manifest</translation>
    </message>
    <message>
        <source>historyVerifyFailed</source>
        <translation>The export could not be verified.</translation>
    </message>
    <message>
        <source>analysisNotAProgram</source>
        <translation>%1 cannot be used as the analysis program: choose a .bin or .exe file, or a file that may be run as a program.</translation>
    </message>
    <message>
        <source>historyVerifyMatchesOne</source>
        <translation>The recording matches the manifest.</translation>
    </message>
    <message>
        <source>deviceFirmwareChooseFile</source>
        <translation>Choose a .bin firmware file</translation>
    </message>
    <message>
        <source>overviewSummaryTitle</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>overviewRecorders</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>overviewNoRecorder</source>
        <translation>None could be read from the headers</translation>
    </message>
    <message>
        <source>overviewRecordings</source>
        <translation>Recordings</translation>
    </message>
    <message>
        <source>overviewRecordingsUnreadable</source>
        <translation>%1, of which %2 with an unreadable header</translation>
    </message>
    <message>
        <source>overviewFirstStart</source>
        <translation>First start</translation>
    </message>
    <message>
        <source>overviewLastStart</source>
        <translation>Last start</translation>
    </message>
    <message>
        <source>overviewTotalSize</source>
        <translation>Total size</translation>
    </message>
    <message>
        <source>overviewFileVersions</source>
        <translation>File versions</translation>
    </message>
    <message>
        <source>overviewSoftwareVersions</source>
        <translation>Recorder software</translation>
    </message>
    <message>
        <source>overviewSource</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>overviewSourceCard</source>
        <translation>SD card %1 (%2)</translation>
    </message>
    <message>
        <source>overviewSourceFiles</source>
        <translation>Dropped files</translation>
    </message>
    <message>
        <source>overviewSourceArchive</source>
        <translation>ZIP archive %1, SHA-256 %2</translation>
    </message>
    <message>
        <source>overviewSourceStaging</source>
        <translation>Folder of a card copy</translation>
    </message>
    <message>
        <source>overviewImported</source>
        <translation>Imported</translation>
    </message>
    <message>
        <source>overviewNoManifest</source>
        <translation>Not recorded: this export has no manifest.</translation>
    </message>
    <message>
        <source>overviewInvalidManifest</source>
        <translation>Unknown: the manifest cannot be trusted (%1).</translation>
    </message>
    <message>
        <source>overviewReport</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>overviewReportRead</source>
        <translation>report.json lists %1, %2</translation>
    </message>
    <message>
        <source>overviewReportAbsent</source>
        <translation>Missing: the analysis has not written report.json.</translation>
    </message>
    <message>
        <source>overviewReportUnreadable</source>
        <translation>report.json cannot be read.</translation>
    </message>
    <message>
        <source>overviewTimelineTitle</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>overviewShowAsTable</source>
        <translation>Show as table</translation>
    </message>
    <message>
        <source>overviewTimelineHelp</source>
        <translation>Zoom with the mouse wheel or + and -, move by dragging or with the arrow keys; 0 shows everything.</translation>
    </message>
    <message>
        <source>overviewTimelineDescription</source>
        <translation>%1 from %2 to %3, %4. Show as table lists them.</translation>
    </message>
    <message>
        <source>overviewNoRecordings</source>
        <translation>This export holds no recordings.</translation>
    </message>
    <message>
        <source>overviewGapsTitle</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>overviewSkippedLinks</source>
        <translation>Links not opened</translation>
    </message>
    <message>
        <source>overviewNoGaps</source>
        <translation>No gaps between the recordings.</translation>
    </message>
    <message>
        <source>overviewGapSameDay</source>
        <translation>No recording between %1 and %2 on %3</translation>
    </message>
    <message>
        <source>overviewGapAcrossDays</source>
        <translation>No recording between %1 and %2</translation>
    </message>
    <message>
        <source>overviewGapOfRecorder</source>
        <translation>%1 (recorder %2)</translation>
    </message>
    <message>
        <source>overviewUnreadable</source>
        <translation>Unreadable header: %1</translation>
    </message>
    <message>
        <source>overviewColumnFile</source>
        <translation>File</translation>
    </message>
    <message>
        <source>overviewColumnStart</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>overviewColumnSize</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>overviewColumnRecorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>overviewColumnSoftware</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>overviewOutputsTitle</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>overviewOpen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>overviewOpenNamed</source>
        <translation>Open %1</translation>
    </message>
    <message>
        <source>overviewShowInFolder</source>
        <translation>Show in folder</translation>
    </message>
    <message>
        <source>overviewNoOutputs</source>
        <translation>The analysis program has not written anything here yet.</translation>
    </message>
    <message>
        <source>overviewOpenFailed</source>
        <translation>%1 could not be opened.</translation>
    </message>
    <message>
        <source>overviewIntegrityTitle</source>
        <translation>Integrity</translation>
    </message>
    <message>
        <source>overviewNeverVerified</source>
        <translation>Not verified on this computer.</translation>
    </message>
    <message>
        <source>overviewLastVerified</source>
        <translation>Last checked %1</translation>
    </message>
    <message>
        <source>overviewLoadFailed</source>
        <translation>The export could not be read.</translation>
    </message>
    <message>
        <source>historyShowOverview</source>
        <translation>Show the export's overview</translation>
    </message>
    <message>
        <source>fileCopyingStagingError</source>
        <translation>The copy could not start: the folder %1 could not be created (%2).</translation>
    </message>
    <message>
        <source>fileCopyingCardRemoved</source>
        <translation>The SD card was removed during the copy. The recordings copied so far are listed under “%1”.</translation>
    </message>
    <message>
        <source>fileCopyingCardRemovedNothingCopied</source>
        <translation>The SD card was removed during the copy. No recording was copied.</translation>
    </message>
    <message>
        <source>deviceLookupError</source>
        <translation>The recorder's registration could not be checked on the server. Press “%1” to try again.</translation>
    </message>
    <message>
        <source>signInLoadError</source>
        <translation>The sign-in page could not be loaded. Check your internet connection and try again.</translation>
    </message>
    <message>
        <source>signInProgramFailed</source>
        <translation>The sign-in window could not be opened: %1 did not start. Reinstall Qorvin Researcher or ask your IT department.</translation>
    </message>
    <message>
        <source>signInLoadCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>historyRowAction</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>historyEmptyHint</source>
        <translation>Copy an SD card or drop .lmr or .zip files above to start an export.</translation>
    </message>
    <message>
        <source>authRegisterIntro</source>
        <translation>By creating an account you agree to the</translation>
    </message>
    <message>
        <source>authRegisterLinks</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>authTermsOfService</source>
        <translation>Terms of Service</translation>
    </message>
    <message>
        <source>signInCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>signInCancelName</source>
        <translation>Cancel sign-in</translation>
    </message>
    <message>
        <source>signInPage</source>
        <translation>Sign-in page</translation>
    </message>
    <message>
        <source>signInInItsWindow</source>
        <translation>Sign in in the window that has opened.</translation>
    </message>
    <message>
        <source>signInNoConfiguration</source>
        <translation>This computer has no organisation configuration yet, so signing in is not possible. Your IT department sets it up in %1 and checks it with "qorvin doctor".</translation>
    </message>
    <message>
        <source>developmentSwitchesIgnored</source>
        <translation>This release build ignores the development settings %1 and uses the configuration installed with it.</translation>
    </message>
    <message>
        <source>signInRefusedAsRoot</source>
        <translation>Signing in is not possible while Qorvin Researcher runs as root: its web engine does not run there. Start the app as a normal user, or sign in with "qorvin login" in a terminal.</translation>
    </message>
    <message>
        <source>webEngineWithoutSandbox</source>
        <translation>Qorvin Researcher runs as root: the sign-in and document pages run without the web engine's sandbox.</translation>
    </message>
    <message>
        <source>deviceFirmwareNotAnImage</source>
        <translation>This file is not a firmware image. Please upload a .bin firmware file for the device.</translation>
    </message>
    <message>
        <source>deviceFirmwareTooLarge</source>
        <translation>This file is too large to be a firmware image for the device.</translation>
    </message>
    <message>
        <source>deviceFirmwareUnreadable</source>
        <translation>The firmware file cannot be read.</translation>
    </message>
    <message>
        <source>deviceRecorderBusy</source>
        <translation>Another program is using the device. Please wait until it has finished and try again.</translation>
    </message>
    <message numerus="yes">
        <source>overviewRecordingCount</source>
        <translation>
            <numerusform>%n recording</numerusform>
            <numerusform>%n recordings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>overviewGapCount</source>
        <translation>
            <numerusform>%n gap</numerusform>
            <numerusform>%n gaps</numerusform>
        </translation>
    </message>
    <message>
        <source>extractorProcessNameTakenTitle</source>
        <translation>Export name already used today</translation>
    </message>
    <message>
        <source>extractorProcessNameTaken</source>
        <translation>An export named &quot;%1&quot; was already started today. Add these files to it, or choose another name?</translation>
    </message>
    <message>
        <source>extractorProcessMerge</source>
        <translation>Add to it</translation>
    </message>
    <message>
        <source>extractorProcessRename</source>
        <translation>Choose another name</translation>
    </message>
    <message>
        <source>extractorProcessRefused</source>
        <translation>Nothing was imported: the export &quot;%1&quot; already holds different files named %2. Choose another name.</translation>
    </message>
    <message>
        <source>overviewHeaderStartOutOfRange</source>
        <translation>the start time is out of range</translation>
    </message>
    <message>
        <source>overviewHeaderEndsInside</source>
        <translation>the file ends inside the header</translation>
    </message>
    <message>
        <source>overviewHeaderWrongVersion</source>
        <translation>Wrong File version</translation>
    </message>
    <message>
        <source>overviewHeaderCannotOpen</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>overviewHeaderReadError</source>
        <translation>the header cannot be read</translation>
    </message>
    <message>
        <source>manifestNotJson</source>
        <translation>not valid JSON</translation>
    </message>
    <message>
        <source>manifestWrongShape</source>
        <translation>it does not have the form of a manifest</translation>
    </message>
    <message>
        <source>manifestUnknownVersion</source>
        <translation>unknown format version</translation>
    </message>
    <message>
        <source>manifestNotRegularFile</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>manifestTooLarge</source>
        <translation>too large to be a manifest</translation>
    </message>
    <message>
        <source>manifestCannotRead</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>deviceProblemDetailDenied</source>
        <translation>The system does not let this user open the device&apos;s port.</translation>
    </message>
    <message>
        <source>deviceProblemDetailBusy</source>
        <translation>Another program holds the device&apos;s port.</translation>
    </message>
    <message>
        <source>deviceProblemDetailSilent</source>
        <translation>The device&apos;s port opens, but nothing answers on it.</translation>
    </message>
    <message>
        <source>deviceProblemDetailOther</source>
        <translation>The device&apos;s port cannot be used, or the program that talks to the device cannot run.</translation>
    </message>
    <message>
        <source>fileCopyingUnusableVolumeUuid</source>
        <translation>Unusable volume UUID: %1</translation>
    </message>
    <message>
        <source>fileCopyingUnusableMountPoint</source>
        <translation>Unusable mount point: %1</translation>
    </message>
    <message>
        <source>signInBusy</source>
        <translation>Busy</translation>
    </message>
    <message numerus="yes">
        <source>overviewRefusedCount</source>
        <translation>
            <numerusform>%n refused</numerusform>
            <numerusform>%n refused</numerusform>
        </translation>
    </message>
</context>
</TS>
