<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>No se puede ejecutar</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Se ha detectado un programa en ejecución</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Los servidores abren en</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>El juego se está descargando. ¿Salir del launcher de todos modos?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Más juegos</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Más enlaces</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Tienda</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Mis juegos</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Descargando el índice</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Verificando archivos</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Preparando la descarga</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Comprobando los archivos del juego</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Verificando los archivos de actualización</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Preparando los archivos de reparación</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Reparando</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 está en ejecución. Ciérralo antes de iniciar este juego.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>¿Detener el juego ahora? Se perderá el progreso no guardado.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Detener juego</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>El juego de este dispositivo se cerró porque tu cuenta lo inició en otro dispositivo. Si no fuiste tú, cambia tu contraseña.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Tu cuenta está jugando a este juego en otro dispositivo. Si entras al juego aquí, el otro dispositivo saldrá de él. Si no fuiste tú, cambia tu contraseña.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Entrar al juego</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Cambiar contraseña</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Iniciar sesión escaneando</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Autorizado</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Error al iniciar sesión</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Abre el escáner del juego móvil %1 y escanea el código de abajo</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Cambiar a iniciar sesión con una cuenta de correo o de teléfono</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>La operación ha superado el tiempo de espera. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>El inicio de sesión ya no es válido</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Escanea el código de nuevo para iniciar sesión</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Escanear de nuevo</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Entrar al juego</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Iniciar sesión directamente con la cuenta del último escaneo</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Escanea para iniciar sesión con otra cuenta móvil</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Tras eliminarlo, el próximo inicio de sesión necesitará un nuevo escaneo. ¿Eliminar este registro?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Eliminar</translation>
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
        <translation>Volver a iniciar sesión</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>El inicio de sesión con código QR falló, quizá porque la autorización del teléfono caducó. Inicia sesión de nuevo en el teléfono y vuelve a escanear.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Tu procesador no admite AVX2, que este juego necesita.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Este juego debe instalarse en un disco de estado sólido. Elige una carpeta en uno.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Este juego necesita al menos 12 GB de memoria.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Este juego necesita un sistema operativo más reciente.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Este juego no admite tu procesador.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Este juego no admite tu tarjeta gráfica.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Ver requisitos</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Iniciar el juego directamente</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Este juego no está disponible en tu región.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Entendido</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Otro juego se está iniciando en el emulador. Espera a que haya iniciado.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>El emulador está ocupado con otro juego. Inténtalo de nuevo cuando haya terminado.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 se está ejecutando en el emulador. Ciérralo antes de iniciar %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Generando archivos</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Verificación de estudiante</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Tu condición de estudiante ha sido verificada</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Esta cuenta no puede probar este juego.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Solo los jugadores de prueba pueden jugar a este juego. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Inicia sesión</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Ver detalles</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Última cuenta con sesión iniciada</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Socio 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Socio 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Socio 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Socio 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Socio 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Socio 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Socio 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Socio 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Socio 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Socio 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Socio 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Cuenta Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Otra cuenta</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Cuenta Orlimar ligera</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Verificación del cliente del juego</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>¿Quieres verificar la integridad del paquete? (Este proceso puede tardar un poco, ten paciencia)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Verificación completada, los archivos están intactos.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Se han encontrado errores en los archivos del juego. Haz clic en confirmar para intentar solucionarlos. (Este proceso puede tardar un poco, ten paciencia)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Una vez iniciada la reparación, no la interrumpas hasta que termine; de lo contrario, es posible que el cliente del juego no se inicie correctamente.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>El cliente del juego se ha reparado correctamente.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>La reparación del cliente del juego ha fallado.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Espacio insuficiente (faltan %1). La reparación del cliente del juego ha fallado. Libera espacio en disco e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Reparar ahora</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Faltan algunos archivos del juego, por lo que la descarga no puede continuar. Repara los archivos del juego con la función de reparación y luego continúa.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>El juego se cerró de forma inesperada</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Quiero enviar comentarios</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Confirmar descarga</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Falta el componente de descarga. Reinstala el cliente e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Se agotó el tiempo de conexión</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>No hay suficiente espacio en disco</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>No se pudo crear la carpeta</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Se detectó una anomalía al verificar los archivos. Se recomienda desinstalar el juego y descargarlo de nuevo.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>El proceso de descarga se cerró de forma inesperada y la descarga se interrumpió. Haz clic en reintentar para continuar la descarga.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>CÓDIGO DE ERROR:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>La descarga del juego ha fallado. Código de error: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Error de lectura/escritura de archivos; es posible que quede un proceso del juego. Cierra el proceso del juego en el Administrador de tareas o reinicia el equipo y vuelve a intentarlo. Código de error: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>No se puede acceder a la carpeta de instalación del juego; la descarga se ha pausado. Consulta el tutorial y, tras obtener los permisos, continúa la descarga del juego.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>La verificación de la descarga ha fallado. Reinicia la descarga desde el cliente. Código de error: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>La versión actual es demasiado antigua. Actualiza a la última versión y vuelve a intentar la descarga.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>La comprobación del certificado ha fallado. Comprueba que la hora local sea correcta. Código de error: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>La instalación del motor del emulador ha fallado, código de error: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>La instalación del APK del juego móvil ha fallado, código de error: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>El motor del emulador no se pudo iniciar. Código de error: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Error de descarga (código de error %1). Comprueba la conexión de red y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Ver tutorial</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Descarga fallida</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Libera espacio en disco para continuar la instalación</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>no tiene espacio suficiente</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Necesario: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Espacio usado: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Se necesitan %1 adicionales de espacio en disco</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>El cliente no tiene permiso para acceder a esta carpeta. Elige otra ruta para descargar el juego.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Mejorar ahora</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Contactar con atención al cliente</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>El juego se bloqueó de forma inesperada, posiblemente por un controlador de tarjeta gráfica desactualizado. Se recomienda visitar el sitio web oficial de la tarjeta gráfica para actualizar a la última versión antes de seguir jugando. Si el juego sigue bloqueándose tras actualizar el controlador, contacta con nuestro equipo de atención al cliente.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Forzar salida</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Se ha detectado que todavía hay juegos en ejecución. Para cerrar sesión hay que salir de todos los juegos en ejecución. Puedes salir del juego manualmente tras cerrar esta ventana o hacer clic para forzar la salida.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Se ha detectado que todavía hay juegos en ejecución. Para cambiar de cuenta hay que salir de todos los juegos en ejecución. Puedes salir del juego manualmente tras cerrar esta ventana o hacer clic para forzar la salida.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Sin conexión a internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Error de conexión. Comprueba la configuración de red.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Descarga el juego antes de acceder al foro</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>La hora del sistema es incorrecta. Corrígela y actualiza la página.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>No hay descargas en este momento</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Se agotó el tiempo de descarga</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>No hay espacio suficiente en el emulador</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>No hay espacio suficiente en el disco</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>No se pudo crear la carpeta</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Falló la comprobación de archivos</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Falló la descarga</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Velocidad de descarga</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Velocidad del disco</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Plataforma</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interacciones</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Comentarios y atención al cliente</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Desinstalando</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Localizar juego</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Buscando el juego local…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Búsqueda correcta, juego encontrado: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Vincular juego</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Vinculación correcta</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Juego vinculado correctamente</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>No se encontró ningún juego local en esta carpeta; comprueba la ruta e inténtalo de nuevo</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>No se admite localizar juegos en esta carpeta. Selecciona otra carpeta e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>No se permite el acceso a esta carpeta. Concede el permiso e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>La versión de tu sistema operativo es demasiado antigua, &lt;a style='color:#F00;'&gt;puede que el juego no funcione correctamente&lt;/a&gt;. Actualiza tu sistema operativo (Windows 10 versión 1909.1350, Windows 10 2004.789 y 20H2.789 o posterior).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>CONTINUAR</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Aviso de actualización de versión</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>La versión del cliente está desactualizada. Actualiza a la última versión para ejecutar este juego.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Actualizar ahora</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Actualizando…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Estamos descargando la última versión. Aparecerá un aviso cuando termine la descarga.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Error de actualización</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>No hay suficiente espacio en disco. Libera espacio e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Ir al enlace</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>No volver a mostrar</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Eliminar amigo</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>¿Seguro que quieres eliminar a este amigo?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Eliminar amigo</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>¿Seguro que quieres cerrar sesión?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Vuelve a iniciar sesión</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Tu sesión ha caducado. Para proteger tu cuenta, vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Hemos detectado que tu contraseña ha cambiado. Para proteger tu cuenta, vuelve a iniciar sesión con la nueva contraseña.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Aviso de seguridad de la cuenta</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Se ha solicitado la eliminación de tu cuenta y se ha cerrado la sesión. Si quieres anular la solicitud de eliminación, vuelve a iniciar sesión.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Se inició sesión con tu cuenta desde otro lugar, por lo que se ha cerrado tu sesión. Vuelve a iniciar sesión. Si no fuiste tú, &lt;a href='%1' style='color:#42A9FF;'&gt;cambia tu contraseña&lt;/a&gt; lo antes posible.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Guía oficial del juego</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Mover la carpeta de instalación</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Ubicación actual</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Mover el contenido a</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Introduce una ruta de instalación</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Cambiar ubicación</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Moviendo el contenido de «%1»...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Se ha movido todo el contenido de «%1»</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>No se pudo mover el contenido de «%1», </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>código de error %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Deteniendo...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>no hay suficiente espacio libre en disco</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>no hay suficiente espacio libre en disco o en la caché de la unidad del sistema</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>No se ha indicado ninguna carpeta. Elige una carpeta.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>La carpeta nueva y la actual son la misma. Elige otra carpeta.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>El cliente no puede escribir en esta carpeta. Elige otra carpeta.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Esta carpeta no es válida. Introduce una carpeta válida.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Esta carpeta no está vacía. Elige otra carpeta.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (espacio insuficiente)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>La ruta de instalación no puede contener los siguientes caracteres: .,;{}?&amp;*"&lt;&gt;|%#@^. Elige otra ruta de instalación.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Comprueba la configuración del proxy, del cortafuegos y de DNS (consulta las &lt;a href="local://faq" style='color:#42A9FF;'&gt;preguntas frecuentes&lt;/a&gt;). Si el problema continúa, envíanos tus comentarios con el botón de abajo.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Enviar comentarios</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Seleccionar la carpeta de descarga del juego</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Seleccionar ubicación de instalación</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Todos los juegos móviles se instalan en la carpeta del motor del emulador; no se puede cambiar.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>La ruta de instalación solo puede contener letras inglesas y números; vuelve a seleccionarla.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>No se pudo crear la carpeta del juego. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>La carpeta de instalación no es válida. Elige otra carpeta para la instalación.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Notificación</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>La ruta de instalación es demasiado larga (supera los %1 caracteres). Elige otra ruta de instalación.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>En esta ruta ya existe una carpeta con el nombre %1. Si continúas con la instalación, es posible que el juego no se inicie correctamente.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>En la ruta de instalación existe una carpeta llamada vorm. Si continúas, se eliminará todo su contenido antes de instalar. ¿Sobrescribirla?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Necesario: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Disponible: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Libera algo de espacio en disco.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Se está descargando otro juego del emulador. Este empezará cuando termine.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>El emulador necesita una actualización. Cierra primero el juego del emulador en ejecución.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>El emulador necesita una actualización, que no se puede descargar mientras se ejecuta un juego del emulador. Cierra primero el juego.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>El editor está en ejecución. Ciérralo antes de actualizar el juego.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>El juego está ocupado. Se desinstalará en cuanto termine.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>¿Seguro que quieres desinstalar?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Esta acción podría eliminar el juego de tu sistema</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>¿Seguro que quieres ocultar este juego?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Los juegos ocultos se pueden encontrar de nuevo en Ajustes.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Diagnóstico de red</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Ajustes del juego</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>El juego tiene una actualización; actualízalo antes de repararlo.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Es posible que el bloqueo se deba a archivos del juego dañados. Se comprobarán los archivos.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>El juego está instalado en la raíz de una unidad; desinstalarlo podría dañar otros archivos. Contacta con atención al cliente.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>El juego se ha bloqueado</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Es posible que tu controlador gráfico esté desactualizado. Actualízalo.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Abrir la carpeta del juego</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Ver capturas de pantalla</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Abrir otra instancia</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Ocultar este juego</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Reparar juego</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>No se encontró la carpeta del juego.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Versión: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Última versión: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Mi versión: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Hay una descarga en curso. ¿Ejecutar el diagnóstico de red de todos modos?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Descargando el emulador</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Descargando el paquete del juego</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>El juego se detuvo de forma inesperada en el emulador. ¿Reiniciarlo?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Otro programa está usando el motor del emulador. Ciérralo e inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Instalando el emulador…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Instalando el juego en el emulador…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>No hay mensajes</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Error al cargar</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Actualización completada</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Instalación completada</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Descarga completada</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>La carpeta elegida está en un disco duro, donde el juego puede ir lento. ¿Instalarlo en el disco de estado sólido?</translation>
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
        <translation>Tu prueba gratuita ha terminado.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Si quieres seguir jugando, ve a la tienda y compra el juego.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>COMPRAR JUEGO</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Pagar</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Iniciando sesión…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Sesión iniciada</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Error al iniciar sesión; inténtalo más tarde.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Completa el inicio de sesión en tu navegador.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Juegos ocultos</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Dejar de ocultar</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Cambiar idioma</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>El cambio de idioma requiere reiniciar para surtir efecto</translation>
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
        <translation>Idioma</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Permitir que otros usuarios me encuentren por nombre o cuenta de correo</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Ejecutar al iniciar el equipo</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Registros del cliente</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Al cerrar la ventana</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Crear el archivo QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Eliminar cuenta</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Subida en curso; no salgas de esta página para que se complete</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Limitar la velocidad</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(haz clic abajo para cambiar la velocidad)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Ajustes de descarga</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Amigos</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Ocultar el estado en línea</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>La operación ha fallado</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Otros ajustes</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Solo amigos</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Quién puede ver mi perfil de juego</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>General</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Amigos</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Activar las notificaciones de escritorio</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Empezar a subir los registros</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>El registro de problemas no contiene información personal sensible y solo se usa para resolver problemas</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Derechos de autor de terceros</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Ocultar el estado a todos los usuarios</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Ocultar a los amigos</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Minimizar a la bandeja</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Ocultar a quienes no son amigos</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Subir registros</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Subida completada</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Subiendo</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Acuerdo de usuario</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Versión </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Ver juegos ocultos</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Ver registros del cliente</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Hay una nueva versión disponible, actualiza ahora</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(márcalo si la ventana del cliente parpadea en verde)</translation>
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
        <translation>Edición</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Carpeta de instalación</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Para tarjetas gráficas antiguas</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Este juego se ejecuta en el emulador de Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Administrar</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Herramienta de diagnóstico de red</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Haz clic en el botón para iniciar el diagnóstico ahora</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Comprobando</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnóstico completado, &lt;span style='color:#13C26B; '&gt;resultados normales&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnóstico completado, &lt;span style='color:#E5454D; '&gt;hay %1 anomalías&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Si la descarga sigue fallando, te recomendamos usar la herramienta «sonda del navegador» de abajo para seguir comprobando</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Sonda del navegador</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Enviar comentarios</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Aún no hay juegos aquí</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Todavía no has comprado ningún juego. Visita la tienda y échale un vistazo.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Ir a la tienda</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>No has iniciado sesión</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Inicia sesión para ver tus juegos</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Jugar</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Entrar al juego</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Jugar con código</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Reanudar actualización</translation>
    </message>
    <message>
        <source>started</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Reanudar reparación</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Retirado</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Quitando</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Tu juego ya salió</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Abrir el juego al terminar la descarga</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Abrir el juego al terminar la actualización</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Descargando, quedan %1 min.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>El juego se está actualizando.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Tras la comprobación, inicia sesión con tu cuenta del juego</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Tras la comprobación, inicia sesión con tu número de teléfono</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Tras la comprobación, se inicia sesión con el número de teléfono por defecto</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Este juego ha sido retirado</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Juego web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Mostrar ventana principal</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Ver más resultados</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>No se encontraron resultados</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Todavía hay juegos en ejecución. Al salir del cliente se cerrarán. ¿Salir de todos modos?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Sesión cerrada</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>El juego se ha restaurado en tu biblioteca</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Operación realizada correctamente</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Mi cuenta</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Cambiar de cuenta</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Se están extrayendo archivos del juego. Cierra sesión cuando termine.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Se está descargando un juego del emulador. Cambia de cuenta o cierra sesión cuando termine la descarga.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>El emulador del juego se detuvo por un error. Vuelve a iniciar el juego.</translation>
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
        <translation>Este equipo no tiene activado el conjunto de instrucciones AVX, por lo que el juego no puede iniciarse. ¿Continuar de todos modos?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>No continuar</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>El juego se ha bloqueado varias veces con DirectX 12. ¿Iniciarlo con DirectX 11?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>No cambiar</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Cambiar</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Las ediciones rápida y estándar pueden convivir. La edición estándar ya está instalada; ¿instalar también la edición rápida?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Las ediciones rápida y estándar pueden convivir. La edición rápida ya está instalada; ¿instalar también la edición estándar?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Este equipo es lo bastante potente para la edición estándar, que se ve mejor. ¿Cambiar a ella?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Este equipo tiene mucha carga; la edición rápida funciona con más fluidez. ¿Cambiar a ella?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>La ruta de instalación es demasiado larga. Elige otra carpeta de instalación.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Descargando el servicio de actualización</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Por favor, no lo instales en un disco duro: el juego irá a tirones y cargará despacio.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Se recomienda un disco de estado sólido: rápido y fluido. ¿Elegir otra carpeta?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Añadir amigos</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Introduce el nombre de perfil o el correo de tu amigo</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Añadir amigo</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Solicitud enviada</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Ya sois amigos</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>No hay usuarios que coincidan con tu búsqueda</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Solicitudes de amistad</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Aún no hay solicitudes</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Solicitud aceptada</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Yo</translation>
    </message>
    <message>
        <source>online</source>
        <translation>En línea</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Jugando</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>En línea</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 dispositivos en línea</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Perfil de juego</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Jugando</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Última versión</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Actualizando</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Cancelar actualización</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>¿Seguro que quieres cancelar el proceso de actualización?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Buscando actualizaciones</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Jugar</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Escanear para iniciar sesión</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Jugando</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Limpiando</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Estándar de recursos:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Referencia de hardware</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Espacio libre: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Recursos elegidos:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Modo estable (si el juego no se inicia)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Requisitos de hardware menores</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>He leído y acepto </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>el acuerdo del juego</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>El juego se está descargando, espera. Mientras tanto puedes </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>iniciar sesión ya</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Iniciar sesión en ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Elige una carpeta en un disco rápido</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Tu procesador cumple los requisitos</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Cuenta y ajustes</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Reinicia para actualizar ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Amigos</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Comentarios</translation>
    </message>
</context>
</TS>
