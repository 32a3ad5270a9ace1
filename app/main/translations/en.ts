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
        <source>more-games</source>
        <translation>More games</translation>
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
        <source>feedback_customer_service_text</source>
        <translation>Feedback and Customer Service</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
</context>
</TS>
