import QtQuick 2.15

// The package-settings button beside the main button: it opens the resource-package manager.
Image {
    width: 36
    height: 36
    source: "qrc:/png/png/game/" + (area.pressed || area.containsMouse ? "设置_点击.png" : "设置_常态.png")

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: gameCallBridge.openPkgResourceManager()
    }
}
