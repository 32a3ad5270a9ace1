import QtQuick 2.15

// "Hardware reference" and a question icon that opens the title's requirement page.
Row {
    id: reference

    required property int gameId
    property string url: ""

    spacing: 4

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: quickUtil.tr("k6_hardware_configuration")
        font.family: fontKestrune.name
        font.pixelSize: 14
        color: "#b2b2b2"
    }

    StateIcon {
        objectName: "hardwareQuestion"
        width: 15
        height: 15
        anchors.verticalCenter: parent.verticalCenter
        base: "qrc:/png/png/ic/ic_question"
        onClicked: callBridge.openExternalLink(reference.url)
    }

    Component.onCompleted: url = gameCallBridge.gameHardwareRequirement(gameId)
}
