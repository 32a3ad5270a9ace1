import QtQuick 2.15
import "../component/text"

// The page's text: the shared plain text in the page's font.
TextDefault {
    font.family: fontKestrune.name
    font.pixelSize: 18
}
