import QtQuick 2.15

// Pictures one at a time, dragged and snapped; a click opens the slide's web address through the
// bridge, which opens only web links.
Item {
    id: root

    function update(elements) {
        slides.clear()
        for (var i = 0; i < elements.length; ++i)
            slides.append({ image: String(elements[i].image), url: String(elements[i].url) })
    }

    clip: true

    ListModel {
        id: slides
    }

    ListView {
        id: view
        objectName: "slideView"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        model: slides

        delegate: Item {
            width: view.width
            height: view.height

            Image {
                anchors.fill: parent
                source: model.image
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: callBridge.openExternalLink(model.url)
            }
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 7

        Repeater {
            model: slides.count

            Image {
                id: dot
                width: 16
                height: 16
                source: index === view.currentIndex ? "qrc:/svg/svg/component/ic_indicator_hover.svg"
                                                    : "qrc:/svg/svg/component/ic_indicator_normal.svg"
                sourceSize: Qt.size(32, 32)

                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 5000
                    loops: Animation.Infinite
                    running: index === view.currentIndex && root.visible
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.currentIndex = index
                }
            }
        }
    }
}
