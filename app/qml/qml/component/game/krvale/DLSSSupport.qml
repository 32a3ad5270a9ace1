import QtQuick 2.15

// The stable-mode box: the title's stable start, stored per game; a crash report turns it on.
KrvaleCheckBox {
    id: box

    required property int gameId

    function toggle(flag) {
        if (checked === flag)
            return
        checked = flag
        gameCallBridge.setDlssEnabled(gameId, flag)
    }

    text: quickUtil.tr("k6_stable_mode")
    onToggled: gameCallBridge.setDlssEnabled(gameId, checked)
    Component.onCompleted: checked = gameCallBridge.dlssEnabled(gameId)
}
