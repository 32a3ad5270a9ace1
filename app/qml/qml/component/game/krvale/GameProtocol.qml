import QtQuick 2.15

// The agreement box: the install button stays disabled until the player ticks it, which is asked
// again each time the box shows; the link opens the game's electronic agreement.
Row {
    id: protocol

    property alias checked: box.checked

    // The button's enabled state is to be evaluated again.
    signal evaluate()

    spacing: 0

    KrvaleCheckBox {
        id: box
        objectName: "agreementBox"
        anchors.verticalCenter: parent.verticalCenter
        text: quickUtil.tr("k6_read_agreement")
        onToggled: protocol.evaluate()
    }

    Text {
        objectName: "agreementLink"
        anchors.verticalCenter: parent.verticalCenter
        text: quickUtil.tr("k6_agreement")
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: linkArea.pressed ? "#B27D43" : linkArea.containsMouse ? "#FFCB94" : "#E9A358"

        MouseArea {
            id: linkArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onReleased: gameCallBridge.openGameAgreement()
        }
    }

    onVisibleChanged: {
        box.checked = false
        evaluate()
    }
}
