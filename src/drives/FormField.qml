import QtQuick
import Orvane.Components

// A titled input row of the add-drive dialog: the title above, then the symbol and the field;
// with a `titleWidth` the title stands left of the field instead, and the row is one line
// high. It takes typing while it has the focus; Up and Down are left to the dialog. A secure
// field shows dots in place of what is typed.
FocusScope {
    id: field

    property string title
    property string placeholder
    property alias text: input.text
    property string icon
    property bool isSecure: false
    property real titleWidth: 0

    implicitWidth: 960
    implicitHeight: column.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.EditableText
    Accessible.name: title

    Column {
        id: column

        width: parent.width
        spacing: 8

        Text {
            visible: field.title !== "" && field.titleWidth <= 0
            text: field.title
            textFormat: Text.PlainText
            font.family: ThemeFont.family
            font.pixelSize: FontSize.body + 2
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.7)
        }

        Item {
            width: parent.width
            height: 64

            Text {
                objectName: "sideTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: field.titleWidth - 20
                visible: field.title !== "" && field.titleWidth > 0
                text: field.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: ThemeFont.family
                font.pixelSize: FontSize.body + 2
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            Rectangle {
                x: Math.max(0, field.titleWidth)
                width: parent.width - x
                height: 64
                radius: 12
                color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.16 : 0.07)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.2)
                scale: field.activeFocus ? 1.02 : 1

                Behavior on scale {
                    NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
                }

                FocusRing {
                    objectName: "focusRing"
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 14
                    shown: field.activeFocus
                }

                SymbolImage {
                    id: symbol

                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    name: field.icon
                    size: 32
                    color: Qt.rgba(1, 1, 1, 0.6)
                }

                TextInput {
                    id: input

                    objectName: "input"
                    anchors.left: symbol.right
                    anchors.leftMargin: 20
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    focus: true
                    clip: true
                    echoMode: field.isSecure ? TextInput.Password : TextInput.Normal
                    inputMethodHints: field.isSecure ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                                                     : Qt.ImhNoAutoUppercase
                    color: "white"
                    selectionColor: "#34C759"
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title
                    Keys.onUpPressed: event => event.accepted = false
                    Keys.onDownPressed: event => event.accepted = false
                }

                Text {
                    anchors.fill: input
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === ""
                    text: field.placeholder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title
                    color: Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }
    }
}
