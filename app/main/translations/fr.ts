<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Impossible d'exécuter</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Un programme en cours d'exécution a été détecté</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Ouverture des serveurs dans</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Le jeu est en cours de téléchargement. Quitter le launcher quand même ?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Plus de jeux</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Plus de liens</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Mes jeux</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Téléchargement de l'index</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Vérification des fichiers</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Préparation du téléchargement</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Vérification des fichiers du jeu</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Vérification des fichiers de mise à jour</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Préparation des fichiers de réparation</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Réparation</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 est en cours d'exécution. Fermez-le avant de lancer ce jeu.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Arrêter le jeu maintenant ? La progression non sauvegardée sera perdue.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Arrêter le jeu</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Le jeu sur cet appareil a été fermé car votre compte l'a lancé sur un autre appareil. Si ce n'était pas vous, changez votre mot de passe.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Votre compte joue à ce jeu sur un autre appareil. Entrer dans le jeu ici déconnectera l'autre appareil. Si ce n'était pas vous, changez votre mot de passe.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Entrer dans le jeu</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Changer le mot de passe</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Connexion par scan</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Ouvrez le scanner du jeu mobile %1 et scannez le code ci-dessous</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Passer à la connexion avec un compte e-mail ou téléphone</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>L'opération a expiré. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>La connexion n'est plus valide</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Scannez à nouveau le code pour vous connecter</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Scanner à nouveau</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Entrer dans le jeu</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Se connecter directement avec le compte du dernier scan</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Scanner pour se connecter avec un autre compte mobile</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Après la suppression, la prochaine connexion nécessitera un nouveau scan. Supprimer cet enregistrement ?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>qrcode-current-account-dialog-button</source>
        <translation>qrcode-current-account-dialog-button</translation>
    </message>
    <message>
        <source>qrcode-current-account-dialog-logout</source>
        <translation>qrcode-current-account-dialog-logout</translation>
    </message>
    <message>
        <source>qrcode-current-account-dialog-mainaccount</source>
        <translation>qrcode-current-account-dialog-mainaccount</translation>
    </message>
    <message>
        <source>log-in-again</source>
        <translation>Se reconnecter</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>La connexion par code QR a échoué, peut-être parce que l'autorisation du téléphone a expiré. Reconnectez-vous sur le téléphone, puis scannez à nouveau.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Votre processeur ne prend pas en charge AVX2, requis par ce jeu.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Ce jeu doit être installé sur un SSD. Veuillez choisir un dossier sur un SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Ce jeu nécessite au moins 12 Go de mémoire.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Ce jeu nécessite un système d'exploitation plus récent.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Ce jeu ne prend pas en charge votre processeur.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Ce jeu ne prend pas en charge votre carte graphique.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Voir la configuration requise</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Lancer le jeu directement</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Ce jeu n'est pas disponible dans votre région.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Compris</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Un autre jeu démarre dans l'émulateur. Veuillez patienter jusqu'à son démarrage.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>L'émulateur est occupé par un autre jeu. Réessayez quand il aura terminé.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 est en cours d'exécution dans l'émulateur. Fermez-le avant de lancer %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Génération des fichiers</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Vérification étudiante</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Votre statut d'étudiant a été vérifié</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Ce compte ne peut pas tester ce jeu.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Seuls les joueurs testeurs peuvent jouer à ce jeu. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Veuillez vous connecter</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Voir les détails</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Dernier compte connecté</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Partenaire 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Partenaire 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Partenaire 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Partenaire 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Partenaire 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Partenaire 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Partenaire 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Partenaire 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Partenaire 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Partenaire 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Partenaire 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Compte Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Autre compte</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Compte Orlimar léger</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Vérification du client de jeu</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Voulez-vous vérifier l'intégrité du paquet ? (Cette opération peut prendre du temps, merci de patienter)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Vérification terminée, les fichiers sont intacts.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Des erreurs ont été trouvées dans les fichiers du jeu. Cliquez sur confirmer pour tenter de les corriger. (Cette opération peut prendre du temps, merci de patienter)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Une fois la réparation lancée, ne l'interrompez pas avant la fin, sinon le client de jeu risque de ne pas démarrer correctement.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Le client de jeu a été réparé.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>La réparation du client de jeu a échoué.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Espace insuffisant (il manque %1). La réparation du client de jeu a échoué. Veuillez libérer de l'espace disque et réessayer.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Réparer maintenant</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Certains fichiers du jeu sont manquants, le téléchargement ne peut donc pas continuer. Veuillez réparer les fichiers du jeu avec la fonction de réparation, puis continuer.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Le jeu s'est fermé de façon anormale</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Je veux donner mon avis</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Confirmer le téléchargement</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Le composant de téléchargement est manquant. Veuillez réinstaller le client et réessayer.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Délai de connexion dépassé</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Espace disque insuffisant</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Impossible de créer le dossier</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Une anomalie a été détectée lors de la vérification des fichiers. Il est conseillé de désinstaller le jeu et de le télécharger à nouveau.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Le processus de téléchargement s'est arrêté de façon anormale et le téléchargement a été interrompu. Cliquez sur réessayer pour continuer le téléchargement.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>CODE D'ERREUR :%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Le téléchargement du jeu a échoué. Code d'erreur : %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Erreur de lecture/écriture de fichier, probablement due à un processus de jeu restant. Fermez le processus du jeu dans le Gestionnaire des tâches ou redémarrez l'ordinateur, puis réessayez. Code d'erreur : %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Le dossier d'installation du jeu est inaccessible ; le téléchargement a été mis en pause. Consultez le tutoriel et, après avoir obtenu les autorisations, reprenez le téléchargement du jeu.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>La vérification du téléchargement a échoué. Veuillez relancer le téléchargement depuis le client. Code d'erreur : %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>La version actuelle est trop ancienne. Veuillez passer à la dernière version et relancer le téléchargement.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>La vérification du certificat a échoué. Vérifiez que l'heure locale est correcte. Code d'erreur : %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>L'installation du moteur de l'émulateur a échoué, code d'erreur : %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>L'installation de l'APK du jeu mobile a échoué, code d'erreur : %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Le moteur de l'émulateur n'a pas pu démarrer. Code d'erreur : %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Erreur de téléchargement (code d'erreur %1). Vérifiez la connexion réseau et réessayez.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Voir le tutoriel</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Veuillez libérer de l'espace disque pour poursuivre l'installation</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>n'a pas assez d'espace</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Requis : </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Espace utilisé : </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>%1 d'espace disque supplémentaire est nécessaire</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>Le client n'a pas l'autorisation d'accéder à ce dossier. Veuillez choisir un autre chemin pour télécharger le jeu.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Mettre à niveau</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Contacter le service client</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Le jeu a planté de façon inattendue, peut-être à cause d'un pilote de carte graphique obsolète. Il est conseillé de visiter le site officiel de la carte graphique pour installer la dernière version avant de continuer à jouer. Si le jeu plante encore après la mise à jour du pilote, veuillez contacter notre service client.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Forcer la fermeture</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Des jeux sont encore en cours d'exécution. Pour vous déconnecter, il faut quitter tous les jeux en cours. Vous pouvez quitter le jeu vous-même après avoir fermé cette fenêtre, ou cliquer pour forcer la fermeture.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Des jeux sont encore en cours d'exécution. Pour changer de compte, il faut quitter tous les jeux en cours. Vous pouvez quitter le jeu vous-même après avoir fermé cette fenêtre, ou cliquer pour forcer la fermeture.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Pas de connexion Internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>La connexion a échoué. Veuillez vérifier vos paramètres réseau.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Veuillez télécharger le jeu avant d'accéder au forum</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>L'heure de votre système est incorrecte. Veuillez la corriger et actualiser la page.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Téléchargements</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Aucun téléchargement pour le moment</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Délai de téléchargement dépassé</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Espace insuffisant dans l&apos;émulateur</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Espace disque insuffisant</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Impossible de créer le dossier</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Échec de la vérification des fichiers</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Vitesse de téléchargement</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Vitesse du disque</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Plateforme</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interactions</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Avis et service client</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Désinstallation</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Localiser le jeu</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Recherche du jeu local…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Recherche réussie, jeu trouvé : %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Lier le jeu</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Liaison réussie</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Jeu lié avec succès</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>Aucun jeu local trouvé dans ce dossier, vérifiez le chemin et réessayez</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>La localisation de jeu n'est pas prise en charge dans ce dossier. Choisissez un autre dossier et réessayez.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>L'accès à ce dossier n'est pas autorisé. Accordez l'autorisation et réessayez.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>La version de votre système d'exploitation est trop ancienne, &lt;a style='color:#F00;'&gt;le jeu risque de ne pas fonctionner correctement&lt;/a&gt;. Veuillez mettre à jour votre système d'exploitation (Windows 10 version 1909.1350, Windows 10 2004.789 et 20H2.789 ou ultérieure).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>CONTINUER</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Avis de mise à jour</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>La version du client est obsolète. Veuillez passer à la dernière version pour lancer ce jeu.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Mettre à jour maintenant</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Mise à jour…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Nous téléchargeons la dernière version pour vous. Un message s'affichera à la fin du téléchargement.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Échec de la mise à jour</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Espace disque insuffisant. Veuillez libérer de l'espace et réessayer.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Ouvrir le lien</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Ne plus afficher</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Retirer l'ami</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Voulez-vous vraiment retirer cet ami ?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Retirer l'ami</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Voulez-vous vraiment vous déconnecter ?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Veuillez vous reconnecter</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Votre session a expiré. Pour la sécurité de votre compte, veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Nous avons détecté que votre mot de passe a été modifié. Pour la sécurité de votre compte, veuillez vous reconnecter avec le nouveau mot de passe.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Alerte de sécurité du compte</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>La suppression de votre compte a été demandée et vous avez été déconnecté. Pour annuler la demande de suppression, veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Votre compte s'est connecté depuis un autre lieu, vous avez donc été déconnecté. Veuillez vous reconnecter. Si ce n'était pas vous, &lt;a href='%1' style='color:#42A9FF;'&gt;changez votre mot de passe&lt;/a&gt; au plus vite.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Guide officiel du jeu</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Déplacer le dossier d'installation</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Emplacement actuel</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Déplacer le contenu vers</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Voir</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Saisissez un chemin d'installation</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Changer d'emplacement</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Déplacement du contenu de « %1 »...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Tout le contenu de « %1 » a été déplacé</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Le déplacement du contenu de « %1 » a échoué, </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>code d'erreur %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Arrêt en cours...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>espace disque libre insuffisant</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>espace disque libre ou cache du lecteur système insuffisant</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Aucun dossier indiqué. Veuillez choisir un dossier.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>Le nouveau dossier et le dossier actuel sont identiques. Veuillez choisir un autre dossier.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Le client ne peut pas écrire dans ce dossier. Veuillez choisir un autre dossier.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Ce dossier n'est pas valide. Veuillez saisir un dossier valide.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Ce dossier n'est pas vide. Veuillez choisir un autre dossier.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (espace insuffisant)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Le chemin d'installation ne peut pas contenir les caractères suivants : .,;{}?&amp;*"&lt;&gt;|%#@^. Veuillez choisir un autre chemin d'installation.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Veuillez vérifier vos paramètres de proxy, de pare-feu et DNS (voir la &lt;a href="local://faq" style='color:#42A9FF;'&gt;FAQ&lt;/a&gt;). Si le problème persiste, envoyez-nous votre avis avec le bouton ci-dessous.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Envoyer un avis</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Choisir le dossier de téléchargement du jeu</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Choisir l'emplacement d'installation</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Chaque jeu mobile est installé dans le dossier du moteur de l'émulateur ; ce n'est pas modifiable.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Le chemin d'installation ne peut contenir que des lettres anglaises et des chiffres, veuillez choisir à nouveau.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>La création du dossier du jeu a échoué. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>Le dossier d'installation n'est pas valide. Veuillez choisir un autre dossier pour l'installation.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Le chemin d'installation est trop long (plus de %1 caractères). Veuillez choisir un autre chemin d'installation.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>Un dossier portant le nom %1 existe déjà dans ce chemin. Poursuivre l'installation peut empêcher le jeu de démarrer correctement.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Un dossier nommé vorm existe dans le chemin d'installation. Continuer supprimera tout son contenu avant l'installation. L'écraser ?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Requis : </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Disponible : </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Veuillez libérer de l'espace disque.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Un autre jeu d'émulateur est en cours de téléchargement. Celui-ci commencera quand il sera terminé.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>L'émulateur doit être mis à jour. Fermez d'abord le jeu d'émulateur en cours.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>L'émulateur doit être mis à jour ; la mise à jour ne peut pas être téléchargée pendant qu'un jeu d'émulateur est en cours. Fermez d'abord le jeu.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>L'éditeur est en cours d'exécution. Fermez-le avant de mettre à jour le jeu.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Le jeu est occupé. Il sera désinstallé dès qu'il aura terminé.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Voulez-vous vraiment désinstaller ?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Cette action peut supprimer le jeu de votre système</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Voulez-vous vraiment masquer ce jeu ?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Les jeux masqués se retrouvent dans les Paramètres.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Diagnostic réseau</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Paramètres du jeu</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Le jeu a une mise à jour ; mettez-le à jour avant de le réparer.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Le plantage peut être dû à des fichiers de jeu endommagés. Les fichiers vont être vérifiés.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Le jeu est installé à la racine d'un lecteur ; le désinstaller pourrait endommager d'autres fichiers. Veuillez contacter le service client.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Le jeu a planté</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Le pilote graphique est peut-être obsolète. Veuillez le mettre à jour.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Ouvrir le dossier du jeu</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Voir les captures d'écran</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Ouvrir une autre instance</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Masquer ce jeu</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Réparer le jeu</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Le dossier du jeu est introuvable.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Version : </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Dernière version : </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Ma version : </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Un téléchargement est en cours. Lancer quand même le diagnostic réseau ?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Téléchargement de l'émulateur</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Téléchargement du paquet du jeu</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Le jeu s'est arrêté de façon inattendue dans l'émulateur. Le redémarrer ?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Un autre programme utilise le moteur de l'émulateur. Fermez-le et réessayez.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Installation de l'émulateur…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Installation du jeu dans l'émulateur…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Aucun message</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Échec du chargement</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Mise à jour terminée</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Installation terminée</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Téléchargement terminé</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>Le dossier choisi se trouve sur un disque dur, où le jeu peut être lent. L'installer plutôt sur le SSD ?</translation>
    </message>
    <message>
        <source>game-tarnfell-is-running-tip</source>
        <translation>game-tarnfell-is-running-tip</translation>
    </message>
    <message>
        <source>game-tarnfell-is-downloading-tip</source>
        <translation>game-tarnfell-is-downloading-tip</translation>
    </message>
    <message>
        <source>message-prompt</source>
        <translation>message-prompt</translation>
    </message>
    <message>
        <source>low_gpu_tips</source>
        <translation>low_gpu_tips</translation>
    </message>
    <message>
        <source>tarnfell-fix-tips</source>
        <translation>tarnfell-fix-tips</translation>
    </message>
    <message>
        <source>free-trial-has-been-ended</source>
        <translation>Votre essai gratuit est terminé.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Pour continuer à jouer, rendez-vous dans la boutique et achetez le jeu.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>ACHETER LE JEU</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Payer</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Connexion en cours…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Échec de la connexion, veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Terminez la connexion dans votre navigateur.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Jeux masqués</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Ne plus masquer</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Changer de langue</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Le changement de langue nécessite un redémarrage pour prendre effet</translation>
    </message>
    <message>
        <source>english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>germany</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>spain</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>france</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>italy</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>japan</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>korea</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>brazil</source>
        <translation>Português-Brasil</translation>
    </message>
    <message>
        <source>russianfederation</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>thailand</source>
        <translation>ไทย</translation>
    </message>
    <message>
        <source>indonesia</source>
        <translation>Indonesian</translation>
    </message>
    <message>
        <source>vietnam</source>
        <translation>Tiếng Việt</translation>
    </message>
    <message>
        <source>malaysia</source>
        <translation>Malay</translation>
    </message>
    <message>
        <source>chinatainwan</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>simplified-chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Autoriser les autres utilisateurs à me trouver par nom ou compte e-mail</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Lancer au démarrage de l'ordinateur</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Journaux du client</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>À la fermeture de la fenêtre</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Créer le fichier QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Supprimer le compte</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Envoi en cours, veuillez ne pas quitter cette page pour qu'il réussisse</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Limiter la vitesse</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(cliquez ci-dessous pour changer la vitesse)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Paramètres de téléchargement</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Amis</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Masquer le statut en ligne</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>L'opération a échoué</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Autres paramètres</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Tout le monde</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Amis uniquement</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Qui peut voir mon profil de jeu</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Amis</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Activer les notifications du bureau</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Commencer l'envoi des journaux</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Le journal d'incidents ne contient aucune information personnelle sensible et sert uniquement au dépannage</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Droits d'auteur tiers</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Masquer le statut à tous les utilisateurs</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Masquer aux amis</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Masquer aux non-amis</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Envoyer les journaux</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Envoi réussi</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Conditions d'utilisation</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Version </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Voir les jeux masqués</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Voir les journaux du client</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Une nouvelle version est disponible, mettez à jour maintenant</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(cochez si la fenêtre du client clignote en vert)</translation>
    </message>
    <message>
        <source>emberstone</source>
        <translation>Emberstone</translation>
    </message>
    <message>
        <source>oakclassic</source>
        <translation>Oak Classic</translation>
    </message>
    <message>
        <source>game_volume</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Pack</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Dossier d'installation</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Pour les cartes graphiques anciennes</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Ce jeu s'exécute dans l'émulateur Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Gérer</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Outil de diagnostic réseau</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Cliquez sur le bouton pour lancer le diagnostic immédiatement</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Test en cours</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnostic terminé, &lt;span style='color:#13C26B; '&gt;résultats normaux&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnostic terminé, &lt;span style='color:#E5454D; '&gt;%1 anomalies détectées&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Si le téléchargement pose encore problème, utilisez l’outil « sonde du navigateur » ci-dessous pour un diagnostic plus poussé</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Sonde du navigateur</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Envoyer un avis</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Aucun jeu ici pour l'instant</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Vous n'avez encore acheté aucun jeu. Allez voir la boutique.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Aller à la boutique</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Vous n'êtes pas connecté</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Connectez-vous pour voir vos jeux</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Entrer dans le jeu</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Jouer par code</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Reprendre la mise à jour</translation>
    </message>
    <message>
        <source>started</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Reprendre la réparation</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Retiré</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Retrait</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Votre jeu est sorti</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Ouvrir le jeu une fois téléchargé</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Ouvrir le jeu une fois mis à jour</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Téléchargement, encore %1 min.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Le jeu est en cours de mise à jour.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Après la vérification, connectez-vous avec votre compte de jeu</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Après la vérification, connectez-vous avec votre numéro de téléphone</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Après la vérification, la connexion se fait par défaut avec le numéro de téléphone</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Ce jeu a été retiré</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Jeu web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Afficher la fenêtre principale</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Voir plus de résultats</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Aucun résultat trouvé</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Des jeux sont encore en cours. Quitter le client les fermera. Quitter quand même ?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Le jeu a été restauré dans ta bibliothèque</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Opération réussie</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Changer de compte</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Des fichiers du jeu sont en cours d'extraction. Déconnecte-toi une fois terminé.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Un jeu d'émulateur est en cours de téléchargement. Change de compte ou déconnecte-toi une fois le téléchargement terminé.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>L'émulateur du jeu s'est arrêté sur une erreur. Veuillez relancer le jeu.</translation>
    </message>
    <message>
        <source>When-upgrading-the-old-version-will-be-uninstalled-and-the-new-version-will-be-installed-Is-it-an-upgrade-The-new-version-features-upgraded-graphics-and-richer-content-so-we-recommend-upgrading</source>
        <translation>When-upgrading-the-old-version-will-be-uninstalled-and-the-new-version-will-be-installed-Is-it-an-upgrade-The-new-version-features-upgraded-graphics-and-richer-content-so-we-recommend-upgrading</translation>
    </message>
    <message>
        <source>download-tips</source>
        <translation>download-tips</translation>
    </message>
    <message>
        <source>upgrade-tips</source>
        <translation>upgrade-tips</translation>
    </message>
    <message>
        <source>The-new-version-features-upgraded-graphics-and-richer-content-Should-we-switch-to-Tarn-Fell-After-downloading-the-new-version-you-can-switch-back-to-the-old-version-within-the-game</source>
        <translation>The-new-version-features-upgraded-graphics-and-richer-content-Should-we-switch-to-Tarn-Fell-After-downloading-the-new-version-you-can-switch-back-to-the-old-version-within-the-game</translation>
    </message>
    <message>
        <source>no-tips-again</source>
        <translation>no-tips-again</translation>
    </message>
    <message>
        <source>system-version-waring-tips</source>
        <translation>system-version-waring-tips</translation>
    </message>
    <message>
        <source>If-you-cancel-you-will-need-to-click-to-switch-again-in-the-game-Do-you-want-to-cancel-the-download</source>
        <translation>If-you-cancel-you-will-need-to-click-to-switch-again-in-the-game-Do-you-want-to-cancel-the-download</translation>
    </message>
    <message>
        <source>k6_avx_tips</source>
        <translation>Le jeu d'instructions AVX n'est pas activé sur cet ordinateur, le jeu ne peut donc pas démarrer. Continuer quand même ?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Ne pas continuer</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Le jeu a planté plusieurs fois avec DirectX 12. Le démarrer plutôt avec DirectX 11 ?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Ne pas changer</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Changer</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Les éditions rapide et standard peuvent coexister. L'édition standard est installée ; installer aussi l'édition rapide ?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Les éditions rapide et standard peuvent coexister. L'édition rapide est installée ; installer aussi l'édition standard ?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Cet ordinateur est assez puissant pour l'édition standard, plus belle. Passer à celle-ci ?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Cet ordinateur est très sollicité ; l'édition rapide est plus fluide. Passer à celle-ci ?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Le chemin d'installation est trop long. Veuillez choisir un autre dossier d'installation.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Téléchargement du service de mise à jour</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Évitez d'installer sur un disque dur : le jeu saccadera et chargera lentement.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Un SSD est recommandé : rapide et fluide. Choisir un autre dossier ?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Ajouter des amis</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Saisissez le nom de profil ou l'e-mail de votre ami</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Demande envoyée</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Vous êtes amis</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Aucun utilisateur ne correspond à votre recherche</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Demandes d'ami</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Aucune demande pour l'instant</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Demande acceptée</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Moi</translation>
    </message>
    <message>
        <source>online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>En jeu</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 appareils en ligne</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Profil de jeu</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>En jeu</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Dernière version</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Annuler la mise à jour</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Voulez-vous vraiment annuler la mise à jour ?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Recherche de mises à jour</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Scanner pour se connecter</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Nettoyage</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Niveau des ressources :</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Configuration conseillée</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Espace libre : </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Ressources choisies :</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Mode stable (si le jeu ne démarre pas)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Matériel moins exigeant</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>J'ai lu et j'accepte </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>l'accord du jeu</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Le jeu est en cours de téléchargement. En attendant, vous pouvez </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>vous connecter</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Se connecter à ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Choisissez un dossier sur un disque rapide</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Votre processeur répond aux exigences</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Compte et paramètres</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Téléchargements</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Redémarrer pour mettre à jour ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Amis</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Signaler un problème</translation>
    </message>
</context>
</TS>
