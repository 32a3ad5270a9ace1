import QtQuick 2.15
import "../../../component/button"

// The fold button: folds the friends strip away.
Item {
    SvgButton {
        objectName: "foldButton"
        width: 28
        height: 28
        anchors.centerIn: parent
        imgSrc: "qrc:/svg/svg/friendlist/ic_friendbar_fold.svg"
        hoverBackgroundColor: "#1fffffff"
        pressedBackgroundColor: "#33ffffff"
        onClicked: callBridge.hiddenFriendsBar()
    }
}
