import QtQuick 2.15

// The package panel's title row: the title and, at the right, the hardware reference.
Item {
    id: title

    required property int gameId

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: quickUtil.tr("k6_select_resources")
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#b2b2b2"
    }

    PkgConfigReference {
        gameId: title.gameId
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
    }
}
