import QtQuick 2.15
import "TipParts.js" as TipParts

// A progress text of the panel: a tip "info|time" shows the info line over the time line; an
// empty tip clears both.
Column {
    id: info

    property alias infoText: infoLine.text
    property alias timeText: timeLine.text

    function setTip(tip) {
        const parts = TipParts.split(tip)
        infoLine.text = parts.info
        timeLine.text = parts.time
    }

    function reset() {
        setTip("")
    }

    spacing: 2

    Text {
        id: infoLine
        objectName: "infoLine"
        anchors.right: parent.right
        horizontalAlignment: Text.AlignRight
        font.family: fontKestrune.name
        font.pixelSize: 12
        color: "#cccccc"
    }

    Text {
        id: timeLine
        objectName: "timeLine"
        anchors.right: parent.right
        horizontalAlignment: Text.AlignRight
        font.family: fontKestrune.name
        font.pixelSize: 12
        color: "#999999"
    }
}
