<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CH">
<context>
    <name>S</name>
    <message>
        <source>analysisBinaryPath</source>
        <translation>Chemin du programme d&apos;analyse</translation>
    </message>
    <message>
        <source>analysisLocalProcessing</source>
        <translation>Exécuter l&apos;analyse localement</translation>
    </message>
    <message>
        <source>analysisTooltip</source>
        <translation>Choisissez un programme d&apos;analyse (fichier .bin) qui servira à extraire et à analyser les fichiers.</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Dispositif</translation>
    </message>
    <message>
        <source>deviceAvailableFirmwares</source>
        <translation>Micrologiciels disponibles</translation>
    </message>
    <message>
        <source>deviceAvailableFirmwaresTitle</source>
        <translation>Aller sur le site web </translation>
    </message>
    <message>
        <source>deviceBatteryEmpty</source>
        <translation>Vide</translation>
    </message>
    <message>
        <source>deviceBatteryError</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>deviceBatteryTooltip</source>
        <translation>Déconnectez puis reconnectez le dispositif pour actualiser la tension de la batterie</translation>
    </message>
    <message>
        <source>deviceBatteryUnknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>deviceConnected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>deviceCpuID</source>
        <translation>ID du dispositif</translation>
    </message>
    <message>
        <source>deviceCurrentVersion</source>
        <translation>Version actuelle</translation>
    </message>
    <message>
        <source>deviceDisconnected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>deviceFirmwareDropDisconnect</source>
        <translation>Le dispositif n&apos;est pas connecté. Veuillez connecter le dispositif et réessayer.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropErrorCount</source>
        <translation>Un seul fichier peut être importé.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropFormatError</source>
        <translation>Le format du fichier est incorrect. Veuillez importer un fichier .bin.</translation>
    </message>
    <message>
        <source>deviceFirmwareDropTitle</source>
        <translation>Déposez le fichier du micrologiciel (.bin) ici</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorReset</source>
        <translation>Erreur lors de la réinitialisation du dispositif. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorRollback</source>
        <translation>Erreur lors du rétablissement du micrologiciel. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorTime</source>
        <translation>Erreur lors du réglage de l&apos;heure. Veuillez réessayer</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorUnknown</source>
        <translation>Une erreur s&apos;est produite. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>deviceFirmwareErrorUpdate</source>
        <translation>Erreur lors de la mise à jour du micrologiciel. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>deviceFirmwareNoDisconnect</source>
        <translation>Ne déconnectez pas le dispositif pendant la mise à jour du micrologiciel.</translation>
    </message>
    <message>
        <source>deviceFirmwareRollback</source>
        <translation>Rétablir la version précédente enregistrée du micrologiciel</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackButton</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackCancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackConfirm</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackSubtitle</source>
        <translation>Vous êtes sur le point de rétablir le micrologiciel du dispositif à la version {}. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackSuccess</source>
        <translation>Micrologiciel rétabli avec succès</translation>
    </message>
    <message>
        <source>deviceFirmwareRollbackTitle</source>
        <translation>Rétablir le micrologiciel</translation>
    </message>
    <message>
        <source>deviceFirmwareSuccess</source>
        <translation>Micrologiciel mis à jour avec succès</translation>
    </message>
    <message>
        <source>deviceFirmwareTitle</source>
        <translation>Micrologiciel</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateStart</source>
        <translation>Mise à jour du micrologiciel. Veuillez patienter...</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateSuccess</source>
        <translation>Micrologiciel mis à jour avec succès</translation>
    </message>
    <message>
        <source>deviceFirmwareUpdateTitle</source>
        <translation>Mettre à jour le micrologiciel</translation>
    </message>
    <message>
        <source>deviceHomeTitle</source>
        <translation>Aperçu du dispositif</translation>
    </message>
    <message>
        <source>deviceManageResetCancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>deviceManageResetConfirm</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>deviceManageResetSubtitle</source>
        <translation>Vous êtes sur le point de réinitialiser le dispositif. Toutes les données du dispositif seront effacées. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>deviceManageResetSuccess</source>
        <translation>Dispositif réinitialisé avec succès</translation>
    </message>
    <message>
        <source>deviceManageResetTitle</source>
        <translation>Réinitialiser le dispositif</translation>
    </message>
    <message>
        <source>deviceManageTimeButton</source>
        <translation>Synchroniser l&apos;horloge</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogCancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogConfirm</source>
        <translation>Synchroniser l&apos;horloge</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogCurrentTime</source>
        <translation>Heure actuelle</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogSubtitle</source>
        <translation>Vous êtes sur le point de régler l&apos;heure du dispositif sur votre fuseau horaire local. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>deviceManageTimeDialogTitle</source>
        <translation>Régler l&apos;heure</translation>
    </message>
    <message>
        <source>deviceManageTimeError</source>
        <translation>Erreur lors du réglage de l&apos;heure. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>deviceManageTimeSuccess</source>
        <translation>Heure réglée avec succès</translation>
    </message>
    <message>
        <source>deviceManageTimeTitle</source>
        <translation>Régler l&apos;heure sur le fuseau horaire local</translation>
    </message>
    <message>
        <source>deviceManageTitle</source>
        <translation>Gestion du dispositif</translation>
    </message>
    <message>
        <source>devicePreviousVersion</source>
        <translation>Version précédente</translation>
    </message>
    <message>
        <source>deviceProblemBusy</source>
        <translation>Le port du dispositif est utilisé par un autre programme. Fermez ce programme, puis appuyez sur Actualiser.</translation>
    </message>
    <message>
        <source>deviceProblemDenied</source>
        <translation>Le dispositif est branché, mais cet utilisateur ne peut pas ouvrir son port. Ajoutez votre utilisateur au groupe « dialout » puis reconnectez-vous à l&apos;ordinateur, ou installez le paquet Qorvin Researcher, dont la règle de périphérique donne l&apos;accès.</translation>
    </message>
    <message>
        <source>deviceProblemOther</source>
        <translation>Le dispositif est branché mais injoignable.</translation>
    </message>
    <message>
        <source>deviceProblemSilent</source>
        <translation>Le dispositif est branché mais ne répond pas. Débranchez-le, rebranchez-le, puis appuyez sur Actualiser.</translation>
    </message>
    <message>
        <source>deviceRefresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>deviceRegister</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>deviceRegistered</source>
        <translation>Dispositif enregistré</translation>
    </message>
    <message>
        <source>deviceSeveralBusy</source>
        <translation>Occupé : un autre programme utilise le dispositif</translation>
    </message>
    <message>
        <source>deviceSeveralDone</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>deviceSeveralFailed</source>
        <translation>Échec : %1</translation>
    </message>
    <message>
        <source>deviceSeveralNotRegistered</source>
        <translation>Non enregistré</translation>
    </message>
    <message>
        <source>deviceSeveralPort</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>deviceSeveralReportError</source>
        <translation>Le rapport n'a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>deviceSeveralReportSaved</source>
        <translation>Rapport enregistré</translation>
    </message>
    <message>
        <source>deviceSeveralSaveReport</source>
        <translation>Enregistrer le rapport…</translation>
    </message>
    <message>
        <source>deviceSeveralSelect</source>
        <translation>Sélectionner le dispositif %1</translation>
    </message>
    <message>
        <source>deviceSeveralSelectAll</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryClock</source>
        <translation>
            <numerusform>%n sur %1 a son horloge réglée</numerusform>
            <numerusform>%n sur %1 ont leur horloge réglée</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryRegister</source>
        <translation>
            <numerusform>%n sur %1 enregistré</numerusform>
            <numerusform>%n sur %1 enregistrés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryReset</source>
        <translation>
            <numerusform>%n sur %1 réinitialisé</numerusform>
            <numerusform>%n sur %1 réinitialisés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deviceSeveralSummaryUpdate</source>
        <translation>
            <numerusform>%n sur %1 mis à jour</numerusform>
            <numerusform>%n sur %1 mis à jour</numerusform>
        </translation>
    </message>
    <message>
        <source>deviceSeveralTitle</source>
        <translation>Dispositifs connectés : %1</translation>
    </message>
    <message>
        <source>deviceSeveralUpdate</source>
        <translation>Mettre à jour le micrologiciel…</translation>
    </message>
    <message>
        <source>deviceSeveralWorking</source>
        <translation>En cours : %1</translation>
    </message>
    <message>
        <source>downloader</source>
        <translation>Téléchargement de fichiers</translation>
    </message>
    <message>
        <source>downloaderDownloadZipSubtitle</source>
        <translation>Récupérez tous les fichiers traités.</translation>
    </message>
    <message>
        <source>downloaderDownloadZipTitle</source>
        <translation>Télécharger tous les résultats et fichiers sources</translation>
    </message>
    <message>
        <source>downloaderScaffoldMessageConfirm</source>
        <translation>Les résultats se trouvent dans le dossier de téléchargement défini.</translation>
    </message>
    <message>
        <source>downloaderSubtitle</source>
        <translation>Vos résultats sont prêts</translation>
    </message>
    <message>
        <source>english</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>errorNoInternet</source>
        <translation>Veuillez vérifier votre connexion Internet</translation>
    </message>
    <message>
        <source>extractor</source>
        <translation>Extracteur</translation>
    </message>
    <message>
        <source>extractorHistoryTitle</source>
        <translation>Gestion des fichiers</translation>
    </message>
    <message>
        <source>extractorHomeDragFooter1</source>
        <translation>Si un fichier .zip est importé, tous les fichiers .lmr doivent provenir du même client.</translation>
    </message>
    <message>
        <source>extractorHomeDragFooter2</source>
        <translation>Si un seul fichier .lmr est importé, il sera analysé comme fichier autonome.</translation>
    </message>
    <message>
        <source>extractorHomeDragSubtitle</source>
        <translation>Formats pris en charge : .zip et .lmr jusqu&apos;à 4 Go au total</translation>
    </message>
    <message>
        <source>extractorHomeDragTitle</source>
        <translation>Glissez-déposez les fichiers ici</translation>
    </message>
    <message>
        <source>extractorHomeErrorFormat</source>
        <translation>Le fichier n&apos;est ni un fichier .zip ni un fichier .lmr.</translation>
    </message>
    <message>
        <source>extractorHomeErrorLarge</source>
        <translation>Le fichier est trop volumineux. Veuillez importer un fichier de moins de 4 Go.</translation>
    </message>
    <message>
        <source>extractorHomeSubtitle</source>
        <translation>Extracteur de fichiers</translation>
    </message>
    <message>
        <source>extractorHomeTitle</source>
        <translation>Extracteur</translation>
    </message>
    <message>
        <source>extractorProcessButton</source>
        <translation>Traiter les fichiers</translation>
    </message>
    <message>
        <source>extractorProcessError</source>
        <translation>Veuillez indiquer un nom</translation>
    </message>
    <message>
        <source>extractorProcessFile</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>extractorProcessFilesTitle</source>
        <translation>Vos fichiers importés</translation>
    </message>
    <message>
        <source>extractorProcessHint</source>
        <translation>Exportation sans titre</translation>
    </message>
    <message>
        <source>extractorProcessName</source>
        <translation>Nom de l&apos;exportation</translation>
    </message>
    <message>
        <source>extractorProcessSubtitle</source>
        <translation>Traitement du fichier</translation>
    </message>
    <message>
        <source>extractorProcessTitle</source>
        <translation>Extracteur de fichiers</translation>
    </message>
    <message>
        <source>fileCopyingDone</source>
        <translation>Fichiers copiés</translation>
    </message>
    <message>
        <source>fileCopyingGenericError</source>
        <translation>Un problème est survenu.</translation>
    </message>
    <message>
        <source>fileCopyingNoFilesFound</source>
        <translation>Aucun fichier .lmr trouvé</translation>
    </message>
    <message>
        <source>fileCopyingNotEnoughSpaceError</source>
        <translation>Espace disque insuffisant.</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageCheck</source>
        <translation>Vérification de la version du micrologiciel...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageConfirm</source>
        <translation>Confirmation de la mise à jour...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageList</source>
        <translation>Liste des mises à jour disponibles...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageLoading</source>
        <translation>Mise à jour du micrologiciel...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageReset</source>
        <translation>Réinitialisation du dispositif...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageTest</source>
        <translation>Test du micrologiciel...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageTime</source>
        <translation>Synchronisation de l&apos;heure...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageUnknown</source>
        <translation>Mise à jour du micrologiciel...</translation>
    </message>
    <message>
        <source>firmwareUpdateMessageUpload</source>
        <translation>Transfert du micrologiciel...</translation>
    </message>
    <message>
        <source>firmwareUpdateWarning</source>
        <translation>Ne déconnectez PAS le dispositif pendant la mise à jour du micrologiciel.</translation>
    </message>
    <message>
        <source>french</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>german</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>historyDelete</source>
        <translation>Supprimer les données du patient</translation>
    </message>
    <message>
        <source>historyDeleteCancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>historyDeleteConfirm</source>
        <translation>Voulez-vous vraiment supprimer cette exportation ?</translation>
    </message>
    <message>
        <source>historyDeleteConfirmYes</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>historyDeleteError</source>
        <translation>Erreur lors de la suppression de l&apos;exportation</translation>
    </message>
    <message>
        <source>historyDeleteSuccess</source>
        <translation>Exportation supprimée avec succès</translation>
    </message>
    <message>
        <source>historyDownloadDir</source>
        <translation>Définir le dossier de téléchargement</translation>
    </message>
    <message>
        <source>historyEmpty</source>
        <translation>Aucune exportation précédente</translation>
    </message>
    <message>
        <source>historyExport</source>
        <translation>Exportation</translation>
    </message>
    <message>
        <source>historyFileDescriptorComplete</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>historyFileDescriptorProcessing</source>
        <translation>Traitement du fichier .lmr...</translation>
    </message>
    <message>
        <source>historyFileDescriptorProcessingAnalysis</source>
        <translation>Analyse en cours...</translation>
    </message>
    <message>
        <source>historyFileDescriptorRemove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>historyFileDescriptorReport</source>
        <translation>Génération du rapport...</translation>
    </message>
    <message>
        <source>historyFileDescriptorRetry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>historyFileErrorLog</source>
        <translation>Journaux d&apos;erreurs</translation>
    </message>
    <message>
        <source>historyFileErrorViewLogs</source>
        <translation>Afficher les journaux</translation>
    </message>
    <message>
        <source>historyProcessingError</source>
        <translation>Une erreur s&apos;est produite, veuillez réessayer.</translation>
    </message>
    <message>
        <source>historySubtitle</source>
        <translation>Vos exportations précédentes</translation>
    </message>
    <message>
        <source>historyTitle</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>languageSelectorTitle</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Déconnexion</translation>
    </message>
    <message>
        <source>noBinarySelected</source>
        <translation>Aucun programme sélectionné</translation>
    </message>
    <message>
        <source>noSdCardConnected</source>
        <translation>Aucune carte SD connectée</translation>
    </message>
    <message>
        <source>privacy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>sdCardCopy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>sdCardCopyRetry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>sdCards</source>
        <translation>Cartes SD</translation>
    </message>
    <message>
        <source>selectBin</source>
        <translation>Sélectionner le programme d&apos;analyse</translation>
    </message>
    <message>
        <source>settingsHomeTitle</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>settingsLinksTitle</source>
        <translation>Ressources</translation>
    </message>
    <message>
        <source>storageName</source>
        <translation>Nom du support</translation>
    </message>
    <message>
        <source>storageUsedVsTotal</source>
        <translation>Espace utilisé / total</translation>
    </message>
    <message>
        <source>stringFalse</source>
        <translation>Faux</translation>
    </message>
    <message>
        <source>stringTrue</source>
        <translation>Vrai</translation>
    </message>
    <message>
        <source>tagline</source>
        <translation>Qorvin : Ecoutez vos tripes</translation>
    </message>
    <message>
        <source>terms</source>
        <translation>Conditions générales</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Chercheur Qorvin</translation>
    </message>
    <message>
        <source>stagingTitle</source>
        <translation>Copies de carte non traitées</translation>
    </message>
    <message>
        <source>stagingProcess</source>
        <translation>Traiter</translation>
    </message>
    <message numerus="yes">
        <source>stagingRecordings</source>
        <translation>
            <numerusform>%n enregistrement</numerusform>
            <numerusform>%n enregistrements</numerusform>
        </translation>
    </message>
    <message>
        <source>extractorProcessNameInvalid</source>
        <translation>Le nom ne doit pas être &quot;.&quot; ou &quot;..&quot; ni contenir &quot;/&quot;, &quot;\&quot; ou NUL.</translation>
    </message>
    <message>
        <source>historyRemoveFailed</source>
        <translation>L&apos;exportation n&apos;a pas pu être supprimée.</translation>
    </message>
    <message>
        <source>navigationTitle</source>
        <translation>Navigation principale</translation>
    </message>
    <message>
        <source>featureUnavailable</source>
        <translation>Cette fonction n'est pas encore disponible.</translation>
    </message>
    <message>
        <source>pageNotFoundTitle</source>
        <translation>Page introuvable</translation>
    </message>
    <message>
        <source>pageNotFoundMessage</source>
        <translation>Il n'y a pas de page à cette adresse.</translation>
    </message>
    <message>
        <source>documentLoading</source>
        <translation>Chargement du document</translation>
    </message>
    <message>
        <source>documentLoadError</source>
        <translation>Le document n'a pas pu être chargé. Vérifiez votre connexion Internet et réessayez.</translation>
    </message>
    <message>
        <source>documentLoadRetry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>analysisInfoName</source>
        <translation>Plus d'informations</translation>
    </message>
    <message>
        <source>analysisNetworkOff</source>
        <translation>L'analyse s'exécute sur cet ordinateur, sans réseau</translation>
    </message>
    <message>
        <source>analysisNetworkOn</source>
        <translation>L'analyse utilise le réseau</translation>
    </message>
    <message>
        <source>analysisLocalFixed</source>
        <translation>Ce paramètre ne peut pas être modifié ici.</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>openMainWindow</source>
        <translation>Ouvrir la fenêtre principale</translation>
    </message>
    <message>
        <source>checkForUpdates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>closeApp</source>
        <translation>Fermer l’app</translation>
    </message>
    <message>
        <source>updatesFromPackageManager</source>
        <translation>Les mises à jour de Qorvin Researcher passent par le gestionnaire de paquets de votre système.</translation>
    </message>
    <message>
        <source>updateUpToDate</source>
        <translation>Qorvin Researcher %1 est à jour.</translation>
    </message>
    <message>
        <source>updateAvailable</source>
        <translation>Qorvin Researcher %1 est disponible. Vous avez la version %2.</translation>
    </message>
    <message>
        <source>updateCheckFailed</source>
        <translation>La recherche de mises à jour a échoué : %1</translation>
    </message>
    <message>
        <source>updateReleaseNotes</source>
        <translation>Notes de version</translation>
    </message>
    <message>
        <source>historyVerify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>historyVerifyMatches</source>
        <translation>Les %1 enregistrements correspondent au manifeste.</translation>
    </message>
    <message>
        <source>historyVerifyNoManifest</source>
        <translation>Cette exportation n&apos;a pas de manifeste pour la vérification : elle date d&apos;avant les manifestes.</translation>
    </message>
    <message>
        <source>historyVerifyInvalidManifest</source>
        <translation>Le manifeste n&apos;est pas fiable : %1</translation>
    </message>
    <message>
        <source>historyVerifyDifferences</source>
        <translation>Des enregistrements diffèrent du manifeste : %1</translation>
    </message>
    <message>
        <source>historyVerifyChanged</source>
        <translation>%1 modifié</translation>
    </message>
    <message>
        <source>historyVerifyMissing</source>
        <translation>%1 manquant</translation>
    </message>
    <message>
        <source>historyVerifyExtra</source>
        <translation>%1 absent du manifeste</translation>
    </message>
    <message>
        <source>historyVerifyFailed</source>
        <translation>L&apos;exportation n&apos;a pas pu être vérifiée.</translation>
    </message>
    <message>
        <source>analysisNotAProgram</source>
        <translation>%1 ne peut pas servir de programme d&apos;analyse : choisissez un fichier .bin ou .exe, ou un fichier qui peut être exécuté comme programme.</translation>
    </message>
    <message>
        <source>historyVerifyMatchesOne</source>
        <translation>L&apos;enregistrement correspond au manifeste.</translation>
    </message>
    <message>
        <source>deviceFirmwareChooseFile</source>
        <translation>Choisir un fichier de micrologiciel (.bin)</translation>
    </message>
    <message>
        <source>overviewSummaryTitle</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>overviewRecorders</source>
        <translation>Dispositif</translation>
    </message>
    <message>
        <source>overviewNoRecorder</source>
        <translation>Illisible dans les en-têtes</translation>
    </message>
    <message>
        <source>overviewRecordings</source>
        <translation>Enregistrements</translation>
    </message>
    <message>
        <source>overviewRecordingsUnreadable</source>
        <translation>%1, dont %2 avec un en-tête illisible</translation>
    </message>
    <message>
        <source>overviewFirstStart</source>
        <translation>Premier début</translation>
    </message>
    <message>
        <source>overviewLastStart</source>
        <translation>Dernier début</translation>
    </message>
    <message>
        <source>overviewTotalSize</source>
        <translation>Taille totale</translation>
    </message>
    <message>
        <source>overviewFileVersions</source>
        <translation>Versions de fichier</translation>
    </message>
    <message>
        <source>overviewSoftwareVersions</source>
        <translation>Logiciel du dispositif</translation>
    </message>
    <message>
        <source>overviewSource</source>
        <translation>Provenance</translation>
    </message>
    <message>
        <source>overviewSourceCard</source>
        <translation>Carte SD %1 (%2)</translation>
    </message>
    <message>
        <source>overviewSourceFiles</source>
        <translation>Fichiers déposés</translation>
    </message>
    <message>
        <source>overviewSourceArchive</source>
        <translation>Archive ZIP %1, SHA-256 %2</translation>
    </message>
    <message>
        <source>overviewSourceStaging</source>
        <translation>Dossier d'une copie de carte</translation>
    </message>
    <message>
        <source>overviewImported</source>
        <translation>Importé</translation>
    </message>
    <message>
        <source>overviewNoManifest</source>
        <translation>Non consigné : cette exportation n&apos;a pas de manifeste.</translation>
    </message>
    <message>
        <source>overviewInvalidManifest</source>
        <translation>Inconnue : le manifeste n'est pas fiable (%1).</translation>
    </message>
    <message>
        <source>overviewReport</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>overviewReportRead</source>
        <translation>report.json liste %1, %2</translation>
    </message>
    <message>
        <source>overviewReportAbsent</source>
        <translation>Manquant : l'analyse n'a pas écrit report.json.</translation>
    </message>
    <message>
        <source>overviewReportUnreadable</source>
        <translation>report.json ne peut pas être lu.</translation>
    </message>
    <message>
        <source>overviewTimelineTitle</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>overviewShowAsTable</source>
        <translation>Afficher en tableau</translation>
    </message>
    <message>
        <source>overviewTimelineHelp</source>
        <translation>Zoomez avec la molette ou + et -, déplacez en faisant glisser ou avec les flèches ; 0 affiche tout.</translation>
    </message>
    <message>
        <source>overviewTimelineDescription</source>
        <translation>%1 du %2 au %3, %4. « Afficher en tableau » les liste.</translation>
    </message>
    <message>
        <source>overviewNoRecordings</source>
        <translation>Cette exportation ne contient aucun enregistrement.</translation>
    </message>
    <message>
        <source>overviewGapsTitle</source>
        <translation>Lacunes</translation>
    </message>
    <message>
        <source>overviewSkippedLinks</source>
        <translation>Liens non ouverts</translation>
    </message>
    <message>
        <source>overviewNoGaps</source>
        <translation>Aucune lacune entre les enregistrements.</translation>
    </message>
    <message>
        <source>overviewGapSameDay</source>
        <translation>Aucun enregistrement entre %1 et %2 le %3</translation>
    </message>
    <message>
        <source>overviewGapAcrossDays</source>
        <translation>Aucun enregistrement entre %1 et %2</translation>
    </message>
    <message>
        <source>overviewGapOfRecorder</source>
        <translation>%1 (dispositif %2)</translation>
    </message>
    <message>
        <source>overviewUnreadable</source>
        <translation>En-tête illisible : %1</translation>
    </message>
    <message>
        <source>overviewColumnFile</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>overviewColumnStart</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>overviewColumnSize</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>overviewColumnRecorder</source>
        <translation>Dispositif</translation>
    </message>
    <message>
        <source>overviewColumnSoftware</source>
        <translation>Logiciel</translation>
    </message>
    <message>
        <source>overviewOutputsTitle</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>overviewOpen</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>overviewOpenNamed</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>overviewShowInFolder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>overviewNoOutputs</source>
        <translation>Le programme d'analyse n'a encore rien écrit ici.</translation>
    </message>
    <message>
        <source>overviewOpenFailed</source>
        <translation>%1 n'a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>overviewIntegrityTitle</source>
        <translation>Intégrité</translation>
    </message>
    <message>
        <source>overviewNeverVerified</source>
        <translation>Pas vérifié sur cet ordinateur.</translation>
    </message>
    <message>
        <source>overviewLastVerified</source>
        <translation>Dernière vérification %1</translation>
    </message>
    <message>
        <source>overviewLoadFailed</source>
        <translation>L&apos;exportation n&apos;a pas pu être lue.</translation>
    </message>
    <message>
        <source>historyShowOverview</source>
        <translation>Afficher l&apos;aperçu de l&apos;exportation</translation>
    </message>
    <message>
        <source>fileCopyingStagingError</source>
        <translation>La copie n'a pas pu commencer : le dossier %1 n'a pas pu être créé (%2).</translation>
    </message>
    <message>
        <source>fileCopyingCardRemoved</source>
        <translation>La carte SD a été retirée pendant la copie. Les enregistrements déjà copiés figurent sous « %1 ».</translation>
    </message>
    <message>
        <source>fileCopyingCardRemovedNothingCopied</source>
        <translation>La carte SD a été retirée pendant la copie. Aucun enregistrement n'a été copié.</translation>
    </message>
    <message>
        <source>deviceLookupError</source>
        <translation>Le serveur n'a pas pu dire si ce dispositif est enregistré. Appuyez sur « %1 » pour réessayer.</translation>
    </message>
    <message>
        <source>signInLoadError</source>
        <translation>La page de connexion n'a pas pu être chargée. Vérifiez votre connexion Internet et réessayez.</translation>
    </message>
    <message>
        <source>signInProgramFailed</source>
        <translation>La fenêtre de connexion n'a pas pu s'ouvrir : %1 n'a pas démarré. Réinstallez Qorvin Researcher ou adressez-vous à votre service informatique.</translation>
    </message>
    <message>
        <source>signInLoadCancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>historyRowAction</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>historyEmptyHint</source>
        <translation>Copiez une carte SD ou déposez des fichiers .lmr ou .zip ci-dessus pour commencer une exportation.</translation>
    </message>
    <message>
        <source>authRegisterIntro</source>
        <translation>En créant un compte, vous acceptez les</translation>
    </message>
    <message>
        <source>authRegisterLinks</source>
        <translation>%1 et la %2</translation>
    </message>
    <message>
        <source>authTermsOfService</source>
        <translation>Conditions d&apos;utilisation</translation>
    </message>
    <message>
        <source>signInCancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>signInCancelName</source>
        <translation>Annuler la connexion</translation>
    </message>
    <message>
        <source>signInPage</source>
        <translation>Page de connexion</translation>
    </message>
    <message>
        <source>signInInItsWindow</source>
        <translation>Connectez-vous dans la fenêtre qui s&apos;est ouverte.</translation>
    </message>
    <message>
        <source>signInNoConfiguration</source>
        <translation>Cet ordinateur n'a pas encore de configuration de votre organisation : la connexion n'est donc pas possible. Votre service informatique la définit dans %1 et la vérifie avec « qorvin doctor ».</translation>
    </message>
    <message>
        <source>developmentSwitchesIgnored</source>
        <translation>Cette version de production ignore les réglages de développement %1 et utilise la configuration installée avec elle.</translation>
    </message>
    <message>
        <source>signInRefusedAsRoot</source>
        <translation>La connexion est impossible tant que Qorvin Researcher s'exécute en tant que root : son moteur web ne fonctionne pas dans ce cas. Démarrez l'application en tant qu'utilisateur normal ou connectez-vous avec « qorvin login » dans un terminal.</translation>
    </message>
    <message>
        <source>webEngineWithoutSandbox</source>
        <translation>Qorvin Researcher s'exécute en tant que root : les pages de connexion et les documents s'affichent sans le bac à sable du moteur web.</translation>
    </message>
    <message>
        <source>deviceFirmwareNotAnImage</source>
        <translation>Ce fichier n&apos;est pas une image de micrologiciel. Veuillez importer un fichier de micrologiciel .bin pour le dispositif.</translation>
    </message>
    <message>
        <source>deviceFirmwareTooLarge</source>
        <translation>Ce fichier est trop volumineux pour être une image de micrologiciel du dispositif.</translation>
    </message>
    <message>
        <source>deviceFirmwareUnreadable</source>
        <translation>Le fichier du micrologiciel ne peut pas être lu.</translation>
    </message>
    <message>
        <source>deviceRecorderBusy</source>
        <translation>Un autre programme utilise le dispositif. Veuillez attendre qu&apos;il ait terminé et réessayer.</translation>
    </message>
    <message numerus="yes">
        <source>overviewRecordingCount</source>
        <translation>
            <numerusform>%n enregistrement</numerusform>
            <numerusform>%n enregistrements</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>overviewGapCount</source>
        <translation>
            <numerusform>%n lacune</numerusform>
            <numerusform>%n lacunes</numerusform>
        </translation>
    </message>
    <message>
        <source>extractorProcessNameTakenTitle</source>
        <translation>Nom d&apos;exportation déjà utilisé aujourd&apos;hui</translation>
    </message>
    <message>
        <source>extractorProcessNameTaken</source>
        <translation>Une exportation nommée « %1 » a déjà été commencée aujourd&apos;hui. Voulez-vous y ajouter ces fichiers ou choisir un autre nom ?</translation>
    </message>
    <message>
        <source>extractorProcessMerge</source>
        <translation>Y ajouter</translation>
    </message>
    <message>
        <source>extractorProcessRename</source>
        <translation>Choisir un autre nom</translation>
    </message>
    <message>
        <source>extractorProcessRefused</source>
        <translation>Rien n&apos;a été importé : l&apos;exportation « %1 » contient déjà d&apos;autres fichiers nommés %2. Choisissez un autre nom.</translation>
    </message>
    <message>
        <source>overviewHeaderStartOutOfRange</source>
        <translation>l&apos;heure de début est hors limites</translation>
    </message>
    <message>
        <source>overviewHeaderEndsInside</source>
        <translation>le fichier se termine dans l&apos;en-tête</translation>
    </message>
    <message>
        <source>overviewHeaderWrongVersion</source>
        <translation>Mauvaise version de fichier</translation>
    </message>
    <message>
        <source>overviewHeaderCannotOpen</source>
        <translation>le fichier ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>overviewHeaderReadError</source>
        <translation>l&apos;en-tête ne peut pas être lu</translation>
    </message>
    <message>
        <source>manifestNotJson</source>
        <translation>JSON non valide</translation>
    </message>
    <message>
        <source>manifestWrongShape</source>
        <translation>il n&apos;a pas la forme d&apos;un manifeste</translation>
    </message>
    <message>
        <source>manifestUnknownVersion</source>
        <translation>version de format inconnue</translation>
    </message>
    <message>
        <source>manifestNotRegularFile</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>manifestTooLarge</source>
        <translation>trop volumineux pour être un manifeste</translation>
    </message>
    <message>
        <source>manifestCannotRead</source>
        <translation>ne peut pas être lu</translation>
    </message>
    <message>
        <source>deviceProblemDetailDenied</source>
        <translation>Le système ne permet pas à cet utilisateur d&apos;ouvrir le port du dispositif.</translation>
    </message>
    <message>
        <source>deviceProblemDetailBusy</source>
        <translation>Un autre programme occupe le port du dispositif.</translation>
    </message>
    <message>
        <source>deviceProblemDetailSilent</source>
        <translation>Le port du dispositif s&apos;ouvre, mais rien n&apos;y répond.</translation>
    </message>
    <message>
        <source>deviceProblemDetailOther</source>
        <translation>Le port du dispositif est inutilisable, ou le programme qui communique avec le dispositif ne peut pas s&apos;exécuter.</translation>
    </message>
    <message>
        <source>fileCopyingUnusableVolumeUuid</source>
        <translation>UUID de volume inutilisable : %1</translation>
    </message>
    <message>
        <source>fileCopyingUnusableMountPoint</source>
        <translation>Point de montage inutilisable : %1</translation>
    </message>
    <message>
        <source>signInBusy</source>
        <translation>Veuillez patienter</translation>
    </message>
    <message numerus="yes">
        <source>overviewRefusedCount</source>
        <translation>
            <numerusform>%n refusé</numerusform>
            <numerusform>%n refusés</numerusform>
        </translation>
    </message>
</context>
</TS>
