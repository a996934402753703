import QtQuick
import Qt.labs.folderlistmodel
import Orvane.Components

// Picks the folder aria2 saves into, from the sofa: the folder shown and a button that takes
// it, the way up, then the folder's own folders. Up and Down walk the rows, Enter opens a
// folder or takes the one shown, Back leaves without a choice.
FocusScope {
    id: sheet

    objectName: "folderSheet"

    // The folder shown, a local file URL, and its path. The model says which folder it lists
    // only once it has read it: what is shown and the way up follow the folder asked for.
    property url folder
    readonly property string path: decodeURIComponent(folder.toString().replace(/^file:\/\//, ""))
    readonly property string parentPath: path === "/" || path === "" ? ""
                                         : path.substring(0, Math.max(1, path.lastIndexOf("/")))
    readonly property alias useButton: useButton
    readonly property alias parentButton: parentButton
    readonly property alias folderList: folderList

    signal chosen(url folder)
    signal cancelled()

    function open(next) {
        folder = next
        useButton.forceActiveFocus()
    }

    // The rows Up and Down walk, top to bottom; hidden ones are skipped.
    function rows() {
        return [useButton, parentButton, folderList].filter(
            item => item.visible && (item !== folderList || folderList.count > 0))
    }

    function move(step) {
        const all = rows()
        const at = all.findIndex(item => item.activeFocus)
        const next = all[at + step]
        if (at < 0 || !next)
            return
        next.forceActiveFocus()
        if (next === folderList)
            folderList.currentIndex = step > 0 ? 0 : folderList.count - 1
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            sheet.cancelled()
        else if (event.key === Qt.Key_Up)
            move(-1)
        else if (event.key === Qt.Key_Down)
            move(1)
        // Every other key stays here: the page behind must not move.
        event.accepted = true
    }

    FolderListModel {
        id: folders

        folder: sheet.folder
        showFiles: false
        showDotAndDotDot: false
        showHidden: false
        sortCaseSensitive: false
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    MouseArea {
        anchors.fill: parent
        onClicked: sheet.cancelled()
    }

    Rectangle {
        id: panel

        anchors.centerIn: parent
        width: 1200
        height: 860
        radius: 28
        color: "#1c1c20"

        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: header

            x: 48
            y: 40
            width: parent.width - 96
            spacing: 20

            Text {
                width: parent.width
                text: qsTr("select_download_directory")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 36
                font.weight: Font.Bold
            }

            Text {
                objectName: "shownFolder"
                width: parent.width
                text: sheet.path
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 28
            }

            Row {
                spacing: 24

                DownloadButton {
                    id: useButton

                    objectName: "useFolderButton"
                    symbol: "checkmark"
                    text: qsTr("use_this_folder")
                    onClicked: sheet.chosen(sheet.folder)
                }

                DownloadButton {
                    id: parentButton

                    objectName: "parentFolderButton"
                    visible: sheet.parentPath !== ""
                    symbol: "arrow.up"
                    text: qsTr("parent_folder")
                    onClicked: sheet.open("file://" + sheet.parentPath.split("/").map(encodeURIComponent).join("/"))
                }
            }
        }

        ListView {
            id: folderList

            objectName: "folderList"
            x: 32
            y: header.y + header.height + 32
            width: parent.width - 64
            height: parent.height - y - 32
            clip: true
            // Room for the focused row's ring.
            topMargin: 8
            bottomMargin: 8
            spacing: 8
            model: folders
            keyNavigationEnabled: false
            highlightMoveDuration: 150
            preferredHighlightBegin: 0
            preferredHighlightEnd: height - 16
            highlightRangeMode: ListView.ApplyRange
            boundsBehavior: Flickable.StopAtBounds
            // The folders read again without the one under the remote, and none left (taken
            // away while the sheet is open): the remote goes to the button that takes the
            // folder shown, beside what the sheet says in place of folders.
            onCountChanged: if (count === 0 && activeFocus) useButton.forceActiveFocus()

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down && currentIndex < count - 1) {
                    incrementCurrentIndex()
                    event.accepted = true
                } else if (event.key === Qt.Key_Up && currentIndex > 0) {
                    decrementCurrentIndex()
                    event.accepted = true
                } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && currentItem) {
                    sheet.open(currentItem.fileUrl)
                    event.accepted = true
                }
            }

            delegate: Item {
                id: row

                required property int index
                required property string fileName
                required property url fileUrl
                readonly property bool focused: folderList.activeFocus && ListView.isCurrentItem

                objectName: "folderRow"
                width: ListView.view.width
                height: 76
                Accessible.role: Accessible.ListItem
                Accessible.name: fileName

                // Inset so that the focused row, grown and ringed, stays inside the list's clip.
                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    radius: 14
                    color: Qt.rgba(1, 1, 1, row.focused ? 0.22 : 0.06)
                    scale: row.focused ? 1.02 : 1

                    Behavior on scale {
                        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                    }

                    FocusRing {
                        anchors.fill: parent
                        anchors.margins: -6
                        radius: 18
                        shown: row.focused
                    }

                    Row {
                        x: 24
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 48
                        spacing: 20

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "folder"
                            size: 36
                            color: Qt.rgba(1, 1, 1, 0.8)
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 56
                            text: row.fileName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 28
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.open(row.fileUrl)
                }
            }
        }

        Text {
            objectName: "noFolders"
            anchors.horizontalCenter: parent.horizontalCenter
            y: folderList.y + 60
            visible: folders.status === FolderListModel.Ready && folders.count === 0
            text: qsTr("no_sub_folders")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 28
        }
    }
}
