import QtQuick 2.15
import "../../../component/label"

// One game account of the card: picture, game, server and role; playing accounts stand out.
Rectangle {
    id: root

    property var account: ({})
    readonly property bool playing: !!account.is_playing

    signal gameClicked(int appId)
    signal rolesClicked(int appId)
    signal roleNameClicked(real x, real y)

    width: 328
    height: 72
    radius: 8
    color: "#141417"
    border.width: playing ? 1 : 0
    border.color: "#0ECBF4"
    gradient: playing ? playingFill : null

    Gradient {
        id: playingFill
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#0C1321" }
        GradientStop { position: 1; color: "#183454" }
    }

    GameAvatar {
        id: picture
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: root.account.icon
        playing: root.playing
        onClicked: root.gameClicked(root.account.app_id)
    }

    GameItemContent {
        x: picture.x + picture.width + 12
        width: root.width - x - 12
        anchors.verticalCenter: parent.verticalCenter
        account: root.account
        onGameClicked: root.gameClicked(root.account.app_id)
        onRolesClicked: root.rolesClicked(root.account.app_id)
        onRoleNameClicked: {
            var point = mapToItem(root, x, y)
            root.roleNameClicked(point.x, point.y)
        }
    }

    ImageLabel {
        objectName: "playingLabel"
        height: 14
        anchors.right: parent.right
        anchors.rightMargin: 3
        y: 4
        visible: root.playing
        backgroundImage: "qrc:/svg/svg/usercard/game_playing.svg"
        leftPadding: 6
        rightPadding: 6
        text: quickUtil.tr("playing")
    }
}
