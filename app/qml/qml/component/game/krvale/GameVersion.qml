import QtQuick 2.15

// The installed version, right-aligned; hidden while there is none.
Item {
    id: version

    property string text: ""

    function refresh() {
        text = gameCallBridge.gamePatchVersion()
    }

    visible: text !== ""

    Text {
        objectName: "versionText"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: quickUtil.tr("game-version") + version.text
        font.family: fontKestrune.name
        font.pixelSize: 12
        color: "#e5e5e5"
    }

    Component.onCompleted: refresh()
}
