<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Tidak dapat dijalankan</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Terdeteksi program yang sedang berjalan</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Server dibuka dalam</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Game sedang diunduh. Tetap keluar dari launcher?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Lainnya</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Game lainnya</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Tautan lainnya</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Perbarui</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Masuk</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Toko</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Game saya</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Mengunduh indeks</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Mengunduh</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Memverifikasi file</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Dijeda</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Menyiapkan unduhan</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Memeriksa file game</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Memverifikasi file pembaruan</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Menyiapkan file perbaikan</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Memperbaiki</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 sedang berjalan. Tutup sebelum memulai game ini.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Hentikan game sekarang? Kemajuan yang belum disimpan akan hilang.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Hentikan game</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Game di perangkat ini ditutup karena akun Anda memulainya di perangkat lain. Jika itu bukan Anda, ubah kata sandi Anda.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Akun Anda sedang memainkan game ini di perangkat lain. Masuk ke game di sini akan mengeluarkan perangkat lain dari game. Jika itu bukan Anda, ubah kata sandi Anda.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Masuk game</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Ubah kata sandi</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Masuk dengan memindai</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Diotorisasi</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Gagal masuk</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Buka pemindai game seluler %1 dan pindai kode di bawah</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Beralih ke masuk dengan akun email atau telepon</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>Waktu operasi habis. Silakan coba lagi.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>Login sudah tidak berlaku</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Pindai kode lagi untuk masuk</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Pindai lagi</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Masuk ke game</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Masuk langsung dengan akun dari pemindaian terakhir</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Pindai untuk masuk dengan akun seluler lain</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Setelah dihapus, login berikutnya memerlukan pemindaian baru. Hapus catatan ini?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Hapus</translation>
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
        <translation>Masuk lagi</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>Login dengan kode QR gagal, mungkin karena otorisasi di ponsel sudah habis waktunya. Masuk lagi di ponsel, lalu pindai lagi.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Prosesor Anda tidak mendukung AVX2, yang dibutuhkan game ini.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Game ini harus dipasang di SSD. Silakan pilih folder di SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Game ini membutuhkan memori minimal 12 GB.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Game ini membutuhkan sistem operasi yang lebih baru.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Game ini tidak mendukung prosesor Anda.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Game ini tidak mendukung kartu grafis Anda.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Lihat persyaratan</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Langsung mulai game</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Game ini tidak tersedia di wilayah Anda.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Mengerti</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Game lain sedang dimulai di emulator. Harap tunggu hingga selesai dimulai.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>Emulator sedang sibuk dengan game lain. Coba lagi setelah selesai.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 sedang berjalan di emulator. Tutup sebelum memulai %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Memasang</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Membuat file</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Verifikasi pelajar</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Status pelajar Anda telah diverifikasi</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Akun ini tidak dapat menguji game ini.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Hanya pemain uji yang boleh memainkan game ini. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Silakan masuk</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Lihat detail</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Akun yang terakhir masuk</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Mitra 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Mitra 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Mitra 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Mitra 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Mitra 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Mitra 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Mitra 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Mitra 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Mitra 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Mitra 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Mitra 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Akun Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Akun lain</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Akun Orlimar ringan</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Verifikasi klien game</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Apakah Anda ingin memverifikasi keutuhan paket? (Proses ini mungkin memakan waktu, harap bersabar)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Verifikasi selesai, file utuh.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Ditemukan kesalahan pada file game. Klik tombol konfirmasi untuk mencoba memperbaikinya. (Proses ini mungkin memakan waktu, harap bersabar)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Setelah perbaikan dimulai, jangan hentikan hingga selesai, jika tidak klien game mungkin tidak dapat dimulai dengan benar.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Abaikan</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Perbaikan klien game berhasil.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Perbaikan klien game gagal.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Ruang tidak cukup (perlu %1 lagi). Perbaikan klien game gagal. Kosongkan ruang disk lalu coba lagi.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Perbaiki sekarang</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Beberapa file game hilang sehingga unduhan tidak dapat dilanjutkan. Perbaiki file game dengan fungsi perbaikan game, lalu lanjutkan.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Game keluar secara tidak normal</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Saya ingin memberi masukan</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Konfirmasi unduhan</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Komponen pengunduh tidak ada. Pasang ulang klien lalu coba lagi.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Waktu koneksi habis</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Ruang disk tidak cukup</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Gagal membuat folder</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Ditemukan kejanggalan setelah memverifikasi file. Disarankan untuk mencopot game dan mengunduhnya lagi.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Proses unduhan keluar secara tidak normal sehingga unduhan terhenti. Klik coba lagi untuk melanjutkan unduhan.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>KODE KESALAHAN:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Unduhan game gagal. Kode kesalahan: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Kesalahan baca/tulis file, kemungkinan ada proses game yang tersisa. Tutup proses game di Task Manager atau mulai ulang komputer lalu coba lagi. Kode kesalahan: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Folder pemasangan game tidak dapat diakses; unduhan dijeda. Lihat tutorial dan, setelah mendapatkan izin, lanjutkan mengunduh game.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Verifikasi unduhan gagal. Mulai ulang unduhan dari klien. Kode kesalahan: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>Versi saat ini terlalu lama. Tingkatkan ke versi terbaru lalu coba unduh lagi.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Pemeriksaan sertifikat gagal. Pastikan waktu lokal sudah diatur dengan benar. Kode kesalahan: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Pemasangan mesin emulator gagal, kode kesalahan: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Pemasangan APK game seluler gagal, kode kesalahan: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Mesin emulator gagal dimulai. Kode kesalahan: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Kesalahan unduhan (kode kesalahan %1). Periksa koneksi jaringan lalu coba lagi.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Kesalahan tidak diketahui</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Lihat tutorial</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Coba lagi</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Masukan</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Unduhan gagal</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Kosongkan sebagian ruang disk untuk melanjutkan pemasangan</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>tidak memiliki cukup ruang</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Diperlukan: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Ruang terpakai: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Diperlukan tambahan ruang disk %1</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>Klien tidak memiliki izin untuk mengakses folder ini. Pilih jalur lain untuk mengunduh game.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Tingkatkan sekarang</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Hubungi layanan pelanggan</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Game mengalami crash secara tak terduga, mungkin karena driver kartu grafis yang sudah usang. Disarankan untuk mengunjungi situs resmi kartu grafis dan memperbarui ke versi terbaru sebelum melanjutkan bermain. Jika game masih crash setelah driver diperbarui, hubungi tim dukungan pelanggan kami.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Paksa keluar</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Terdeteksi masih ada game yang berjalan. Untuk keluar dari akun, semua game yang berjalan harus ditutup. Anda dapat menutup game secara manual setelah menutup jendela ini, atau klik untuk memaksa keluar.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Terdeteksi masih ada game yang berjalan. Untuk beralih akun, semua game yang berjalan harus ditutup. Anda dapat menutup game secara manual setelah menutup jendela ini, atau klik untuk memaksa keluar.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Tidak ada koneksi internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Koneksi gagal. Periksa pengaturan jaringan Anda.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Coba lagi</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Unduh game sebelum mengakses forum</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>Waktu sistem Anda salah. Perbaiki lalu muat ulang halaman.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Memuat...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Unduhan</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Tidak ada unduhan saat ini</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Waktu unduhan habis</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Ruang di emulator tidak cukup</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Ruang disk tidak cukup</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Tidak dapat membuat folder</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Pemeriksaan file gagal</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Unduhan gagal</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Kecepatan unduh</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Kecepatan disk</translation>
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
        <translation>Masukan dan layanan pelanggan</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Copot</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Mencopot</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Temukan game</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Mencari game lokal…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Pencarian berhasil, game ditemukan: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Tautkan game</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Pilih folder</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Berhasil ditautkan</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Game berhasil ditautkan</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>Tidak ditemukan game lokal di folder ini, periksa jalurnya lalu coba lagi</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>Pencarian game tidak didukung di folder ini. Pilih folder lain lalu coba lagi.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>Akses ke folder ini tidak diizinkan. Berikan izin lalu coba lagi.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>Versi sistem operasi Anda terlalu lama, &lt;a style='color:#F00;'&gt;game mungkin tidak berjalan dengan baik&lt;/a&gt;. Perbarui sistem operasi Anda (Windows 10 versi 1909.1350, Windows 10 2004.789, dan 20H2.789 atau lebih baru).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>LANJUTKAN</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Pemberitahuan pembaruan versi</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>Versi klien sudah usang. Perbarui ke versi terbaru untuk menjalankan game ini.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Perbarui sekarang</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Memperbarui…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Versi terbaru sedang diunduh untuk Anda. Pemberitahuan akan muncul saat unduhan selesai.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Pembaruan gagal</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Ruang disk tidak cukup. Kosongkan ruang lalu coba lagi.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Buka tautan</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Lanjutkan</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Jangan tampilkan lagi</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Hapus teman</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Apakah Anda yakin ingin menghapus teman ini?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Hapus teman</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Apakah Anda yakin ingin keluar?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Silakan masuk lagi</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Sesi login Anda telah berakhir. Demi keamanan akun Anda, silakan masuk lagi.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Kami mendeteksi bahwa kata sandi Anda telah diubah. Demi keamanan akun Anda, silakan masuk lagi dengan kata sandi baru.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Pengingat keamanan akun</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Akun Anda telah diajukan untuk dihapus dan Anda telah dikeluarkan. Jika ingin membatalkan pengajuan penghapusan, silakan masuk lagi.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Akun Anda masuk dari lokasi lain sehingga Anda dikeluarkan. Silakan masuk lagi. Jika itu bukan Anda, segera &lt;a href='%1' style='color:#42A9FF;'&gt;ubah kata sandi Anda&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Panduan resmi game</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Pindahkan folder pemasangan</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Lokasi saat ini</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Pindahkan isi ke</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Lihat</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Masukkan jalur pemasangan</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Pindahkan</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Ubah lokasi</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Memindahkan isi "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Semua isi "%1" telah dipindahkan</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Gagal memindahkan isi "%1", </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>kode kesalahan %1, %2</translation>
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
        <translation>ruang disk kosong tidak cukup</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>ruang disk kosong atau ruang cache drive sistem tidak cukup</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Tidak ada folder yang diberikan. Silakan pilih folder.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>Folder baru dan folder saat ini sama. Silakan pilih folder lain.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Klien tidak boleh menulis ke folder ini. Silakan pilih folder lain.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Folder ini tidak valid. Masukkan folder yang valid.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Folder ini tidak kosong. Silakan pilih folder lain.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (ruang tidak cukup)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Jalur pemasangan tidak boleh berisi karakter berikut: .,;{}?&amp;*"&lt;&gt;|%#@^. Pilih jalur pemasangan lain.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Periksa pengaturan proksi, firewall, dan DNS Anda (lihat &lt;a href="local://faq" style='color:#42A9FF;'&gt;FAQ&lt;/a&gt;). Jika masalah berlanjut, kirim masukan kepada kami dengan tombol di bawah.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Kirim masukan</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Pilih folder unduhan game</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Pilih lokasi pemasangan</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Telusuri</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Pasang</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Setiap game seluler dipasang di folder mesin emulator; ini tidak dapat diubah.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Jalur pemasangan hanya boleh berisi huruf Inggris dan angka, silakan pilih ulang.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Gagal membuat folder game. Silakan coba lagi.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>Direktori pemasangan tidak valid. Pilih direktori lain untuk pemasangan.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Pemberitahuan</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Jalur pemasangan terlalu panjang (lebih dari %1 karakter). Pilih jalur pemasangan lain.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>Sudah ada folder dengan nama %1 di jalur ini. Melanjutkan pemasangan dapat membuat game tidak berjalan normal.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Ada folder bernama vorm di jalur pemasangan. Jika dilanjutkan, semua isinya dihapus sebelum pemasangan. Timpa?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Konfirmasi</translation>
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
        <translation>Kosongkan sebagian ruang disk.</translation>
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
        <translation>Game emulator lain sedang diunduh. Game ini akan dimulai setelah selesai.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>Emulator perlu diperbarui. Tutup dulu game emulator yang sedang berjalan.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>Emulator perlu diperbarui, tetapi pembaruan tidak dapat diunduh selama game emulator berjalan. Tutup dulu game-nya.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>Editor sedang berjalan. Tutup sebelum memperbarui game.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Copot</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Game sedang sibuk. Game akan dicopot setelah selesai.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Apakah Anda yakin ingin mencopot?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Tindakan ini dapat menghapus game dari sistem Anda</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Apakah Anda yakin ingin menyembunyikan game ini?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Game yang disembunyikan dapat ditemukan lagi di Pengaturan.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Sembunyikan</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Diagnosis jaringan</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Pengaturan game</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Game memiliki pembaruan; perbarui sebelum memperbaiki.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Crash mungkin disebabkan oleh file game yang rusak. File akan diperiksa.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Game dipasang di root drive; mencopotnya dapat merusak file lain. Silakan hubungi layanan pelanggan.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Game mengalami crash</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Driver grafis Anda mungkin sudah usang. Silakan perbarui.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Buka folder game</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Lihat tangkapan layar</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Buka instans lain</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Sembunyikan game ini</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Perbaiki game</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Folder game tidak ditemukan.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Copot</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Versi: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Versi terbaru: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Versi saya: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Unduhan sedang berjalan. Tetap jalankan diagnosis jaringan?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Mengunduh emulator</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Mengunduh paket game</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Game berhenti secara tak terduga di emulator. Mulai ulang?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Mulai ulang</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Program lain sedang menggunakan mesin emulator. Tutup lalu coba lagi.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Memasang emulator…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Memasang game ke emulator…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Tidak ada pesan</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Gagal memuat</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Pembaruan selesai</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Pemasangan selesai</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Unduhan selesai</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>Folder yang dipilih ada di hard disk, tempat game mungkin berjalan lambat. Pasang di SSD saja?</translation>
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
        <translation>Masa uji coba gratis Anda telah berakhir.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Jika ingin terus bermain, silakan ke toko dan beli game-nya.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>BELI GAME</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Bayar</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Sedang masuk…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Berhasil masuk</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Gagal masuk, silakan coba lagi nanti.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Selesaikan login di browser Anda.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Game tersembunyi</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Hapus dari tersembunyi</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Mulai ulang</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Pilih folder</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Ganti bahasa</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Perubahan bahasa memerlukan mulai ulang agar berlaku</translation>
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
        <translation>Izinkan pengguna lain menemukan saya lewat nama atau akun email</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Preferensi</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Jalankan saat komputer dinyalakan</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Log klien</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Saat menutup jendela</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Buat file QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Hapus akun</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Sedang mengunggah, jangan keluar dari halaman ini agar berhasil</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Batasi kecepatan</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(klik di bawah untuk mengubah kecepatan)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Pengaturan unduhan</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Teman</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Sembunyikan status online</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Operasi gagal</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Pengaturan lain</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Kebijakan Privasi</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Semua orang</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Hanya teman</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Siapa yang dapat melihat profil game saya</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Umum</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Teman</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Aktifkan notifikasi desktop</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Mulai unggah log</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Log masalah tidak berisi informasi pribadi yang sensitif dan hanya digunakan untuk pemecahan masalah</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Hak cipta pihak ketiga</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Sembunyikan status dari semua pengguna</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Sembunyikan dari teman</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Perkecil ke baki</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Sembunyikan dari yang bukan teman</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Unggah log</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Berhasil diunggah</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Mengunggah</translation>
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
        <translation>Lihat game tersembunyi</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Lihat log klien</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Versi baru tersedia, perbarui sekarang</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(centang ini jika jendela klien berkedip hijau)</translation>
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
        <translation>Paket</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Folder instalasi</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Untuk kartu grafis lama</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Game ini berjalan di emulator Android</translation>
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
        <translation>Mulai</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Kelola</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Alat Deteksi Jaringan</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Klik tombol untuk langsung memulai deteksi</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Menguji</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Deteksi selesai, &lt;span style='color:#13C26B; '&gt;hasil normal&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Deteksi selesai, &lt;span style='color:#E5454D; '&gt;ada %1 anomali&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Jika unduhan masih bermasalah, sebaiknya gunakan alat “probe browser” di bawah untuk deteksi lebih lanjut</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Probe Browser</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Kirim Masukan</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Belum ada game di sini</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Kamu belum membeli game apa pun. Kunjungi toko dan lihat-lihat.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Ke Toko</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Kamu belum masuk</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Silakan masuk untuk melihat game kamu</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Masuk game</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Main dengan kode</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Unduh</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Jeda</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Memverifikasi</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Memuat</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Lanjutkan pembaruan</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Berjalan</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Hentikan</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Lanjutkan perbaikan</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Memasang</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Tidak tersedia</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Menghapus</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Game kamu rilis</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Buka game setelah diunduh</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Buka game setelah diperbarui</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Mengunduh, sisa %1 menit.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Game sedang diperbarui.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Setelah pemeriksaan, masuk dengan akun game kamu</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Setelah pemeriksaan, masuk dengan nomor ponsel kamu</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Setelah pemeriksaan, masuk dengan nomor ponsel secara bawaan</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Game ini telah diturunkan</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Game web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Tampilkan jendela utama</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Lihat hasil lainnya</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Tidak ada hasil</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Masih ada game yang berjalan. Keluar dari klien akan menutupnya. Tetap keluar?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Berhasil keluar</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Game telah dipulihkan ke pustakamu</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Operasi berhasil</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Akun Saya</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Ganti Akun</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Pesan</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>File game sedang diekstrak. Silakan keluar setelah selesai.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Game emulator sedang diunduh. Silakan ganti akun atau keluar setelah unduhan selesai.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>Emulator game berhenti karena kesalahan. Silakan mulai ulang game.</translation>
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
        <translation>Set instruksi AVX tidak aktif di komputer ini, jadi game tidak bisa dimulai. Tetap lanjutkan?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Jangan lanjutkan</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Game beberapa kali crash dengan DirectX 12. Mulai dengan DirectX 11 saja?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Jangan ganti</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Ganti</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Edisi cepat dan standar bisa terpasang bersamaan. Edisi standar sudah terpasang; pasang juga edisi cepat?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Edisi cepat dan standar bisa terpasang bersamaan. Edisi cepat sudah terpasang; pasang juga edisi standar?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Komputer ini cukup kuat untuk edisi standar dengan grafis lebih baik. Ganti ke edisi itu?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Komputer ini sedang berat; edisi cepat berjalan lebih lancar. Ganti ke edisi itu?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Jalur pemasangan terlalu panjang. Silakan pilih folder pemasangan lain.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Mengunduh layanan pembaruan</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Tolong jangan pasang di hard disk: game akan patah-patah dan lambat dimuat.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>SSD disarankan: cepat dan lancar. Pilih folder lain?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Hapus dari favorit</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Tambahkan ke favorit</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Tambah teman</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Masukkan nama profil atau email temanmu</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Tambah Teman</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Permintaan terkirim</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Kalian berteman</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Tidak ada pengguna yang cocok dengan pencarianmu</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Disalin</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Permintaan pertemanan</translation>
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
        <translation>Online</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Sedang bermain</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 perangkat online</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Profil game</translation>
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
        <translation>Versi terbaru</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Memperbarui</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Batalkan pembaruan</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Apakah Anda yakin ingin membatalkan proses pembaruan?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Memverifikasi</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Memeriksa pembaruan</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Mengunduh</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Dijeda</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Instal</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Pindai untuk masuk</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Sedang bermain</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Perbarui</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Membersihkan</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Standar sumber daya:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Referensi perangkat keras</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Ruang kosong: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Sumber daya terpilih:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Mode stabil (jika game tidak mau mulai)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Kebutuhan perangkat lebih rendah</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Saya telah membaca dan menyetujui </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>perjanjian game</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Game sedang diunduh, harap tunggu. Sementara itu Anda dapat </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>masuk sekarang</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Masuk ke ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Pilih folder di disk yang cepat</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Prosesor Anda memenuhi persyaratan</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Akun dan pengaturan</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Unduhan</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Mulai ulang untuk memperbarui ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Teman</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Masukan</translation>
    </message>
</context>
</TS>
