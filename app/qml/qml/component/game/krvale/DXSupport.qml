import QtQuick 2.15
import QtQuick.Controls 2.15

// The DirectX box: it shows the DirectX in use and offers the other in a list that opens above
// it; choosing the offer switches the title's setting.
Rectangle {
    id: box

    required property int gameId
    property bool dx11: false
    readonly property string shown: dx11 ? "DirectX 11" : "DirectX 12"
    readonly property string offered: dx11 ? "DirectX 12" : "DirectX 11"
    property alias popup: list

    function reset() {
        dx11 = gameCallBridge.dx11Enabled(gameId)
    }

    function choose() {
        list.close()
        dx11 = !dx11
        gameCallBridge.setDX11Enabled(gameId, dx11)
    }

    color: "#4d000000"
    border.width: 1
    border.color: area.pressed ? "#e0e0e0" : area.containsMouse ? "white" : "#40ffffff"

    Text {
        objectName: "dxShown"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: box.shown
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#cccccc"
    }

    Image {
        width: 12
        height: 12
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/png/png/ic/" + (list.visible ? "ic_arrow_down_v2.png" : "ic_arrow_up_v2.png")
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: list.visible ? list.close() : list.open()
    }

    Popup {
        id: list
        objectName: "dxList"
        width: box.width
        height: offer.height
        y: -height - 2
        padding: 0
        background: Image { source: "qrc:/svg/svg/game/kestrune/combo_dx_bg.svg" }

        Item {
            id: offer
            objectName: "dxOffer"
            width: list.width
            height: box.dx11 ? 24 : 44

            Image {
                anchors.fill: parent
                visible: offerArea.pressed || offerArea.containsMouse
                source: "qrc:/png/png/ic/" + (box.dx11 ? "combo_dx_press.png" : "combo_dx_press_v2.png")
            }

            Column {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    text: box.offered
                    font.family: fontKestrune.name
                    font.pixelSize: 16
                    color: "#cccccc"
                }

                Text {
                    objectName: "dxChangeLine"
                    visible: !box.dx11
                    text: quickUtil.tr("k6_dx_change")
                    font.family: fontKestrune.name
                    font.pixelSize: 12
                    color: "#999999"
                }
            }

            MouseArea {
                id: offerArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: box.choose()
            }
        }
    }

    Component.onCompleted: reset()
}
