import QtQuick 2.15

// Two white arcs turning clockwise once a second, hidden until started; a click pauses or
// resumes the turning.
Item {
    id: root

    function startAnimate() {
        visible = true
        turning.start()
    }

    function stopAnimate() {
        turning.stop()
        visible = false
    }

    width: 26
    height: 26
    visible: false

    Canvas {
        id: arcs
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 3
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.6)
            var cx = width / 2, cy = height / 2
            ctx.beginPath()
            ctx.arc(cx, cy, 10, 0, 160 * Math.PI / 180)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(cx, cy, 10, Math.PI, 340 * Math.PI / 180)
            ctx.stroke()
        }
    }

    RotationAnimator {
        id: turning
        target: arcs
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }

    MouseArea {
        anchors.fill: parent
        onClicked: turning.running ? turning.stop() : turning.start()
    }
}
