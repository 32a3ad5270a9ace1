import QtQuick 2.15

// The pages' plain centred text.
Text {
    font.pixelSize: 18
    color: "#B3B3B3"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
