import QtQuick 2.15
import QtQuick.Controls 2.15

// The first-download sign-in tip over the main button: it stays until closed, and its link asks
// for the sign-in.
Popup {
    id: tip

    // Opens 16 right of the button's left edge and 6 above it.
    function openAbove(button) {
        const at = button.mapToItem(parent, 16, 0)
        x = at.x
        y = at.y - height - 6
        open()
    }

    width: 211
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Item {}

    contentItem: Column {
        Rectangle {
            width: tip.width
            height: tipText.height + 16
            radius: 4
            color: "#e6ffffff"

            Text {
                id: tipText
                objectName: "loginTipText"
                x: 10
                y: 8
                width: 169
                wrapMode: Text.Wrap
                lineHeight: 22
                lineHeightMode: Text.FixedHeight
                textFormat: Text.StyledText
                text: quickUtil.tr("k6_download_tips1") + "<a href=\"login\"><font color=\"#1b91ff\">"
                      + quickUtil.tr("k6_download_tips2") + "</font></a>"
                font.family: fontKestrune.name
                font.pixelSize: 13
                color: "#e6000000"
                onLinkActivated: {
                    tip.close()
                    gameCallBridge.requestLogin()
                }
            }

            Image {
                objectName: "loginTipClose"
                width: 18
                height: 18
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.top: parent.top
                anchors.topMargin: 4
                source: "qrc:/svg/svg/ic/" + (closeArea.containsMouse ? "ic_close_tip_hover.svg" : "ic_close_tip.svg")

                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tip.close()
                }
            }
        }

        Image {
            x: 16
            width: 10
            height: 4
            source: "qrc:/svg/svg/game/kestrune/tooltip_angle_down.svg"
        }
    }
}
