<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ms">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Tidak dapat dijalankan</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Program yang sedang berjalan telah dikesan</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Pelayan dibuka dalam</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Permainan sedang dimuat turun. Keluar dari pelancar juga?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Petua</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Sahkan</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Lagi</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Lagi permainan</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Lagi pautan</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Kemas kini</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Log masuk</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Kedai</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Permainan saya</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Memuat turun indeks</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Memuat turun</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Mengesahkan fail</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Dijeda</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Menyediakan muat turun</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Menyemak fail permainan</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Mengesahkan fail kemas kini</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Menyediakan fail pembaikan</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Membaiki</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 sedang berjalan. Tutupnya sebelum anda memulakan permainan ini.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Hentikan permainan sekarang? Kemajuan yang belum disimpan akan hilang.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Hentikan permainan</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Permainan pada peranti ini ditutup kerana akaun anda memulakannya pada peranti lain. Jika ini bukan anda, tukar kata laluan anda.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Akaun anda sedang bermain permainan ini pada peranti lain. Masuk ke permainan di sini akan mengeluarkan peranti lain daripadanya. Jika ini bukan anda, tukar kata laluan anda.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Masuk permainan</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Tukar kata laluan</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Log masuk dengan imbasan</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Dibenarkan</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Log masuk gagal</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Buka pengimbas permainan mudah alih %1 dan imbas kod di bawah</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Tukar kepada log masuk dengan akaun e-mel atau telefon</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>Operasi telah tamat masa. Sila cuba lagi.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>Log masuk tidak lagi sah</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Imbas kod sekali lagi untuk log masuk</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Imbas semula</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Masuk ke permainan</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Log masuk terus dengan akaun imbasan terakhir</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Imbas untuk log masuk dengan akaun mudah alih lain</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Selepas dipadam, log masuk seterusnya memerlukan imbasan baharu. Padam rekod ini?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Padam</translation>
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
        <translation>Log masuk semula</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>Log masuk kod QR gagal, mungkin kerana kebenaran pada telefon telah tamat masa. Log masuk semula pada telefon, kemudian imbas semula.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Pemproses anda tidak menyokong AVX2, yang diperlukan oleh permainan ini.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Permainan ini mesti dipasang pada SSD. Sila pilih folder pada SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Permainan ini memerlukan sekurang-kurangnya 12 GB memori.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Permainan ini memerlukan sistem pengendalian yang lebih baharu.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Permainan ini tidak menyokong pemproses anda.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Permainan ini tidak menyokong kad grafik anda.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Lihat keperluan</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Mulakan permainan terus</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Permainan ini tidak tersedia di rantau anda.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Faham</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Permainan lain sedang dimulakan dalam emulator. Sila tunggu sehingga ia bermula.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>Emulator sibuk dengan permainan lain. Cuba lagi apabila ia selesai.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 sedang berjalan dalam emulator. Tutupnya sebelum anda memulakan %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Memasang</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Menjana fail</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Pengesahan pelajar</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Status pelajar anda telah disahkan</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Akaun ini tidak boleh menguji permainan ini.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Hanya pemain ujian boleh bermain permainan ini. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Sila log masuk</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Lihat butiran</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Akaun terakhir yang log masuk</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Rakan kongsi 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Rakan kongsi 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Rakan kongsi 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Rakan kongsi 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Rakan kongsi 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Rakan kongsi 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Rakan kongsi 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Rakan kongsi 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Rakan kongsi 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Rakan kongsi 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Rakan kongsi 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Akaun Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Akaun lain</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Akaun Orlimar ringan</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Pengesahan klien permainan</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Adakah anda mahu mengesahkan keutuhan pakej? (Proses ini mungkin mengambil masa, sila bersabar)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Pengesahan selesai, fail utuh.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Ralat ditemui dalam fail permainan, klik butang sahkan untuk cuba membaikinya. (Proses ini mungkin mengambil masa, sila bersabar)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Setelah proses pembaikan bermula, jangan ganggu sehingga selesai, jika tidak klien permainan mungkin tidak bermula dengan betul.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Abaikan</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Pembaikan klien permainan berjaya.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Pembaikan klien permainan gagal.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Ruang tidak mencukupi (perlu %1 lagi). Pembaikan klien permainan gagal. Sila kosongkan ruang cakera dan cuba lagi.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Baiki sekarang</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Sebahagian fail permainan hilang, jadi muat turun tidak dapat diteruskan. Sila baiki fail permainan dengan fungsi pembaikan permainan, kemudian teruskan.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Permainan keluar secara tidak normal</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Saya mahu memberi maklum balas</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Sahkan muat turun</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Komponen muat turun tiada. Sila pasang semula klien dan cuba lagi.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Sambungan tamat masa</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Ruang cakera tidak mencukupi</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Gagal mencipta folder</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Keanehan ditemui selepas mengesahkan fail. Disyorkan untuk menyahpasang permainan dan memuat turunnya semula.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Proses muat turun keluar secara tidak normal dan muat turun terganggu. Klik cuba semula untuk meneruskan muat turun.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>KOD RALAT:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Muat turun permainan gagal. Kod ralat: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Ralat baca/tulis fail, mungkin proses permainan masih tertinggal. Sila tutup proses permainan dalam Pengurus Tugas atau mulakan semula komputer dan cuba lagi. Kod ralat: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Folder pemasangan permainan tidak dapat diakses; muat turun telah dijeda. Sila lihat tutorial dan, selepas mendapat kebenaran, teruskan memuat turun permainan.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Pengesahan muat turun gagal. Sila mulakan semula muat turun daripada klien. Kod ralat: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>Versi semasa terlalu lama. Sila naik taraf ke versi terkini dan cuba muat turun semula.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Semakan sijil gagal. Sila pastikan masa tempatan ditetapkan dengan betul. Kod ralat: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Pemasangan enjin emulator gagal, kod ralat: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Pemasangan APK permainan mudah alih gagal, kod ralat: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Enjin emulator gagal dimulakan. Kod ralat: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Ralat muat turun (kod ralat %1). Sila semak sambungan rangkaian dan cuba lagi.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Ralat tidak diketahui</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Lihat tutorial</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Cuba lagi</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Maklum balas</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Muat turun gagal</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Sila kosongkan sedikit ruang cakera untuk meneruskan pemasangan</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>tidak mempunyai ruang yang mencukupi</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Diperlukan: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Ruang digunakan: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Tambahan %1 ruang cakera diperlukan</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>Klien tidak mempunyai kebenaran untuk mengakses folder ini. Sila pilih laluan lain untuk memuat turun permainan.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Petua</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Naik taraf sekarang</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Hubungi khidmat pelanggan</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Permainan ranap secara tidak dijangka, mungkin disebabkan pemacu kad grafik yang lapuk. Disyorkan untuk melawat laman web rasmi kad grafik untuk menaik taraf ke versi terkini sebelum meneruskan permainan. Jika permainan masih ranap selepas pemacu dikemas kini, sila hubungi pasukan sokongan pelanggan kami.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Paksa keluar</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Dikesan masih ada permainan yang sedang berjalan. Log keluar memerlukan semua permainan yang berjalan ditutup. Anda boleh keluar dari permainan secara manual selepas menutup tetingkap ini, atau klik untuk paksa keluar.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Dikesan masih ada permainan yang sedang berjalan. Menukar akaun memerlukan semua permainan yang berjalan ditutup. Anda boleh keluar dari permainan secara manual selepas menutup tetingkap ini, atau klik untuk paksa keluar.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Tiada sambungan internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Sambungan gagal. Sila semak tetapan rangkaian anda.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Cuba semula</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Sila muat turun permainan sebelum mengakses forum</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>Masa sistem anda tidak betul. Sila betulkan dan muat semula halaman.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Memuatkan...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Muat turun</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Tiada muat turun buat masa ini</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Muat turun tamat masa</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Ruang dalam emulator tidak mencukupi</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Ruang cakera tidak mencukupi</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Tidak dapat mencipta folder</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Semakan fail gagal</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Muat turun gagal</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Kelajuan muat turun</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Kelajuan cakera</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interaksi</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Maklum balas dan khidmat pelanggan</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Nyahpasang</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Menyahpasang</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Cari permainan</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Mencari permainan tempatan…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Carian berjaya, permainan ditemui: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Pautkan permainan</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Pilih folder</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Pautan berjaya</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Permainan berjaya dipautkan</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>Tiada permainan tempatan ditemui dalam folder ini, sila semak laluan dan cuba lagi</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>Carian permainan tidak disokong dalam folder ini. Sila pilih folder lain dan cuba lagi.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>Akses ke folder ini tidak dibenarkan. Sila beri kebenaran dan cuba lagi.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>Versi sistem pengendalian anda terlalu lama, &lt;a style='color:#F00;'&gt;permainan mungkin tidak berjalan dengan betul&lt;/a&gt;. Sila kemas kini sistem pengendalian anda (Windows 10 versi 1909.1350, Windows 10 2004.789, dan 20H2.789 atau lebih baharu).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>TERUSKAN</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Notis kemas kini versi</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>Versi klien sudah lapuk. Sila kemas kini ke versi terkini untuk menjalankan permainan ini.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Kemas kini sekarang</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Mengemas kini…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Versi terkini sedang dimuat turun untuk anda. Gesaan akan muncul apabila muat turun selesai.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Kemas kini gagal</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Ruang cakera tidak mencukupi. Sila kosongkan ruang dan cuba lagi.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Pergi ke pautan</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Teruskan</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Jangan tunjukkan lagi</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Buang rakan</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Adakah anda pasti mahu membuang rakan ini?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Buang rakan</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Log keluar</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Adakah anda pasti mahu log keluar?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Log keluar</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Sila log masuk semula</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Sesi log masuk anda telah tamat. Untuk keselamatan akaun anda, sila log masuk semula.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Kami mengesan kata laluan anda telah ditukar. Untuk keselamatan akaun anda, sila log masuk semula dengan kata laluan baharu.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Peringatan keselamatan akaun</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Akaun anda telah dimohon untuk dibatalkan dan telah dilog keluar. Jika anda mahu menarik balik permohonan pembatalan, sila log masuk semula.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Akaun anda telah log masuk dari lokasi lain, jadi anda telah dilog keluar. Sila log masuk semula. Jika ini bukan anda, &lt;a href='%1' style='color:#42A9FF;'&gt;tukar kata laluan anda&lt;/a&gt; secepat mungkin.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Panduan rasmi permainan</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Pindahkan folder pemasangan</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Lokasi semasa</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Pindahkan kandungan ke</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Lihat</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Masukkan laluan pemasangan</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Pindahkan</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Tukar lokasi</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Memindahkan kandungan "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Semua kandungan "%1" telah dipindahkan</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Gagal memindahkan kandungan "%1", </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>kod ralat %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Menghentikan...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Dihentikan</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>ruang cakera kosong tidak mencukupi</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>ruang cakera kosong atau ruang cache pemacu sistem tidak mencukupi</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Tiada folder diberikan. Sila pilih folder.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>Folder baharu dan folder semasa adalah sama. Sila pilih folder lain.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Klien tidak boleh menulis ke folder ini. Sila pilih folder lain.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Folder ini tidak sah. Sila masukkan folder yang sah.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Folder ini tidak kosong. Sila pilih folder lain.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (ruang tidak mencukupi)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Laluan pemasangan tidak boleh mengandungi aksara berikut: .,;{}?&amp;*"&lt;&gt;|%#@^. Sila pilih laluan pemasangan lain.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Sila semak tetapan proksi, tembok api dan DNS anda (lihat &lt;a href="local://faq" style='color:#42A9FF;'&gt;Soalan Lazim&lt;/a&gt;). Jika masalah berterusan, hantar maklum balas kepada kami dengan butang di bawah.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Hantar maklum balas</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Pilih folder muat turun permainan</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Pilih lokasi pemasangan</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Semak imbas</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Pasang</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Setiap permainan mudah alih dipasang dalam folder enjin emulator; ia tidak boleh ditukar.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Laluan pemasangan hanya boleh mengandungi huruf Inggeris dan nombor, sila pilih semula.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Gagal mencipta folder permainan. Sila cuba lagi.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>Direktori pemasangan tidak sah. Sila pilih direktori lain untuk pemasangan.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Pemberitahuan</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Laluan pemasangan terlalu panjang (melebihi %1 aksara). Sila pilih laluan pemasangan lain.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>Terdapat folder dengan nama yang sama %1 dalam laluan ini. Meneruskan pemasangan mungkin menyebabkan permainan bermula secara tidak normal.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Folder bernama vorm wujud dalam laluan pemasangan. Meneruskan akan memadam semua kandungannya sebelum pemasangan. Tulis ganti?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Sahkan</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Diperlukan: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Tersedia: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Sila kosongkan sedikit ruang cakera.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Ya</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Tidak</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Permainan emulator lain sedang dimuat turun. Permainan ini akan bermula apabila ia selesai.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>Emulator perlu dikemas kini. Tutup permainan emulator yang sedang berjalan dahulu.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>Emulator perlu dikemas kini, tetapi kemas kini tidak boleh dimuat turun semasa permainan emulator berjalan. Tutup permainan dahulu.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>Editor sedang berjalan. Tutupnya sebelum mengemas kini permainan.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Nyahpasang</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Permainan sedang sibuk. Ia akan dinyahpasang sebaik sahaja selesai.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Adakah anda pasti mahu menyahpasang?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Tindakan ini mungkin memadam permainan daripada sistem anda</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Adakah anda pasti mahu menyembunyikan permainan ini?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Permainan tersembunyi boleh ditemui semula di bawah Tetapan.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Sembunyikan</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Diagnosis rangkaian</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Tetapan permainan</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Permainan mempunyai kemas kini; kemas kininya sebelum membaiki.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Ranap mungkin disebabkan oleh fail permainan yang rosak. Fail akan disemak.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Permainan dipasang di akar pemacu; menyahpasangnya boleh merosakkan fail lain. Sila hubungi khidmat pelanggan.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Permainan ranap</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Pemacu grafik anda mungkin sudah lapuk. Sila kemas kininya.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Buka folder permainan</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Lihat tangkapan skrin</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Buka satu lagi tika</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Sembunyikan permainan ini</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Baiki permainan</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Folder permainan tidak ditemui.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Nyahpasang</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Versi: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Versi terkini: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Versi saya: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Muat turun sedang berjalan. Jalankan diagnosis rangkaian juga?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Memuat turun emulator</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Memuat turun pakej permainan</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Permainan berhenti secara tidak dijangka dalam emulator. Mulakan semula?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Mulakan semula</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Program lain sedang menggunakan enjin emulator. Tutupnya dan cuba lagi.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Memasang emulator…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Memasang permainan ke dalam emulator…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Tiada mesej</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Gagal dimuatkan</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Kemas kini selesai</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Pemasangan selesai</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Muat turun selesai</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>Folder yang dipilih berada pada cakera keras, di mana permainan mungkin berjalan perlahan. Pasang pada SSD sebaliknya?</translation>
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
        <translation>Percubaan percuma anda telah tamat.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Jika anda mahu terus bermain, sila pergi ke kedai dan beli permainan ini.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>BELI PERMAINAN</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Bayar</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Sedang log masuk…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Telah log masuk</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Log masuk gagal, sila cuba lagi kemudian.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Gunakan pelayar anda untuk melengkapkan log masuk.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Permainan tersembunyi</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Buang daripada tersembunyi</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Mulakan semula</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Pilih folder</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Tukar bahasa</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Perubahan bahasa memerlukan mula semula untuk berkuat kuasa</translation>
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
        <translation>Bahasa</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Benarkan pengguna lain mencari saya melalui nama atau akaun e-mel</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Keutamaan</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Jalankan apabila komputer dihidupkan</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Log klien</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Apabila menutup tetingkap</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Cipta fail QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Padam akaun</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Sedang memuat naik, jangan keluar dari halaman ini untuk memastikan kejayaan</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Hadkan kelajuan</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(klik di bawah untuk menukar kelajuan)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Tetapan muat turun</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Rakan</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Sembunyikan status dalam talian</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Operasi gagal</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Tetapan lain</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Dasar Privasi</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Semua orang</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Rakan sahaja</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Siapa boleh melihat profil permainan saya</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Umum</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Rakan</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Tetapan</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Dayakan pemberitahuan desktop</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Mula memuat naik log</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Log masalah tidak mengandungi maklumat peribadi yang sensitif dan hanya digunakan untuk penyelesaian masalah</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Hak cipta pihak ketiga</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Sembunyikan status daripada semua pengguna</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Sembunyikan daripada rakan</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Minimumkan ke dulang</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Sembunyikan daripada bukan rakan</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Muat naik log</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Muat naik berjaya</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Memuat naik</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Perjanjian Pengguna</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Versi </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Lihat permainan tersembunyi</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Lihat log klien</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Versi baharu kini tersedia, kemas kini sekarang</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(tandakan ini jika tetingkap klien berkelip hijau)</translation>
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
        <translation>Edisi</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Pakej</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Folder pemasangan</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Untuk kad grafik lama</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Permainan ini berjalan dalam emulator Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Memasang</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Mula</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Urus</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Alat Pengesanan Rangkaian</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Klik butang untuk memulakan pengesanan dengan segera</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Sedang menguji</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Pengesanan selesai, &lt;span style='color:#13C26B; '&gt;keputusan normal&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Pengesanan selesai, &lt;span style='color:#E5454D; '&gt;terdapat %1 anomali&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Jika muat turun masih bermasalah, disarankan menggunakan alat “probe pelayar” di bawah untuk pengesanan lanjut</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Probe Pelayar</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Hantar Maklum Balas</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Belum ada permainan di sini</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Anda belum membeli sebarang permainan. Pergi ke kedai dan lihat.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Pergi ke Kedai</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Anda belum log masuk</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Sila log masuk untuk melihat permainan anda</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Masuk permainan</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Main dengan kod</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Muat turun</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Jeda</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Mengesahkan</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Memuatkan</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Sambung kemas kini</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Sedang berjalan</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Hentikan</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Sambung pembaikan</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Memasang</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Ditarik balik</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Buang</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Membuang</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Permainan dah keluar</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Buka permainan selepas dimuat turun</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Buka permainan selepas dikemas kini</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Memuat turun, tinggal %1 min.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Permainan sedang dikemas kini.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Selepas semakan, log masuk dengan akaun permainan anda</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Selepas semakan, log masuk dengan nombor telefon anda</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Selepas semakan, log masuk dengan nombor telefon secara lalai</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Permainan ini telah diturunkan</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Permainan web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Tunjukkan tetingkap utama</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Lihat lebih banyak hasil</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Tiada hasil ditemui</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Masih ada permainan yang sedang berjalan. Keluar daripada klien akan menutupnya. Keluar juga?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Telah log keluar</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Permainan telah dipulihkan ke pustaka anda</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Operasi berjaya</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Akaun Saya</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Tukar Akaun</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Mesej</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Fail permainan sedang diekstrak. Sila log keluar selepas selesai.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Permainan emulator sedang dimuat turun. Sila tukar akaun atau log keluar selepas muat turun selesai.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>Emulator permainan berhenti kerana ralat. Sila mulakan permainan semula.</translation>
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
        <translation>Set arahan AVX tidak didayakan pada komputer ini, jadi permainan tidak dapat dimulakan. Teruskan juga?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Jangan teruskan</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Permainan ranap beberapa kali dengan DirectX 12. Mulakan dengan DirectX 11?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Jangan tukar</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Tukar</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Edisi pantas dan standard boleh dipasang bersama. Edisi standard telah dipasang; pasang edisi pantas juga?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Edisi pantas dan standard boleh dipasang bersama. Edisi pantas telah dipasang; pasang edisi standard juga?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Komputer ini cukup berkuasa untuk edisi standard yang lebih cantik. Tukar kepadanya?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Komputer ini sedang berat; edisi pantas berjalan lebih lancar. Tukar kepadanya?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Laluan pemasangan terlalu panjang. Sila pilih folder pemasangan lain.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Memuat turun perkhidmatan kemas kini</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Tolong jangan pasang pada cakera keras: permainan akan tersekat dan lambat dimuatkan.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>SSD disyorkan: pantas dan lancar. Pilih folder lain?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Alih keluar daripada kegemaran</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Tambah ke kegemaran</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Tambah rakan</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Masukkan nama profil atau e-mel rakan anda</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Tambah Rakan</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Permintaan dihantar</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Anda berkawan</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Tiada pengguna yang sepadan dengan carian anda</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Disalin</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Permintaan rakan</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Belum ada permintaan</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Terima</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Permintaan diterima</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Saya</translation>
    </message>
    <message>
        <source>online</source>
        <translation>Dalam talian</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Sedang bermain</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Dalam talian</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 peranti dalam talian</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Profil permainan</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Bermain</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Versi terkini</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Mengemas kini</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Batalkan kemas kini</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Adakah anda pasti mahu membatalkan proses kemas kini?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Mengesahkan</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Menyemak kemas kini</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Memuat turun</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Dijeda</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Pasang</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Imbas untuk log masuk</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Sedang bermain</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Kemas kini</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Membersihkan</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Piawaian sumber:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Rujukan perkakasan</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Ruang kosong: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Sumber dipilih:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Mod stabil (jika permainan tidak bermula)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Keperluan perkakasan lebih rendah</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Saya telah membaca dan menerima </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>perjanjian permainan</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Permainan sedang dimuat turun, sila tunggu. Sementara itu anda boleh </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>log masuk sekarang</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Log masuk ke ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Pilih folder pada cakera yang pantas</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Pemproses anda memenuhi keperluan</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Akaun dan tetapan</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Muat turun</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Mulakan semula untuk mengemas kini ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Rakan</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Maklum balas</translation>
    </message>
</context>
</TS>
