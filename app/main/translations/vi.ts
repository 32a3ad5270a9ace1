<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Không thể chạy</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Đã phát hiện một chương trình đang chạy</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Máy chủ mở sau</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>Trò chơi đang được tải xuống. Vẫn thoát trình khởi chạy?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Xác nhận</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Thêm</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Thêm trò chơi</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Thêm liên kết</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Cập nhật</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Cửa hàng</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Trò chơi của tôi</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Đang tải chỉ mục</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Đang tải xuống</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Đang xác minh tệp</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Đã tạm dừng</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Đang chuẩn bị tải xuống</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Đang kiểm tra tệp trò chơi</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Đang xác minh tệp cập nhật</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Đang chuẩn bị tệp sửa chữa</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Đang sửa chữa</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 đang chạy. Hãy đóng nó trước khi bắt đầu trò chơi này.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Dừng trò chơi ngay? Tiến trình chưa lưu sẽ bị mất.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Dừng trò chơi</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>Trò chơi trên thiết bị này đã bị đóng vì tài khoản của bạn đã khởi động nó trên thiết bị khác. Nếu đó không phải bạn, hãy đổi mật khẩu.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Tài khoản của bạn đang chơi trò chơi này trên thiết bị khác. Vào trò chơi ở đây sẽ đưa thiết bị kia ra khỏi trò chơi. Nếu đó không phải bạn, hãy đổi mật khẩu.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Vào trò chơi</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Đổi mật khẩu</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Đăng nhập bằng cách quét</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Đã ủy quyền</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Đăng nhập thất bại</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Mở trình quét của trò chơi di động %1 và quét mã bên dưới</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Chuyển sang đăng nhập bằng tài khoản e-mail hoặc điện thoại</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>Thao tác đã hết thời gian. Vui lòng thử lại.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>Phiên đăng nhập không còn hiệu lực</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Quét mã lại để đăng nhập</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Quét lại</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Vào trò chơi</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Đăng nhập trực tiếp bằng tài khoản của lần quét gần nhất</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Quét để đăng nhập bằng tài khoản di động khác</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Sau khi xóa, lần đăng nhập tiếp theo cần quét lại. Xóa bản ghi này?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Xóa</translation>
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
        <translation>Đăng nhập lại</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>Đăng nhập bằng mã QR thất bại, có thể do ủy quyền trên điện thoại đã hết hạn. Hãy đăng nhập lại trên điện thoại rồi quét lại.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Bộ xử lý của bạn không hỗ trợ AVX2, thứ mà trò chơi này cần.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Trò chơi này phải được cài trên ổ SSD. Vui lòng chọn một thư mục trên ổ SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Trò chơi này cần ít nhất 12 GB bộ nhớ.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Trò chơi này cần hệ điều hành mới hơn.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Trò chơi này không hỗ trợ bộ xử lý của bạn.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Trò chơi này không hỗ trợ card đồ họa của bạn.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Xem cấu hình yêu cầu</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Bắt đầu trò chơi ngay</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Trò chơi này không khả dụng ở khu vực của bạn.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Đã hiểu</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Một trò chơi khác đang khởi động trong trình giả lập. Vui lòng đợi đến khi nó khởi động xong.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>Trình giả lập đang bận với một trò chơi khác. Hãy thử lại khi nó đã xong.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 đang chạy trong trình giả lập. Hãy đóng nó trước khi bắt đầu %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Đang cài đặt</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Đang tạo tệp</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Xác minh sinh viên</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Tư cách sinh viên của bạn đã được xác minh</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Tài khoản này không thể thử nghiệm trò chơi này.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Chỉ người chơi thử nghiệm mới được chơi trò chơi này. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Vui lòng đăng nhập</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Xem chi tiết</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Tài khoản đăng nhập gần nhất</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Đối tác 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Đối tác 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Đối tác 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Đối tác 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Đối tác 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Đối tác 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Đối tác 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Đối tác 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Đối tác 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Đối tác 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Đối tác 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Tài khoản Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Tài khoản khác</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Tài khoản Orlimar rút gọn</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Xác minh máy khách trò chơi</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Bạn có muốn xác minh tính toàn vẹn của gói không? (Quá trình này có thể mất một lúc, vui lòng kiên nhẫn)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Đã xác minh xong, các tệp nguyên vẹn.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Phát hiện lỗi trong tệp trò chơi, nhấn nút xác nhận để thử khắc phục. (Quá trình này có thể mất một lúc, vui lòng kiên nhẫn)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Khi quá trình sửa chữa bắt đầu, đừng ngắt nó cho đến khi hoàn tất, nếu không máy khách trò chơi có thể không khởi động đúng cách.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Bỏ qua</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Sửa chữa máy khách trò chơi thành công.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Sửa chữa máy khách trò chơi thất bại.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Không đủ dung lượng (cần thêm %1). Sửa chữa máy khách trò chơi thất bại. Vui lòng giải phóng dung lượng ổ đĩa và thử lại.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Sửa ngay</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Một số tệp của trò chơi bị thiếu nên không thể tiếp tục tải xuống. Vui lòng sửa các tệp trò chơi bằng chức năng sửa chữa trò chơi rồi tiếp tục.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>Trò chơi đã thoát bất thường</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Tôi muốn gửi phản hồi</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Xác nhận tải xuống</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>Thiếu thành phần tải xuống. Vui lòng cài lại máy khách và thử lại.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Kết nối đã hết thời gian</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Không đủ dung lượng ổ đĩa</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Không thể tạo thư mục</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Phát hiện bất thường sau khi xác minh tệp. Nên gỡ cài đặt trò chơi và tải xuống lại.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>Tiến trình tải xuống đã thoát bất thường khiến việc tải xuống bị gián đoạn. Nhấn thử lại để tiếp tục tải xuống.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>MÃ LỖI:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Tải trò chơi thất bại. Mã lỗi: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Lỗi đọc/ghi tệp, có thể còn tiến trình trò chơi sót lại. Vui lòng đóng tiến trình trò chơi trong Trình quản lý tác vụ hoặc khởi động lại máy tính rồi thử lại. Mã lỗi: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Không thể truy cập thư mục cài đặt trò chơi; việc tải xuống đã tạm dừng. Vui lòng xem hướng dẫn và sau khi có quyền, tiếp tục tải trò chơi.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Xác minh tải xuống thất bại. Vui lòng bắt đầu lại việc tải xuống từ máy khách. Mã lỗi: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>Phiên bản hiện tại quá cũ. Vui lòng nâng cấp lên phiên bản mới nhất và thử tải xuống lại.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Kiểm tra chứng chỉ thất bại. Vui lòng kiểm tra giờ máy tính đã đặt đúng chưa. Mã lỗi: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Cài đặt công cụ giả lập thất bại, mã lỗi: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Cài đặt APK trò chơi di động thất bại, mã lỗi: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Không thể khởi động công cụ giả lập. Mã lỗi: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Lỗi tải xuống (mã lỗi %1). Vui lòng kiểm tra kết nối mạng và thử lại.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Lỗi không xác định</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Xem hướng dẫn</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Thử lại</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Phản hồi</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Tải xuống thất bại</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Vui lòng giải phóng dung lượng ổ đĩa để tiếp tục cài đặt</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>không đủ dung lượng</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Cần: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Đã dùng: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Cần thêm %1 dung lượng ổ đĩa</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>Máy khách không có quyền truy cập thư mục này. Vui lòng chọn đường dẫn khác để tải trò chơi.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Nâng cấp ngay</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Liên hệ chăm sóc khách hàng</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Trò chơi bị lỗi bất ngờ, có thể do trình điều khiển card đồ họa đã cũ. Nên truy cập trang web chính thức của card đồ họa để nâng cấp lên phiên bản mới nhất trước khi tiếp tục chơi. Nếu trò chơi vẫn bị lỗi sau khi cập nhật trình điều khiển, vui lòng liên hệ đội ngũ hỗ trợ khách hàng của chúng tôi.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Buộc thoát</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Phát hiện vẫn còn trò chơi đang chạy. Để đăng xuất cần thoát mọi trò chơi đang chạy. Bạn có thể tự thoát trò chơi sau khi đóng cửa sổ này, hoặc nhấn để buộc thoát.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Phát hiện vẫn còn trò chơi đang chạy. Để chuyển tài khoản cần thoát mọi trò chơi đang chạy. Bạn có thể tự thoát trò chơi sau khi đóng cửa sổ này, hoặc nhấn để buộc thoát.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Không có kết nối internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Kết nối thất bại. Vui lòng kiểm tra cài đặt mạng.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Thử lại</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Vui lòng tải trò chơi trước khi vào diễn đàn</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>Giờ hệ thống không đúng. Vui lòng chỉnh lại và tải lại trang.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Đang tải...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Tải xuống</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Hiện không có mục tải xuống nào</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Tải xuống quá thời gian</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Không đủ dung lượng trong trình giả lập</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Không đủ dung lượng ổ đĩa</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Không thể tạo thư mục</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Kiểm tra tệp thất bại</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Tải xuống thất bại</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Tốc độ tải xuống</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Tốc độ ổ đĩa</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Nền tảng</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Tương tác</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Phản hồi và chăm sóc khách hàng</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Gỡ cài đặt</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Đang gỡ cài đặt</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Tìm trò chơi</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Đang tìm trò chơi trên máy…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Tìm thành công, đã tìm thấy trò chơi: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Liên kết trò chơi</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Chọn thư mục</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Liên kết thành công</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Đã liên kết trò chơi thành công</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>Không tìm thấy trò chơi nào trong thư mục này, vui lòng kiểm tra đường dẫn và thử lại</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>Không hỗ trợ tìm trò chơi trong thư mục này. Vui lòng chọn thư mục khác và thử lại.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>Không được phép truy cập thư mục này. Vui lòng cấp quyền và thử lại.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>Phiên bản hệ điều hành của bạn quá cũ, &lt;a style='color:#F00;'&gt;trò chơi có thể không chạy đúng cách&lt;/a&gt;. Vui lòng cập nhật hệ điều hành (Windows 10 phiên bản 1909.1350, Windows 10 2004.789 và 20H2.789 trở lên).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>TIẾP TỤC</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Thông báo cập nhật phiên bản</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>Phiên bản máy khách đã lỗi thời. Vui lòng cập nhật lên phiên bản mới nhất để chạy trò chơi này.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Cập nhật ngay</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Đang cập nhật…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Đang tải phiên bản mới nhất cho bạn. Sẽ có thông báo khi tải xong.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Cập nhật thất bại</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Không đủ dung lượng ổ đĩa. Vui lòng giải phóng dung lượng và thử lại.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Đi tới liên kết</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Tiếp tục</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Không hiển thị lại</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Xóa bạn bè</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Bạn có chắc muốn xóa người bạn này không?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Xóa bạn bè</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Đăng xuất</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Bạn có chắc muốn đăng xuất không?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Đăng xuất</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Vui lòng đăng nhập lại</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Phiên đăng nhập của bạn đã hết hạn. Để bảo đảm an toàn cho tài khoản, vui lòng đăng nhập lại.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Chúng tôi phát hiện mật khẩu của bạn đã được thay đổi. Để bảo đảm an toàn cho tài khoản, vui lòng đăng nhập lại bằng mật khẩu mới.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Nhắc nhở bảo mật tài khoản</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Tài khoản của bạn đã được yêu cầu hủy và đã đăng xuất. Nếu muốn rút lại yêu cầu hủy, vui lòng đăng nhập lại.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Tài khoản của bạn đã được đăng nhập từ nơi khác nên bạn đã bị đăng xuất. Vui lòng đăng nhập lại. Nếu đó không phải bạn, hãy &lt;a href='%1' style='color:#42A9FF;'&gt;đổi mật khẩu&lt;/a&gt; càng sớm càng tốt.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Cẩm nang chính thức</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Di chuyển thư mục cài đặt</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Vị trí hiện tại</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Di chuyển nội dung đến</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Xem</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Nhập đường dẫn cài đặt</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Di chuyển</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Đổi vị trí</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Đang di chuyển nội dung của "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Đã di chuyển toàn bộ nội dung của "%1"</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Di chuyển nội dung của "%1" thất bại, </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>mã lỗi %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Đang dừng...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Đã dừng</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>không đủ dung lượng trống trên ổ đĩa</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>không đủ dung lượng trống trên ổ đĩa hoặc bộ nhớ đệm của ổ hệ thống</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Chưa chọn thư mục. Vui lòng chọn một thư mục.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>Thư mục mới và thư mục hiện tại giống nhau. Vui lòng chọn thư mục khác.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>Máy khách không được ghi vào thư mục này. Vui lòng chọn thư mục khác.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Thư mục này không hợp lệ. Vui lòng nhập một thư mục hợp lệ.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Thư mục này không trống. Vui lòng chọn thư mục khác.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (không đủ dung lượng)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>Đường dẫn cài đặt không được chứa các ký tự sau: .,;{}?&amp;*"&lt;&gt;|%#@^. Vui lòng chọn đường dẫn cài đặt khác.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Vui lòng kiểm tra cài đặt proxy, tường lửa và DNS (xem &lt;a href="local://faq" style='color:#42A9FF;'&gt;Câu hỏi thường gặp&lt;/a&gt;). Nếu vẫn gặp sự cố, hãy gửi phản hồi cho chúng tôi bằng nút bên dưới.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Gửi phản hồi</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Chọn thư mục tải trò chơi</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Chọn vị trí cài đặt</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Duyệt</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Cài đặt</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Mọi trò chơi di động đều được cài trong thư mục của công cụ giả lập; không thể thay đổi.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>Đường dẫn cài đặt chỉ được chứa chữ cái tiếng Anh và chữ số, vui lòng chọn lại.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Tạo thư mục trò chơi thất bại. Vui lòng thử lại.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>Thư mục cài đặt không hợp lệ. Vui lòng chọn thư mục khác để cài đặt.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Thông báo</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>Đường dẫn cài đặt quá dài (vượt quá %1 ký tự). Vui lòng chọn đường dẫn cài đặt khác.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>Đường dẫn này đã có thư mục cùng tên %1. Tiếp tục cài đặt có thể khiến trò chơi khởi động bất thường.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Đường dẫn cài đặt có thư mục tên vorm. Nếu tiếp tục, toàn bộ nội dung của nó sẽ bị xóa trước khi cài đặt. Ghi đè?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Xác nhận</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Cần: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Còn trống: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Vui lòng giải phóng dung lượng ổ đĩa.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Có</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Không</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Một trò chơi giả lập khác đang được tải xuống. Trò chơi này sẽ bắt đầu khi nó xong.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>Trình giả lập cần cập nhật. Hãy đóng trò chơi giả lập đang chạy trước.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>Trình giả lập cần cập nhật nhưng không thể tải xuống khi một trò chơi giả lập đang chạy. Hãy đóng trò chơi trước.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>Trình chỉnh sửa đang chạy. Hãy đóng nó trước khi cập nhật trò chơi.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Gỡ cài đặt</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>Trò chơi đang bận. Trò chơi sẽ được gỡ cài đặt khi xong việc.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Bạn có chắc muốn gỡ cài đặt không?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Thao tác này có thể xóa trò chơi khỏi hệ thống của bạn</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Bạn có chắc muốn ẩn trò chơi này không?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Có thể tìm lại trò chơi đã ẩn trong Cài đặt.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Ẩn</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Chẩn đoán mạng</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Cài đặt trò chơi</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>Trò chơi có bản cập nhật; hãy cập nhật trước khi sửa chữa.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>Lỗi có thể do tệp trò chơi bị hỏng. Các tệp sẽ được kiểm tra.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>Trò chơi được cài ở thư mục gốc của ổ đĩa; gỡ cài đặt có thể làm hỏng các tệp khác. Vui lòng liên hệ chăm sóc khách hàng.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>Trò chơi bị lỗi</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Trình điều khiển đồ họa của bạn có thể đã cũ. Vui lòng cập nhật.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Mở thư mục trò chơi</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Xem ảnh chụp màn hình</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Mở thêm một phiên bản</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Ẩn trò chơi này</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Sửa trò chơi</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>Không tìm thấy thư mục trò chơi.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Gỡ cài đặt</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Phiên bản: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Phiên bản mới nhất: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Phiên bản của tôi: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Đang tải xuống. Vẫn chạy chẩn đoán mạng?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Đang tải trình giả lập</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Đang tải gói trò chơi</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>Trò chơi đã dừng bất ngờ trong trình giả lập. Khởi động lại?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Khởi động lại</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Một chương trình khác đang dùng công cụ giả lập. Hãy đóng nó và thử lại.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Đang cài đặt trình giả lập…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Đang cài trò chơi vào trình giả lập…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Không có tin nhắn</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Tải thất bại</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Đã cập nhật xong</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Đã cài đặt xong</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Đã tải xuống xong</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>Thư mục đã chọn nằm trên ổ cứng HDD, nơi trò chơi có thể chạy chậm. Cài trên ổ SSD thay thế?</translation>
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
        <translation>Thời gian dùng thử miễn phí của bạn đã kết thúc.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Nếu muốn tiếp tục chơi, vui lòng vào cửa hàng và mua trò chơi.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>MUA TRÒ CHƠI</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Thanh toán</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Đang đăng nhập…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Đã đăng nhập</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Đăng nhập thất bại, vui lòng thử lại sau.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Hãy hoàn tất đăng nhập trong trình duyệt của bạn.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Trò chơi đã ẩn</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Bỏ ẩn</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Khởi động lại</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Chọn thư mục</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Đổi ngôn ngữ</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>Việc đổi ngôn ngữ cần khởi động lại để có hiệu lực</translation>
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
        <translation>Ngôn ngữ</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Cho phép người dùng khác tìm tôi theo tên hoặc tài khoản email</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Tùy chọn</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Chạy khi máy tính khởi động</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Nhật ký máy khách</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Khi đóng cửa sổ</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Tạo tệp QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Xóa tài khoản</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Đang tải lên, vui lòng không thoát trang này để tải lên thành công</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Giới hạn tốc độ</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(nhấn bên dưới để đổi tốc độ)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Cài đặt tải xuống</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Bạn bè</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Ẩn trạng thái trực tuyến</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Thao tác thất bại</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Cài đặt khác</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Chính sách quyền riêng tư</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Mọi người</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Chỉ bạn bè</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Ai có thể xem hồ sơ trò chơi của tôi</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Chung</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Bạn bè</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Cài đặt</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Bật thông báo trên màn hình</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Bắt đầu tải nhật ký lên</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>Nhật ký sự cố không chứa thông tin cá nhân nhạy cảm và chỉ dùng để khắc phục sự cố</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Bản quyền bên thứ ba</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Ẩn trạng thái với mọi người dùng</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Ẩn với bạn bè</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Thu nhỏ xuống khay</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Ẩn với người không phải bạn bè</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Tải nhật ký lên</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Tải lên thành công</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Đang tải lên</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Thỏa thuận người dùng</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Phiên bản </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Xem trò chơi đã ẩn</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Xem nhật ký máy khách</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Đã có phiên bản mới, cập nhật ngay</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(đánh dấu nếu cửa sổ máy khách nhấp nháy màu xanh lá)</translation>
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
        <translation>Phiên bản</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Gói</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Thư mục cài đặt</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Dành cho card đồ họa cũ</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Trò chơi này chạy trong trình giả lập Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Đang cài đặt</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Bắt đầu</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Quản lý</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Công cụ kiểm tra mạng</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Nhấn nút để bắt đầu kiểm tra ngay</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Đang kiểm tra</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Kiểm tra hoàn tất, &lt;span style='color:#13C26B; '&gt;kết quả bình thường&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Kiểm tra hoàn tất, &lt;span style='color:#E5454D; '&gt;có %1 bất thường&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Nếu tải xuống vẫn gặp sự cố, bạn nên dùng công cụ “thăm dò trình duyệt” bên dưới để kiểm tra thêm</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Thăm dò trình duyệt</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Gửi phản hồi</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Chưa có trò chơi nào ở đây</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Bạn chưa mua trò chơi nào. Hãy ghé cửa hàng để xem thử.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Đến cửa hàng</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Bạn chưa đăng nhập</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Vui lòng đăng nhập để xem trò chơi của bạn</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Chơi</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Vào game</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Chơi bằng mã</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Tải xuống</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Tạm dừng</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Đang xác minh</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Đang tải</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Tiếp tục cập nhật</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Đang chạy</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Dừng</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Tiếp tục sửa chữa</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Đang cài đặt</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Đã gỡ</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Đang xóa</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Game đã ra mắt</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Mở trò chơi khi tải xong</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Mở trò chơi khi cập nhật xong</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Đang tải, còn %1 phút.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>Trò chơi đang cập nhật.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Sau khi kiểm tra, hãy đăng nhập bằng tài khoản trò chơi</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Sau khi kiểm tra, hãy đăng nhập bằng số điện thoại</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Sau khi kiểm tra, mặc định đăng nhập bằng số điện thoại</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Trò chơi này đã bị gỡ xuống</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Trò chơi web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Hiển thị cửa sổ chính</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Tìm kiếm</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Xem thêm kết quả</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Không tìm thấy kết quả</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Vẫn còn trò chơi đang chạy. Thoát ứng dụng sẽ đóng chúng. Vẫn thoát?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Đã đăng xuất</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>Trò chơi đã được khôi phục vào thư viện của bạn</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Thao tác thành công</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Tài khoản của tôi</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Đổi tài khoản</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Tin nhắn</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Đang giải nén tệp trò chơi. Vui lòng đăng xuất sau khi hoàn tất.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Đang tải trò chơi giả lập. Vui lòng đổi tài khoản hoặc đăng xuất sau khi tải xong.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>Trình giả lập của trò chơi đã dừng do lỗi. Vui lòng khởi động lại trò chơi.</translation>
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
        <translation>Máy tính này chưa bật tập lệnh AVX nên không thể khởi động trò chơi. Vẫn tiếp tục?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Không tiếp tục</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>Trò chơi đã gặp sự cố nhiều lần với DirectX 12. Khởi động bằng DirectX 11?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Không chuyển</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Chuyển</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>Bản nhanh và bản tiêu chuẩn có thể cùng tồn tại. Bản tiêu chuẩn đã được cài; cài thêm bản nhanh?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>Bản nhanh và bản tiêu chuẩn có thể cùng tồn tại. Bản nhanh đã được cài; cài thêm bản tiêu chuẩn?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Máy tính này đủ mạnh cho bản tiêu chuẩn với hình ảnh đẹp hơn. Chuyển sang bản đó?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Máy tính này đang tải nặng; bản nhanh chạy mượt hơn. Chuyển sang bản đó?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>Đường dẫn cài đặt quá dài. Vui lòng chọn thư mục cài đặt khác.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Đang tải dịch vụ cập nhật</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Xin đừng cài trên ổ cứng HDD: trò chơi sẽ giật và tải chậm.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Nên cài trên ổ SSD: nhanh và mượt. Chọn thư mục khác?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Xóa khỏi mục yêu thích</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Thêm vào mục yêu thích</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Thêm bạn bè</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Nhập tên hồ sơ hoặc email của bạn bè</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Kết bạn</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Đã gửi lời mời</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Đã là bạn bè</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Không có người dùng nào khớp với tìm kiếm</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Đã sao chép</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Lời mời kết bạn</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Chưa có lời mời nào</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Đã chấp nhận lời mời</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Tôi</translation>
    </message>
    <message>
        <source>online</source>
        <translation>Trực tuyến</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Đang chơi game</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Trực tuyến</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 thiết bị trực tuyến</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Hồ sơ game</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Đang chơi</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Phiên bản mới nhất</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Đang cập nhật</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Hủy cập nhật</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Bạn có chắc muốn hủy quá trình cập nhật không?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Đang kiểm tra</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Đang kiểm tra cập nhật</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Đang tải xuống</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Đã tạm dừng</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Cài đặt</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Chơi</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Quét mã để đăng nhập</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Đang chơi</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Cập nhật</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Đang dọn dẹp</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Tiêu chuẩn tài nguyên:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Cấu hình tham khảo</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Dung lượng trống: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Tài nguyên đã chọn:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Chế độ ổn định (khi trò chơi không khởi động)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Yêu cầu phần cứng thấp hơn</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Tôi đã đọc và đồng ý </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>thỏa thuận trò chơi</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>Trò chơi đang tải xuống, vui lòng chờ. Trong lúc này bạn có thể </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>đăng nhập trước</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Đăng nhập ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Hãy chọn thư mục trên ổ đĩa nhanh</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Bộ xử lý của bạn đáp ứng yêu cầu</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Tài khoản và cài đặt</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Tải xuống</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Khởi động lại để cập nhật ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Bạn bè</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Phản hồi</translation>
    </message>
</context>
</TS>
