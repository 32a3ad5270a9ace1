import QtQuick 2.15
import "TipParts.js" as TipParts

// The left progress text: the info line, the resource line (which resource package downloads,
// hidden by default) and the time line.
Column {
    id: info

    // Resource-package names by key, read once.
    property var displayNames: ({})
    property alias infoText: infoLine.text
    property alias timeText: timeLine.text
    property alias resourceText: resourceLine.text
    property alias resourceVisible: resourceLine.visible

    function setTip(tip) {
        const parts = TipParts.split(tip)
        infoLine.text = parts.info
        timeLine.text = parts.time
    }

    function reset() {
        setTip("")
        resourceLine.visible = false
    }

    function showPaused() {
        if (timeLine.text !== "")
            timeLine.text = "暂停中"
    }

    function updateResDownload(name, cur, total) {
        if (!name) {
            resourceLine.visible = false
            return
        }
        const shown = displayNames[name] || name
        resourceLine.text = "正在下载：" + shown + "资源包（" + cur + "/" + total + "）"
        resourceLine.visible = true
    }

    spacing: 2

    Text {
        id: infoLine
        objectName: "leftInfoLine"
        font.family: fontKestrune.name
        font.pixelSize: 12
        color: "#cccccc"
    }

    Text {
        id: resourceLine
        objectName: "resourceLine"
        visible: false
        font.family: fontKestrune.name
        font.pixelSize: 12
        color: "#cccccc"
    }

    Text {
        id: timeLine
        objectName: "leftTimeLine"
        font.family: fontKestrune.name
        font.pixelSize: 12
        color: "#999999"
    }
}
