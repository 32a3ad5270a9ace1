import QtQuick 2.15

// The profile name under a remark name.
Text {
    height: 18
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font.pixelSize: 13
    color: Qt.rgba(1, 1, 1, 0.6)
    verticalAlignment: Text.AlignVCenter
}
