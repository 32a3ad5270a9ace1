import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import "../component/button"

// The banner carousel: the game's banners, switched every 5 s while the pointer is away, with
// page dots and arrows while it is over them; a click opens the banner's link.
Rectangle {
    id: banner

    property alias switchTimer: timerSwitchBanner
    readonly property int count: bannerModel.count

    function step(delta) {
        if (bannerModel.count > 0)
            indicator.currentIndex = (indicator.currentIndex + delta + bannerModel.count) % bannerModel.count
    }

    function updateData(json) {
        bannerModel.clear()
        console.error("update Data")
        for (let i = 0; i < json.length; ++i)
            bannerModel.append({ img: json[i].image || "", url: json[i].url || "" })
        if (bannerModel.count > 1)
            bannerModel.move(bannerModel.count - 1, 0, 1)
        indicator.currentIndex = 0
    }

    color: "transparent"
    border.width: 1
    border.color: "#464649"

    ListModel {
        id: bannerModel
        ListElement { img: ""; url: "" }
    }

    Rectangle {
        id: hoverShadow
        anchors.fill: parent
        visible: false
        color: "transparent"
        border.color: "#C8C8C8"
        layer.enabled: visible
        layer.effect: DropShadow {
            radius: 12
            samples: 49
            spread: 0.3
            color: "#F8F8F8"
        }
    }

    MouseArea {
        id: bannerArea
        anchors.fill: parent
        anchors.margins: 1
        hoverEnabled: true
        clip: true
        onEntered: {
            hoverShadow.visible = true
            swipeControls.visible = true
            timerSwitchBanner.stop()
        }
        onExited: {
            hoverShadow.visible = false
            swipeControls.visible = false
            timerSwitchBanner.start()
        }
        Component.onCompleted: {
            timerSwitchBanner.start()
            console.log("path view complete.")
        }

        PathView {
            id: myPathView
            objectName: "myPathView"

            anchors.fill: parent
            model: bannerModel
            currentIndex: indicator.currentIndex
            focus: true
            snapMode: PathView.SnapOneItem
            highlightRangeMode: PathView.StrictlyEnforceRange
            // The current slot's centre at the view's centre, the others to its right in turn.
            preferredHighlightBegin: 0
            preferredHighlightEnd: 0
            pathItemCount: bannerModel.count
            Keys.onLeftPressed: banner.step(-1)
            Keys.onRightPressed: banner.step(1)
            onCurrentIndexChanged: indicator.currentIndex = currentIndex

            path: Path {
                startX: myPathView.width / 2
                startY: myPathView.height / 2
                PathLine {
                    x: myPathView.width * bannerModel.count + myPathView.width / 2
                    y: myPathView.height / 2
                }
            }

            delegate: Item {
                width: bannerModel.count > 1 ? 574 : myPathView.width
                height: bannerModel.count > 1 ? 322 : myPathView.height

                Image {
                    id: slotImage
                    objectName: "bannerImage"
                    anchors.fill: parent
                    source: model.img
                    cache: true
                    smooth: true
                    mipmap: true
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize: Qt.size(width * 2, height * 2)
                }

                BusyIndicator {
                    anchors.fill: parent
                    visible: slotImage.status !== Image.Ready
                    running: slotImage.status === Image.Loading
                    background: Image {
                        visible: slotImage.status === Image.Error || model.img === ""
                        source: "qrc:/png/png/game/default_banner.png"
                        fillMode: Image.PreserveAspectCrop
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: callBridge.openExternalLink(model.url)
                }
            }
        }

        Item {
            id: swipeControls
            anchors.fill: parent
            visible: false

            PageIndicator {
                id: indicator
                objectName: "bannerIndicator"

                interactive: true
                spacing: 8
                count: bannerModel.count
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18 - spacing

                delegate: SvgButtonRich {
                    id: dot
                    width: 8
                    height: 8
                    imgSrcNormal: "qrc:/svg/svg/game/kestrune/indicator_normal.png"
                    imgSrcHovered: "qrc:/svg/svg/game/kestrune/indicator_hover.png"
                    imgSrcChecked: "qrc:/svg/svg/game/kestrune/indicator_selected.png"
                    onClicked: indicator.currentIndex = index
                    Component.onCompleted: setChecked(index === indicator.currentIndex)

                    Connections {
                        target: indicator
                        function onCurrentIndexChanged() {
                            dot.setChecked(index === indicator.currentIndex)
                        }
                    }
                }
            }

            SvgButtonRich {
                width: 28
                height: 28
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                imgSrcNormal: "qrc:/svg/svg/game/kestrune/banner_left_normal.png"
                imgSrcHovered: "qrc:/svg/svg/game/kestrune/banner_left_hover.png"
                imgSrcPressed: "qrc:/svg/svg/game/kestrune/banner_left_press.png"
                onClicked: banner.step(-1)
            }

            SvgButtonRich {
                width: 28
                height: 28
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                imgSrcNormal: "qrc:/svg/svg/game/kestrune/banner_right_normal.png"
                imgSrcHovered: "qrc:/svg/svg/game/kestrune/banner_right_hover.png"
                imgSrcPressed: "qrc:/svg/svg/game/kestrune/banner_right_press.png"
                onClicked: banner.step(1)
            }
        }
    }

    Timer {
        id: timerSwitchBanner
        objectName: "timerSwitchBanner"
        interval: 5000
        repeat: true
        onTriggered: banner.step(1)
    }
}
