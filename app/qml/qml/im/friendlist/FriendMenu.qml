import QtQuick 2.15
import QtQuick.Window 2.15
import QtGraphicalEffects 1.15
import "../../component/menu"

// The contact list's menu: pin or unpin a friend, or remove them. Opens to the left of the point.
Window {
    id: root

    property string uid: ""
    property bool pinned: false
    readonly property int shadowRadius: 10
    // Where the menu was asked for; the window keeps its panel left of it as the texts settle.
    property point anchorPoint

    signal pinChosen()
    signal removeChosen()

    function showAt(point) {
        anchorPoint = point
        show()
        raise()
        requestActivate()
    }

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: "transparent"
    x: anchorPoint.x - (panel.width + shadowRadius)
    y: anchorPoint.y - 6
    width: panel.width + 2 * shadowRadius
    height: panel.height + 2 * shadowRadius

    DropShadow {
        anchors.fill: panel
        source: panel
        verticalOffset: 4
        radius: root.shadowRadius
        samples: 21
        color: "#4d000000"
    }

    Rectangle {
        id: panel
        objectName: "menuPanel"
        x: root.shadowRadius
        y: root.shadowRadius
        width: items.width + 10
        height: items.height + 10
        radius: 4
        color: "#ff292b2e"
        border.width: 1
        border.color: "#14ffffff"

        Column {
            id: items
            anchors.centerIn: parent

            MenuItem {
                id: pinItem
                objectName: "pinItem"
                width: Math.max(implicitWidth, removeItem.implicitWidth)
                text: quickUtil.tr(root.pinned ? "remove-perticular-attention"
                                               : "set-as-perticular-attention")
                onClicked: {
                    root.hide()
                    root.pinChosen()
                }
            }

            MenuItem {
                id: removeItem
                objectName: "removeItem"
                width: pinItem.width
                text: quickUtil.tr("remove-friend-ok")
                onClicked: {
                    root.hide()
                    root.removeChosen()
                }
            }
        }
    }
}
