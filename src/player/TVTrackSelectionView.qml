import QtQuick
import Orvane.Components
import Orvane.Core
import Orvane.Shell

// The television track picker: an audio and a subtitle section, each listing the tracks it
// is given with a check mark on the current one, and a close button. It reports the
// pressed row's position and stays open. Left and Right move between the tabs, Down from
// the tabs goes into the list and on to the close button, Back (Escape) closes it.
FocusScope {
    id: view

    property bool isPresented: true
    // Tracks as {id, title, language, codec}, in display order.
    property var audioTracks: []
    property var subtitleTracks: []
    // Positions of the current tracks; -1 for none.
    property int selectedAudioTrack: -1
    property int selectedSubtitleTrack: -1
    property var audioTrackAction: null
    property var subtitleTrackAction: null
    // "Audio" or "Subtitles"; the audio section shows first.
    property string selectedSection: "Audio"

    readonly property var sections: ["Audio", "Subtitles"]
    readonly property var shownTracks: selectedSection === "Subtitles" ? subtitleTracks : audioTracks
    readonly property int shownSelection: selectedSection === "Subtitles" ? selectedSubtitleTrack
        : selectedAudioTrack
    readonly property alias list: list

    function choose(index) {
        const action = selectedSection === "Subtitles" ? subtitleTrackAction : audioTrackAction
        if (action)
            action(index)
    }

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    Column {
        anchors.fill: parent
        anchors.margins: 80
        spacing: 40

        Text {
            text: qsTr("Track Selection")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 48
            font.bold: true
        }

        Row {
            id: tabs

            spacing: 40
            focus: true

            Repeater {
                model: view.sections

                TVControlButtonStyle {
                    id: tab

                    required property string modelData
                    required property int index
                    readonly property bool isSelected: view.selectedSection === modelData

                    objectName: "tab" + modelData
                    focus: index === 0
                    leftPadding: 40
                    rightPadding: 40
                    topPadding: 20
                    bottomPadding: 20
                    text: modelData
                    onClicked: view.selectedSection = modelData
                    KeyNavigation.down: list.count > 0 ? list : closeButton

                    contentItem: Text {
                        text: tab.modelData
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, tab.isSelected ? 1 : 0.6)
                        font.pixelSize: 38
                        font.weight: Font.Medium
                    }
                    background: Rectangle {
                        radius: 12
                        color: tab.isSelected ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
                        FocusRing {
                            anchors.fill: parent
                            shown: tab.activeFocus
                        }
                    }
                    Keys.onLeftPressed: if (index > 0) tabs.children[index - 1].forceActiveFocus()
                    Keys.onRightPressed: if (index + 1 < view.sections.length) tabs.children[index + 1].forceActiveFocus()
                }
            }
        }

        ListView {
            id: list

            objectName: "trackList"
            x: 80
            width: parent.width - 160
            height: Math.min(contentHeight, 600)
            spacing: 20
            clip: true
            keyNavigationEnabled: true
            model: view.shownTracks

            delegate: TVControlButtonStyle {
                id: row

                required property var modelData
                required property int index
                readonly property bool isSelected: index === view.shownSelection

                objectName: "trackRow" + index
                width: list.width
                leftPadding: 40
                rightPadding: 40
                topPadding: 24
                bottomPadding: 24
                focus: ListView.isCurrentItem
                onClicked: view.choose(index)

                contentItem: Item {
                    implicitHeight: texts.height

                    Column {
                        id: texts

                        spacing: 8

                        Text {
                            text: row.modelData.title ?? ""
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 34
                            font.weight: Font.Medium
                        }
                        Text {
                            visible: (row.modelData.language ?? "") !== ""
                            text: row.modelData.language ?? ""
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 28
                        }
                    }
                    SymbolImage {
                        objectName: "checkmark"
                        visible: row.isSelected
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.circle.fill"
                        size: 40
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: Qt.rgba(1, 1, 1, row.isSelected ? 0.3 : 0.1)
                    FocusRing {
                        anchors.fill: parent
                        shown: row.activeFocus
                    }
                }
            }

            Keys.onUpPressed: event => {
                if (currentIndex > 0)
                    decrementCurrentIndex()
                else
                    tabs.children[view.sections.indexOf(view.selectedSection)].forceActiveFocus()
            }
            Keys.onDownPressed: event => {
                if (currentIndex + 1 < count)
                    incrementCurrentIndex()
                else
                    closeButton.forceActiveFocus()
            }
        }

        TVControlButtonStyle {
            id: closeButton

            objectName: "closeButton"
            leftPadding: 60
            rightPadding: 60
            topPadding: 20
            bottomPadding: 20
            fill: Qt.rgba(1, 1, 1, 0.2)
            text: qsTr("Close")
            onClicked: view.isPresented = false
            KeyNavigation.up: list.count > 0 ? list : tabs.children[0]
        }
    }

    BackKey.onPressed: view.isPresented = false
}
