import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../../component/loading"
import ".."

// The card's game accounts: waiting, then the list.
Item {
    id: root

    signal gameClicked(int appId)
    signal rolesClicked(int appId)

    function showLoading() {
        pages.currentIndex = 0
    }

    function showList(accounts) {
        games.fill(accounts)
        pages.currentIndex = 1
    }

    Text {
        id: title
        text: quickUtil.tr("game_profile")
        font.pixelSize: 13
        lineHeight: 18
        lineHeightMode: Text.FixedHeight
        color: "#F5F5F5"
    }

    StackLayout {
        id: pages
        objectName: "gamePages"
        anchors.top: title.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: 328

        Item {
            Loading {}
        }

        GameList {
            id: games
            objectName: "gameListPage"
            onGameClicked: root.gameClicked(appId)
            onRolesClicked: root.rolesClicked(appId)
            onRoleNameClicked: {
                var point = mapToItem(root, x, y)
                copied.showAt(point.x, point.y)
            }
        }
    }

    CopiedTip {
        id: copied
    }
}
