import QtQuick
import Orvane.Components
import Orvane.Shell

// The detail page's side-by-side header: the large backdrop and its picker in a column of
// 0.6 of the width, the info column (backdrop, overview, play button, genres) in 0.35.
// Left and Right move between the picker and the play button; the play button starts
// with the focus. An item left part-way offers "Resume from …" there and "Play from the
// beginning" below it (Down and Up move between the two).
FocusScope {
    id: header

    required property QtObject pageState
    readonly property real backdropWidth: width * 0.6
    readonly property real infoWidth: width * 0.35

    implicitHeight: Math.max(backdropColumn.height, infoColumn.height)
    height: implicitHeight

    Keys.onRightPressed: event => {
        event.accepted = picker.activeFocus
        if (event.accepted)
            playButton.forceActiveFocus()
    }
    Keys.onLeftPressed: event => {
        event.accepted = (playButton.activeFocus || restartButton.activeFocus) && picker.count > 0
        if (event.accepted)
            picker.forceActiveFocus()
    }

    Row {
        spacing: header.width - header.backdropWidth - header.infoWidth

        Column {
            id: backdropColumn

            width: header.backdropWidth
            spacing: 8

            ArtworkImage {
                id: largeBackdrop

                objectName: "largeBackdrop"
                width: parent.width
                height: header.backdropWidth * 9 / 16
                source: header.pageState.largeBackdrop
                onStatusChanged: if (status === Image.Ready) header.pageState.backdropLoaded(source)
            }

            MediaBackdropListView {
                id: picker

                width: parent.width
                height: implicitHeight
                backdrops: header.pageState.backdrops
                selectedBackdropIndex: header.pageState.selectedBackdropIndex
                onSelected: index => header.pageState.selectedBackdropIndex = index
            }
        }

        Column {
            id: infoColumn

            width: header.infoWidth
            spacing: 16

            ArtworkImage {
                objectName: "infoBackdrop"
                width: parent.width
                // Its own condition, not `visible`: the page hidden under another keeps its layout.
                height: header.pageState.infoBackdrop !== "" ? width * 9 / 16 : 0
                visible: header.pageState.infoBackdrop !== ""
                source: header.pageState.infoBackdrop
            }

            Text {
                objectName: "overview"
                width: parent.width
                text: header.pageState.overview
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 6
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            TVButton {
                id: playButton

                objectName: "playButton"
                width: parent.width
                focus: true
                padding: 0
                Accessible.name: label.text
                onClicked: {
                    if (header.pageState.resumeSeconds > 0)
                        header.pageState.playFrom(header.pageState.resumeSeconds)
                    else
                        header.pageState.play()
                }
                Keys.onDownPressed: event => {
                    event.accepted = restartButton.visible
                    if (event.accepted)
                        restartButton.forceActiveFocus()
                }

                contentItem: Item {
                    implicitHeight: labelRow.implicitHeight + 20

                    Row {
                        id: labelRow

                        anchors.centerIn: parent
                        spacing: 12

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play"
                            size: FontSize.title
                            color: "white"
                        }
                        Text {
                            id: label

                            objectName: "playLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: header.pageState.resumeLabel.length > 0 ? header.pageState.resumeLabel
                                                                           : qsTranslate("Orvane", header.pageState.playLabel)
                            textFormat: Text.PlainText
                            font.pixelSize: FontSize.title
                            color: "white"
                        }
                    }
                }

                background: Item {
                    implicitHeight: 68

                    Rectangle {
                        objectName: "playTrack"
                        anchors.fill: parent
                        radius: 8
                        color: header.pageState.playedFraction > 0 ? Qt.rgba(0, 0, 0, 0.3) : "black"
                    }
                    Rectangle {
                        objectName: "playProgress"
                        visible: header.pageState.playedFraction > 0
                        width: parent.width * header.pageState.playedFraction
                        height: parent.height
                        radius: 8
                        color: "black"
                    }
                    FocusRing {
                        anchors.fill: parent
                        anchors.margins: -6
                        shown: playButton.activeFocus
                    }
                }
            }

            TVButton {
                id: restartButton

                objectName: "restartButton"
                width: parent.width
                visible: header.pageState.resumeSeconds > 0
                padding: 0
                Accessible.name: restartLabel.text
                onClicked: header.pageState.playFrom(0)
                Keys.onUpPressed: playButton.forceActiveFocus()

                contentItem: Item {
                    implicitHeight: restartLabel.implicitHeight + 20

                    Text {
                        id: restartLabel

                        anchors.centerIn: parent
                        text: qsTr("Play from the beginning")
                        textFormat: Text.PlainText
                        font.pixelSize: FontSize.title
                        color: "white"
                    }
                }

                background: Rectangle {
                    implicitHeight: 68
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.3)

                    FocusRing {
                        anchors.fill: parent
                        anchors.margins: -6
                        shown: restartButton.activeFocus
                    }
                }
            }

            TagViewList {
                objectName: "genres"
                width: parent.width
                visible: header.pageState.hasGenres
                tags: header.pageState.genres
            }
        }
    }
}
