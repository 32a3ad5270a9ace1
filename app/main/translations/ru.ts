<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Не удается запустить</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Обнаружена запущенная программа</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Серверы откроются через</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Игра загружается. Всё равно выйти из лаунчера?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Другие игры</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Другие ссылки</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Магазин</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Мои игры</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Загрузка индекса</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Проверка файлов</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Приостановлено</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Подготовка загрузки</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Проверка файлов игры</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Проверка файлов обновления</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Подготовка файлов восстановления</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Восстановление</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 запущена. Закройте её перед запуском этой игры.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Остановить игру сейчас? Несохранённый прогресс будет потерян.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Остановить игру</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Игра на этом устройстве была закрыта, потому что ваша учётная запись запустила её на другом устройстве. Если это были не вы, смените пароль.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Ваша учётная запись играет в эту игру на другом устройстве. Если войти в игру здесь, другое устройство выйдет из неё. Если это были не вы, смените пароль.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Войти в игру</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Сменить пароль</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Вход по сканированию</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Авторизовано</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Не удалось войти</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Откройте сканер мобильной игры %1 и отсканируйте код ниже</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Перейти ко входу по электронной почте или телефону</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>Время ожидания операции истекло. Повторите попытку.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>Вход больше не действителен</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Отсканируйте код снова, чтобы войти</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Сканировать снова</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Войти в игру</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Войти сразу с учётной записью последнего сканирования</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Отсканируйте, чтобы войти с другой мобильной учётной записью</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>После удаления для следующего входа потребуется новое сканирование. Удалить эту запись?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Удалить</translation>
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
        <translation>Войти снова</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>Не удалось войти по QR-коду, возможно, истекло время авторизации на телефоне. Войдите на телефоне снова, затем отсканируйте ещё раз.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Ваш процессор не поддерживает AVX2, необходимый для этой игры.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Эту игру нужно установить на твердотельный накопитель. Выберите папку на SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Этой игре нужно не менее 12 ГБ памяти.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Этой игре нужна более новая операционная система.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Эта игра не поддерживает ваш процессор.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Эта игра не поддерживает вашу видеокарту.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Системные требования</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Запустить игру сразу</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Эта игра недоступна в вашем регионе.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Понятно</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>В эмуляторе запускается другая игра. Подождите, пока она запустится.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>Эмулятор занят другой игрой. Повторите попытку, когда она завершится.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 запущена в эмуляторе. Закройте её перед запуском %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Установка</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Создание файлов</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Проверка студента</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Ваш статус студента подтверждён</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Эта учётная запись не может тестировать эту игру.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>В эту игру могут играть только тестировщики. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Войдите в систему</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Последняя учётная запись, выполнившая вход</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Партнёр 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Партнёр 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Партнёр 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Партнёр 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Партнёр 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Партнёр 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Партнёр 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Партнёр 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Партнёр 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Партнёр 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Партнёр 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Учётная запись Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Другая учётная запись</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Облегчённая учётная запись Orlimar</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Проверка игрового клиента</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Проверить целостность пакета? (Это может занять некоторое время, пожалуйста, подождите)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Проверка завершена, файлы в порядке.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>В файлах игры найдены ошибки. Нажмите «Подтвердить», чтобы попытаться их исправить. (Это может занять некоторое время, пожалуйста, подождите)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>После начала восстановления не прерывайте его до завершения, иначе игровой клиент может не запуститься.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Игровой клиент успешно восстановлен.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Не удалось восстановить игровой клиент.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Недостаточно места (нужно ещё %1). Не удалось восстановить игровой клиент. Освободите место на диске и повторите попытку.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Некоторые файлы игры отсутствуют, поэтому загрузку нельзя продолжить. Восстановите файлы игры функцией восстановления, затем продолжите.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Игра завершилась с ошибкой</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Хочу оставить отзыв</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Подтвердить загрузку</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Отсутствует компонент загрузки. Переустановите клиент и повторите попытку.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Время ожидания соединения истекло</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Недостаточно места на диске</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Не удалось создать папку</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>При проверке файлов обнаружена ошибка. Рекомендуется удалить игру и загрузить её заново.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Процесс загрузки завершился с ошибкой, и загрузка была прервана. Нажмите «Повторить», чтобы продолжить загрузку.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>КОД ОШИБКИ:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Не удалось загрузить игру. Код ошибки: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Ошибка чтения/записи файлов, вероятно, остался процесс игры. Завершите процесс игры в диспетчере задач или перезагрузите компьютер и повторите попытку. Код ошибки: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Нет доступа к папке установки игры; загрузка приостановлена. Ознакомьтесь с инструкцией и, получив права доступа, продолжите загрузку игры.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Не удалось проверить загрузку. Перезапустите загрузку в клиенте. Код ошибки: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>Текущая версия устарела. Обновитесь до последней версии и повторите загрузку.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Не удалось проверить сертификат. Проверьте, правильно ли установлено местное время. Код ошибки: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Не удалось установить движок эмулятора, код ошибки: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Не удалось установить APK мобильной игры, код ошибки: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Не удалось запустить движок эмулятора. Код ошибки: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Ошибка загрузки (код ошибки %1). Проверьте сетевое подключение и повторите попытку.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Смотреть инструкцию</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Отзыв</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Освободите место на диске, чтобы продолжить установку</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>недостаточно места</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Требуется: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Занято: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Требуется ещё %1 места на диске</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>У клиента нет доступа к этой папке. Выберите другой путь для загрузки игры.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Повысить сейчас</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Связаться со службой поддержки</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Игра неожиданно завершилась с ошибкой, возможно, из-за устаревшего драйвера видеокарты. Рекомендуется перед продолжением игры обновить драйвер до последней версии на официальном сайте производителя видеокарты. Если после обновления драйвера игра продолжает аварийно завершаться, обратитесь в нашу службу поддержки.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Принудительно закрыть</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Обнаружено, что игры всё ещё запущены. Для выхода из учётной записи нужно закрыть все запущенные игры. Вы можете закрыть игру вручную после закрытия этого окна или нажать, чтобы закрыть её принудительно.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Обнаружено, что игры всё ещё запущены. Для смены учётной записи нужно закрыть все запущенные игры. Вы можете закрыть игру вручную после закрытия этого окна или нажать, чтобы закрыть её принудительно.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Нет подключения к интернету</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Не удалось подключиться. Проверьте настройки сети.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Загрузите игру, прежде чем заходить на форум</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>Системное время неверно. Исправьте его и обновите страницу.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Сейчас загрузок нет</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Время загрузки истекло</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Недостаточно места в эмуляторе</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Недостаточно места на диске</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Не удалось создать папку</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Проверка файлов не пройдена</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Ошибка загрузки</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Скорость загрузки</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Скорость диска</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Платформа</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Взаимодействия</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Отзывы и служба поддержки</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Найти игру</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Поиск локальной игры…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Поиск выполнен, найдена игра: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Привязать игру</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Выбрать папку</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Привязка выполнена</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Игра успешно привязана</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>В этой папке не найдено локальной игры, проверьте путь и повторите попытку</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>В этой папке нельзя искать игры. Выберите другую папку и повторите попытку.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>Доступ к этой папке запрещён. Предоставьте доступ и повторите попытку.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>Версия вашей операционной системы устарела, &lt;a style='color:#F00;'&gt;игра может работать неправильно&lt;/a&gt;. Обновите операционную систему (Windows 10 версии 1909.1350, Windows 10 2004.789 и 20H2.789 или новее).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>ПРОДОЛЖИТЬ</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Уведомление об обновлении версии</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>Версия клиента устарела. Обновитесь до последней версии, чтобы запустить эту игру.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Обновить сейчас</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Обновление…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Загружаем для вас последнюю версию. По завершении загрузки появится уведомление.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Не удалось обновить</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Недостаточно места на диске. Освободите место и повторите попытку.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Перейти по ссылке</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Удалить из друзей</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Вы уверены, что хотите удалить этого друга?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Удалить из друзей</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Вы уверены, что хотите выйти?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Войдите снова</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Срок действия сеанса истёк. Для безопасности вашей учётной записи войдите снова.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Мы обнаружили, что ваш пароль был изменён. Для безопасности вашей учётной записи войдите снова с новым паролем.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Уведомление о безопасности учётной записи</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Для вашей учётной записи запрошено удаление, и вы вышли из системы. Чтобы отменить запрос на удаление, войдите снова.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>В вашу учётную запись выполнен вход из другого места, поэтому вы вышли из системы. Войдите снова. Если это были не вы, как можно скорее &lt;a href='%1' style='color:#42A9FF;'&gt;смените пароль&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Официальное руководство</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Переместить папку установки</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Текущее расположение</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Переместить содержимое в</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Введите путь установки</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Изменить расположение</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Перемещение содержимого «%1»...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Всё содержимое «%1» перемещено</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Не удалось переместить содержимое «%1», </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>код ошибки %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Остановка...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Остановлено</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>недостаточно свободного места на диске</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>недостаточно свободного места на диске или в кэше системного диска</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Папка не указана. Выберите папку.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>Новая и текущая папки совпадают. Выберите другую папку.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Клиент не может записывать в эту папку. Выберите другую папку.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Эта папка недействительна. Введите действительную папку.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Эта папка не пуста. Выберите другую папку.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (недостаточно места)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Путь установки не может содержать следующие символы: .,;{}?&amp;*"&lt;&gt;|%#@^. Выберите другой путь установки.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Проверьте настройки прокси, брандмауэра и DNS (см. &lt;a href="local://faq" style='color:#42A9FF;'&gt;часто задаваемые вопросы&lt;/a&gt;). Если проблема сохраняется, отправьте нам отзыв кнопкой ниже.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Отправить отзыв</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Выберите папку загрузки игры</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Выберите место установки</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Все мобильные игры устанавливаются в папку движка эмулятора; это нельзя изменить.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Путь установки может содержать только английские буквы и цифры, выберите заново.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Не удалось создать папку игры. Повторите попытку.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>Папка установки недействительна. Выберите другую папку для установки.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Путь установки слишком длинный (более %1 символов). Выберите другой путь установки.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>В этом пути уже есть папка с именем %1. Если продолжить установку, игра может не запуститься.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>В пути установки есть папка с именем vorm. Если продолжить, перед установкой всё её содержимое будет удалено. Перезаписать её?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Требуется: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Доступно: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Освободите место на диске.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Загружается другая игра эмулятора. Эта начнётся после её завершения.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>Эмулятору нужно обновление. Сначала закройте запущенную игру эмулятора.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>Эмулятору нужно обновление, которое нельзя загрузить, пока запущена игра эмулятора. Сначала закройте игру.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>Редактор запущен. Закройте его перед обновлением игры.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Игра занята. Она будет удалена, как только завершит работу.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Вы уверены, что хотите удалить?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Это действие может удалить игру из вашей системы</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Вы уверены, что хотите скрыть эту игру?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Скрытые игры можно снова найти в настройках.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Диагностика сети</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Настройки игры</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Для игры есть обновление; обновите её перед восстановлением.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Сбой мог быть вызван повреждёнными файлами игры. Файлы будут проверены.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Игра установлена в корень диска; её удаление может повредить другие файлы. Обратитесь в службу поддержки.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Игра аварийно завершилась</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Возможно, драйвер видеокарты устарел. Обновите его.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Открыть папку игры</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Просмотреть скриншоты</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Открыть ещё один экземпляр</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Скрыть эту игру</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Восстановить игру</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Папка игры не найдена.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Версия: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Последняя версия: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Моя версия: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Идёт загрузка. Всё равно запустить диагностику сети?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Загрузка эмулятора</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Загрузка пакета игры</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Игра неожиданно остановилась в эмуляторе. Перезапустить её?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Перезапустить</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Другая программа использует движок эмулятора. Закройте её и повторите попытку.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Установка эмулятора…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Установка игры в эмулятор…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Нет сообщений</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Не удалось загрузить</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Обновление завершено</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Установка завершена</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Загрузка завершена</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>Выбранная папка находится на жёстком диске, где игра может работать медленно. Установить её на SSD?</translation>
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
        <translation>Ваш бесплатный пробный период закончился.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Чтобы продолжить играть, перейдите в магазин и купите игру.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>КУПИТЬ ИГРУ</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Оплата</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Выполняется вход…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Вход выполнен</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Не удалось войти, повторите попытку позже.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Завершите вход в браузере.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Скрытые игры</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Больше не скрывать</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Перезапустить</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Выбрать папку</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Смена языка</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Чтобы смена языка вступила в силу, нужен перезапуск</translation>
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
        <translation>Язык</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Разрешить другим пользователям находить меня по имени или адресу электронной почты</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Запускать при включении компьютера</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Журналы клиента</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>При закрытии окна</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Создать файл QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Удалить учётную запись</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Идёт загрузка. Не покидайте эту страницу, чтобы она завершилась успешно</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Ограничить скорость</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(нажмите ниже, чтобы изменить скорость)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Настройки загрузки</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Друзья</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Скрывать статус в сети</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Не удалось выполнить операцию</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Другие настройки</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Только друзья</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Кто может видеть мой игровой профиль</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Друзья</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Включить уведомления на рабочем столе</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Начать загрузку журналов</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Журнал проблем не содержит конфиденциальных личных данных и используется только для устранения неполадок</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Авторские права третьих лиц</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Скрывать статус от всех пользователей</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Скрывать от друзей</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Свернуть в трей</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Скрывать от тех, кто не в друзьях</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Загрузить журналы</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Загружено</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Пользовательское соглашение</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Версия </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Показать скрытые игры</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Просмотреть журналы клиента</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Доступна новая версия, обновитесь сейчас</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(отметьте, если окно клиента мигает зелёным)</translation>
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
        <translation>Издание</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Пакет</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Папка установки</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Для старых видеокарт</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Эта игра работает в эмуляторе Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Установка</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Средство диагностики сети</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Нажмите кнопку, чтобы сразу начать проверку</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Проверка завершена, &lt;span style='color:#13C26B; '&gt;результаты в норме&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Проверка завершена, &lt;span style='color:#E5454D; '&gt;обнаружено аномалий: %1&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Если загрузка по-прежнему не работает, рекомендуем воспользоваться инструментом «Проверка в браузере» ниже</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Проверка в браузере</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Отправить отзыв</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Здесь пока нет игр</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Вы ещё не купили ни одной игры. Загляните в магазин.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>В магазин</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Вы не вошли в систему</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Войдите, чтобы увидеть свои игры</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Играть</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Войти в игру</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Играть по коду</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Продолжить обновление</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Запущена</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Продолжить восстановление</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Установка</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Снята</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Игра вышла</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Открыть игру после загрузки</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Открыть игру после обновления</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Загрузка, осталось %1 мин.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Игра обновляется.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>После проверки войдите с игровой учётной записью</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>После проверки войдите по номеру телефона</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>После проверки по умолчанию выполняется вход по номеру телефона</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Эта игра снята с публикации</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Веб-игра</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Показать главное окно</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Показать больше результатов</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Игры ещё запущены. При выходе из клиента они будут закрыты. Всё равно выйти?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Вы вышли из аккаунта</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Игра восстановлена в вашей библиотеке</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Операция выполнена</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Мой аккаунт</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Сменить аккаунт</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Идёт распаковка файлов игры. Выйдите из аккаунта после её завершения.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Загружается игра для эмулятора. Смените аккаунт или выйдите после завершения загрузки.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>Эмулятор игры остановился из-за ошибки. Запустите игру снова.</translation>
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
        <translation>На этом компьютере не включён набор инструкций AVX, поэтому игра не запустится. Всё равно продолжить?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Не продолжать</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Игра несколько раз аварийно завершилась с DirectX 12. Запустить с DirectX 11?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Не переключать</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Переключить</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Быстрая и стандартная версии могут стоять рядом. Стандартная версия установлена; установить и быструю?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Быстрая и стандартная версии могут стоять рядом. Быстрая версия установлена; установить и стандартную?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Этот компьютер достаточно мощный для стандартной версии с лучшей графикой. Переключиться?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Этот компьютер сильно нагружен; быстрая версия работает плавнее. Переключиться?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Путь установки слишком длинный. Выберите другую папку установки.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Загрузка службы обновлений</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Пожалуйста, не устанавливайте на жёсткий диск: игра будет подтормаживать и долго загружаться.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Рекомендуется SSD: быстро и плавно. Выбрать другую папку?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Удалить из избранного</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Добавить друзей</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Введите имя профиля или e-mail друга</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Добавить в друзья</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Запрос отправлен</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Вы друзья</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Нет пользователей, соответствующих запросу</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Заявки в друзья</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Заявок пока нет</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Заявка принята</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Я</translation>
    </message>
    <message>
        <source>online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>В игре</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>В сети на %1 устройствах</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Игровой профиль</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Играет</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Последняя версия</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Отмена обновления</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Вы уверены, что хотите отменить обновление?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Приостановлено</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Играть</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Войти по QR-коду</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>В игре</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Очистка</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Набор ресурсов:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Требования к системе</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Свободно: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Выбранные ресурсы:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Стабильный режим (если игра не запускается)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Ниже требования к оборудованию</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Я прочитал и принимаю </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>игровое соглашение</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Игра загружается, подождите. А пока можно </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>войти заранее</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Войти в ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Выберите папку на быстром диске</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Ваш процессор соответствует требованиям</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Учётная запись и настройки</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Перезапустите, чтобы обновить ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Друзья</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Обратная связь</translation>
    </message>
</context>
</TS>
