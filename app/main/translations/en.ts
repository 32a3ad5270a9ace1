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
</context>
</TS>
