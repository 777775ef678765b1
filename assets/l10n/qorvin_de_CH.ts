<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_CH">
<context>
    <name>S</name>
    <message>
        <source>analysisBinaryPath</source>
        <translation>Pfad zum Analyseprogramm</translation>
    </message>
    <message>
        <source>analysisLocalProcessing</source>
        <translation>Analyse lokal ausführen</translation>
    </message>
    <message>
        <source>analysisTooltip</source>
        <translation>Wählen Sie ein Analyseprogramm (.bin-Datei), mit dem die Dateien extrahiert und analysiert werden.</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>deviceAvailableFirmwares</source>
        <translation>Verfügbare Firmware-Versionen</translation>
    </message>
    <message>
        <source>deviceAvailableFirmwaresTitle</source>
        <translation>Zur Website </translation>
    </message>
    <message>
        <source>deviceBatteryEmpty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>deviceBatteryError</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>deviceBatteryTooltip</source>
        <translation>Trennen Sie das Gerät und schliessen Sie es wieder an, um die Batteriespannung zu aktualisieren</translation>
    </message>
    <message>
        <source>deviceBatteryUnknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>deviceConnected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>deviceCpuID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <source>deviceCurrentVersion</source>
        <translation>Aktuelle Version</translation>
    </message>
    <message>
        <source>deviceDisconnected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>deviceFirmwareDropDisconnect</source>
        <translation>Das Gerät ist nicht verbunden. Bitte schliessen Sie das Gerät an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropErrorCount</source>
        <translation>Es darf nur eine Datei hochgeladen werden.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropFormatError</source>
        <translation>Die Datei hat das falsche Format. Bitte laden Sie eine .bin-Datei hoch.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropTitle</source>
        <translation>Firmware-Datei (.bin) hier ablegen</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorReset</source>
        <translation>Fehler beim Zurücksetzen des Geräts. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorRollback</source>
        <translation>Fehler beim Wiederherstellen der vorherigen Firmware. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorTime</source>
        <translation>Fehler beim Einstellen der Uhrzeit. Bitte versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorUnknown</source>
        <translation>Es ist ein Fehler aufgetreten. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorUpdate</source>
        <translation>Fehler beim Aktualisieren der Firmware. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>deviceFirmwareNoDisconnect</source>
        <translation>Trennen Sie das Gerät nicht, während die Firmware aktualisiert wird.</translation>
    </message>
    <message>
        <source>deviceFirmwareRollback</source>
        <translation>Vorherige gespeicherte Firmware-Version wiederherstellen</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackButton</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackCancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackConfirm</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackSubtitle</source>
        <translation>Sie sind dabei, die Firmware des Geräts auf Version {} zurückzusetzen. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackSuccess</source>
        <translation>Vorherige Firmware erfolgreich wiederhergestellt</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackTitle</source>
        <translation>Firmware wiederherstellen</translation>
    </message>
    <message>
        <source>deviceFirmwareSuccess</source>
        <translation>Firmware erfolgreich aktualisiert</translation>
    </message>
    <message>
        <source>deviceFirmwareTitle</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateStart</source>
        <translation>Firmware wird aktualisiert. Bitte warten...</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateSuccess</source>
        <translation>Firmware erfolgreich aktualisiert</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateTitle</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>deviceHomeTitle</source>
        <translation>Geräteübersicht</translation>
    </message>
    <message>
        <source>deviceManageResetCancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>deviceManageResetConfirm</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>deviceManageResetSubtitle</source>
        <translation>Sie sind dabei, das Gerät zurückzusetzen. Dabei werden alle Daten auf dem Gerät gelöscht. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>deviceManageResetSuccess</source>
        <translation>Gerät erfolgreich zurückgesetzt</translation>
    </message>
    <message>
        <source>deviceManageResetTitle</source>
        <translation>Gerät zurücksetzen</translation>
    </message>
    <message>
        <source>deviceManageTimeButton</source>
        <translation>Uhr synchronisieren</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogCancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogConfirm</source>
        <translation>Uhr synchronisieren</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogCurrentTime</source>
        <translation>Aktuelle Uhrzeit</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogSubtitle</source>
        <translation>Sie sind dabei, die Uhrzeit des Geräts auf Ihre lokale Zeitzone einzustellen. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogTitle</source>
        <translation>Uhrzeit einstellen</translation>
    </message>
    <message>
        <source>deviceManageTimeError</source>
        <translation>Fehler beim Einstellen der Uhrzeit. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>deviceManageTimeSuccess</source>
        <translation>Uhrzeit erfolgreich eingestellt</translation>
    </message>
    <message>
        <source>deviceManageTimeTitle</source>
        <translation>Uhrzeit auf lokale Zeitzone einstellen</translation>
    </message>
    <message>
        <source>deviceManageTitle</source>
        <translation>Geräteverwaltung</translation>
    </message>
    <message>
        <source>devicePreviousVersion</source>
        <translation>Vorherige Version</translation>
    </message>
    <message>
        <source>deviceProblemBusy</source>
        <translation>Der Anschluss des Geräts wird von einem anderen Programm verwendet. Schliessen Sie dieses Programm und drücken Sie dann auf Aktualisieren.</translation>
    </message>
    <message>
        <source>deviceProblemDenied</source>
        <translation>Das Gerät ist angeschlossen, aber dieser Benutzer darf seinen Anschluss nicht öffnen. Fügen Sie Ihren Benutzer der Gruppe «dialout» hinzu und melden Sie sich erneut am Computer an, oder installieren Sie das Paket Qorvin Researcher, dessen Geräteregel den Zugriff erlaubt.</translation>
    </message>
    <message>
        <source>deviceProblemOther</source>
        <translation>Das Gerät ist angeschlossen, aber nicht erreichbar.</translation>
    </message>
    <message>
        <source>deviceProblemSilent</source>
        <translation>Das Gerät ist angeschlossen, antwortet aber nicht. Ziehen Sie es ab, schliessen Sie es wieder an und drücken Sie dann auf Aktualisieren.</translation>
    </message>
    <message>
        <source>deviceRefresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>deviceRegister</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>deviceRegistered</source>
        <translation>Gerät registriert</translation>
    </message>
    <message>
        <source>deviceSeveralBusy</source>
        <translation>Belegt: ein anderes Programm verwendet das Gerät</translation>
    </message>
    <message>
        <source>deviceSeveralDone</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>deviceSeveralFailed</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>deviceSeveralNotRegistered</source>
        <translation>Nicht registriert</translation>
    </message>
    <message>
        <source>deviceSeveralPort</source>
        <translation>Anschluss</translation>
    </message>
    <message>
        <source>deviceSeveralReportError</source>
        <translation>Der Bericht konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>deviceSeveralReportSaved</source>
        <translation>Bericht gespeichert</translation>
    </message>
    <message>
        <source>deviceSeveralSaveReport</source>
        <translation>Bericht speichern…</translation>
    </message>
    <message>
        <source>deviceSeveralSelect</source>
        <translation>Gerät %1 auswählen</translation>
    </message>
    <message>
        <source>deviceSeveralSelectAll</source>
        <translation>Alle auswählen</translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryClock</source>
        <translation>
            <numerusform>Bei %n von %1 die Uhr gestellt</numerusform>
            <numerusform>Bei %n von %1 die Uhr gestellt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryRegister</source>
        <translation>
            <numerusform>%n von %1 registriert</numerusform>
            <numerusform>%n von %1 registriert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryReset</source>
        <translation>
            <numerusform>%n von %1 zurückgesetzt</numerusform>
            <numerusform>%n von %1 zurückgesetzt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryUpdate</source>
        <translation>
            <numerusform>%n von %1 aktualisiert</numerusform>
            <numerusform>%n von %1 aktualisiert</numerusform>
        </translation>
    </message>
    <message>
        <source>deviceSeveralTitle</source>
        <translation>Angeschlossene Geräte: %1</translation>
    </message>
    <message>
        <source>deviceSeveralUpdate</source>
        <translation>Firmware aktualisieren…</translation>
    </message>
    <message>
        <source>deviceSeveralWorking</source>
        <translation>In Arbeit: %1</translation>
    </message>
    <message>
        <source>downloader</source>
        <translation>Datei-Download</translation>
    </message>
    <message>
        <source>downloaderDownloadZipSubtitle</source>
        <translation>Alle verarbeiteten Dateien herunterladen.</translation>
    </message>
    <message>
        <source>downloaderDownloadZipTitle</source>
        <translation>Alle Ergebnisse und Quelldateien herunterladen</translation>
    </message>
    <message>
        <source>downloaderScaffoldMessageConfirm</source>
        <translation>Die Ergebnisse befinden sich im festgelegten Download-Ordner.</translation>
    </message>
    <message>
        <source>downloaderSubtitle</source>
        <translation>Ihre Ergebnisse sind bereit</translation>
    </message>
    <message>
        <source>english</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>errorNoInternet</source>
        <translation>Bitte überprüfen Sie Ihre Internetverbindung</translation>
    </message>
    <message>
        <source>extractor</source>
        <translation>Extraktor</translation>
    </message>
    <message>
        <source>extractorHistoryTitle</source>
        <translation>Dateiverwaltung</translation>
    </message>
    <message>
        <source>extractorHomeDragFooter1</source>
        <translation>Wenn eine .zip-Datei hochgeladen wird, sollten alle .lmr-Dateien vom selben Klienten stammen.</translation>
    </message>
    <message>
        <source>extractorHomeDragFooter2</source>
        <translation>Wird eine einzelne .lmr-Datei hochgeladen, wird sie als eigenständige Datei analysiert.</translation>
    </message>
    <message>
        <source>extractorHomeDragSubtitle</source>
        <translation>Unterstützte Formate: .zip und .lmr bis insgesamt 4 GB</translation>
    </message>
    <message>
        <source>extractorHomeDragTitle</source>
        <translation>Dateien hierher ziehen und ablegen</translation>
    </message>
    <message>
        <source>extractorHomeErrorFormat</source>
        <translation>Die Datei ist weder eine .zip- noch eine .lmr-Datei.</translation>
    </message>
    <message>
        <source>extractorHomeErrorLarge</source>
        <translation>Die Datei ist zu gross. Bitte laden Sie eine Datei unter 4 GB hoch.</translation>
    </message>
    <message>
        <source>extractorHomeSubtitle</source>
        <translation>Datei-Extraktor</translation>
    </message>
    <message>
        <source>extractorHomeTitle</source>
        <translation>Extraktor</translation>
    </message>
    <message>
        <source>extractorProcessButton</source>
        <translation>Dateien verarbeiten</translation>
    </message>
    <message>
        <source>extractorProcessError</source>
        <translation>Bitte geben Sie einen Namen ein</translation>
    </message>
    <message>
        <source>extractorProcessFile</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>extractorProcessFilesTitle</source>
        <translation>Ihre hochgeladenen Dateien</translation>
    </message>
    <message>
        <source>extractorProcessHint</source>
        <translation>Unbenannter Export</translation>
    </message>
    <message>
        <source>extractorProcessName</source>
        <translation>Name des Exports</translation>
    </message>
    <message>
        <source>extractorProcessSubtitle</source>
        <translation>Datei wird verarbeitet</translation>
    </message>
    <message>
        <source>extractorProcessTitle</source>
        <translation>Datei-Extraktor</translation>
    </message>
    <message>
        <source>fileCopyingDone</source>
        <translation>Dateien kopiert</translation>
    </message>
    <message>
        <source>fileCopyingGenericError</source>
        <translation>Etwas ist schiefgelaufen.</translation>
    </message>
    <message>
        <source>fileCopyingNoFilesFound</source>
        <translation>Keine .lmr-Dateien gefunden</translation>
    </message>
    <message>
        <source>fileCopyingNotEnoughSpaceError</source>
        <translation>Nicht genügend Speicherplatz.</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageCheck</source>
        <translation>Firmware-Version wird überprüft...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageConfirm</source>
        <translation>Aktualisierung wird bestätigt...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageList</source>
        <translation>Verfügbare Aktualisierungen werden aufgelistet...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageLoading</source>
        <translation>Firmware wird aktualisiert...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageReset</source>
        <translation>Gerät wird zurückgesetzt...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageTest</source>
        <translation>Firmware wird getestet...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageTime</source>
        <translation>Uhrzeit wird synchronisiert...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageUnknown</source>
        <translation>Firmware wird aktualisiert...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageUpload</source>
        <translation>Firmware wird übertragen...</translation>
    </message>
    <message>
        <source>firmwareUpdateWarning</source>
        <translation>Trennen Sie das Gerät NICHT, während die Firmware aktualisiert wird.</translation>
    </message>
    <message>
        <source>french</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>german</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>historyDelete</source>
        <translation>Patientendaten löschen</translation>
    </message>
    <message>
        <source>historyDeleteCancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>historyDeleteConfirm</source>
        <translation>Möchten Sie diesen Export wirklich löschen?</translation>
    </message>
    <message>
        <source>historyDeleteConfirmYes</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>historyDeleteError</source>
        <translation>Fehler beim Löschen des Exports</translation>
    </message>
    <message>
        <source>historyDeleteSuccess</source>
        <translation>Export erfolgreich gelöscht</translation>
    </message>
    <message>
        <source>historyDownloadDir</source>
        <translation>Download-Ordner festlegen</translation>
    </message>
    <message>
        <source>historyEmpty</source>
        <translation>Keine früheren Exporte</translation>
    </message>
    <message>
        <source>historyExport</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>historyFileDescriptorComplete</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>historyFileDescriptorProcessing</source>
        <translation>.lmr-Datei wird verarbeitet...</translation>
    </message>
    <message>
        <source>historyFileDescriptorProcessingAnalysis</source>
        <translation>Analyse wird durchgeführt...</translation>
    </message>
    <message>
        <source>historyFileDescriptorRemove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>historyFileDescriptorReport</source>
        <translation>Bericht wird erstellt...</translation>
    </message>
    <message>
        <source>historyFileDescriptorRetry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>historyFileErrorLog</source>
        <translation>Fehlerprotokolle</translation>
    </message>
    <message>
        <source>historyFileErrorViewLogs</source>
        <translation>Protokolle anzeigen</translation>
    </message>
    <message>
        <source>historyProcessingError</source>
        <translation>Es ist ein Fehler aufgetreten, bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>historySubtitle</source>
        <translation>Ihre früheren Exporte</translation>
    </message>
    <message>
        <source>historyTitle</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>languageSelectorTitle</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>noBinarySelected</source>
        <translation>Kein Programm ausgewählt</translation>
    </message>
    <message>
        <source>noSdCardConnected</source>
        <translation>Keine SD-Karten verbunden</translation>
    </message>
    <message>
        <source>privacy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>sdCardCopy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>sdCardCopyRetry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>sdCards</source>
        <translation>SD-Karten</translation>
    </message>
    <message>
        <source>selectBin</source>
        <translation>Analyseprogramm auswählen</translation>
    </message>
    <message>
        <source>settingsHomeTitle</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>settingsLinksTitle</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>storageName</source>
        <translation>Speichername</translation>
    </message>
    <message>
        <source>storageUsedVsTotal</source>
        <translation>Speicher belegt / gesamt</translation>
    </message>
    <message>
        <source>stringFalse</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>stringTrue</source>
        <translation>Wahr</translation>
    </message>
    <message>
        <source>tagline</source>
        <translation>Qorvin: Hören Sie auf Ihren Bauch</translation>
    </message>
    <message>
        <source>terms</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Qorvin-Forscher</translation>
    </message>
    <message>
        <source>stagingTitle</source>
        <translation>Nicht verarbeitete Kartenkopien</translation>
    </message>
    <message>
        <source>stagingProcess</source>
        <translation>Verarbeiten</translation>
    </message>
    <message numerus="yes">
        <source>stagingRecordings</source>
        <translation>
            <numerusform>%n Aufnahme</numerusform>
            <numerusform>%n Aufnahmen</numerusform>
        </translation>
    </message>
    <message>
        <source>extractorProcessNameInvalid</source>
        <translation>Der Name darf nicht &quot;.&quot; oder &quot;..&quot; sein und kein &quot;/&quot;, &quot;\&quot; oder NUL enthalten.</translation>
    </message>
    <message>
        <source>historyRemoveFailed</source>
        <translation>Der Export konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>navigationTitle</source>
        <translation>Hauptnavigation</translation>
    </message>
    <message>
        <source>featureUnavailable</source>
        <translation>Diese Funktion ist noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>pageNotFoundTitle</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message>
        <source>pageNotFoundMessage</source>
        <translation>Unter dieser Adresse gibt es keine Seite.</translation>
    </message>
    <message>
        <source>documentLoading</source>
        <translation>Dokument wird geladen</translation>
    </message>
    <message>
        <source>documentLoadError</source>
        <translation>Das Dokument konnte nicht geladen werden. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>documentLoadRetry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>analysisInfoName</source>
        <translation>Weitere Informationen</translation>
    </message>
    <message>
        <source>analysisNetworkOff</source>
        <translation>Die Analyse läuft auf diesem Computer, ohne Netzwerk</translation>
    </message>
    <message>
        <source>analysisNetworkOn</source>
        <translation>Die Analyse nutzt das Netzwerk</translation>
    </message>
    <message>
        <source>analysisLocalFixed</source>
        <translation>Diese Einstellung kann hier nicht geändert werden.</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Schliessen</translation>
    </message>
    <message>
        <source>openMainWindow</source>
        <translation>Hauptfenster öffnen</translation>
    </message>
    <message>
        <source>checkForUpdates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>closeApp</source>
        <translation>App schliessen</translation>
    </message>
    <message>
        <source>updatesFromPackageManager</source>
        <translation>Updates für Qorvin Researcher erhalten Sie über die Paketverwaltung Ihres Systems.</translation>
    </message>
    <message>
        <source>updateUpToDate</source>
        <translation>Qorvin Researcher %1 ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>updateAvailable</source>
        <translation>Qorvin Researcher %1 ist verfügbar. Sie haben Version %2.</translation>
    </message>
    <message>
        <source>updateCheckFailed</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>updateReleaseNotes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>historyVerify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>historyVerifyMatches</source>
        <translation>Alle %1 Aufnahmen stimmen mit dem Manifest überein.</translation>
    </message>
    <message>
        <source>historyVerifyNoManifest</source>
        <translation>Dieser Export hat kein Manifest zum Prüfen: Er entstand, bevor Manifeste geschrieben wurden.</translation>
    </message>
    <message>
        <source>historyVerifyInvalidManifest</source>
        <translation>Dem Manifest kann nicht vertraut werden: %1</translation>
    </message>
    <message>
        <source>historyVerifyDifferences</source>
        <translation>Aufnahmen weichen vom Manifest ab: %1</translation>
    </message>
    <message>
        <source>historyVerifyChanged</source>
        <translation>%1 verändert</translation>
    </message>
    <message>
        <source>historyVerifyMissing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>historyVerifyExtra</source>
        <translation>%1 nicht im Manifest</translation>
    </message>
    <message>
        <source>historyVerifyFailed</source>
        <translation>Der Export konnte nicht geprüft werden.</translation>
    </message>
    <message>
        <source>analysisNotAProgram</source>
        <translation>%1 kann nicht als Analyseprogramm verwendet werden: Wählen Sie eine .bin- oder .exe-Datei oder eine Datei, die als Programm ausgeführt werden darf.</translation>
    </message>
    <message>
        <source>historyVerifyMatchesOne</source>
        <translation>Die Aufnahme stimmt mit dem Manifest überein.</translation>
    </message>
    <message>
        <source>deviceFirmwareChooseFile</source>
        <translation>Firmware-Datei (.bin) auswählen</translation>
    </message>
    <message>
        <source>overviewSummaryTitle</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>overviewRecorders</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>overviewNoRecorder</source>
        <translation>Aus den Kopfdaten nicht lesbar</translation>
    </message>
    <message>
        <source>overviewRecordings</source>
        <translation>Aufnahmen</translation>
    </message>
    <message>
        <source>overviewRecordingsUnreadable</source>
        <translation>%1, davon %2 mit unlesbaren Kopfdaten</translation>
    </message>
    <message>
        <source>overviewFirstStart</source>
        <translation>Erster Beginn</translation>
    </message>
    <message>
        <source>overviewLastStart</source>
        <translation>Letzter Beginn</translation>
    </message>
    <message>
        <source>overviewTotalSize</source>
        <translation>Gesamtgrösse</translation>
    </message>
    <message>
        <source>overviewFileVersions</source>
        <translation>Dateiversionen</translation>
    </message>
    <message>
        <source>overviewSoftwareVersions</source>
        <translation>Software des Geräts</translation>
    </message>
    <message>
        <source>overviewSource</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>overviewSourceCard</source>
        <translation>SD-Karte %1 (%2)</translation>
    </message>
    <message>
        <source>overviewSourceFiles</source>
        <translation>Abgelegte Dateien</translation>
    </message>
    <message>
        <source>overviewSourceArchive</source>
        <translation>ZIP-Archiv %1, SHA-256 %2</translation>
    </message>
    <message>
        <source>overviewSourceStaging</source>
        <translation>Ordner einer Kartenkopie</translation>
    </message>
    <message>
        <source>overviewImported</source>
        <translation>Importiert</translation>
    </message>
    <message>
        <source>overviewNoManifest</source>
        <translation>Nicht festgehalten: Dieser Export hat kein Manifest.</translation>
    </message>
    <message>
        <source>overviewInvalidManifest</source>
        <translation>Unbekannt: Dem Manifest ist nicht zu trauen (%1).</translation>
    </message>
    <message>
        <source>overviewReport</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>overviewReportRead</source>
        <translation>report.json führt %1 auf, %2</translation>
    </message>
    <message>
        <source>overviewReportAbsent</source>
        <translation>Fehlt: Die Analyse hat kein report.json geschrieben.</translation>
    </message>
    <message>
        <source>overviewReportUnreadable</source>
        <translation>report.json kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>overviewTimelineTitle</source>
        <translation>Zeitachse</translation>
    </message>
    <message>
        <source>overviewShowAsTable</source>
        <translation>Als Tabelle zeigen</translation>
    </message>
    <message>
        <source>overviewTimelineHelp</source>
        <translation>Zoomen mit dem Mausrad oder + und -, verschieben durch Ziehen oder mit den Pfeiltasten; 0 zeigt alles.</translation>
    </message>
    <message>
        <source>overviewTimelineDescription</source>
        <translation>%1 von %2 bis %3, %4. «Als Tabelle zeigen» listet sie auf.</translation>
    </message>
    <message>
        <source>overviewNoRecordings</source>
        <translation>Dieser Export enthält keine Aufnahmen.</translation>
    </message>
    <message>
        <source>overviewGapsTitle</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>overviewSkippedLinks</source>
        <translation>Nicht geöffnete Verknüpfungen</translation>
    </message>
    <message>
        <source>overviewNoGaps</source>
        <translation>Keine Lücken zwischen den Aufnahmen.</translation>
    </message>
    <message>
        <source>overviewGapSameDay</source>
        <translation>Keine Aufnahme zwischen %1 und %2 am %3</translation>
    </message>
    <message>
        <source>overviewGapAcrossDays</source>
        <translation>Keine Aufnahme zwischen %1 und %2</translation>
    </message>
    <message>
        <source>overviewGapOfRecorder</source>
        <translation>%1 (Gerät %2)</translation>
    </message>
    <message>
        <source>overviewUnreadable</source>
        <translation>Unlesbare Kopfdaten: %1</translation>
    </message>
    <message>
        <source>overviewColumnFile</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>overviewColumnStart</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>overviewColumnSize</source>
        <translation>Grösse</translation>
    </message>
    <message>
        <source>overviewColumnRecorder</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>overviewColumnSoftware</source>
        <translation>Software-Version</translation>
    </message>
    <message>
        <source>overviewOutputsTitle</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>overviewOpen</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>overviewOpenNamed</source>
        <translation>%1 öffnen</translation>
    </message>
    <message>
        <source>overviewShowInFolder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>overviewNoOutputs</source>
        <translation>Das Analyseprogramm hat hier noch nichts geschrieben.</translation>
    </message>
    <message>
        <source>overviewOpenFailed</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>overviewIntegrityTitle</source>
        <translation>Unversehrtheit</translation>
    </message>
    <message>
        <source>overviewNeverVerified</source>
        <translation>Auf diesem Computer nicht geprüft.</translation>
    </message>
    <message>
        <source>overviewLastVerified</source>
        <translation>Zuletzt geprüft %1</translation>
    </message>
    <message>
        <source>overviewLoadFailed</source>
        <translation>Der Export konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>historyShowOverview</source>
        <translation>Übersicht des Exports zeigen</translation>
    </message>
    <message>
        <source>fileCopyingStagingError</source>
        <translation>Das Kopieren konnte nicht beginnen: Der Ordner %1 konnte nicht angelegt werden (%2).</translation>
    </message>
    <message>
        <source>fileCopyingCardRemoved</source>
        <translation>Die SD-Karte wurde während des Kopierens entfernt. Die bisher kopierten Aufnahmen stehen unter «%1».</translation>
    </message>
    <message>
        <source>fileCopyingCardRemovedNothingCopied</source>
        <translation>Die SD-Karte wurde während des Kopierens entfernt. Es wurde keine Aufnahme kopiert.</translation>
    </message>
    <message>
        <source>deviceLookupError</source>
        <translation>Die Registrierung des Geräts konnte auf dem Server nicht geprüft werden. Drücken Sie «%1», um es erneut zu versuchen.</translation>
    </message>
    <message>
        <source>signInLoadError</source>
        <translation>Die Anmeldeseite konnte nicht geladen werden. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>signInProgramFailed</source>
        <translation>Das Anmeldefenster konnte nicht geöffnet werden: %1 ist nicht gestartet. Installieren Sie Qorvin Researcher neu oder wenden Sie sich an Ihre IT-Abteilung.</translation>
    </message>
    <message>
        <source>signInLoadCancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>historyRowAction</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>historyEmptyHint</source>
        <translation>Kopieren Sie eine SD-Karte oder ziehen Sie .lmr- oder .zip-Dateien in das Feld oben, um einen Export zu beginnen.</translation>
    </message>
    <message>
        <source>authRegisterIntro</source>
        <translation>Mit der Erstellung eines Kontos akzeptieren Sie die</translation>
    </message>
    <message>
        <source>authRegisterLinks</source>
        <translation>%1 und die %2</translation>
    </message>
    <message>
        <source>authTermsOfService</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>signInCancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>signInCancelName</source>
        <translation>Anmeldung abbrechen</translation>
    </message>
    <message>
        <source>signInPage</source>
        <translation>Anmeldeseite</translation>
    </message>
    <message>
        <source>signInInItsWindow</source>
        <translation>Melden Sie sich im geöffneten Fenster an.</translation>
    </message>
    <message>
        <source>signInNoConfiguration</source>
        <translation>Dieser Computer hat noch keine Konfiguration Ihrer Organisation, daher ist keine Anmeldung möglich. Ihre IT-Abteilung richtet sie in %1 ein und prüft sie mit «qorvin doctor».</translation>
    </message>
    <message>
        <source>developmentSwitchesIgnored</source>
        <translation>Diese Release-Version ignoriert die Entwicklungseinstellungen %1 und verwendet die mit ihr installierte Konfiguration.</translation>
    </message>
    <message>
        <source>signInRefusedAsRoot</source>
        <translation>Die Anmeldung ist nicht möglich, solange Qorvin Researcher als root läuft: Die Web-Engine läuft dort nicht. Starten Sie die App als normaler Benutzer oder melden Sie sich in einem Terminal mit "qorvin login" an.</translation>
    </message>
    <message>
        <source>webEngineWithoutSandbox</source>
        <translation>Qorvin Researcher läuft als root: Die Anmelde- und Dokumentseiten laufen ohne die Sandbox der Web-Engine.</translation>
    </message>
    <message>
        <source>deviceFirmwareNotAnImage</source>
        <translation>Diese Datei ist kein Firmware-Image. Bitte laden Sie eine .bin-Firmware-Datei für das Gerät hoch.</translation>
    </message>
    <message>
        <source>deviceFirmwareTooLarge</source>
        <translation>Diese Datei ist zu gross für ein Firmware-Image des Geräts.</translation>
    </message>
    <message>
        <source>deviceFirmwareUnreadable</source>
        <translation>Die Firmware-Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>deviceRecorderBusy</source>
        <translation>Ein anderes Programm verwendet das Gerät. Bitte warten Sie, bis es fertig ist, und versuchen Sie es erneut.</translation>
    </message>
    <message numerus="yes">
        <source>overviewRecordingCount</source>
        <translation>
            <numerusform>%n Aufnahme</numerusform>
            <numerusform>%n Aufnahmen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>overviewGapCount</source>
        <translation>
            <numerusform>%n Lücke</numerusform>
            <numerusform>%n Lücken</numerusform>
        </translation>
    </message>
    <message>
        <source>extractorProcessNameTakenTitle</source>
        <translation>Exportname heute schon verwendet</translation>
    </message>
    <message>
        <source>extractorProcessNameTaken</source>
        <translation>Ein Export namens «%1» wurde heute schon begonnen. Möchten Sie diese Dateien hinzufügen oder einen anderen Namen wählen?</translation>
    </message>
    <message>
        <source>extractorProcessMerge</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>extractorProcessRename</source>
        <translation>Anderen Namen wählen</translation>
    </message>
    <message>
        <source>extractorProcessRefused</source>
        <translation>Es wurde nichts importiert: Der Export «%1» enthält bereits andere Dateien namens %2. Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>overviewHeaderStartOutOfRange</source>
        <translation>die Startzeit liegt ausserhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>overviewHeaderEndsInside</source>
        <translation>die Datei endet innerhalb der Kopfdaten</translation>
    </message>
    <message>
        <source>overviewHeaderWrongVersion</source>
        <translation>Falsche Dateiversion</translation>
    </message>
    <message>
        <source>overviewHeaderCannotOpen</source>
        <translation>die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>overviewHeaderReadError</source>
        <translation>die Kopfdaten können nicht gelesen werden</translation>
    </message>
    <message>
        <source>manifestNotJson</source>
        <translation>kein gültiges JSON</translation>
    </message>
    <message>
        <source>manifestWrongShape</source>
        <translation>es hat nicht die Form eines Manifests</translation>
    </message>
    <message>
        <source>manifestUnknownVersion</source>
        <translation>unbekannte Formatversion</translation>
    </message>
    <message>
        <source>manifestNotRegularFile</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>manifestTooLarge</source>
        <translation>zu gross für ein Manifest</translation>
    </message>
    <message>
        <source>manifestCannotRead</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>deviceProblemDetailDenied</source>
        <translation>Das System erlaubt diesem Benutzer nicht, den Anschluss des Geräts zu öffnen.</translation>
    </message>
    <message>
        <source>deviceProblemDetailBusy</source>
        <translation>Ein anderes Programm belegt den Anschluss des Geräts.</translation>
    </message>
    <message>
        <source>deviceProblemDetailSilent</source>
        <translation>Der Anschluss des Geräts lässt sich öffnen, aber nichts antwortet darauf.</translation>
    </message>
    <message>
        <source>deviceProblemDetailOther</source>
        <translation>Der Anschluss des Geräts kann nicht verwendet werden, oder das Programm, das mit dem Gerät spricht, kann nicht laufen.</translation>
    </message>
    <message>
        <source>fileCopyingUnusableVolumeUuid</source>
        <translation>Unbrauchbare Volume-UUID: %1</translation>
    </message>
    <message>
        <source>fileCopyingUnusableMountPoint</source>
        <translation>Unbrauchbarer Einhängepunkt: %1</translation>
    </message>
    <message>
        <source>signInBusy</source>
        <translation>Bitte warten</translation>
    </message>
    <message numerus="yes">
        <source>overviewRefusedCount</source>
        <translation>
            <numerusform>%n abgelehnt</numerusform>
            <numerusform>%n abgelehnt</numerusform>
        </translation>
    </message>
</context>
</TS>
