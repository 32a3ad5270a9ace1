<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Impossibile eseguire</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>È stato rilevato un programma in esecuzione</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>I server aprono tra</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Il gioco è in download. Uscire comunque dal launcher?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Altri giochi</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Altri link</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Negozio</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>I miei giochi</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Download dell'indice</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Download in corso</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Verifica dei file</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>In pausa</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Preparazione del download</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Controllo dei file di gioco</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Verifica dei file di aggiornamento</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Preparazione dei file di riparazione</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Riparazione in corso</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 è in esecuzione. Chiudilo prima di avviare questo gioco.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Interrompere il gioco ora? I progressi non salvati andranno persi.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Interrompi gioco</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Il gioco su questo dispositivo è stato chiuso perché il tuo account lo ha avviato su un altro dispositivo. Se non sei stato tu, cambia la password.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Il tuo account sta giocando a questo gioco su un altro dispositivo. Entrando nel gioco qui, l'altro dispositivo ne verrà disconnesso. Se non sei stato tu, cambia la password.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Entra nel gioco</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Cambia password</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Accedi con scansione</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Autorizzato</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Accesso non riuscito</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Apri lo scanner del gioco mobile %1 e scansiona il codice qui sotto</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Passa all'accesso con un account e-mail o telefono</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>L'operazione è scaduta. Riprova.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>L'accesso non è più valido</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Scansiona di nuovo il codice per accedere</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Scansiona di nuovo</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Entra nel gioco</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Accedi direttamente con l'account dell'ultima scansione</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Scansiona per accedere con un altro account mobile</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Dopo l'eliminazione, il prossimo accesso richiederà una nuova scansione. Eliminare questo record?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Elimina</translation>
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
        <translation>Accedi di nuovo</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>L'accesso con codice QR non è riuscito, forse perché l'autorizzazione del telefono è scaduta. Accedi di nuovo sul telefono, poi scansiona di nuovo.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Il tuo processore non supporta AVX2, necessario per questo gioco.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Questo gioco deve essere installato su un'unità a stato solido. Scegli una cartella su un SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Questo gioco richiede almeno 12 GB di memoria.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Questo gioco richiede un sistema operativo più recente.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Questo gioco non supporta il tuo processore.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Questo gioco non supporta la tua scheda grafica.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Vedi i requisiti</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Avvia direttamente il gioco</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Questo gioco non è disponibile nella tua regione.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Ho capito</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Un altro gioco si sta avviando nell'emulatore. Attendi che sia avviato.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>L'emulatore è occupato con un altro gioco. Riprova quando avrà finito.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 è in esecuzione nell'emulatore. Chiudilo prima di avviare %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Installazione in corso</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Generazione dei file</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Verifica studente</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Il tuo stato di studente è stato verificato</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Questo account non può testare questo gioco.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Solo i tester possono giocare a questo gioco. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Vedi dettagli</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Ultimo account che ha effettuato l'accesso</translation>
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
        <translation>Account Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Altro account</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Account Orlimar light</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Verifica del client di gioco</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Vuoi verificare l'integrità del pacchetto? (L'operazione può richiedere del tempo, attendi)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Verifica completata, i file sono integri.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Sono stati trovati errori nei file di gioco. Fai clic su conferma per provare a risolverli. (L'operazione può richiedere del tempo, attendi)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Una volta avviata la riparazione, non interromperla fino al termine, altrimenti il client di gioco potrebbe non avviarsi correttamente.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Riparazione del client di gioco riuscita.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Riparazione del client di gioco non riuscita.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Spazio insufficiente (mancano %1). Riparazione del client di gioco non riuscita. Libera spazio su disco e riprova.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Ripara ora</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Mancano alcuni file del gioco, quindi il download non può continuare. Ripara i file del gioco con la funzione di riparazione, poi continua.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Il gioco si è chiuso in modo anomalo</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Voglio inviare un feedback</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Conferma download</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Manca il componente di download. Reinstalla il client e riprova.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Connessione scaduta</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Spazio su disco insufficiente</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Impossibile creare la cartella</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Durante la verifica dei file è stata rilevata un'anomalia. Si consiglia di disinstallare il gioco e scaricarlo di nuovo.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Il processo di download si è chiuso in modo anomalo e il download è stato interrotto. Fai clic su riprova per continuare il download.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>CODICE ERRORE:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Download del gioco non riuscito. Codice errore: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Errore di lettura/scrittura dei file, probabilmente per un processo di gioco rimasto attivo. Chiudi il processo del gioco in Gestione attività o riavvia il computer e riprova. Codice errore: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>La cartella di installazione del gioco non è accessibile; il download è stato sospeso. Consulta il tutorial e, dopo aver ottenuto i permessi, continua il download del gioco.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Verifica del download non riuscita. Riavvia il download dal client. Codice errore: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>La versione attuale è troppo vecchia. Aggiorna all'ultima versione e riprova il download.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Controllo del certificato non riuscito. Verifica che l'ora locale sia impostata correttamente. Codice errore: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Installazione del motore dell'emulatore non riuscita, codice errore: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Installazione dell'APK del gioco mobile non riuscita, codice errore: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Impossibile avviare il motore dell'emulatore. Codice errore: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Errore di download (codice errore %1). Controlla la connessione di rete e riprova.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Errore sconosciuto</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Vedi tutorial</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Download non riuscito</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Libera spazio su disco per continuare l'installazione</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>non ha spazio sufficiente</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Richiesto: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Spazio usato: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Servono altri %1 di spazio su disco</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>Il client non ha il permesso di accedere a questa cartella. Scegli un altro percorso per scaricare il gioco.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Aggiorna ora</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Contatta l'assistenza clienti</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Il gioco si è arrestato in modo imprevisto, forse a causa di un driver della scheda grafica obsoleto. Si consiglia di visitare il sito ufficiale della scheda grafica per installare l'ultima versione prima di continuare a giocare. Se il gioco continua ad arrestarsi dopo l'aggiornamento del driver, contatta la nostra assistenza clienti.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Forza chiusura</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Ci sono ancora giochi in esecuzione. Per disconnetterti devi chiudere tutti i giochi in esecuzione. Puoi chiudere il gioco manualmente dopo aver chiuso questa finestra, oppure fare clic per forzare la chiusura.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Ci sono ancora giochi in esecuzione. Per cambiare account devi chiudere tutti i giochi in esecuzione. Puoi chiudere il gioco manualmente dopo aver chiuso questa finestra, oppure fare clic per forzare la chiusura.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Nessuna connessione a Internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Connessione non riuscita. Controlla le impostazioni di rete.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Scarica il gioco prima di accedere al forum</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>L'ora di sistema non è corretta. Correggila e aggiorna la pagina.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Nessun download al momento</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Tempo di download scaduto</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Spazio insufficiente nell&apos;emulatore</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Spazio su disco insufficiente</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Impossibile creare la cartella</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Verifica dei file non riuscita</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Download non riuscito</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Velocità di download</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Velocità del disco</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Piattaforma</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interazioni</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Feedback e assistenza clienti</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Disinstalla</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Disinstallazione in corso</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Individua gioco</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Ricerca del gioco locale…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Ricerca riuscita, gioco trovato: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Collega gioco</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Collegamento riuscito</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Gioco collegato correttamente</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>Nessun gioco locale trovato in questa cartella, controlla il percorso e riprova</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>In questa cartella non è possibile individuare giochi. Seleziona un'altra cartella e riprova.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>L'accesso a questa cartella non è consentito. Concedi l'autorizzazione e riprova.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>La versione del sistema operativo è troppo vecchia, &lt;a style='color:#F00;'&gt;il gioco potrebbe non funzionare correttamente&lt;/a&gt;. Aggiorna il sistema operativo (Windows 10 versione 1909.1350, Windows 10 2004.789 e 20H2.789 o successive).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>CONTINUA</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Avviso di aggiornamento della versione</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>La versione del client è obsoleta. Aggiorna all'ultima versione per avviare questo gioco.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Aggiorna ora</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Aggiornamento…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Stiamo scaricando l'ultima versione per te. Al termine del download apparirà un avviso.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Aggiornamento non riuscito</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Spazio su disco insufficiente. Libera spazio e riprova.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Vai al link</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Non mostrare più</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Rimuovi amico</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Vuoi davvero rimuovere questo amico?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Rimuovi amico</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Vuoi davvero uscire dall'account?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Accedi di nuovo</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>La sessione è scaduta. Per la sicurezza del tuo account, accedi di nuovo.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Abbiamo rilevato che la password è stata cambiata. Per la sicurezza del tuo account, accedi di nuovo con la nuova password.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Avviso di sicurezza dell'account</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>È stata richiesta la cancellazione del tuo account e sei stato disconnesso. Se vuoi annullare la richiesta di cancellazione, accedi di nuovo.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>È stato effettuato l'accesso al tuo account da un altro luogo, quindi sei stato disconnesso. Accedi di nuovo. Se non sei stato tu, &lt;a href='%1' style='color:#42A9FF;'&gt;cambia la password&lt;/a&gt; al più presto.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Guida ufficiale del gioco</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Sposta cartella di installazione</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Posizione attuale</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Sposta il contenuto in</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Inserisci un percorso di installazione</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Sposta</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Cambia posizione</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Spostamento del contenuto di "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Tutto il contenuto di "%1" è stato spostato</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Spostamento del contenuto di "%1" non riuscito, </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>codice errore %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Interruzione...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Interrotto</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>spazio libero su disco insufficiente</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>spazio libero su disco o cache dell'unità di sistema insufficiente</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Nessuna cartella indicata. Scegli una cartella.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>La nuova cartella e quella attuale coincidono. Scegli un'altra cartella.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Il client non può scrivere in questa cartella. Scegli un'altra cartella.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Questa cartella non è valida. Inserisci una cartella valida.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Questa cartella non è vuota. Scegli un'altra cartella.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (spazio insufficiente)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Il percorso di installazione non può contenere i seguenti caratteri: .,;{}?&amp;*"&lt;&gt;|%#@^. Scegli un altro percorso di installazione.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Controlla le impostazioni di proxy, firewall e DNS (vedi le &lt;a href="local://faq" style='color:#42A9FF;'&gt;FAQ&lt;/a&gt;). Se il problema persiste, inviaci un feedback con il pulsante qui sotto.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Invia feedback</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Seleziona la cartella di download del gioco</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Seleziona la posizione di installazione</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Installa</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Ogni gioco mobile viene installato nella cartella del motore dell'emulatore; non è modificabile.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Il percorso di installazione può contenere solo lettere inglesi e numeri, selezionalo di nuovo.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Creazione della cartella del gioco non riuscita. Riprova.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>La cartella di installazione non è valida. Scegli un'altra cartella per l'installazione.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Notifica</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Il percorso di installazione è troppo lungo (più di %1 caratteri). Scegli un altro percorso di installazione.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>In questo percorso esiste già una cartella con il nome %1. Continuando l'installazione il gioco potrebbe non avviarsi correttamente.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Nel percorso di installazione esiste una cartella chiamata vorm. Continuando, tutto il suo contenuto verrà eliminato prima dell'installazione. Sovrascriverla?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Richiesto: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Disponibile: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Libera un po' di spazio su disco.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>È in download un altro gioco dell'emulatore. Questo inizierà quando avrà finito.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>L'emulatore deve essere aggiornato. Chiudi prima il gioco dell'emulatore in esecuzione.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>L'emulatore deve essere aggiornato; l'aggiornamento non può essere scaricato mentre è in esecuzione un gioco dell'emulatore. Chiudi prima il gioco.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>L'editor è in esecuzione. Chiudilo prima di aggiornare il gioco.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Disinstalla</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Il gioco è occupato. Verrà disinstallato appena avrà finito.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Vuoi davvero disinstallare?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Questa azione potrebbe eliminare il gioco dal tuo sistema</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Vuoi davvero nascondere questo gioco?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>I giochi nascosti si possono ritrovare nelle Impostazioni.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Diagnosi di rete</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Impostazioni del gioco</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Il gioco ha un aggiornamento; aggiornalo prima di ripararlo.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>L'arresto anomalo potrebbe essere dovuto a file di gioco danneggiati. I file verranno controllati.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Il gioco è installato nella radice di un'unità; disinstallarlo potrebbe danneggiare altri file. Contatta l'assistenza clienti.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Il gioco si è arrestato</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Il driver grafico potrebbe essere obsoleto. Aggiornalo.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Apri la cartella del gioco</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Visualizza screenshot</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Apri un'altra istanza</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Nascondi questo gioco</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Ripara gioco</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Impossibile trovare la cartella del gioco.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Disinstalla</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Versione: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Ultima versione: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>La mia versione: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>È in corso un download. Eseguire comunque la diagnosi di rete?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Download dell'emulatore</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Download del pacchetto del gioco</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Il gioco si è interrotto in modo imprevisto nell'emulatore. Riavviarlo?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Riavvia</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Un altro programma sta usando il motore dell'emulatore. Chiudilo e riprova.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Installazione dell'emulatore…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Installazione del gioco nell'emulatore…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Nessun messaggio</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Caricamento non riuscito</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Aggiornamento completato</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Installazione completata</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Download completato</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>La cartella scelta si trova su un disco rigido, dove il gioco potrebbe essere lento. Installarlo invece sull'unità a stato solido?</translation>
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
        <translation>La tua prova gratuita è terminata.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Se vuoi continuare a giocare, vai al negozio e acquista il gioco.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>ACQUISTA IL GIOCO</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Paga</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Accesso in corso…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Accesso effettuato</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Accesso non riuscito, riprova più tardi.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Completa l'accesso nel browser.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Giochi nascosti</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Non nascondere più</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Riavvia</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Cambia lingua</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Il cambio di lingua richiede un riavvio per avere effetto</translation>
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
        <translation>Lingua</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Consenti ad altri utenti di trovarmi per nome o account e-mail</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Esegui all'avvio del computer</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Log del client</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Alla chiusura della finestra</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Crea il file QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Elimina account</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Caricamento in corso, non uscire da questa pagina per garantirne la riuscita</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Limita la velocità</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(fai clic sotto per modificare la velocità)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Impostazioni di download</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Amici</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Nascondi lo stato online</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Operazione non riuscita</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Altre impostazioni</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Informativa sulla privacy</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Solo amici</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Chi può vedere il mio profilo di gioco</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Amici</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Attiva le notifiche sul desktop</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Avvia il caricamento dei log</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Il log dei problemi non contiene informazioni personali sensibili ed è usato solo per la risoluzione dei problemi</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Copyright di terze parti</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Nascondi lo stato a tutti gli utenti</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Nascondi agli amici</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Riduci a icona nella barra</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Nascondi ai non amici</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Carica i log</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Caricamento riuscito</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Caricamento</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Contratto utente</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Versione </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Visualizza giochi nascosti</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Visualizza i log del client</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>È disponibile una nuova versione, aggiorna ora</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(selezionalo se la finestra del client lampeggia di verde)</translation>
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
        <translation>Edizione</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Pacchetto</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Cartella di installazione</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Per schede grafiche meno recenti</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Questo gioco viene eseguito nell'emulatore Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Installazione</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Gestisci</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Strumento di diagnosi di rete</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Fai clic sul pulsante per avviare subito la diagnosi</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Verifica in corso</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnosi completata, &lt;span style='color:#13C26B; '&gt;risultati normali&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnosi completata, &lt;span style='color:#E5454D; '&gt;ci sono %1 anomalie&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Se il download ha ancora problemi, usa lo strumento “sonda del browser” qui sotto per un’ulteriore verifica</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Sonda del browser</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Invia feedback</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Ancora nessun gioco qui</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Non hai ancora acquistato alcun gioco. Vai al negozio e dai un'occhiata.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Vai al negozio</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Non hai effettuato l'accesso</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Accedi per vedere i tuoi giochi</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Gioca</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Entra nel gioco</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Gioca con codice</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Caricamento</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Riprendi aggiornamento</translation>
    </message>
    <message>
        <source>started</source>
        <translation>In esecuzione</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Riprendi riparazione</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Installazione</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Ritirato</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Rimozione</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Gioco disponibile</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Apri il gioco a download completato</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Apri il gioco ad aggiornamento completato</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Download in corso, %1 min rimanenti.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Il gioco è in aggiornamento.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Dopo il controllo, accedi con il tuo account di gioco</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Dopo il controllo, accedi con il tuo numero di telefono</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Dopo il controllo, l'accesso avviene per impostazione predefinita con il numero di telefono</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Questo gioco è stato ritirato</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Gioco web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Mostra finestra principale</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Mostra altri risultati</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Nessun risultato trovato</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Ci sono ancora giochi in esecuzione. Uscendo dal client verranno chiusi. Uscire comunque?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Disconnesso</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Il gioco è stato ripristinato nella tua libreria</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Operazione riuscita</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Il mio account</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Cambia account</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Messaggi</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>È in corso l'estrazione dei file del gioco. Esci al termine.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>È in corso il download di un gioco dell'emulatore. Cambia account o esci al termine del download.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>L'emulatore del gioco si è interrotto per un errore. Avvia di nuovo il gioco.</translation>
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
        <translation>Su questo computer il set di istruzioni AVX non è attivo, quindi il gioco non può avviarsi. Continuare comunque?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Non continuare</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Il gioco si è arrestato più volte con DirectX 12. Avviarlo invece con DirectX 11?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Non cambiare</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Cambia</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Le edizioni rapida e standard possono coesistere. L'edizione standard è installata; installare anche quella rapida?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Le edizioni rapida e standard possono coesistere. L'edizione rapida è installata; installare anche quella standard?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Questo computer è abbastanza potente per l'edizione standard, con una grafica migliore. Passare a quella?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Questo computer è molto carico; l'edizione rapida è più fluida. Passare a quella?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Il percorso di installazione è troppo lungo. Scegli un'altra cartella di installazione.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Download del servizio di aggiornamento</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Non installare su un disco rigido: il gioco scatterà e caricherà lentamente.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Si consiglia un'unità a stato solido: veloce e fluida. Scegliere un'altra cartella?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Rimuovi dai preferiti</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Aggiungi amici</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Inserisci il nome del profilo o l'e-mail del tuo amico</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Aggiungi amico</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Richiesta inviata</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Siete amici</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Nessun utente corrisponde alla ricerca</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Copiato</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Richieste di amicizia</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Ancora nessuna richiesta</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Accetta</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Richiesta accettata</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Io</translation>
    </message>
    <message>
        <source>online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>In gioco</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 dispositivi online</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Profilo di gioco</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>In gioco</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Ultima versione</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Aggiornamento in corso</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Annulla aggiornamento</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Vuoi davvero annullare l'aggiornamento?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Download in corso</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>In pausa</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Installa</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Gioca</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Scansiona per accedere</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>In gioco</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Pulizia</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Livello delle risorse:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Riferimento hardware</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Spazio libero: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Risorse scelte:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Modalità stabile (se il gioco non si avvia)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Requisiti hardware inferiori</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Ho letto e accetto </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>l'accordo di gioco</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Il gioco è in download, attendi. Nel frattempo puoi </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>accedere subito</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Accedi a ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Scegli una cartella su un disco veloce</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Il tuo processore soddisfa i requisiti</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Account e impostazioni</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Riavvia per aggiornare ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Amici</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Segnala un problema</translation>
    </message>
</context>
</TS>
