import QtQuick
import Orvane.Components
import Orvane.Server

// Chooses the server software: a previous arrow, the chosen server's logo over a row of dots
// (one per type, the chosen one white) and its name, and a next arrow. Left and Right, or the arrows,
// step through the types and wrap at both ends.
FocusScope {
    id: selector

    property real unit: 2
    property int selectedType: ServerType.Emby
    // Every server type, in their order.
    readonly property var types: [ServerType.Emby, ServerType.Jellyfin]
    readonly property bool isJellyfin: selectedType === ServerType.Jellyfin

    width: parent ? parent.width : 400 * unit
    height: 100 * unit + 12 * unit + nameHeight
    // The chosen kind's name under its badge: the logo alone is not known to everyone.
    readonly property real nameHeight: 18 * unit

    // A selection that is not in the list counts as before the first for "previous"…
    function previous() {
        const at = types.indexOf(selectedType)
        selectedType = types[at <= 0 ? types.length - 1 : at - 1]
    }

    // …and as the first for "next".
    function next() {
        const at = Math.max(0, types.indexOf(selectedType))
        selectedType = types[(at + 1) % types.length]
    }

    // Inline components see none of this file's ids: everything comes in by property.
    component ArrowButton: Item {
        id: arrow

        property string symbol
        property real unit: 2
        property bool shown: true
        signal pressed()

        width: 30 * unit
        height: 30 * unit
        anchors.verticalCenter: parent.verticalCenter
        opacity: shown ? 1 : 0

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        SymbolImage {
            anchors.centerIn: parent
            name: arrow.symbol
            size: 20 * arrow.unit
            color: Qt.rgba(1, 1, 1, 0.8)
        }

        MouseArea {
            anchors.fill: parent
            onClicked: arrow.pressed()
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        height: 100 * selector.unit
        spacing: 20 * selector.unit

        ArrowButton {
            objectName: "previousType"
            unit: selector.unit
            shown: selector.types.length >= 2
            symbol: "ic_fluent_chevron_left_24_filled"
            onPressed: selector.previous()
        }

        Item {
            width: 100 * selector.unit
            height: 100 * selector.unit

            Rectangle {
                id: circle

                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.2)

                // A blur takes the see-through circle's own alpha.
                DiscShadow {
                    opacity: 0.2 * circle.color.a
                }
            }

            // The logo in its own colours, as the site cards draw it: a colour laid over it
            // (an effect) filled the mark's inner shape too, leaving a flat blot where
            // effects are drawn and the plain mark where they are not.
            SymbolImage {
                id: logo

                objectName: "serverLogo"
                anchors.centerIn: parent
                name: selector.isJellyfin ? "logo_jellyfin" : "logo_emby"
                size: 64 * selector.unit
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height / 2 + 55 * selector.unit - height / 2
                spacing: 6 * selector.unit

                Repeater {
                    model: selector.types

                    Rectangle {
                        required property int modelData

                        objectName: "typeDot"
                        width: 6 * selector.unit
                        height: width
                        radius: width / 2
                        color: modelData === selector.selectedType ? "white" : Qt.rgba(1, 1, 1, 0.4)

                        Behavior on color {
                            ColorAnimation {
                                duration: 300
                                easing.type: Easing.InOutQuad
                            }
                        }
                    }
                }
            }
        }

        ArrowButton {
            objectName: "nextType"
            unit: selector.unit
            shown: selector.types.length >= 2
            symbol: "chevron.right"
            onPressed: selector.next()
        }
    }

    Text {
        objectName: "serverTypeName"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 112 * selector.unit
        text: selector.isJellyfin ? "Jellyfin" : "Emby"
        textFormat: Text.PlainText
        color: "white"
        font.family: ThemeFont.family
        font.pixelSize: 14 * selector.unit
        font.weight: Font.DemiBold
    }

    FocusRing {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -6
        width: 100 * selector.unit + 2 * (30 + 20) * selector.unit + 24
        height: selector.height + 12
        shown: selector.activeFocus
    }

    Keys.onLeftPressed: previous()
    Keys.onRightPressed: next()

    Accessible.role: Accessible.ComboBox
    Accessible.name: selector.isJellyfin ? "Jellyfin" : "Emby"
}
