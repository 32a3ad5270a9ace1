import QtQuick 2.15
import QtQuick.Controls 2.15

// One hidden game: its icon, its name (two lines at most) and the button that asks to take it
// back.
Item {
    id: row
    width: 440
    height: 89

    property string gameId
    property string title
    property string icon

    signal remove(string gameId)

    Row {
        spacing: 16

        Image {
            id: iconImage
            width: 64
            height: 64
            sourceSize.width: 64
            sourceSize.height: 64
            fillMode: Image.PreserveAspectCrop
            cache: true
            source: row.icon

            // Rounds the corners by radius 4 in the list's colour; no shader, so that the
            // software renderer draws it too.
            Rectangle {
                x: -2
                y: -2
                width: parent.width + 4
                height: parent.height + 4
                radius: 6
                color: "transparent"
                border.width: 2
                border.color: "#202124"
            }
        }

        Item {
            width: 352
            height: 64

            Text {
                objectName: "hiddenGameTitle"
                width: parent.width
                color: "#F5F5F5"
                font.pixelSize: 14
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                lineHeightMode: Text.FixedHeight
                lineHeight: 17
                elide: Text.ElideRight
                text: row.title
            }

            Button {
                objectName: "hiddenGameRemove"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                leftPadding: 0
                rightPadding: 0
                font.pixelSize: 14
                font.bold: true
                icon.source: "qrc:/qml/qml/hiddengame/ic_delete_circle.svg"
                icon.width: 16
                icon.height: 16
                icon.color: "#F5F5F5"
                text: quickUtil.tr("hidden-game-remove")
                palette.buttonText: "#F5F5F5"
                background: Rectangle {
                    color: "transparent"
                    radius: 0
                }
                onClicked: row.remove(row.gameId)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: 440
        height: 1
        color: "#13ffffff"
    }
}
