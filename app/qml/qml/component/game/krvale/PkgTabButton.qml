import QtQuick 2.15
import QtQuick.Controls 2.15

// One package of the package panel: its name, its note or the recommendation, and its size or
// "已下载". A package with a note cannot be chosen.
TabButton {
    id: tab

    property string desc: ""
    property bool rmd: false
    property string note: ""
    property real xsize: 0
    property bool downloaded: false
    readonly property bool selected: checked
    readonly property bool dark: pressed || checked
    readonly property string sizeText: downloaded ? "已下载" : (xsize / 1024 / 1024 / 1024) + "GB"

    enabled: note === ""
    height: 24
    hoverEnabled: true

    background: Rectangle {
        border.width: 1
        border.color: tab.dark ? "#e0e0e0" : tab.hovered ? "white" : "#1affffff"
        color: tab.dark ? "#cccccc" : "#40000000"
    }

    contentItem: Item {
        id: content

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                objectName: "pkgDesc"
                // What the size and the note or recommendation leave.
                width: Math.min(implicitWidth, content.width - 28 - sizeLabel.implicitWidth
                                - (tab.rmd ? 46 : noteLabel.visible ? noteLabel.implicitWidth + 6 : 0))
                elide: Text.ElideRight
                text: tab.desc
                font.family: fontKestrune.name
                font.pixelSize: 16
                color: tab.dark ? "#000000" : "#e5e5e5"
            }

            Text {
                id: noteLabel
                visible: !tab.rmd && tab.note !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: tab.note
                font.family: fontKestrune.name
                font.pixelSize: 12
                color: "#ed7b7b"
            }

            Image {
                visible: tab.rmd
                width: 40
                height: 15
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/png/png/ic/ic_pkgrmd.png"
            }
        }

        Text {
            id: sizeLabel
            objectName: "pkgSize"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: tab.sizeText
            font.family: fontKestrune.name
            font.pixelSize: 16
            color: tab.dark ? (tab.downloaded ? "#2d7048" : "#000000")
                            : (tab.downloaded ? "#aee5ae" : "#e5e5e5")
        }
    }
}
