<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Kann nicht ausgeführt werden</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Ein laufendes Programm wurde erkannt</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Server öffnen in</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Das Spiel wird heruntergeladen. Den Launcher trotzdem beenden?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Weitere Spiele</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Weitere Links</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Meine Spiele</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Index wird heruntergeladen</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Dateien werden geprüft</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Download wird vorbereitet</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Spieldateien werden geprüft</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Aktualisierungsdateien werden geprüft</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Reparaturdateien werden vorbereitet</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Wird repariert</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 läuft. Schließe es, bevor du dieses Spiel startest.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Das Spiel jetzt beenden? Nicht gespeicherter Fortschritt geht verloren.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Spiel beenden</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Das Spiel auf diesem Gerät wurde geschlossen, weil dein Konto es auf einem anderen Gerät gestartet hat. Falls du das nicht warst, ändere dein Passwort.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Dein Konto spielt dieses Spiel auf einem anderen Gerät. Wenn du das Spiel hier startest, wird das andere Gerät abgemeldet. Falls du das nicht warst, ändere dein Passwort.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Spiel betreten</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Per Scan anmelden</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Autorisiert</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Öffne den Scanner des Mobilspiels %1 und scanne den Code unten</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Zur Anmeldung mit E-Mail- oder Telefonkonto wechseln</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>Der Vorgang hat zu lange gedauert. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>Die Anmeldung ist nicht mehr gültig</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Scanne den Code erneut, um dich anzumelden</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Erneut scannen</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Spiel betreten</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Direkt mit dem Konto des letzten Scans anmelden</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Scannen, um dich mit einem anderen Mobilkonto anzumelden</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Nach dem Löschen ist für die nächste Anmeldung ein neuer Scan nötig. Diesen Eintrag löschen?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Löschen</translation>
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
        <translation>Erneut anmelden</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>Die Anmeldung per QR-Code ist fehlgeschlagen, vielleicht weil die Autorisierung auf dem Telefon abgelaufen ist. Melde dich auf dem Telefon erneut an und scanne dann erneut.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Dein Prozessor unterstützt kein AVX2, das dieses Spiel benötigt.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Dieses Spiel muss auf einer SSD installiert werden. Bitte wähle einen Ordner auf einer SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Dieses Spiel benötigt mindestens 12 GB Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Dieses Spiel benötigt ein neueres Betriebssystem.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Dieses Spiel unterstützt deinen Prozessor nicht.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Dieses Spiel unterstützt deine Grafikkarte nicht.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Anforderungen ansehen</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Spiel direkt starten</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Dieses Spiel ist in deiner Region nicht verfügbar.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Im Emulator startet gerade ein anderes Spiel. Bitte warte, bis es gestartet ist.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>Der Emulator ist mit einem anderen Spiel beschäftigt. Versuche es erneut, wenn es fertig ist.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 läuft im Emulator. Schließe es, bevor du %2 startest.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Wird installiert</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Dateien werden erzeugt</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Studierendenprüfung</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Dein Studierendenstatus wurde bestätigt</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Dieses Konto kann dieses Spiel nicht testen.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Nur Testspieler dürfen dieses Spiel spielen. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Bitte melde dich an</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Details ansehen</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Zuletzt angemeldetes Konto</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Partner 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Partner 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Partner 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Partner 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Partner 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Partner 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Partner 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Partner 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Partner 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Partner 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Partner 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Orlimar-Konto</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Anderes Konto</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Orlimar-Light-Konto</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Prüfung des Spielclients</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Möchtest du die Vollständigkeit des Pakets prüfen? (Dies kann eine Weile dauern, bitte habe etwas Geduld)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Prüfung abgeschlossen, die Dateien sind intakt.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>In den Spieldateien wurden Fehler gefunden. Klicke auf Bestätigen, um sie zu beheben. (Dies kann eine Weile dauern, bitte habe etwas Geduld)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Unterbrich die Reparatur nach dem Start nicht, bis sie abgeschlossen ist, sonst startet der Spielclient möglicherweise nicht richtig.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Der Spielclient wurde erfolgreich repariert.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Die Reparatur des Spielclients ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Nicht genug Speicherplatz (es fehlen %1). Die Reparatur des Spielclients ist fehlgeschlagen. Bitte gib Speicherplatz frei und versuche es erneut.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Jetzt reparieren</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Einige Dateien des Spiels fehlen, daher kann der Download nicht fortgesetzt werden. Bitte repariere die Spieldateien mit der Reparaturfunktion und fahre dann fort.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Das Spiel wurde unerwartet beendet</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Ich möchte Feedback geben</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Download bestätigen</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Die Download-Komponente fehlt. Bitte installiere den Client neu und versuche es erneut.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Zeitüberschreitung der Verbindung</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Nicht genug Speicherplatz</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Ordner konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Bei der Prüfung der Dateien wurde eine Unregelmäßigkeit gefunden. Es wird empfohlen, das Spiel zu deinstallieren und erneut herunterzuladen.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Der Download-Prozess wurde unerwartet beendet und der Download unterbrochen. Klicke auf Wiederholen, um den Download fortzusetzen.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>FEHLERCODE:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Der Download des Spiels ist fehlgeschlagen. Fehlercode: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Lese-/Schreibfehler, vermutlich durch einen verbliebenen Spielprozess. Bitte beende den Spielprozess im Task-Manager oder starte den Computer neu und versuche es erneut. Fehlercode: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Auf den Installationsordner des Spiels kann nicht zugegriffen werden; der Download wurde angehalten. Bitte sieh dir die Anleitung an und setze den Download fort, nachdem du die Berechtigung erhalten hast.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Die Download-Prüfung ist fehlgeschlagen. Bitte starte den Download im Client neu. Fehlercode: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>Die aktuelle Version ist zu alt. Bitte aktualisiere auf die neueste Version und versuche den Download erneut.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Die Zertifikatsprüfung ist fehlgeschlagen. Bitte prüfe, ob die Uhrzeit des Computers richtig eingestellt ist. Fehlercode: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Die Installation der Emulator-Engine ist fehlgeschlagen, Fehlercode: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Die Installation der APK des Mobilspiels ist fehlgeschlagen, Fehlercode: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Die Emulator-Engine konnte nicht gestartet werden. Fehlercode: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Downloadfehler (Fehlercode %1). Bitte prüfe die Netzwerkverbindung und versuche es erneut.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Anleitung ansehen</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Bitte gib etwas Speicherplatz frei, um die Installation fortzusetzen</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>hat nicht genug Speicherplatz</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Benötigt: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Belegter Speicher: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Es werden zusätzlich %1 Speicherplatz benötigt</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>Der Client hat keine Berechtigung für diesen Ordner. Bitte wähle einen anderen Pfad zum Herunterladen des Spiels.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Jetzt upgraden</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Kundenservice kontaktieren</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Das Spiel ist unerwartet abgestürzt, möglicherweise wegen eines veralteten Grafikkartentreibers. Es wird empfohlen, vor dem Weiterspielen auf der Website des Grafikkartenherstellers die neueste Version zu installieren. Stürzt das Spiel nach der Aktualisierung weiterhin ab, wende dich bitte an unseren Kundenservice.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Beenden erzwingen</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Es laufen noch Spiele. Zum Abmelden müssen alle laufenden Spiele beendet werden. Du kannst die Spiele nach dem Schließen dieses Fensters selbst beenden oder das Beenden erzwingen.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Es laufen noch Spiele. Zum Kontowechsel müssen alle laufenden Spiele beendet werden. Du kannst die Spiele nach dem Schließen dieses Fensters selbst beenden oder das Beenden erzwingen.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Keine Internetverbindung</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Verbindung fehlgeschlagen. Bitte prüfe deine Netzwerkeinstellungen.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Bitte lade das Spiel herunter, bevor du das Forum besuchst</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>Deine Systemzeit ist falsch. Bitte korrigiere sie und lade die Seite neu.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Derzeit keine Downloads</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Zeitüberschreitung beim Download</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Nicht genug Speicher im Emulator</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Nicht genug Speicherplatz</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Ordner konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Dateiprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Download-Geschwindigkeit</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Festplatten-Geschwindigkeit</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Plattform</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interaktionen</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Feedback und Kundenservice</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Wird deinstalliert</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Spiel suchen</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Lokales Spiel wird gesucht…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Suche erfolgreich, Spiel gefunden: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Spiel verknüpfen</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Verknüpfung erfolgreich</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Spiel erfolgreich verknüpft</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>In diesem Ordner wurde kein lokales Spiel gefunden. Bitte prüfe den Pfad und versuche es erneut</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>In diesem Ordner kann kein Spiel gesucht werden. Bitte wähle einen anderen Ordner und versuche es erneut.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>Der Zugriff auf diesen Ordner ist nicht erlaubt. Bitte erteile die Berechtigung und versuche es erneut.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>Dein Betriebssystem ist zu alt, &lt;a style='color:#F00;'&gt;das Spiel läuft möglicherweise nicht richtig&lt;/a&gt;. Bitte aktualisiere dein Betriebssystem (Windows 10 Version 1909.1350, Windows 10 2004.789 und 20H2.789 oder neuer).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>FORTSETZEN</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Hinweis zur Versionsaktualisierung</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>Die Client-Version ist veraltet. Bitte aktualisiere auf die neueste Version, um dieses Spiel zu starten.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Wird aktualisiert…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Die neueste Version wird für dich heruntergeladen. Nach dem Download erscheint ein Hinweis.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Nicht genug Speicherplatz. Bitte gib Speicherplatz frei und versuche es erneut.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Zum Link</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Freund entfernen</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Möchtest du diesen Freund wirklich entfernen?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Freund entfernen</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Möchtest du dich wirklich abmelden?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Bitte melde dich erneut an</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Deine Sitzung ist abgelaufen. Zum Schutz deines Kontos melde dich bitte erneut an.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Wir haben festgestellt, dass dein Passwort geändert wurde. Zum Schutz deines Kontos melde dich bitte mit dem neuen Passwort erneut an.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Sicherheitshinweis zum Konto</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Für dein Konto wurde die Löschung beantragt und du wurdest abgemeldet. Wenn du den Löschantrag zurückziehen möchtest, melde dich bitte erneut an.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Dein Konto wurde an einem anderen Ort angemeldet, daher wurdest du abgemeldet. Bitte melde dich erneut an. Falls du das nicht warst, &lt;a href='%1' style='color:#42A9FF;'&gt;ändere dein Passwort&lt;/a&gt; so bald wie möglich.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Offizieller Spielführer</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Installationsordner verschieben</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Aktueller Ort</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Inhalt verschieben nach</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Ansehen</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Installationspfad eingeben</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Ort ändern</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Der Inhalt von „%1“ wird verschoben...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Der gesamte Inhalt von „%1“ wurde verschoben</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Das Verschieben des Inhalts von „%1“ ist fehlgeschlagen, </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>Fehlercode %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>nicht genug freier Speicherplatz</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>nicht genug freier Speicherplatz oder Cache-Speicher auf dem Systemlaufwerk</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Kein Ordner angegeben. Bitte wähle einen Ordner.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>Der neue und der aktuelle Ordner sind gleich. Bitte wähle einen anderen Ordner.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Der Client darf in diesen Ordner nicht schreiben. Bitte wähle einen anderen Ordner.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Dieser Ordner ist ungültig. Bitte gib einen gültigen Ordner ein.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Dieser Ordner ist nicht leer. Bitte wähle einen anderen Ordner.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (nicht genug Speicherplatz)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Der Installationspfad darf folgende Zeichen nicht enthalten: .,;{}?&amp;*"&lt;&gt;|%#@^. Bitte wähle einen anderen Installationspfad.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Bitte prüfe deine Proxy-, Firewall- und DNS-Einstellungen (siehe &lt;a href="local://faq" style='color:#42A9FF;'&gt;FAQ&lt;/a&gt;). Wenn das Problem bleibt, sende uns über die Schaltfläche unten Feedback.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Feedback senden</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Download-Ordner des Spiels wählen</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Installationsort wählen</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Jedes Mobilspiel wird im Ordner der Emulator-Engine installiert; das lässt sich nicht ändern.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Der Installationspfad darf nur englische Buchstaben und Ziffern enthalten. Bitte wähle neu.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Der Spielordner konnte nicht erstellt werden. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>Das Installationsverzeichnis ist ungültig. Bitte wähle ein anderes Verzeichnis für die Installation.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Der Installationspfad ist zu lang (mehr als %1 Zeichen). Bitte wähle einen anderen Installationspfad.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>In diesem Pfad gibt es bereits einen Ordner mit dem Namen %1. Wenn du die Installation fortsetzt, startet das Spiel möglicherweise nicht richtig.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Im Installationspfad gibt es einen Ordner namens vorm. Beim Fortfahren wird sein gesamter Inhalt vor der Installation gelöscht. Überschreiben?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Benötigt: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Verfügbar: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Bitte gib etwas Speicherplatz frei.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Ein anderes Emulatorspiel wird heruntergeladen. Dieses startet, sobald es fertig ist.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>Der Emulator muss aktualisiert werden. Schließe zuerst das laufende Emulatorspiel.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>Der Emulator muss aktualisiert werden; das Update kann nicht heruntergeladen werden, solange ein Emulatorspiel läuft. Schließe zuerst das Spiel.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>Der Editor läuft. Schließe ihn, bevor du das Spiel aktualisierst.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Das Spiel ist beschäftigt. Es wird deinstalliert, sobald es fertig ist.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Möchtest du wirklich deinstallieren?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Diese Aktion kann das Spiel von deinem System löschen</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Möchtest du dieses Spiel wirklich ausblenden?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Ausgeblendete Spiele findest du unter Einstellungen wieder.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Netzwerkdiagnose</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Spieleinstellungen</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Für das Spiel gibt es ein Update; aktualisiere es vor der Reparatur.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Der Absturz wurde möglicherweise durch beschädigte Spieldateien verursacht. Die Dateien werden geprüft.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Das Spiel ist im Stammverzeichnis eines Laufwerks installiert; beim Deinstallieren könnten andere Dateien beschädigt werden. Bitte wende dich an den Kundenservice.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Das Spiel ist abgestürzt</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Dein Grafiktreiber ist möglicherweise veraltet. Bitte aktualisiere ihn.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Spielordner öffnen</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Screenshots ansehen</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Weitere Instanz öffnen</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Dieses Spiel ausblenden</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Spiel reparieren</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Der Spielordner wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Neueste Version: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Meine Version: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Ein Download läuft. Die Netzwerkdiagnose trotzdem starten?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Emulator wird heruntergeladen</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Spielpaket wird heruntergeladen</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Das Spiel wurde im Emulator unerwartet beendet. Neu starten?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Ein anderes Programm verwendet die Emulator-Engine. Schließe es und versuche es erneut.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Emulator wird installiert…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Das Spiel wird im Emulator installiert…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Keine Nachrichten</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Laden fehlgeschlagen</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Aktualisierung abgeschlossen</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Installation abgeschlossen</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Download abgeschlossen</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>Der gewählte Ordner liegt auf einer Festplatte, auf der das Spiel langsam laufen kann. Stattdessen auf der SSD installieren?</translation>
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
        <translation>Deine kostenlose Testphase ist beendet.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Wenn du weiterspielen möchtest, kaufe das Spiel bitte im Shop.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>SPIEL KAUFEN</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Bezahlen</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Anmeldung läuft…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Anmeldung fehlgeschlagen, bitte versuche es später erneut.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Schließe die Anmeldung in deinem Browser ab.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Ausgeblendete Spiele</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Nicht mehr ausblenden</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Sprache wechseln</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Für eine Änderung der Sprache ist ein Neustart nötig</translation>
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
        <translation>Sprache</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Anderen Nutzern erlauben, mich über Name oder E-Mail-Konto zu finden</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Beim Start des Computers ausführen</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Client-Protokolle</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Beim Schließen des Fensters</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>QtRender-Datei erstellen</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Upload läuft. Bitte verlasse diese Seite nicht, damit er gelingt</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Geschwindigkeit begrenzen</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(unten klicken, um die Geschwindigkeit zu ändern)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Download-Einstellungen</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Online-Status verbergen</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Vorgang fehlgeschlagen</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Weitere Einstellungen</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Nur Freunde</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Wer mein Spielprofil sehen kann</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Desktop-Benachrichtigungen aktivieren</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Protokolle hochladen</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Das Fehlerprotokoll enthält keine sensiblen persönlichen Daten und dient nur der Fehlersuche</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Urheberrechte Dritter</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Status vor allen Nutzern verbergen</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Vor Freunden verbergen</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Vor Nicht-Freunden verbergen</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Protokolle hochladen</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Hochgeladen</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Nutzungsvereinbarung</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Version </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Ausgeblendete Spiele ansehen</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Client-Protokolle ansehen</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Eine neue Version ist verfügbar, jetzt aktualisieren</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(ankreuzen, wenn das Fenster des Clients grün flackert)</translation>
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
        <translation>Edition</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Paket</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Installationsordner</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Für ältere Grafikkarten</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Dieses Spiel läuft im Android-Emulator</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Wird installiert</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Verwalten</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Netzwerkdiagnose-Werkzeug</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Klicke auf die Schaltfläche, um die Prüfung sofort zu starten</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Wird geprüft</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Prüfung abgeschlossen, &lt;span style='color:#13C26B; '&gt;Ergebnisse normal&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Prüfung abgeschlossen, &lt;span style='color:#E5454D; '&gt;%1 Auffälligkeiten gefunden&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Wenn der Download weiterhin Probleme hat, nutze das Werkzeug „Browser-Test“ unten für eine weitere Prüfung</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Browser-Test</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Feedback senden</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Hier gibt es noch keine Spiele</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Du hast noch kein Spiel gekauft. Schau dich im Store um.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Zum Store</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Du bist nicht angemeldet</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Bitte melde dich an, um deine Spiele zu sehen</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Zum Spiel</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Per Code spielen</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Wird geprüft</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Update fortsetzen</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Reparatur fortsetzen</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Wird installiert</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Wird entfernt</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Dein Spiel ist da</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Spiel nach dem Download öffnen</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Spiel nach dem Update öffnen</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Download läuft, noch %1 Min.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Das Spiel wird aktualisiert.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Melde dich nach der Prüfung mit deinem Spielkonto an</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Melde dich nach der Prüfung mit deiner Telefonnummer an</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Nach der Prüfung wird standardmäßig mit der Telefonnummer angemeldet</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Dieses Spiel wurde entfernt</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Webspiel</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Hauptfenster anzeigen</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Weitere Ergebnisse anzeigen</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Keine Ergebnisse gefunden</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Es laufen noch Spiele. Wenn du den Client beendest, werden sie geschlossen. Trotzdem beenden?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Abgemeldet</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Das Spiel wurde in deiner Bibliothek wiederhergestellt</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Vorgang erfolgreich</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Konto wechseln</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Spieldateien werden entpackt. Bitte melde dich danach ab.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Ein Emulatorspiel wird heruntergeladen. Bitte wechsle das Konto oder melde dich nach dem Download ab.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>Der Emulator des Spiels wurde mit einem Fehler beendet. Bitte starte das Spiel erneut.</translation>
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
        <translation>Auf diesem Computer ist der AVX-Befehlssatz nicht aktiviert, daher kann das Spiel nicht starten. Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Nicht fortfahren</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Das Spiel ist mit DirectX 12 mehrmals abgestürzt. Stattdessen mit DirectX 11 starten?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Nicht wechseln</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Wechseln</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Die schnelle und die Standard-Edition können nebeneinander installiert sein. Die Standard-Edition ist installiert; auch die schnelle Edition installieren?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Die schnelle und die Standard-Edition können nebeneinander installiert sein. Die schnelle Edition ist installiert; auch die Standard-Edition installieren?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Dieser Computer ist leistungsstark genug für die Standard-Edition, die besser aussieht. Wechseln?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Dieser Computer ist stark ausgelastet; die schnelle Edition läuft flüssiger. Wechseln?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Der Installationspfad ist zu lang. Bitte wähle einen anderen Installationsordner.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Update-Dienst wird heruntergeladen</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Bitte nicht auf einer Festplatte installieren: Das Spiel ruckelt und lädt langsam.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Empfohlen wird eine SSD: schnell und flüssig. Einen anderen Ordner wählen?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Freunde hinzufügen</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Profilname oder E-Mail deines Freundes eingeben</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Als Freund hinzufügen</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Anfrage gesendet</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Ihr seid Freunde</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Keine Nutzer entsprechen deiner Suche</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Freundschaftsanfragen</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Noch keine Anfragen</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Anfrage angenommen</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Ich</translation>
    </message>
    <message>
        <source>online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Spielt gerade</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 Geräte online</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Spielprofil</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Spielt</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Neueste Version</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Wird aktualisiert</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Aktualisierung abbrechen</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Möchtest du die Aktualisierung wirklich abbrechen?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Wird geprüft</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Suche nach Updates</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Zum Anmelden scannen</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Wird bereinigt</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Ressourcenstandard:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Hardware-Referenz</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Freier Speicherplatz: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Gewählte Ressourcen:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Stabiler Modus (wenn das Spiel nicht startet)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Geringere Hardware-Anforderungen</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Gelesen und akzeptiert: </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>die Spielvereinbarung</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Das Spiel wird heruntergeladen, bitte warten. Du kannst dich schon </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>jetzt anmelden</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Bei ZorvaGames anmelden</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Wählen Sie einen Ordner auf einem schnellen Datenträger</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Ihr Prozessor erfüllt die Anforderungen</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Konto und Einstellungen</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Neu starten, um ZorvaGames zu aktualisieren</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Feedback</translation>
    </message>
</context>
</TS>
