import QtQuick 2.15

// The card of the required resources ("pkg"): the coloured picture fills to the progress over
// the grey one, with the size, the speed and a pause or resume button; a check once finished.
Column {
    id: card

    property real progress: 0
    property real totalSize: 0
    property string speed: ""
    property bool finished: false
    // Follows the pause toggle.
    property bool pause: false
    // 3 finished, 2 paused, 1 downloading.
    readonly property int cardState: finished ? 3 : pause ? 2 : 1
    readonly property string sizeText: sizeOf(totalSize)

    signal paused(bool pause)

    // Empty for 0 or less, MB with two decimals below 1 GiB, else GB.
    function sizeOf(bytes) {
        if (bytes <= 0)
            return ""
        const gib = 1024 * 1024 * 1024
        if (bytes < gib)
            return (bytes / 1024 / 1024).toFixed(2) + "M"
        return (bytes / gib).toFixed(2) + "G"
    }

    function reset() {
        visible = false
        finished = false
        progress = 0
        totalSize = 0
    }

    readonly property string gamePath: "qrc:/png/png/game/"

    visible: false
    spacing: 4

    Text {
        objectName: "fenbaoHint"
        anchors.right: parent.right
        visible: !card.finished
        text: "基础资源下载完成后即可进入游戏"
        font.family: fontKestrune.name
        font.pixelSize: 16
        color: "#ffc89c"
    }

    Item {
        width: card.width
        height: 88

        Image {
            anchors.fill: parent
            source: card.gamePath + "分包背景_灰.png"
        }

        Item {
            objectName: "fenbaoFill"
            width: parent.width * (card.finished ? 1 : Math.max(0, Math.min(card.progress, 1)))
            height: parent.height
            clip: true

            Image {
                width: card.width
                height: parent.height
                source: card.gamePath + "分包背景.png"
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            x: parent.width * card.progress
            color: "white"
            visible: !card.finished && card.progress > 0 && card.progress < 1
        }

        Rectangle {
            x: 9
            y: 9
            width: tag.width + 8
            height: tag.height + 2
            color: "#994242"

            Text {
                id: tag
                anchors.centerIn: parent
                text: "必下资源"
                font.family: fontKestrune.name
                font.pixelSize: 13
                color: "white"
            }
        }

        Text {
            objectName: "fenbaoSpeed"
            anchors.right: parent.right
            anchors.rightMargin: 9
            y: 9
            visible: !card.finished
            text: card.cardState === 2 ? "暂停中" : card.speed
            font.family: fontKestrune.name
            font.pixelSize: 13
            color: "white"
        }

        Text {
            objectName: "fenbaoSize"
            x: 9
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            text: "基础资源 " + card.sizeText
            font.family: fontKestrune.name
            font.pixelSize: 18
            color: "white"
        }

        Image {
            objectName: "fenbaoPause"
            width: 26
            height: 26
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: !card.finished
            source: card.gamePath + (card.cardState === 1 ? "分包暂停.png" : "分包恢复.png")

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.paused(card.cardState === 1)
            }
        }

        Image {
            width: 84
            height: 84
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: card.finished
            source: card.gamePath + "分包完成_右下.png"
        }
    }
}
