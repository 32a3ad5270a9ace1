import QtQuick 2.15

// The friend-request button with the number of pending requests.
Item {
    id: root

    property int count: 0

    signal clicked()

    function badgeText(n) {
        return n > 99 ? "99+" : String(n)
    }

    height: 56

    Rectangle {
        id: circle
        width: 44
        height: 44
        radius: 22
        anchors.centerIn: parent
        color: "#34353B"
        gradient: pointer.pressed ? pressedFill : pointer.containsMouse ? hoverFill : null

        Gradient {
            id: hoverFill
            GradientStop { position: 0; color: "#ff6152" }
            GradientStop { position: 1; color: "#ff1a4c" }
        }

        Gradient {
            id: pressedFill
            GradientStop { position: 0; color: "#d80f31" }
            GradientStop { position: 1; color: "#af0630" }
        }

        Image {
            anchors.fill: parent
            anchors.margins: 11
            source: "qrc:/svg/svg/friendlist/ic_add_friend.svg"
            sourceSize: Qt.size(44, 44)
        }

        MouseArea {
            id: pointer
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onExited: circle.color = "#3F414B"
            onClicked: root.clicked()
        }
    }

    Rectangle {
        id: badge
        objectName: "requestBadge"
        height: 20
        radius: 10
        width: badgeLabel.implicitWidth < 8 ? 20 : badgeLabel.implicitWidth + 12
        x: circle.x + circle.width - width / 2 - 4
        y: circle.y - 4
        color: "#0f1012"
        visible: root.count > 0

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: height / 2
            color: "#F0353D"
        }

        Text {
            id: badgeLabel
            objectName: "requestBadgeText"
            anchors.centerIn: parent
            text: root.badgeText(root.count)
            font.pixelSize: 12
            color: "white"
        }
    }
}
