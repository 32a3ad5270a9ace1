import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../component/button"

// The news tabs: one tab per news tab of the game, each listing its first four headlines with
// their dates and a "more" button.
Rectangle {
    id: news

    color: "transparent"

    // The tabs as received; one empty tab before the first update.
    property var tabs: [{ tab_name: "", more_url: "", tops: [] }]

    function updateData(json) {
        tabs = json
    }

    Rectangle {
        anchors.fill: parent
        color: "#060708"
        opacity: 0.3
    }

    TabBar {
        id: myTabBar
        objectName: "myTabBar"

        width: parent.width
        height: 34
        background: Rectangle { color: "black"; opacity: 0.2 }

        Repeater {
            model: news.tabs
            TabButtonUnderline {
                text: modelData.tab_name || ""
            }
        }
    }

    StackLayout {
        id: myStackLayout
        objectName: "myStackLayout"

        anchors.top: myTabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: myTabBar.currentIndex

        Repeater {
            model: news.tabs

            ListView {
                id: myListView
                objectName: "myListView"

                property string moreUrl: ""

                function updateData(tab) {
                    itemModel.clear()
                    moreUrl = tab.more_url || ""
                    const tops = tab.tops || []
                    for (let i = 0; i < tops.length && i < 4; ++i)
                        itemModel.append({ title: tops[i].title,
                                           date: timeFormat(tops[i].release_time * 1000),
                                           url: tops[i].url })
                }

                topMargin: 15
                spacing: 2
                interactive: false
                clip: true
                model: ListModel {
                    id: itemModel
                    ListElement { title: ""; date: ""; url: "" }
                }
                Component.onCompleted: updateData(modelData)

                delegate: Item {
                    width: myListView.width
                    height: 26

                    readonly property color textColor: rowArea.pressed ? "#999999"
                                                       : rowArea.containsMouse ? "#F5F5F5" : "#B3B3B3"

                    TextKestrune {
                        anchors.left: parent.left
                        anchors.right: dateText.left
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 12
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: model.title
                        color: parent.textColor
                    }

                    TextKestrune {
                        id: dateText
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: model.date
                        color: parent.textColor
                    }

                    MouseArea {
                        id: rowArea
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        height: 16
                        hoverEnabled: true
                        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: callBridge.openExternalLink(model.url)
                    }
                }

                footerPositioning: ListView.OverlayFooter
                footer: Item {
                    width: myListView.width
                    height: 36
                    z: 2

                    SvgButtonRich {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 56
                        height: 26
                        imgSrcNormal: "qrc:/svg/svg/game/kestrune/more_normal.svg"
                        imgSrcHovered: "qrc:/svg/svg/game/kestrune/more_hover.svg"
                        imgSrcPressed: "qrc:/svg/svg/game/kestrune/more_press.svg"
                        onClicked: callBridge.openExternalLink(myListView.moreUrl)
                    }
                }
            }
        }
    }
}
