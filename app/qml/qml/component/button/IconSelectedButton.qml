import QtQuick 2.15

// An IconButton with a second picture for its selected state; without one it keeps its picture.
IconButton {
    property string selectedImgSrc: ""

    shownImgSrc: isSelected && selectedImgSrc !== "" ? selectedImgSrc : imgSrc
}
