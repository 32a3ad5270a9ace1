import QtQuick 2.15
import QtQuick.Controls 2.15

// Approve at once, or choose approve or ignore from the drop-down.
Rectangle {
    id: root

    signal agreeChosen()
    signal ignoreChosen()

    readonly property string agreeText: quickUtil.tr("agree")
    readonly property string ignoreText: quickUtil.tr("ignore")

    height: 28
    width: Math.max(agreeMetrics.width, ignoreMetrics.width) + 52
    radius: 4
    color: "#242529"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.2)

    TextMetrics {
        id: agreeMetrics
        font.pixelSize: 13
        text: root.agreeText
    }

    TextMetrics {
        id: ignoreMetrics
        font.pixelSize: 13
        text: root.ignoreText
    }

    Text {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.agreeText
        font.pixelSize: 13
        color: "#F5F5F5"
    }

    MouseArea {
        objectName: "agreeFace"
        width: agreeMetrics.width + 20
        height: parent.height
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: root.agreeChosen()
    }

    Rectangle {
        width: 1
        height: 12
        anchors.right: arrow.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Image {
        id: arrow
        width: 16
        height: 16
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/svg/svg/addfriend/ic_arrow_down.svg"
        sourceSize: Qt.size(32, 32)

        MouseArea {
            objectName: "agreeArrow"
            anchors.fill: parent
            anchors.margins: -4
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onClicked: choices.open()
        }
    }

    Popup {
        id: choices
        objectName: "agreeChoices"
        y: root.height + 4
        width: root.width
        padding: 4
        background: Rectangle {
            radius: 4
            color: "#292B2E"
        }

        contentItem: Column {
            Repeater {
                model: [root.agreeText, root.ignoreText]

                Rectangle {
                    width: choices.availableWidth
                    height: 36
                    radius: 4
                    color: choice.containsMouse || choice.pressed ? Qt.rgba(1, 1, 1, 0.12) : "transparent"

                    Text {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        font.pixelSize: 13
                        color: "#F5F5F5"
                    }

                    MouseArea {
                        id: choice
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            choices.close()
                            if (index === 0)
                                root.agreeChosen()
                            else
                                root.ignoreChosen()
                        }
                    }
                }
            }
        }
    }
}
