import QtQuick 2.15

// The playing badge over a game picture.
Rectangle {
    width: 24
    height: 18
    radius: 9
    color: "#0f1012"

    Image {
        width: 20
        height: 14
        anchors.centerIn: parent
        source: "qrc:/svg/svg/friendlist/ic_gaming.svg"
        sourceSize: Qt.size(40, 28)
    }
}
