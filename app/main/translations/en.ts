<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Unable to run</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>A running program has been detected</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Servers open in</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>The game is downloading. Exit the launcher anyway?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>more</source>
        <translation>More</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>More games</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>More links</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Store</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>My games</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Downloading the index</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Verifying files</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Preparing download</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Checking game files</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Verifying the update files</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Preparing the repair files</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Repairing</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 is running. Close it before you start this game.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Stop the game now? Progress that was not saved will be lost.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Stop game</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>The game on this device was closed because your account started it on another device. If this was not you, change your password.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Your account is playing this game on another device. Entering the game here signs the other device out of it. If this was not you, change your password.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Enter game</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Sign in by scanning</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Authorised</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Sign-in failed</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Open the scanner of the mobile game %1 and scan the code below</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Switch to signing in with an e-mail or phone account</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>The operation timed out. Please try again.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>The sign-in is no longer valid</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Scan the code again to sign in</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Scan again</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Enter the game</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Sign in directly with the account of the last scan</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Scan to sign in with another mobile account</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>After deletion, the next sign-in needs a new scan. Delete this record?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Delete</translation>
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
        <translation>Sign in again</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>The QR-code sign-in failed, perhaps because the phone's authorisation timed out. Sign in again on the phone, then scan again.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Your processor does not support AVX2, which this game needs.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>This game must be installed on a solid-state disk. Please choose a folder on one.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>This game needs at least 12 GB of memory.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>This game needs a newer operating system.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>This game does not support your processor.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>This game does not support your graphics card.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>View requirements</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Start game directly</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>This game is not available in your region.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Another game is starting in the emulator. Please wait until it has started.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>The emulator is busy with another game. Try again when it has finished.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 is running in the emulator. Close it before you start %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Installing</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Generating files</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Student verification</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Your student status has been verified</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>This account cannot test this game.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Only test players may play this game. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Please log in</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>View details</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Last signed-in account</translation>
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
        <translation>Orlimar account</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Other account</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Orlimar light account</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Game client verification</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Do you want to verify the integrity of the package? (This process may take some time, please be patient)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Verification completed, files intact.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Errors found in game files, click the confirm button to attempt to resolve. (This process may take some time, please be patient)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Once the repair process starts, do not interrupt it until the repair is complete, otherwise the game client may not start properly.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Game client repair successful.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Game client repair failed.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Insufficient space (needs %1 more). Game client repair failed. Please clear disk space and try again.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Repair now</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Some files of the game are missing, so the download cannot continue. Please repair the game files with the game repair function, then continue.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>The game exited abnormally</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>I want to give feedback</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Confirm Download</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>The download component is missing. Please reinstall the client and try again.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Disk space is not enough</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Failed to create directory</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>An anomaly was found after verifying the files. It is recommended to uninstall the game and download it again.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>The download process has exited abnormally, causing the download to be interrupted. Click retry to continue downloading.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>ERROR CODE:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>The game download failed. Error code: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>File read/write error, suspected leftover game process. Please try to close the game process in Task Manager or restart your computer and then retry. Error code: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Access to the game installation folder was detected as unavailable; download has been paused. Please view the tutorial and, after obtaining permissions, continue downloading the game.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Download verification failed. Please restart the download from the client. Error code: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>The current version is too old. Please upgrade to the latest version and retry the download.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Certificate check failed. Please check that the local time is set correctly. Error code: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Emulator engine installation failed, error code: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Mobile game APK installation failed, error code: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>The emulator engine failed to start. Error code: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Download error (error code %1). Please check the network connection and retry.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Unknown Error</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>View tutorial</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Download Failed</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Please free up some disk space to continue the installation</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>does not have enough space</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Required: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Used space: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>Additional %1 of disk space is required</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>The client does not have permission to access this folder. Please choose another path to download the game.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Upgrade now</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Contact Customer Service</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>Game crashed unexpectedly, possibly due to an outdated graphics card driver. It is recommended to visit the graphics card's official website to upgrade to the latest version before continuing the game. If the game still crashes after updating the driver, please contact our customer support team.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Force Quit</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>It has been detected that there are games still running. Logging out requires quitting all running games. You can manually exit the game after closing the pop-up, or click to force quit.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>It has been detected that there are games still running. Switching accounts requires quitting all running games. You can manually exit the game after closing the pop-up, or click to force quit.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>No internet connection</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Connection failed. Please check your network settings.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Please download the game before accessing the Forum</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>Your system time is incorrect. Please correct it and refresh the page.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>No downloads at the moment</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>Download timed out</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Not enough space in the emulator</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Could not create the folder</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>File check failed</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Download speed</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Disk speed</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Platform</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interactive</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Feedback and Customer Service</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Uninstalling</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Locate game</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Searching for local game…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Search successful, game found: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Link game</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Select directory</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Link successful</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Game successfully linked</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>No local game found in this folder, please check the path and try again</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>The location game is not supported in this directory. Please select another directory and try again.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>Access to this file directory is not permitted. Please authorize and try again.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>Your operating system version is too old, &lt;a style='color:#F00;'&gt;it may not run the game properly&lt;/a&gt;. Please update your operating system version (Windows 10 version 1909.1350, Windows 10 2004.789, and 20H2.789 or higher).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>CONTINUE</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Version Update Notice</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>The client version is outdated. Please update to the latest version to run this game.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Updating…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Downloading the latest version for you. A prompt will appear when the download is complete.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Update Failed</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Not enough disk space. Please clear some space and try again.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Go to link</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Do not show again</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Remove Friend</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Are you sure you want to remove this friend?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Remove Friend</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Are you sure you want to sign out?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Please log in again</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Your login session has expired. To ensure the security of your account, please log in again.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>We have detected that your password has been changed. To ensure the security of your account, please log in again using the new password.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Account Security Reminder</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Your account has been requested for cancellation and logged out. If you want to revoke the cancellation request, please log in again.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Your account was signed in from another location, so you have been logged out. Please log in again. If this was not you, &lt;a href='%1' style='color:#42A9FF;'&gt;change your password&lt;/a&gt; as soon as possible.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Official Strategy Guide</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Move install folder</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Current location</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Move content to</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>View</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Enter an install path</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Change location</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Moving the content of "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>All content of "%1" has been moved</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Moving the content of "%1" failed, </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>error code %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>not enough free disk space</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>not enough free disk space or system drive cache space</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>No folder given. Please choose a folder.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>The new and the current folder are the same. Please choose another folder.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>The client may not write to this folder. Please choose another folder.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>This folder is not valid. Please enter a valid folder.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>This folder is not empty. Please choose another folder.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (not enough space)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>The installation path cannot contain the following characters: .,;{}?&amp;*"&lt;&gt;|%#@^, please choose a different path for installation.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Please check your proxy, firewall and DNS settings (see the &lt;a href="local://faq" style='color:#42A9FF;'&gt;FAQ&lt;/a&gt;). If the problem remains, send us feedback with the button below.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Send feedback</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Select game download directory</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Select Install Location</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Every mobile game is installed in the disk folder of the emulator engine; it cannot be changed.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>The installation path can only contain English letters and numbers, please reselect.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Creating the game folder failed. Please try again.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>The installation directory is invalid. Please choose another directory for installation.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>The installation path is too long (exceeds %1 characters). Please choose a different installation path.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>There is a folder with the same name %1 in this path. Continuing the installation may cause the game to start abnormally.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>A folder named vorm exists in the installation path. Continuing deletes all its contents before installing. Overwrite it?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Required: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Available: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Please free up some disk space.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Another emulator game is downloading. This one will start when it has finished.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>The emulator needs an update. Close the running emulator game first.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>The emulator needs an update, which cannot be downloaded while an emulator game is running. Close the game first.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>The editor is running. Close it before updating the game.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>The game is busy. It will be uninstalled once it has finished.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Are you sure you want to uninstall?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>This action might result in the deletion of the game from your system</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Are you sure to hide this game?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Hidden games can be found again under Settings.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Network detection</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Game settings</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>The game has an update; update it before repairing.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>The crash may have been caused by damaged game files. The files will be checked.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>The game is installed at the root of a drive; uninstalling it could damage other files. Please contact customer service.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>The game crashed</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Your graphics driver may be out of date. Please update it.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Open game folder</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>View screenshots</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Open another instance</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Hide this game</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Repair game</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>The game folder could not be found.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Latest version: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>My version: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>A download is running. Run the network detection anyway?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Downloading the emulator</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Downloading the game package</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>The game stopped unexpectedly in the emulator. Restart it?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Another program is using the emulator engine. Close it and try again.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Installing the emulator…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Installing the game into the emulator…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>No message</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Failed to load</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Update completed</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Installation completed</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Download completed</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>The chosen folder is on a hard disk, where the game may run slowly. Install it on the solid-state disk instead?</translation>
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
        <translation>Your free trial has ended.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>If you wish to continue playing, please go to the store and buy the game.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>BUY GAME</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Pay</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Signing in…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Logged In</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Login failed, please try again later.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Use your browser to complete the login.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Hidden Games</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Remove from Hidden</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Switch Language</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>A change of language requires restart to take effect</translation>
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
        <translation>Language</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Allow other users to find me by name or email account</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Run When My Computer Starts</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Client logs</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>When closing the window</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Create the QtRender file</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Delete account</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Upload in progress, please do not exit the current page to ensure success</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Limit speed</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(click below to change the speed)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Download settings</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Friend</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Hide online status</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Operation failed</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Other settings</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Everyone</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Only friends</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Who can see my game profile</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>General</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Friends</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Enable Desktop Notification</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Start uploading logs</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>The issue log does not contain sensitive personal information and is used only for troubleshooting</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Third-party Copyright</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Hide status from all users</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Hide from friends</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Minimize to Tray</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Hide from non-friends</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Upload logs</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Upload successful</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Uploading</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>User Agreement</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Version </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>View Hidden Games</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>View client logs</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>New version is now available, update now</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(tick this when the client's window flashes green)</translation>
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
        <translation>Package</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Install folder</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>For older graphics cards</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>This game runs in the Android emulator</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Installing</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Network Detection Tool</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Click the button to start the detection immediately</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Detection complete, &lt;span style='color:#13C26B; '&gt;results normal&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Detection complete, &lt;span style='color:#E5454D; '&gt;there are %1 anomalies&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>If the download still has issues, it is recommended to use the “browser probe” tool below for further detection</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Browser Probe</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Submit Feedback</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>No games here yet</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>You have not bought any game yet. Go to the store and check it out.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Go to Store</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>You are not signed in</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Please sign in to see your games</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Enter game</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Play by code</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Verifying</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Resume update</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Resume repair</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Installing</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Removing</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Your game is out</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Open the game once it is downloaded</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Open the game once it is updated</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Downloading, %1 min left.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>The game is updating.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>After the check, sign in with your game account</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>After the check, sign in with your phone number</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>After the check, sign in with your phone number by default</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>This game has been taken down</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Web game</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Show main window</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>View more results</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>No results found</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Games are still running. Exiting the client will close them. Exit anyway?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Signed out</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>The game has been restored to your library</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Operation succeeded</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>My Account</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Switch Account</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Game files are being extracted. Please sign out once they are done.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>An emulator game is downloading. Please switch account or sign out once the download is done.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>The game's emulator stopped with an error. Please start the game again.</translation>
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
        <translation>This computer does not have the AVX instruction set enabled, so the game cannot start. Continue anyway?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Don't continue</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>The game crashed several times with DirectX 12. Start it with DirectX 11 instead?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Don't switch</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>The fast and standard editions can be installed side by side. The standard edition is installed; install the fast edition too?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>The fast and standard editions can be installed side by side. The fast edition is installed; install the standard edition too?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>This computer is powerful enough for the standard edition, which looks better. Switch to it?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>This computer is under heavy load; the fast edition runs more smoothly. Switch to it?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>The install path is too long. Please choose another install folder.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Downloading the update service</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Please don't install on a hard disk: the game will stutter and load slowly.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>A solid-state disk is recommended: fast and smooth. Choose another folder?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Remove from favorites</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Add to Favorites</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Add friends</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Enter your friend's profile name or email</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Add Friend</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Request sent</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>You are friends</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>There are no users that match your search</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Friend requests</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>No requests yet</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Request accepted</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Playing game</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 devices online</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Game profile</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Latest Version</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Updating</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Cancel Update</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Are you sure you want to cancel the update process?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Verifying</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Checking for updates</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Scan to sign in</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Cleaning up</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Resource standard:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Hardware reference</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Free disk space: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Selected resources:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Stable mode (if the game does not start)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Lower hardware requirements</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>I have read and accept </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>the game agreement</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>The game is downloading, please wait. Meanwhile you can </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>sign in now</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Sign in to ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Choose a folder on a fast disk</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Your processor meets the requirements</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Account and settings</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Restart to update ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Friends</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Feedback</translation>
    </message>
</context>
</TS>
