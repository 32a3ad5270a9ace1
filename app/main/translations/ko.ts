<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>실행할 수 없습니다</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>실행 중인 프로그램이 감지되었습니다</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>서버 오픈까지</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>게임을 다운로드하는 중입니다. 그래도 런처를 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>안내</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>more</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>더 많은 게임</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>더 많은 링크</translation>
    </message>
    <message>
        <source>update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>store</source>
        <translation>스토어</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>내 게임</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>인덱스 다운로드 중</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>다운로드 중</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>파일 확인 중</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>일시 정지됨</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>다운로드 준비 중</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>게임 파일 검사 중</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>업데이트 파일 확인 중</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>복구 파일 준비 중</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>복구 중</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1이(가) 실행 중입니다. 이 게임을 시작하기 전에 닫아 주세요.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>지금 게임을 중지하시겠습니까? 저장하지 않은 진행 상황은 사라집니다.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>게임 중지</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>계정이 다른 기기에서 게임을 시작하여 이 기기의 게임이 종료되었습니다. 본인이 아니라면 비밀번호를 변경해 주세요.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>계정이 다른 기기에서 이 게임을 플레이 중입니다. 여기에서 게임에 들어가면 다른 기기는 게임에서 나가게 됩니다. 본인이 아니라면 비밀번호를 변경해 주세요.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>게임 입장</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>비밀번호 변경</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>스캔으로 로그인</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>인증됨</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>로그인 실패</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>모바일 게임 %1의 스캐너를 열고 아래 코드를 스캔하세요</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>이메일 또는 휴대폰 계정 로그인으로 전환</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>작업 시간이 초과되었습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>로그인이 더 이상 유효하지 않습니다</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>코드를 다시 스캔하여 로그인하세요</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>다시 스캔</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>게임 입장</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>마지막으로 스캔한 계정으로 바로 로그인</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>스캔하여 다른 모바일 계정으로 로그인</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>삭제하면 다음 로그인 시 다시 스캔해야 합니다. 이 기록을 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>삭제</translation>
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
        <translation>다시 로그인</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>QR 코드 로그인에 실패했습니다. 휴대폰의 인증 시간이 초과되었을 수 있습니다. 휴대폰에서 다시 로그인한 후 다시 스캔하세요.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>프로세서가 이 게임에 필요한 AVX2를 지원하지 않습니다.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>이 게임은 SSD에 설치해야 합니다. SSD에 있는 폴더를 선택하세요.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>이 게임에는 최소 12GB의 메모리가 필요합니다.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>이 게임에는 최신 운영 체제가 필요합니다.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>이 게임은 사용 중인 프로세서를 지원하지 않습니다.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>이 게임은 사용 중인 그래픽 카드를 지원하지 않습니다.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>요구 사양 보기</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>게임 바로 시작</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>이 게임은 현재 지역에서 이용할 수 없습니다.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>확인했습니다</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>에뮬레이터에서 다른 게임이 시작되는 중입니다. 시작될 때까지 기다려 주세요.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>에뮬레이터가 다른 게임으로 사용 중입니다. 끝난 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1이(가) 에뮬레이터에서 실행 중입니다. %2을(를) 시작하기 전에 닫아 주세요.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>설치 중</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>파일 생성 중</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>학생 인증</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>학생 신분이 인증되었습니다</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>이 계정으로는 이 게임을 테스트할 수 없습니다.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>테스트 플레이어만 이 게임을 플레이할 수 있습니다. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>로그인해 주세요</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>자세히 보기</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>마지막으로 로그인한 계정</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>파트너 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>파트너 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>파트너 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>파트너 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>파트너 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>파트너 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>파트너 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>파트너 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>파트너 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>파트너 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>파트너 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Orlimar 계정</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>기타 계정</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Orlimar 라이트 계정</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>게임 클라이언트 확인</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>패키지 무결성을 확인하시겠습니까? (시간이 걸릴 수 있으니 잠시 기다려 주세요)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>확인이 완료되었습니다. 파일에 이상이 없습니다.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>게임 파일에서 오류가 발견되었습니다. 확인 버튼을 누르면 해결을 시도합니다. (시간이 걸릴 수 있으니 잠시 기다려 주세요)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>복구가 시작되면 완료될 때까지 중단하지 마세요. 중단하면 게임 클라이언트가 정상적으로 시작되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>무시</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>게임 클라이언트 복구에 성공했습니다.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>게임 클라이언트 복구에 실패했습니다.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>공간이 부족합니다(%1 더 필요). 게임 클라이언트 복구에 실패했습니다. 디스크 공간을 확보한 후 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>지금 복구</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>게임 파일 일부가 없어 다운로드를 계속할 수 없습니다. 게임 복구 기능으로 게임 파일을 복구한 후 계속하세요.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>게임이 비정상적으로 종료되었습니다</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>피드백 보내기</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>다운로드 확인</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>다운로드 구성 요소가 없습니다. 클라이언트를 다시 설치한 후 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>연결 시간 초과</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>디스크 공간이 부족합니다</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>폴더를 만들지 못했습니다</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>파일 확인 중 이상이 발견되었습니다. 게임을 제거한 후 다시 다운로드하는 것을 권장합니다.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>다운로드 프로세스가 비정상적으로 종료되어 다운로드가 중단되었습니다. 다시 시도를 눌러 다운로드를 계속하세요.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>오류 코드:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>게임 다운로드에 실패했습니다. 오류 코드: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>파일 읽기/쓰기 오류입니다. 게임 프로세스가 남아 있는 것 같습니다. 작업 관리자에서 게임 프로세스를 종료하거나 컴퓨터를 다시 시작한 후 다시 시도해 주세요. 오류 코드: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>게임 설치 폴더에 접근할 수 없어 다운로드가 일시 정지되었습니다. 안내를 확인하고 권한을 얻은 후 게임 다운로드를 계속하세요.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>다운로드 확인에 실패했습니다. 클라이언트에서 다운로드를 다시 시작하세요. 오류 코드: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>현재 버전이 너무 오래되었습니다. 최신 버전으로 업그레이드한 후 다운로드를 다시 시도하세요.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>인증서 확인에 실패했습니다. 로컬 시간이 올바르게 설정되어 있는지 확인하세요. 오류 코드: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>에뮬레이터 엔진 설치에 실패했습니다. 오류 코드: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>모바일 게임 APK 설치에 실패했습니다. 오류 코드: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>에뮬레이터 엔진을 시작하지 못했습니다. 오류 코드: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>다운로드 오류(오류 코드 %1). 네트워크 연결을 확인한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>알 수 없는 오류</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>안내 보기</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>피드백</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>다운로드 실패</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>설치를 계속하려면 디스크 공간을 확보해 주세요</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>공간이 부족합니다</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>필요 공간: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>사용 공간: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>디스크 공간이 %1 더 필요합니다</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>클라이언트에 이 폴더에 접근할 권한이 없습니다. 게임을 다운로드할 다른 경로를 선택하세요.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>안내</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>지금 업그레이드</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>고객 센터 문의</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>게임이 예기치 않게 충돌했습니다. 그래픽 카드 드라이버가 오래되었기 때문일 수 있습니다. 게임을 계속하기 전에 그래픽 카드 공식 웹사이트에서 최신 버전으로 업그레이드하는 것을 권장합니다. 드라이버를 업데이트한 후에도 게임이 계속 충돌하면 고객 지원팀에 문의하세요.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>강제 종료</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>아직 실행 중인 게임이 있습니다. 로그아웃하려면 실행 중인 모든 게임을 종료해야 합니다. 이 창을 닫은 후 직접 게임을 종료하거나, 클릭하여 강제 종료할 수 있습니다.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>아직 실행 중인 게임이 있습니다. 계정을 전환하려면 실행 중인 모든 게임을 종료해야 합니다. 이 창을 닫은 후 직접 게임을 종료하거나, 클릭하여 강제 종료할 수 있습니다.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>인터넷에 연결되어 있지 않습니다</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>연결에 실패했습니다. 네트워크 설정을 확인하세요.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>포럼에 접속하기 전에 게임을 다운로드하세요</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>시스템 시간이 올바르지 않습니다. 시간을 수정한 후 페이지를 새로 고치세요.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>불러오는 중...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>현재 다운로드가 없습니다</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>다운로드 시간이 초과되었습니다</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>에뮬레이터 공간이 부족합니다</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>디스크 공간이 부족합니다</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>폴더를 만들 수 없습니다</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>파일 검사에 실패했습니다</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>다운로드에 실패했습니다</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>다운로드 속도</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>디스크 속도</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>플랫폼</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>상호작용</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>피드백 및 고객 센터</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>제거 중</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>게임 찾기</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>로컬 게임 검색 중…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>검색 성공, 찾은 게임: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>게임 연결</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>폴더 선택</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>연결 성공</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>게임이 연결되었습니다</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>이 폴더에서 로컬 게임을 찾을 수 없습니다. 경로를 확인한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>이 폴더에서는 게임 찾기를 지원하지 않습니다. 다른 폴더를 선택한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>이 폴더에 대한 접근이 허용되지 않습니다. 권한을 부여한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>운영 체제 버전이 너무 오래되어 &lt;a style='color:#F00;'&gt;게임이 정상적으로 실행되지 않을 수 있습니다&lt;/a&gt;. 운영 체제를 업데이트하세요(Windows 10 버전 1909.1350, Windows 10 2004.789, 20H2.789 이상).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>버전 업데이트 알림</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>클라이언트 버전이 오래되었습니다. 이 게임을 실행하려면 최신 버전으로 업데이트하세요.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>지금 업데이트</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>업데이트 중…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>최신 버전을 다운로드하고 있습니다. 다운로드가 끝나면 알려 드립니다.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>업데이트 실패</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>디스크 공간이 부족합니다. 공간을 확보한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>링크로 이동</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>다시 표시하지 않음</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>친구 삭제</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>이 친구를 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>친구 삭제</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>로그아웃하시겠습니까?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>다시 로그인해 주세요</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>로그인 세션이 만료되었습니다. 계정 보안을 위해 다시 로그인해 주세요.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>비밀번호가 변경된 것이 감지되었습니다. 계정 보안을 위해 새 비밀번호로 다시 로그인해 주세요.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>계정 보안 알림</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>계정 탈퇴가 신청되어 로그아웃되었습니다. 탈퇴 신청을 취소하려면 다시 로그인하세요.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>다른 곳에서 계정에 로그인하여 로그아웃되었습니다. 다시 로그인해 주세요. 본인이 아니라면 가능한 한 빨리 &lt;a href='%1' style='color:#42A9FF;'&gt;비밀번호를 변경&lt;/a&gt;하세요.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>공식 공략 가이드</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>설치 폴더 이동</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>현재 위치</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>내용을 이동할 위치</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>설치 경로 입력</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>위치 변경</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>"%1"의 내용을 이동하는 중...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>"%1"의 모든 내용을 이동했습니다</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>"%1"의 내용을 이동하지 못했습니다, </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>오류 코드 %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>중지하는 중...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>중지됨</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>디스크 여유 공간이 부족합니다</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>디스크 여유 공간 또는 시스템 드라이브 캐시 공간이 부족합니다</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>폴더가 지정되지 않았습니다. 폴더를 선택하세요.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>새 폴더와 현재 폴더가 같습니다. 다른 폴더를 선택하세요.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>클라이언트가 이 폴더에 쓸 수 없습니다. 다른 폴더를 선택하세요.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>이 폴더는 유효하지 않습니다. 유효한 폴더를 입력하세요.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>이 폴더는 비어 있지 않습니다. 다른 폴더를 선택하세요.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (공간 부족)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>설치 경로에는 다음 문자를 사용할 수 없습니다: .,;{}?&amp;*"&lt;&gt;|%#@^. 다른 설치 경로를 선택하세요.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>프록시, 방화벽, DNS 설정을 확인하세요(&lt;a href="local://faq" style='color:#42A9FF;'&gt;FAQ&lt;/a&gt; 참조). 문제가 계속되면 아래 버튼으로 피드백을 보내 주세요.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>피드백 보내기</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>게임 다운로드 폴더 선택</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>설치 위치 선택</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>찾아보기</translation>
    </message>
    <message>
        <source>install</source>
        <translation>설치</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>모든 모바일 게임은 에뮬레이터 엔진의 폴더에 설치되며, 변경할 수 없습니다.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>설치 경로에는 영문자와 숫자만 사용할 수 있습니다. 다시 선택하세요.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>게임 폴더를 만들지 못했습니다. 다시 시도하세요.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>설치 폴더가 유효하지 않습니다. 다른 폴더를 선택하여 설치하세요.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>설치 경로가 너무 깁니다(%1자 초과). 다른 설치 경로를 선택하세요.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>이 경로에 같은 이름의 폴더 %1이(가) 있습니다. 설치를 계속하면 게임이 정상적으로 시작되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>설치 경로에 vorm이라는 폴더가 있습니다. 계속하면 설치 전에 그 안의 모든 내용이 삭제됩니다. 덮어쓰시겠습니까?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>필요 공간: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>사용 가능: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>디스크 공간을 확보해 주세요.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>다른 에뮬레이터 게임을 다운로드하는 중입니다. 완료되면 이 게임이 시작됩니다.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>에뮬레이터를 업데이트해야 합니다. 먼저 실행 중인 에뮬레이터 게임을 닫으세요.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>에뮬레이터를 업데이트해야 하지만, 에뮬레이터 게임이 실행 중일 때는 다운로드할 수 없습니다. 먼저 게임을 닫으세요.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>에디터가 실행 중입니다. 게임을 업데이트하기 전에 닫으세요.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>게임이 작업 중입니다. 작업이 끝나면 제거됩니다.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>제거하시겠습니까?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>이 작업으로 시스템에서 게임이 삭제될 수 있습니다</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>이 게임을 숨기시겠습니까?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>숨긴 게임은 설정에서 다시 찾을 수 있습니다.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>숨기기</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>네트워크 진단</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>게임 설정</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>게임에 업데이트가 있습니다. 복구하기 전에 업데이트하세요.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>손상된 게임 파일 때문에 충돌했을 수 있습니다. 파일을 검사합니다.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>게임이 드라이브의 루트에 설치되어 있어 제거하면 다른 파일이 손상될 수 있습니다. 고객 센터에 문의하세요.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>게임이 충돌했습니다</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>그래픽 드라이버가 오래되었을 수 있습니다. 업데이트하세요.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>게임 폴더 열기</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>스크린샷 보기</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>다른 인스턴스 열기</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>이 게임 숨기기</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>게임 복구</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>게임 폴더를 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>버전: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>최신 버전: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>내 버전: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>다운로드가 진행 중입니다. 그래도 네트워크 진단을 실행하시겠습니까?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>에뮬레이터 다운로드 중</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>게임 패키지 다운로드 중</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>에뮬레이터에서 게임이 예기치 않게 중지되었습니다. 다시 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>다른 프로그램이 에뮬레이터 엔진을 사용 중입니다. 닫은 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>에뮬레이터 설치 중…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>에뮬레이터에 게임 설치 중…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>메시지가 없습니다</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>불러오기 실패</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>업데이트 완료</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>설치 완료</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>다운로드 완료</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>선택한 폴더가 HDD에 있어 게임이 느리게 실행될 수 있습니다. 대신 SSD에 설치하시겠습니까?</translation>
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
        <translation>무료 체험이 종료되었습니다.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>계속 플레이하려면 스토어에서 게임을 구매하세요.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>게임 구매</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>결제</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>로그인 중…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>로그인됨</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>로그인에 실패했습니다. 잠시 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>브라우저에서 로그인을 완료하세요.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>숨긴 게임</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>숨기기 해제</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>폴더 선택</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>언어 전환</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>언어 변경 사항은 다시 시작한 후 적용됩니다</translation>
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
        <translation>언어</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>다른 사용자가 이름 또는 이메일 계정으로 나를 찾을 수 있도록 허용</translation>
    </message>
    <message>
        <source>application</source>
        <translation>환경 설정</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>컴퓨터 시작 시 실행</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>클라이언트 로그</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>창을 닫을 때</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>QtRender 파일 만들기</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>계정 삭제</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>업로드 중입니다. 성공하려면 현재 페이지를 나가지 마세요</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>속도 제한</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(아래를 클릭하여 속도 변경)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>다운로드 설정</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>친구</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>온라인 상태 숨기기</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>작업에 실패했습니다</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>기타 설정</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>개인정보 처리방침</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>모든 사람</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>친구만</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>내 게임 프로필을 볼 수 있는 사람</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>일반</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>친구</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>바탕 화면 알림 사용</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>로그 업로드 시작</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>문제 로그에는 민감한 개인 정보가 포함되지 않으며 문제 해결에만 사용됩니다</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>타사 저작권</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>모든 사용자에게 상태 숨기기</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>친구에게 숨기기</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>트레이로 최소화</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>친구가 아닌 사람에게 숨기기</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>로그 업로드</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>업로드 성공</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>업로드 중</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>이용 약관</translation>
    </message>
    <message>
        <source>version</source>
        <translation>버전 </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>숨긴 게임 보기</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>클라이언트 로그 보기</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>새 버전이 출시되었습니다. 지금 업데이트하세요</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(클라이언트 창이 녹색으로 깜박이면 선택하세요)</translation>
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
        <translation>에디션</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>패키지</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>설치 폴더</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>구형 그래픽 카드용</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>이 게임은 Android 에뮬레이터에서 실행됩니다</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>설치 중</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>관리</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>네트워크 진단 도구</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>버튼을 클릭하면 바로 진단을 시작합니다</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>진단 중</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;진단 완료, &lt;span style='color:#13C26B; '&gt;결과 정상&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;진단 완료, &lt;span style='color:#E5454D; '&gt;이상 %1개 발견&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>다운로드에 계속 문제가 있으면 아래의 ‘브라우저 프로브’ 도구로 추가 진단을 권장합니다</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>브라우저 프로브</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>피드백 보내기</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>아직 게임이 없습니다</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>아직 구매한 게임이 없습니다. 스토어에서 둘러보세요.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>스토어로 이동</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>로그인하지 않았습니다</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>게임을 보려면 로그인하세요</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>플레이</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>게임 입장</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>코드로 플레이</translation>
    </message>
    <message>
        <source>download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>검증 중</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>로딩 중</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>업데이트 계속</translation>
    </message>
    <message>
        <source>started</source>
        <translation>실행 중</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>복구 계속</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>설치 중</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>서비스 종료</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>제거 중</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>예약 게임 출시</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>다운로드 후 게임 열기</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>업데이트 후 게임 열기</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>다운로드 중, %1분 남음.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>게임을 업데이트하는 중입니다.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>확인 후 게임 계정으로 로그인하세요</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>확인 후 휴대폰 번호로 로그인하세요</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>확인 후 기본적으로 휴대폰 번호로 로그인합니다</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>이 게임은 내려갔습니다</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>웹 게임</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>메인 화면 표시</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>결과 더 보기</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>검색 결과가 없습니다</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>실행 중인 게임이 있습니다. 클라이언트를 종료하면 게임도 종료됩니다. 그래도 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>로그아웃되었습니다</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>게임이 라이브러리에 복원되었습니다</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>작업이 완료되었습니다</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>내 계정</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>계정 전환</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>메시지</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>게임 파일 압축을 푸는 중입니다. 완료된 후 로그아웃하세요.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>에뮬레이터 게임을 다운로드하는 중입니다. 다운로드가 끝난 후 계정을 전환하거나 로그아웃하세요.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>게임 에뮬레이터가 오류로 중지되었습니다. 게임을 다시 시작해 주세요.</translation>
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
        <translation>이 컴퓨터에서 AVX 명령어 세트가 활성화되어 있지 않아 게임을 시작할 수 없습니다. 그래도 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>계속하지 않음</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>DirectX 12에서 게임이 여러 번 충돌했습니다. DirectX 11로 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>전환하지 않음</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>전환</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>빠른 버전과 표준 버전은 함께 설치할 수 있습니다. 표준 버전이 설치되어 있습니다. 빠른 버전도 설치하시겠습니까?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>빠른 버전과 표준 버전은 함께 설치할 수 있습니다. 빠른 버전이 설치되어 있습니다. 표준 버전도 설치하시겠습니까?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>이 컴퓨터는 화면이 더 좋은 표준 버전을 실행하기에 충분합니다. 전환하시겠습니까?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>이 컴퓨터는 부하가 큽니다. 빠른 버전이 더 부드럽게 실행됩니다. 전환하시겠습니까?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>설치 경로가 너무 깁니다. 다른 설치 폴더를 선택해 주세요.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>업데이트 서비스 다운로드 중</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>하드 디스크에는 설치하지 마세요. 끊김이 생기고 로딩이 느려집니다.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>SSD 설치를 권장합니다. 빠르고 부드럽습니다. 다른 폴더를 선택하시겠습니까?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>즐겨찾기에서 제거</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>즐겨찾기에 추가</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>친구 추가</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>친구의 프로필 이름 또는 이메일을 입력하세요</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>친구 추가</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>요청 보냄</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>친구입니다</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>검색과 일치하는 사용자가 없습니다</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>복사됨</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>친구 요청</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>아직 요청이 없습니다</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>수락</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>요청을 수락했습니다</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>나</translation>
    </message>
    <message>
        <source>online</source>
        <translation>온라인</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>게임 중</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>온라인</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1대 기기에서 온라인</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>게임 프로필</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>플레이 중</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>최신 버전</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>업데이트 중</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>업데이트 취소</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>업데이트를 취소하시겠습니까?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>검증 중</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>업데이트 확인 중</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>다운로드 중</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>일시 중지됨</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>설치</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>플레이</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>스캔하여 로그인</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>플레이 중</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>정리 중</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>리소스 기준:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>권장 사양</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>남은 공간: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>선택한 리소스:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>안정 모드(게임이 시작되지 않을 때)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>낮은 사양 요구</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>읽고 동의합니다: </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>게임 이용 약관</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>게임을 다운로드하는 중입니다. 잠시 기다려 주세요. 지금 </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>미리 로그인</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>ZorvaGames에 로그인</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>빠른 디스크의 폴더를 선택하세요</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>프로세서가 요구 사항을 충족합니다</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>계정 및 설정</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>다시 시작하여 ZorvaGames 업데이트</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>친구</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>피드백</translation>
    </message>
</context>
</TS>
