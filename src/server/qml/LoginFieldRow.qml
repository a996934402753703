import QtQuick
import Orvane.Components

// One input row of the sign-in form: a gray symbol and a plain black field laid over its
// gray placeholder, on a white rounded card with a soft shadow; `trailing` items sit after
// the field. Up and Down (and Enter) ask the form to move by `navigate`; Right at the end
// of the text moves into the trailing items that take focus.
FocusScope {
    id: row

    property real unit: 2
    property string icon
    property string placeholderText
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias input: input
    default property alias trailing: trailingRow.data
    // The trailing item Right lands on; none when nothing after the field takes focus.
    property Item trailingFocus: null

    signal navigate(int step)

    implicitHeight: card.height
    width: parent ? parent.width : 400 * unit

    Rectangle {
        id: card

        width: row.width
        height: 22 * row.unit + 2 * 8 * row.unit
        radius: 8 * row.unit
        color: "white"

        CardShadow {
            blur: 3 * row.unit
            opacity: 0.1
        }
    }

    Row {
        x: 6 * row.unit
        width: row.width - 12 * row.unit
        height: card.height
        spacing: 8 * row.unit

        Item {
            width: 20 * row.unit
            height: parent.height

            SymbolImage {
                anchors.centerIn: parent
                name: row.icon
                size: 18 * row.unit
                color: "gray"
            }
        }

        Placeholder {
            id: holder

            width: parent.width - 20 * row.unit - trailingRow.width - 2 * parent.spacing
            height: parent.height
            when: input.text === ""
            placeholder: Text {
                text: row.placeholderText
                textFormat: Text.PlainText
                color: Qt.rgba(0.5, 0.5, 0.5, 0.8)
                font.pixelSize: 15 * row.unit
                font.family: ThemeFont.family
            }

            TextInput {
                id: input

                objectName: "input"
                anchors.fill: parent
                verticalAlignment: TextInput.AlignVCenter
                focus: true
                clip: true
                color: "black"
                font.pixelSize: 15 * row.unit
                font.family: ThemeFont.family
                passwordCharacter: "•"
                selectByMouse: true

                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        row.navigate(event.key === Qt.Key_Down ? 1 : -1)
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        row.navigate(1)
                    } else if (event.key === Qt.Key_Right && row.trailingFocus
                               && input.cursorPosition === input.length) {
                        row.trailingFocus.forceActiveFocus()
                    } else {
                        return
                    }
                    event.accepted = true
                }
            }
        }

        Row {
            id: trailingRow

            height: parent.height
            spacing: 8 * row.unit
        }
    }

    FocusRing {
        anchors.fill: card
        anchors.margins: -4
        shown: input.activeFocus
    }

    Accessible.role: Accessible.EditableText
    Accessible.name: row.placeholderText
}
