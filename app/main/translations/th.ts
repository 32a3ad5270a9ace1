<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>ไม่สามารถเรียกใช้ได้</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>ตรวจพบโปรแกรมที่กำลังทำงานอยู่</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>กำลังดาวน์โหลดเกม ต้องการออกจากตัวเปิดเกมหรือไม่</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>คำแนะนำ</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>ยืนยัน</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>เกมเพิ่มเติม</translation>
    </message>
    <message>
        <source>update</source>
        <translation>อัปเดต</translation>
    </message>
    <message>
        <source>login</source>
        <translation>ลงชื่อเข้าใช้</translation>
    </message>
    <message>
        <source>store</source>
        <translation>ร้านค้า</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>เกมของฉัน</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>กำลังดาวน์โหลดดัชนี</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>กำลังดาวน์โหลด</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>กำลังตรวจสอบไฟล์</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>หยุดชั่วคราว</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>กำลังเตรียมการดาวน์โหลด</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>กำลังตรวจสอบไฟล์เกม</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>กำลังตรวจสอบไฟล์อัปเดต</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>กำลังเตรียมไฟล์ซ่อมแซม</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>กำลังซ่อมแซม</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 กำลังทำงานอยู่ โปรดปิดก่อนเริ่มเกมนี้</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>หยุดเกมตอนนี้หรือไม่ ความคืบหน้าที่ยังไม่ได้บันทึกจะหายไป</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>หยุดเกม</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>เกมบนอุปกรณ์นี้ถูกปิดเนื่องจากบัญชีของคุณเริ่มเกมบนอุปกรณ์อื่น หากไม่ใช่คุณ โปรดเปลี่ยนรหัสผ่าน</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>บัญชีของคุณกำลังเล่นเกมนี้บนอุปกรณ์อื่น การเข้าเกมที่นี่จะทำให้อุปกรณ์อื่นออกจากเกม หากไม่ใช่คุณ โปรดเปลี่ยนรหัสผ่าน</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>เข้าเกม</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>เปลี่ยนรหัสผ่าน</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>ลงชื่อเข้าใช้ด้วยการสแกน</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>ได้รับอนุญาตแล้ว</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>ลงชื่อเข้าใช้ไม่สำเร็จ</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>เปิดเครื่องสแกนของเกมมือถือ %1 แล้วสแกนรหัสด้านล่าง</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>เปลี่ยนไปลงชื่อเข้าใช้ด้วยบัญชีอีเมลหรือโทรศัพท์</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>การดำเนินการหมดเวลา โปรดลองอีกครั้ง</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>การลงชื่อเข้าใช้ไม่ถูกต้องอีกต่อไป</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>สแกนรหัสอีกครั้งเพื่อลงชื่อเข้าใช้</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>สแกนอีกครั้ง</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>เข้าเกม</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>ลงชื่อเข้าใช้ด้วยบัญชีที่สแกนล่าสุดโดยตรง</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>สแกนเพื่อลงชื่อเข้าใช้ด้วยบัญชีมือถืออื่น</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>หลังจากลบ การลงชื่อเข้าใช้ครั้งถัดไปต้องสแกนใหม่ ลบรายการนี้หรือไม่</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>ลบ</translation>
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
        <translation>ลงชื่อเข้าใช้อีกครั้ง</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>การลงชื่อเข้าใช้ด้วยรหัส QR ไม่สำเร็จ อาจเป็นเพราะการอนุญาตบนโทรศัพท์หมดเวลา โปรดลงชื่อเข้าใช้บนโทรศัพท์อีกครั้งแล้วสแกนใหม่</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>โปรเซสเซอร์ของคุณไม่รองรับ AVX2 ซึ่งเกมนี้ต้องใช้</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>ต้องติดตั้งเกมนี้บน SSD โปรดเลือกโฟลเดอร์บน SSD</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>เกมนี้ต้องใช้หน่วยความจำอย่างน้อย 12 GB</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>เกมนี้ต้องใช้ระบบปฏิบัติการที่ใหม่กว่า</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>เกมนี้ไม่รองรับโปรเซสเซอร์ของคุณ</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>เกมนี้ไม่รองรับการ์ดจอของคุณ</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>ดูความต้องการของระบบ</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>เริ่มเกมโดยตรง</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>เกมนี้ไม่มีให้บริการในภูมิภาคของคุณ</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>รับทราบ</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>เกมอื่นกำลังเริ่มในอีมูเลเตอร์ โปรดรอจนกว่าจะเริ่มเสร็จ</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>อีมูเลเตอร์กำลังใช้งานกับเกมอื่น โปรดลองอีกครั้งเมื่อเสร็จแล้ว</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 กำลังทำงานในอีมูเลเตอร์ โปรดปิดก่อนเริ่ม %2</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>กำลังติดตั้ง</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>กำลังสร้างไฟล์</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>การยืนยันนักศึกษา</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>สถานะนักศึกษาของคุณได้รับการยืนยันแล้ว</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>บัญชีนี้ไม่สามารถทดสอบเกมนี้ได้</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>เฉพาะผู้เล่นทดสอบเท่านั้นที่เล่นเกมนี้ได้ </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>โปรดเข้าสู่ระบบ</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>ดูรายละเอียด</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>บัญชีที่ลงชื่อเข้าใช้ล่าสุด</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>พาร์ทเนอร์ 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>พาร์ทเนอร์ 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>พาร์ทเนอร์ 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>พาร์ทเนอร์ 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>พาร์ทเนอร์ 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>พาร์ทเนอร์ 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>พาร์ทเนอร์ 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>พาร์ทเนอร์ 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>พาร์ทเนอร์ 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>พาร์ทเนอร์ 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>พาร์ทเนอร์ 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>บัญชี Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>บัญชีอื่น</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>บัญชี Orlimar แบบไลต์</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>การตรวจสอบไคลเอนต์เกม</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>ต้องการตรวจสอบความสมบูรณ์ของแพ็กเกจหรือไม่ (อาจใช้เวลาสักครู่ โปรดรอ)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>ตรวจสอบเสร็จสิ้น ไฟล์สมบูรณ์</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>พบข้อผิดพลาดในไฟล์เกม คลิกปุ่มยืนยันเพื่อพยายามแก้ไข (อาจใช้เวลาสักครู่ โปรดรอ)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>เมื่อเริ่มซ่อมแซมแล้ว อย่าขัดจังหวะจนกว่าจะเสร็จ มิฉะนั้นไคลเอนต์เกมอาจเริ่มทำงานไม่ถูกต้อง</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>ละเว้น</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>ซ่อมแซมไคลเอนต์เกมสำเร็จ</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>ซ่อมแซมไคลเอนต์เกมไม่สำเร็จ</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>พื้นที่ไม่เพียงพอ (ต้องการเพิ่มอีก %1) ซ่อมแซมไคลเอนต์เกมไม่สำเร็จ โปรดเพิ่มพื้นที่ดิสก์แล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>ซ่อมแซมทันที</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>ไฟล์บางส่วนของเกมหายไป จึงไม่สามารถดาวน์โหลดต่อได้ โปรดซ่อมแซมไฟล์เกมด้วยฟังก์ชันซ่อมแซมเกม แล้วดำเนินการต่อ</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>เกมปิดตัวลงอย่างผิดปกติ</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>ฉันต้องการส่งความคิดเห็น</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>ยืนยันการดาวน์โหลด</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>ไม่มีส่วนประกอบการดาวน์โหลด โปรดติดตั้งไคลเอนต์ใหม่แล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>การเชื่อมต่อหมดเวลา</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>พื้นที่ดิสก์ไม่เพียงพอ</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>สร้างโฟลเดอร์ไม่สำเร็จ</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>พบความผิดปกติหลังตรวจสอบไฟล์ แนะนำให้ถอนการติดตั้งเกมแล้วดาวน์โหลดใหม่</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>กระบวนการดาวน์โหลดปิดตัวลงอย่างผิดปกติ ทำให้การดาวน์โหลดหยุดชะงัก คลิกลองใหม่เพื่อดาวน์โหลดต่อ</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>รหัสข้อผิดพลาด:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>ดาวน์โหลดเกมไม่สำเร็จ รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>เกิดข้อผิดพลาดในการอ่าน/เขียนไฟล์ อาจมีกระบวนการของเกมค้างอยู่ โปรดปิดกระบวนการของเกมในตัวจัดการงานหรือรีสตาร์ตคอมพิวเตอร์แล้วลองอีกครั้ง รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>ไม่สามารถเข้าถึงโฟลเดอร์ติดตั้งเกมได้ การดาวน์โหลดจึงหยุดชั่วคราว โปรดดูวิธีการ และเมื่อได้รับสิทธิ์แล้วให้ดาวน์โหลดเกมต่อ</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>การตรวจสอบการดาวน์โหลดไม่สำเร็จ โปรดเริ่มการดาวน์โหลดใหม่จากไคลเอนต์ รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>เวอร์ชันปัจจุบันเก่าเกินไป โปรดอัปเกรดเป็นเวอร์ชันล่าสุดแล้วลองดาวน์โหลดอีกครั้ง</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>การตรวจสอบใบรับรองไม่สำเร็จ โปรดตรวจสอบว่าตั้งเวลาในเครื่องถูกต้อง รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>ติดตั้งเอนจินอีมูเลเตอร์ไม่สำเร็จ รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>ติดตั้ง APK ของเกมมือถือไม่สำเร็จ รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>เริ่มเอนจินอีมูเลเตอร์ไม่สำเร็จ รหัสข้อผิดพลาด: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>ข้อผิดพลาดในการดาวน์โหลด (รหัสข้อผิดพลาด %1) โปรดตรวจสอบการเชื่อมต่อเครือข่ายแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>ข้อผิดพลาดที่ไม่รู้จัก</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>ดูวิธีการ</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>ลองอีกครั้ง</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>ความคิดเห็น</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>ดาวน์โหลดไม่สำเร็จ</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ตกลง</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>โปรดเพิ่มพื้นที่ดิสก์เพื่อติดตั้งต่อ</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>มีพื้นที่ไม่เพียงพอ</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>ต้องการ: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>พื้นที่ที่ใช้: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>ต้องการพื้นที่ดิสก์เพิ่มอีก %1</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>ไคลเอนต์ไม่มีสิทธิ์เข้าถึงโฟลเดอร์นี้ โปรดเลือกเส้นทางอื่นเพื่อดาวน์โหลดเกม</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>คำแนะนำ</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>อัปเกรดทันที</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>ติดต่อฝ่ายบริการลูกค้า</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>เกมขัดข้องโดยไม่คาดคิด อาจเป็นเพราะไดรเวอร์การ์ดจอเก่า แนะนำให้ไปที่เว็บไซต์ทางการของการ์ดจอเพื่ออัปเกรดเป็นเวอร์ชันล่าสุดก่อนเล่นต่อ หากเกมยังขัดข้องหลังอัปเดตไดรเวอร์ โปรดติดต่อทีมสนับสนุนลูกค้าของเรา</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>บังคับออก</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>ตรวจพบว่ายังมีเกมทำงานอยู่ การออกจากระบบต้องปิดเกมที่ทำงานอยู่ทั้งหมด คุณสามารถปิดเกมเองหลังจากปิดหน้าต่างนี้ หรือคลิกเพื่อบังคับออก</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>ตรวจพบว่ายังมีเกมทำงานอยู่ การสลับบัญชีต้องปิดเกมที่ทำงานอยู่ทั้งหมด คุณสามารถปิดเกมเองหลังจากปิดหน้าต่างนี้ หรือคลิกเพื่อบังคับออก</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>ไม่มีการเชื่อมต่ออินเทอร์เน็ต</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>เชื่อมต่อไม่สำเร็จ โปรดตรวจสอบการตั้งค่าเครือข่าย</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>ลองใหม่</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>โปรดดาวน์โหลดเกมก่อนเข้าฟอรัม</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>เวลาของระบบไม่ถูกต้อง โปรดแก้ไขแล้วรีเฟรชหน้า</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>กำลังโหลด...</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>ความคิดเห็นและฝ่ายบริการลูกค้า</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>ถอนการติดตั้ง</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>กำลังถอนการติดตั้ง</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>ค้นหาเกม</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>กำลังค้นหาเกมในเครื่อง…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>ค้นหาสำเร็จ พบเกม: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>เชื่อมโยงเกม</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>เลือกโฟลเดอร์</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>เชื่อมโยงสำเร็จ</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>เชื่อมโยงเกมสำเร็จ</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>ไม่พบเกมในเครื่องในโฟลเดอร์นี้ โปรดตรวจสอบเส้นทางแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>ไม่รองรับการค้นหาเกมในโฟลเดอร์นี้ โปรดเลือกโฟลเดอร์อื่นแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>ไม่อนุญาตให้เข้าถึงโฟลเดอร์นี้ โปรดให้สิทธิ์แล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>ระบบปฏิบัติการของคุณเก่าเกินไป &lt;a style='color:#F00;'&gt;เกมอาจทำงานไม่ถูกต้อง&lt;/a&gt; โปรดอัปเดตระบบปฏิบัติการ (Windows 10 เวอร์ชัน 1909.1350, Windows 10 2004.789 และ 20H2.789 ขึ้นไป)</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>ดำเนินการต่อ</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>ประกาศอัปเดตเวอร์ชัน</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>เวอร์ชันไคลเอนต์ล้าสมัย โปรดอัปเดตเป็นเวอร์ชันล่าสุดเพื่อเล่นเกมนี้</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>อัปเดตทันที</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>กำลังอัปเดต…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>กำลังดาวน์โหลดเวอร์ชันล่าสุดให้คุณ จะมีการแจ้งเตือนเมื่อดาวน์โหลดเสร็จ</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>อัปเดตไม่สำเร็จ</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>พื้นที่ดิสก์ไม่เพียงพอ โปรดเพิ่มพื้นที่แล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>ไปที่ลิงก์</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>ดำเนินการต่อ</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>ไม่ต้องแสดงอีก</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>ลบเพื่อน</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>คุณแน่ใจหรือไม่ว่าต้องการลบเพื่อนคนนี้</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>ลบเพื่อน</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>ออกจากระบบ</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>คุณแน่ใจหรือไม่ว่าต้องการออกจากระบบ</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>ออกจากระบบ</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>โปรดเข้าสู่ระบบอีกครั้ง</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>เซสชันการเข้าสู่ระบบของคุณหมดอายุแล้ว เพื่อความปลอดภัยของบัญชี โปรดเข้าสู่ระบบอีกครั้ง</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>เราตรวจพบว่ารหัสผ่านของคุณถูกเปลี่ยน เพื่อความปลอดภัยของบัญชี โปรดเข้าสู่ระบบอีกครั้งด้วยรหัสผ่านใหม่</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>การแจ้งเตือนความปลอดภัยของบัญชี</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>บัญชีของคุณถูกขอให้ยกเลิกและออกจากระบบแล้ว หากต้องการเพิกถอนคำขอยกเลิก โปรดเข้าสู่ระบบอีกครั้ง</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>บัญชีของคุณถูกลงชื่อเข้าใช้จากที่อื่น คุณจึงถูกออกจากระบบ โปรดเข้าสู่ระบบอีกครั้ง หากไม่ใช่คุณ โปรด&lt;a href='%1' style='color:#42A9FF;'&gt;เปลี่ยนรหัสผ่าน&lt;/a&gt;โดยเร็วที่สุด</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>คู่มือเกมอย่างเป็นทางการ</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>ย้ายโฟลเดอร์ติดตั้ง</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>ตำแหน่งปัจจุบัน</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>ย้ายเนื้อหาไปยัง</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>ดู</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>ป้อนเส้นทางการติดตั้ง</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>ย้าย</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>เปลี่ยนตำแหน่ง</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>กำลังย้ายเนื้อหาของ "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>ย้ายเนื้อหาทั้งหมดของ "%1" แล้ว</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>ย้ายเนื้อหาของ "%1" ไม่สำเร็จ </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>รหัสข้อผิดพลาด %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>กำลังหยุด...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>หยุดแล้ว</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>พื้นที่ว่างในดิสก์ไม่เพียงพอ</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>พื้นที่ว่างในดิสก์หรือพื้นที่แคชของไดรฟ์ระบบไม่เพียงพอ</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>ไม่ได้ระบุโฟลเดอร์ โปรดเลือกโฟลเดอร์</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>โฟลเดอร์ใหม่และโฟลเดอร์ปัจจุบันเป็นโฟลเดอร์เดียวกัน โปรดเลือกโฟลเดอร์อื่น</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>ไคลเอนต์ไม่สามารถเขียนลงในโฟลเดอร์นี้ได้ โปรดเลือกโฟลเดอร์อื่น</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>โฟลเดอร์นี้ไม่ถูกต้อง โปรดป้อนโฟลเดอร์ที่ถูกต้อง</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>โฟลเดอร์นี้ไม่ว่าง โปรดเลือกโฟลเดอร์อื่น</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (พื้นที่ไม่เพียงพอ)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>เส้นทางการติดตั้งต้องไม่มีอักขระต่อไปนี้: .,;{}?&amp;*"&lt;&gt;|%#@^ โปรดเลือกเส้นทางการติดตั้งอื่น</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>โปรดตรวจสอบการตั้งค่าพร็อกซี ไฟร์วอลล์ และ DNS (ดู&lt;a href="local://faq" style='color:#42A9FF;'&gt;คำถามที่พบบ่อย&lt;/a&gt;) หากปัญหายังคงอยู่ โปรดส่งความคิดเห็นถึงเราด้วยปุ่มด้านล่าง</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>ส่งความคิดเห็น</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>เลือกโฟลเดอร์ดาวน์โหลดเกม</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>เลือกตำแหน่งติดตั้ง</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>เรียกดู</translation>
    </message>
    <message>
        <source>install</source>
        <translation>ติดตั้ง</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>เกมมือถือทุกเกมจะติดตั้งในโฟลเดอร์ของเอนจินอีมูเลเตอร์ ไม่สามารถเปลี่ยนได้</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>เส้นทางการติดตั้งต้องมีเฉพาะตัวอักษรภาษาอังกฤษและตัวเลข โปรดเลือกใหม่</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>สร้างโฟลเดอร์เกมไม่สำเร็จ โปรดลองอีกครั้ง</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>ไดเรกทอรีการติดตั้งไม่ถูกต้อง โปรดเลือกไดเรกทอรีอื่นสำหรับการติดตั้ง</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>การแจ้งเตือน</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>เส้นทางการติดตั้งยาวเกินไป (เกิน %1 อักขระ) โปรดเลือกเส้นทางการติดตั้งอื่น</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>มีโฟลเดอร์ชื่อ %1 อยู่ในเส้นทางนี้แล้ว การติดตั้งต่ออาจทำให้เกมเริ่มทำงานผิดปกติ</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>มีโฟลเดอร์ชื่อ vorm อยู่ในเส้นทางการติดตั้ง หากดำเนินการต่อ เนื้อหาทั้งหมดในโฟลเดอร์จะถูกลบก่อนติดตั้ง เขียนทับหรือไม่</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>ยืนยัน</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>ต้องการ: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>ใช้ได้: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>โปรดเพิ่มพื้นที่ดิสก์</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ใช่</translation>
    </message>
    <message>
        <source>no</source>
        <translation>ไม่</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>กำลังดาวน์โหลดเกมอีมูเลเตอร์อื่นอยู่ เกมนี้จะเริ่มเมื่อเสร็จแล้ว</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>อีมูเลเตอร์ต้องอัปเดต โปรดปิดเกมอีมูเลเตอร์ที่กำลังทำงานก่อน</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>อีมูเลเตอร์ต้องอัปเดต แต่ไม่สามารถดาวน์โหลดได้ขณะที่เกมอีมูเลเตอร์กำลังทำงาน โปรดปิดเกมก่อน</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>โปรแกรมแก้ไขกำลังทำงานอยู่ โปรดปิดก่อนอัปเดตเกม</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>ถอนการติดตั้ง</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>เกมกำลังทำงานอยู่ จะถอนการติดตั้งเมื่อเสร็จแล้ว</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>คุณแน่ใจหรือไม่ว่าต้องการถอนการติดตั้ง</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>การดำเนินการนี้อาจลบเกมออกจากระบบของคุณ</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>คุณแน่ใจหรือไม่ว่าต้องการซ่อนเกมนี้</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>สามารถค้นหาเกมที่ซ่อนได้อีกครั้งในการตั้งค่า</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>ซ่อน</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>การวินิจฉัยเครือข่าย</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>การตั้งค่าเกม</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>เกมมีอัปเดต โปรดอัปเดตก่อนซ่อมแซม</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>การขัดข้องอาจเกิดจากไฟล์เกมเสียหาย จะมีการตรวจสอบไฟล์</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>เกมติดตั้งอยู่ที่รากของไดรฟ์ การถอนการติดตั้งอาจทำให้ไฟล์อื่นเสียหาย โปรดติดต่อฝ่ายบริการลูกค้า</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>เกมขัดข้อง</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>ไดรเวอร์กราฟิกของคุณอาจล้าสมัย โปรดอัปเดต</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>เปิดโฟลเดอร์เกม</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>ดูภาพหน้าจอ</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>เปิดอีกอินสแตนซ์</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>ซ่อนเกมนี้</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>ซ่อมแซมเกม</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>ไม่พบโฟลเดอร์เกม</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>ถอนการติดตั้ง</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>เวอร์ชัน: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>เวอร์ชันล่าสุด: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>เวอร์ชันของฉัน: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>กำลังดาวน์โหลดอยู่ ต้องการเรียกใช้การวินิจฉัยเครือข่ายหรือไม่</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>กำลังดาวน์โหลดอีมูเลเตอร์</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>กำลังดาวน์โหลดแพ็กเกจเกม</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>เกมหยุดทำงานโดยไม่คาดคิดในอีมูเลเตอร์ เริ่มใหม่หรือไม่</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>เริ่มใหม่</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>ออก</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>มีโปรแกรมอื่นใช้เอนจินอีมูเลเตอร์อยู่ โปรดปิดแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>กำลังติดตั้งอีมูเลเตอร์…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>กำลังติดตั้งเกมลงในอีมูเลเตอร์…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>ไม่มีข้อความ</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>โหลดไม่สำเร็จ</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>อัปเดตเสร็จสิ้น</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>ติดตั้งเสร็จสิ้น</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>ดาวน์โหลดเสร็จสิ้น</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>โฟลเดอร์ที่เลือกอยู่บนฮาร์ดดิสก์ ซึ่งเกมอาจทำงานช้า ติดตั้งบน SSD แทนหรือไม่</translation>
    </message>
    <message>
        <source>free-trial-has-been-ended</source>
        <translation>การทดลองใช้ฟรีของคุณสิ้นสุดแล้ว</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>หากต้องการเล่นต่อ โปรดไปที่ร้านค้าและซื้อเกม</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>ซื้อเกม</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>ชำระเงิน</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>เข้าสู่ระบบแล้ว</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>เข้าสู่ระบบไม่สำเร็จ โปรดลองอีกครั้งภายหลัง</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>ใช้เบราว์เซอร์ของคุณเพื่อเข้าสู่ระบบให้เสร็จสมบูรณ์</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>เกมที่ซ่อน</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>เลิกซ่อน</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>เริ่มใหม่</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>เลือกโฟลเดอร์</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>เปลี่ยนภาษา</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>การเปลี่ยนภาษาจะมีผลหลังจากเริ่มใหม่</translation>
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
</context>
</TS>
