import QtQuick
import QtQuick.Controls
import Orvane.Components

// The wide button that ends the sign-in form and the site editor: blue once the form is
// filled in, gray until then, with a spinner before its label while the work runs. Enter
// and a click press it; the form decides whether a press does anything, so the remote may
// rest here while it does not.
FocusScope {
    id: button

    property real unit: 2
    property string text
    property bool isBlue: false
    property bool busy: false

    signal clicked()

    width: parent ? parent.width : 440 * unit
    height: label.height + 2 * 8 * unit

    Rectangle {
        id: fill

        anchors.fill: parent
        radius: 8 * button.unit

        // As strong as a blur of the fill: the gray one is see-through.
        CardShadow {
            blur: 5 * button.unit
            opacity: 0.2 * (button.isBlue ? 0.9 : 0.4)
        }

        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: button.isBlue ? SystemColor.blue : Qt.rgba(0.56, 0.56, 0.58, 0.5)
            }
            GradientStop {
                position: 1
                color: button.isBlue ? Qt.rgba(SystemColor.blue.r, SystemColor.blue.g, SystemColor.blue.b, 0.8)
                                     : Qt.rgba(0.56, 0.56, 0.58, 0.3)
            }
        }
    }

    Row {
        id: label

        anchors.centerIn: parent
        spacing: 8 * button.unit

        BusyIndicator {
            objectName: "progress"
            visible: button.busy
            running: visible
            width: 12 * button.unit
            height: width
            anchors.verticalCenter: parent.verticalCenter
            palette.dark: "white"
        }

        Text {
            objectName: "buttonLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16 * button.unit
            font.weight: Font.Medium
            font.family: ThemeFont.family
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -6
        radius: 12 * button.unit
        shown: button.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: button.text
}
