import QtQuick 2.15

// A role's small round picture.
Item {
    property alias source: picture.source

    width: 20
    height: 20

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.height: 40
    }

    Image {
        anchors.fill: parent
        source: "qrc:/svg/svg/usercard/role_mask_20.svg"
        sourceSize: Qt.size(40, 40)
    }
}
