import QtQuick 2.15

// The fixed divider above the list; rows scrolled upward pass under it.
Rectangle {
    height: 7
    color: "#141417"

    Rectangle {
        width: 32
        height: 1
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#1effffff"
    }
}
