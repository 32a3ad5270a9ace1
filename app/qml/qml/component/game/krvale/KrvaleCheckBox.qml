import QtQuick 2.15
import QtQuick.Controls 2.15

// The panel's check box: our box pictures and a 16-pixel text that lightens while hovered.
CheckBox {
    id: box

    spacing: 6
    padding: 0
    hoverEnabled: true

    readonly property string face: pressed ? "press" : hovered ? "hover" : "normal"

    indicator: Image {
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/png/png/ic/" + (box.checked ? "ic_check_" : "ic_uncheck_") + box.face + ".png"
    }

    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        verticalAlignment: Text.AlignVCenter
        text: box.text
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: box.pressed ? "#999999" : box.hovered ? "#ffffff" : "#cccccc"
    }
}
