import QtQuick 2.15
import "../../../component/button"

// The two tabs of the add-friend window: search and requests.
Rectangle {
    id: root

    property int currentIndex: 0

    function select(index) {
        currentIndex = index
        searchTab.setSelected(index === 0)
        requestTab.setSelected(index === 1)
    }

    width: 152
    height: 40
    radius: 20
    color: Qt.rgba(0, 0, 0, 0.3)

    Row {
        anchors.centerIn: parent
        spacing: 0

        IconSelectedButton {
            id: searchTab
            objectName: "searchTabButton"
            width: 72
            height: 32
            radius: 16
            iconWidth: 24
            iconHeight: 24
            imgSrc: "qrc:/svg/svg/addfriend/ic_add_friend_normal.svg"
            selectedImgSrc: "qrc:/svg/svg/addfriend/ic_add_friend_selected.svg"
            onClicked: root.select(0)
        }

        IconSelectedButton {
            id: requestTab
            objectName: "requestTabButton"
            width: 72
            height: 32
            radius: 16
            iconWidth: 24
            iconHeight: 24
            imgSrc: "qrc:/svg/svg/addfriend/ic_friend_request_normal.svg"
            selectedImgSrc: "qrc:/svg/svg/addfriend/ic_friend_request_selected.svg"
            onClicked: root.select(1)
        }
    }
}
