import QtQuick 2.15

// Nobody has sent a request.
Column {
    spacing: 8

    Image {
        width: 64
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        source: "qrc:/svg/svg/addfriend/empty_pic_empty_general_small.svg"
        sourceSize: Qt.size(128, 128)
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: quickUtil.tr("no-request-tips")
        font.pixelSize: 14
        color: Qt.rgba(1, 1, 1, 0.6)
    }
}
