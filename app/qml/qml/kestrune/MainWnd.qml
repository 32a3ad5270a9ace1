import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../component/button"
import "../component/game/krvale" as Krvale

// The K6 title's game page: its background, the banner carousel and the news beside it, which
// the strip at the right edge folds away and brings back, and the functions the native side
// calls. The page reaches native code only through its context objects.
Rectangle {
    id: root

    readonly property int kAnimInterval: 200
    readonly property int kYOrigin: -50
    readonly property int kHMarginMin: 32
    // The title dock and the games strip lie over the page's top, and the native column's
    // links and level panel below them: the banners and news start under all of these.
    readonly property int kContentTop: 130
    // The page's bottom line is the native warning line's.
    readonly property int kBottomLine: 30

    // Milliseconds since the epoch as the date (and time) of UTC+8.
    function timeFormat(time, separator, bNotNeedZeroPre, bOnlyNeedDate) {
        if (separator === undefined) separator = "-"
        if (bNotNeedZeroPre === undefined) bNotNeedZeroPre = true
        if (bOnlyNeedDate === undefined) bOnlyNeedDate = true
        const d = new Date(time + 8 * 3600 * 1000)
        const two = (n) => (n < 10 ? "0" : "") + n
        const month = d.getUTCMonth() + 1
        const day = d.getUTCDate()
        const date = d.getUTCFullYear() + separator + (bNotNeedZeroPre ? month : two(month))
                     + separator + (bNotNeedZeroPre ? day : two(day))
        if (bOnlyNeedDate)
            return date
        return date + " " + two(d.getUTCHours()) + ":" + two(d.getUTCMinutes()) + ":"
               + two(d.getUTCSeconds())
    }

    function setChildrenTextColor(obj, colour) {
        if (!obj)
            return
        for (let i = 0; i < obj.children.length; ++i) {
            if (obj.children[i] instanceof Text)
                obj.children[i].color = colour
        }
    }

    function qmlUpdateBanner(text) {
        const json = JSON.parse(text)
        if (json)
            banner.updateData(json)
    }

    function qmlUpdateNews(text) {
        const json = JSON.parse(text)
        if (json)
            news.updateData(json)
    }

    function qmlUpdateBkImg() {
        bkimg.source = ""
        bkimg.source = "image://imgProvider?id=0"
    }

    function qmlUpdateBkImgFromPath(url) {
        bkimg.source = url
    }

    function qmlShowLogo(show) {}

    function qmlContentOffset(lower) {}

    function fold() {
        foldButton.visible = false
        expandButton.visible = true
        bgRight.source = "qrc:/svg/svg/game/kestrune/expand_bg.png"
        newsContent.state = "fold"
        bgmask.visible = true
    }

    function expand() {
        expandButton.visible = false
        foldButton.visible = true
        bgRight.source = "qrc:/svg/svg/game/kestrune/fold_bg.png"
        newsContent.state = "expand"
        bgmask.visible = false
    }

    color: "transparent"

    FontLoader {
        id: fontKestrune
        source: "qrc:/font/font/kestrune.ttf"
    }

    Image {
        id: bkimg
        objectName: "bkimg"
        anchors.fill: parent
        cache: false
        fillMode: Image.PreserveAspectCrop
    }

    Image {
        id: bgmask
        objectName: "bgmask"
        anchors.fill: parent
        source: "qrc:/png/png/game/t559_bg_clock.png"
    }

    Rectangle {
        id: expandMask
        objectName: "expandMask"
        anchors.fill: parent
        color: "black"
        opacity: 0
        Behavior on opacity { NumberAnimation { duration: root.kAnimInterval } }
    }

    Rectangle {
        width: parent.width
        height: 180
        gradient: Gradient {
            GradientStop { position: 0; color: "#BF000000" }
            GradientStop { position: 0.5; color: "#4D000000" }
            GradientStop { position: 1; color: "#00000000" }
        }
    }

    RowLayout {
        id: row
        objectName: "row"

        y: root.kContentTop
        height: parent.height - root.kContentTop
        width: parent.width - 36
        spacing: 0
        onWidthChanged: {
            const margin = Math.max((width - 1200) / 2, root.kHMarginMin)
            leftMargin.Layout.maximumWidth = margin
            rightMargin.Layout.maximumWidth = margin
        }

        Item {
            id: leftMargin
            objectName: "leftMargin"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 32
        }

        Item {
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 1052
            Layout.minimumWidth: 1052
            Layout.maximumWidth: 1200

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: 82

                    Item {
                        id: newsContent
                        objectName: "newsContent"

                        width: parent.width
                        height: banner.height
                        x: 32
                        y: root.kYOrigin
                        opacity: 0
                        visible: opacity !== 0
                        state: "expand"

                        Behavior on opacity { NumberAnimation { duration: root.kAnimInterval } }
                        Behavior on x { NumberAnimation { duration: root.kAnimInterval } }

                        states: [
                            State {
                                name: "expand"
                                PropertyChanges { target: expandMask; opacity: 0.5 }
                                PropertyChanges { target: newsContent; opacity: 1; x: 0 }
                            },
                            State {
                                name: "fold"
                                PropertyChanges { target: expandMask; opacity: 0 }
                                PropertyChanges { target: newsContent; opacity: 0; x: 32 }
                            }
                        ]

                        RowLayout {
                            anchors.fill: parent
                            spacing: 0

                            Item { Layout.fillWidth: true }

                            Banner {
                                id: banner
                                objectName: "banner"
                                Layout.preferredWidth: 576
                                Layout.preferredHeight: 324
                                Layout.alignment: Qt.AlignTop
                            }

                            Item { Layout.preferredWidth: 32 }

                            News {
                                id: news
                                objectName: "news"
                                Layout.preferredWidth: 444
                                Layout.preferredHeight: 200
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: banner.height - 200
                            }

                            Item { Layout.fillWidth: true }
                        }
                    }
                }

                Item {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                    Layout.leftMargin: -2
                    Layout.bottomMargin: 30
                }
            }
        }

        Item {
            id: rightMargin
            objectName: "rightMargin"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 32
        }
    }

    Krvale.GamePanel {
        id: gamePanel
        objectName: "gamePanel"
        width: parent.width
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.kBottomLine
        gameId: 37
    }

    Image {
        id: bgRight
        objectName: "bgRight"
        width: 87
        height: 408
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -3
    }

    SvgButtonRich {
        id: foldButton
        objectName: "foldButton"
        width: 33
        height: 33
        anchors.right: parent.right
        anchors.rightMargin: 19
        anchors.verticalCenter: parent.verticalCenter
        imgSrcNormal: "qrc:/svg/svg/game/kestrune/fold_normal.png"
        imgSrcHovered: "qrc:/svg/svg/game/kestrune/fold_hover.png"
        imgSrcPressed: "qrc:/svg/svg/game/kestrune/fold_press.png"
        onClicked: root.fold()
    }

    SvgButtonRich {
        id: expandButton
        objectName: "expandButton"
        width: 33
        height: 33
        visible: false
        anchors.right: parent.right
        anchors.rightMargin: 19
        anchors.verticalCenter: parent.verticalCenter
        imgSrcNormal: "qrc:/svg/svg/game/kestrune/expand_normal.png"
        imgSrcHovered: "qrc:/svg/svg/game/kestrune/expand_hover.png"
        imgSrcPressed: "qrc:/svg/svg/game/kestrune/expand_press.png"
        onClicked: root.expand()
    }

    Component.onCompleted: expand()
}
