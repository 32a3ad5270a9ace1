import QtQuick 2.15

// The divider between the pinned friends and the others.
Item {
    height: 13

    Rectangle {
        width: 32
        height: 1
        anchors.centerIn: parent
        color: "#1effffff"
    }
}
