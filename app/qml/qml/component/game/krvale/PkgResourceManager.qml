import QtQuick 2.15

// "Resource management": the button that opens the native resource-package manager.
Column {
    spacing: 0

    Text {
        height: 22
        verticalAlignment: Text.AlignVCenter
        text: "资源管理："
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#b2b2b2"
    }

    InputBox {
        width: 160
        height: 24
        radius: 2
        onClicked: gameCallBridge.openPkgResourceManager()

        Row {
            anchors.centerIn: parent
            spacing: 6

            Image {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/png/png/game/分包设置.png"
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "包体资源管理"
                font.family: fontKestrune.name
                font.pixelSize: 14
                color: "#e5e5e5"
            }
        }
    }
}
