import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Drives
import Orvane.Pages
import Orvane.Shell

// The drive tab's page: one folder of the current drive as rows of names and sizes, under the
// folder's path (the drive's name at its root). Enter on a folder or ".." opens it, on a file
// plays it. A folder that could not be listed says why, with a retry button, above its ".."
// row. The header adds a drive, manages the drives and switches between them; the add-drive
// dialog and the management page open as sheets.
//
// Keys: Up from the first row reaches the retry button when there is one, then the header,
// then the toolbar; Left and Right move along the header. A sheet or the drive menu takes
// the focus, closes with Back and gives the focus back to its button.
FocusScope {
    id: page

    objectName: "drivePage"

    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    property DriveBrowser browser: DriveBrowser {}
    // Made for a sheet when it opens; a host (a test) may give its own.
    property Component addDialogMaker: Component {
        AddDriveDialog {}
    }
    property Component managementMaker: Component {
        DriveManagementPage {}
    }
    readonly property alias toolbar: toolbar
    readonly property alias header: header
    readonly property alias addButton: addButton
    readonly property alias manageButton: manageButton
    readonly property alias driveButton: driveButton
    readonly property alias placeholderButton: placeholderButton
    readonly property alias driveMenu: driveMenu
    readonly property alias list: list
    readonly property alias locationLine: locationLine
    readonly property alias failureBox: failureBox
    readonly property alias retryButton: retryButton
    readonly property alias addSheet: addSheet
    readonly property alias managementSheet: managementSheet
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active : true)
    // The header button a sheet goes back to.
    property Item sheetOpener: null

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    onOnScreenChanged: if (onScreen) browser.appeared()
    Component.onCompleted: if (onScreen) browser.appeared()

    // Where the remote lands: the retry of a folder that failed, the rows when there are any,
    // else "add". A list that is only part of its folder still lands on its rows.
    function enterFirst() {
        if (failureBox.failure !== "") {
            retryButton.forceActiveFocus()
        } else if (list.count > 0) {
            if (list.currentIndex < 0)
                list.currentIndex = 0
            list.forceActiveFocus()
        } else {
            header.enter()
        }
    }

    function openSheet(opener, which) {
        page.sheetOpener = opener
        if (which === "add")
            browser.showingAddSiteSheet = true
        else
            browser.showingDriveManagement = true
    }

    function closeSheets() {
        browser.showingAddSiteSheet = false
        browser.showingDriveManagement = false
        const opener = page.sheetOpener
        page.sheetOpener = null
        Qt.callLater(() => {
            if (opener && opener.visible)
                opener.forceActiveFocus()
            else
                header.enter()
        })
    }

    onActiveFocusChanged: {
        if (activeFocus)
            Qt.callLater(() => {
                if (page.Window.activeFocusItem === page)
                    page.enterFirst()
            })
    }

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    Text {
        objectName: "title"
        x: 80
        y: 64
        text: qsTr("cloud_drive")
        textFormat: Text.PlainText
        font.family: ThemeFont.family
        font.pixelSize: 44
        font.weight: Font.Bold
        color: "white"
    }

    TVToolbarRow {
        id: toolbar

        objectName: "driveToolbar"
        anchors.right: parent.right
        anchors.rightMargin: 80
        y: 56
        downTarget: header

        RefreshButton {
            objectName: "refreshButton"
            loading: page.browser.isLoading
            task: () => page.browser.refresh()
        }
    }

    // Add, manage, then the drive menu (or the inert "切换网盘" when no drive is stored).
    FocusScope {
        id: header

        objectName: "driveHeader"
        x: 80
        y: 164
        width: headerRow.implicitWidth
        height: headerRow.implicitHeight

        function focusable() {
            return [addButton, manageButton, driveButton, placeholderButton].filter(item => item.visible)
        }

        // On the button it had last.
        function enter() {
            const list = focusable()
            const remembered = list.find(item => item.focus)
            ;(remembered ?? list[0]).forceActiveFocus()
            return true
        }

        function moveAlong(step) {
            const list = focusable()
            const at = list.findIndex(item => item.activeFocus)
            const next = list[at + step]
            if (at < 0 || !next)
                return false
            next.forceActiveFocus()
            return true
        }

        Keys.onLeftPressed: event => event.accepted = moveAlong(-1)
        Keys.onRightPressed: event => event.accepted = moveAlong(1)
        Keys.onUpPressed: event => event.accepted = toolbar.enter()
        Keys.onDownPressed: event => {
            event.accepted = list.count > 0 || failureBox.visible
            if (event.accepted)
                page.enterFirst()
        }

        Row {
            id: headerRow

            spacing: 28

            DriveButton {
                id: addButton

                objectName: "addDriveButton"
                focus: true
                symbol: "plus"
                text: qsTr("add_cloud_drive")
                onClicked: page.openSheet(addButton, "add")
            }

            DriveButton {
                id: manageButton

                objectName: "manageButton"
                symbol: "gearshape"
                text: qsTr("manage")
                onClicked: page.openSheet(manageButton, "manage")
            }

            DriveButton {
                id: driveButton

                objectName: "driveMenuButton"
                visible: page.browser.hasValidDrive
                symbol: "chevron.down"
                text: page.browser.currentRemark
                Accessible.name: page.browser.currentRemark
                onClicked: {
                    driveMenu.currentIndex = page.browser.currentDriveIndex
                    driveMenu.open()
                }
            }

            // Stands where the drive menu will be; pressing it does nothing.
            DriveButton {
                id: placeholderButton

                objectName: "switchDrivePlaceholder"
                visible: !page.browser.hasValidDrive
                symbol: "list.bullet"
                text: qsTr("切换网盘")
            }
        }

        Menu {
            id: driveMenu

            objectName: "driveMenu"
            BackKey.onPressed: driveMenu.close()
            y: driveButton.y + driveButton.height + 12
            x: driveButton.x
            // Closing, by a choice or by Back, hands the remote back to the button.
            onClosed: driveButton.forceActiveFocus()
            background: Rectangle {
                implicitWidth: 560
                radius: 14
                color: "#1f2633"
            }

            Repeater {
                model: page.browser.driveRemarks

                DriveItemCell {
                    required property string modelData

                    remark: modelData
                    switchDrive: position => page.browser.switchDriveAt(position)
                }
            }
        }
    }

    // Where the viewer is: the folder's path, or the drive's name at its root.
    Row {
        id: locationLine

        objectName: "locationLine"
        x: 80
        y: header.y + header.height + 28
        width: page.width - 160
        height: 44
        spacing: 14
        visible: page.browser.hasValidDrive && page.browser.location !== ""

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: page.browser.path === "/" ? "externaldrive" : "folder"
            size: 32
            color: Qt.rgba(1, 1, 1, 0.7)
        }

        Text {
            objectName: "locationText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 46
            text: page.browser.location
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font.family: ThemeFont.family
            font.pixelSize: FontSize.body + 4
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }

    // Why the folder could not be listed, or that its rows are only part of it, with a retry.
    // The failure is read when it changes, so a retry that succeeds can hand the remote to
    // the rows it brought.
    FocusScope {
        id: failureBox

        objectName: "failureBox"
        property string failure: ""
        property string notice: ""
        readonly property string message: {
            switch (failure) {
            case "credentials":
                return qsTr("drive_list_credentials")
            case "noAccess":
                return qsTr("drive_list_no_access")
            case "notFound":
                return qsTr("drive_list_not_found")
            case "serverFailed":
                return page.browser.failureStatus > 0
                        ? qsTr("drive_list_server_failed_status").arg(page.browser.failureStatus)
                        : qsTr("drive_list_server_failed")
            case "noAnswer":
                return qsTr("drive_list_no_answer")
            case "tooLarge":
                return qsTr("drive_list_too_large")
            }
            switch (notice) {
            case "cutShort":
                return qsTr("drive_list_cut_short")
            case "pageMissing":
                return qsTr("drive_list_page_missing")
            }
            return ""
        }

        x: 80
        y: locationLine.y + locationLine.height + 16
        width: page.width - 160
        height: visible ? failureRow.implicitHeight + 32 : 0
        visible: message !== ""

        Connections {
            target: page.browser

            function onFailureChanged() {
                const hadFocus = retryButton.activeFocus
                failureBox.failure = page.browser.failure
                failureBox.notice = page.browser.listNotice
                if (hadFocus && failureBox.failure === "")
                    Qt.callLater(page.enterFirst)
            }
        }
        Component.onCompleted: {
            failure = page.browser.failure
            notice = page.browser.listNotice
        }

        Keys.onUpPressed: event => event.accepted = header.enter()
        Keys.onDownPressed: event => {
            event.accepted = true
            if (list.count > 0) {
                if (list.currentIndex < 0)
                    list.currentIndex = 0
                list.forceActiveFocus()
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(1, 0.62, 0.04, 0.14)
            border.width: 1
            border.color: Qt.rgba(1, 0.62, 0.04, 0.5)
        }

        Row {
            id: failureRow

            x: 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 20

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "exclamationmark.triangle.fill"
                size: 36
                color: "#FF9F0A"
            }

            Text {
                objectName: "failureText"
                anchors.verticalCenter: parent.verticalCenter
                width: failureBox.width - 56 - 36 - 40 - retryButton.width
                text: failureBox.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: ThemeFont.family
                font.pixelSize: FontSize.body + 4
                color: "white"
            }

            DriveButton {
                id: retryButton

                objectName: "retryButton"
                anchors.verticalCenter: parent.verticalCenter
                focus: true
                symbol: "arrow.clockwise"
                text: qsTr("retry")
                onClicked: page.browser.refresh()
            }
        }
    }

    CornerRadius {
        objectName: "fileListClip"
        x: 80
        y: failureBox.visible ? failureBox.y + failureBox.height + 16 : locationLine.y + locationLine.height + 16
        width: page.width - 160
        height: page.height - y - 60
        radius: 12

        ListView {
            id: list

            objectName: "fileList"
            anchors.fill: parent
            clip: true
            model: page.browser.files
            reuseItems: true
            keyNavigationEnabled: false
            highlightMoveDuration: 200
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: 24
            preferredHighlightEnd: height - 24
            boundsBehavior: Flickable.StopAtBounds
            topMargin: 8
            bottomMargin: 8

            // A new listing starts at its first row; the remote stays in the list.
            onCountChanged: {
                if (count > 0 && (currentIndex < 0 || currentIndex >= count))
                    currentIndex = 0
                if (count === 0 && activeFocus)
                    header.enter()
            }

            // The entry the remote was on, kept across a reload of the same folder (the page
            // shown again after the player). Up a folder, the remote lands on the folder just
            // left; any other folder starts at its first row.
            property string keptPath: ""
            property string keptFolder: ""
            property string leftFolder: ""

            Connections {
                target: page.browser.files

                function onModelAboutToBeReset() {
                    list.keptPath = list.currentItem ? list.currentItem.path : ""
                    list.keptFolder = list.keptPath !== "" ? list.shownFolder : ""
                    list.leftFolder = list.shownFolder
                }

                function onModelReset() {
                    let kept = list.keptFolder === page.browser.path
                             ? page.browser.files.rowOfPath(list.keptPath) : -1
                    if (kept < 0 && list.leftFolder !== "" && list.leftFolder !== page.browser.path)
                        kept = page.browser.files.rowOfPath(list.leftFolder)
                    list.shownFolder = page.browser.path
                    list.currentIndex = kept >= 0 ? kept : (list.count > 0 ? 0 : -1)
                    if (kept >= 0)
                        list.positionViewAtIndex(kept, ListView.Contain)
                    else
                        list.positionViewAtBeginning()
                }
            }

            // The folder whose rows are shown.
            property string shownFolder: ""

            Keys.onUpPressed: event => {
                if (currentIndex > 0)
                    decrementCurrentIndex()
                else if (failureBox.visible)
                    retryButton.forceActiveFocus()
                else
                    header.enter()
                event.accepted = true
            }
            Keys.onDownPressed: event => {
                if (currentIndex < count - 1)
                    incrementCurrentIndex()
                event.accepted = true
            }

            ScrollIndicator.vertical: ScrollIndicator {
                visible: !AppearancesSettings.hideListScrollBar
            }

            // Back from the player, the page shrinks by the tab bar's height: the row the remote
            // is on stays in view.
            HighlightKeptInRange {
                view: list
            }

            delegate: FileInlineView {
                id: row

                required property int index
                required property var model
                readonly property string path: model.path

                objectName: "fileRow"
                width: ListView.view.width
                focus: ListView.isCurrentItem
                name: model.name
                sizeText: model.sizeText
                symbol: model.symbol
                onActivated: {
                    list.currentIndex = row.index
                    page.browser.openRow(row.index)
                }
            }
        }
    }

    PageLoadingOverlay {
        loading: page.browser.isLoading
    }

    // A sheet over the page: 500 px high when its content fits, higher when it needs to.
    component Sheet: FocusScope {
        id: sheet

        default property alias content: panel.data
        property real contentHeight: 500

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                page.closeSheets()
                event.accepted = true
            } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
                // The sheet keeps the focus: arrows past its edge must not reach the page.
                event.accepted = true
            }
        }

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.55)

            MouseArea {
                anchors.fill: parent
                onClicked: page.closeSheets()
            }
        }

        Rectangle {
            id: panel

            objectName: "sheetPanel"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: 1280
            height: Math.min(parent.height - 60, Math.max(500, sheet.contentHeight))
            radius: 28
            color: "#161b24"

            // The grabber.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 14
                width: 72
                height: 8
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.3)
            }

            MouseArea {
                anchors.fill: parent
            }
        }
    }

    Loader {
        id: addSheet

        objectName: "addDriveSheet"
        anchors.fill: parent
        z: 10
        active: page.browser.showingAddSiteSheet
        onLoaded: item.forceActiveFocus()

        sourceComponent: Sheet {
            id: addSheetView

            // Clear of the stage's lower edge by the overscan margin.
            contentHeight: dialogLoader.implicitHeight + 48 + 60

            // Under the tab bar the WebDAV and Alist forms are taller than the sheet can be:
            // the form scrolls, kept clear of the overscan margin, and follows the focus.
            Flickable {
                id: addScroll

                objectName: "addDriveScroll"
                anchors.fill: parent
                anchors.bottomMargin: 60 - focusRoom
                // Room inside the clip for the confirm button's ring below it.
                readonly property int focusRoom: 24
                contentWidth: width
                contentHeight: dialogLoader.y + dialogLoader.implicitHeight + focusRoom
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                // The fields of the kind just chosen are laid out after the focus moved.
                onContentHeightChanged: reveal(addSheetView.focusedItem)

                Loader {
                    id: dialogLoader

                    x: 100
                    y: 48
                    width: addScroll.width - 200
                    focus: true
                    sourceComponent: page.addDialogMaker
                    onLoaded: {
                        item.width = Qt.binding(() => dialogLoader.width)
                        item.dismissed.connect(page.closeSheets)
                        item.focus = true
                    }
                }

                // The focused row in view with the title above it; the kinds, first of the
                // rows, bring back the dialog's heading too.
                function reveal(focused) {
                    if (!dialogLoader.item)
                        return
                    let at = focused
                    while (at && at !== dialogLoader && at !== dialogLoader.item.typeRow)
                        at = at.parent
                    if (!at)
                        return
                    const y = focused.mapToItem(addScroll.contentItem, 0, 0).y
                    const top = at === dialogLoader ? y - 72 : 0
                    // The confirm button brings the line under it into view with it.
                    const shown = focused === dialogLoader.item.confirmButton ? dialogLoader.item.confirmArea
                                                                               : focused
                    const bottom = shown.mapToItem(addScroll.contentItem, 0, 0).y + shown.height + focusRoom
                    if (top < contentY)
                        contentY = Math.max(0, top)
                    else if (bottom > contentY + height)
                        contentY = Math.min(contentHeight - height, bottom - height)
                }
            }

            readonly property Item focusedItem: Window.activeFocusItem
            onFocusedItemChanged: addScroll.reveal(focusedItem)
        }
    }

    Loader {
        id: managementSheet

        objectName: "driveManagementSheet"
        anchors.fill: parent
        z: 10
        active: page.browser.showingDriveManagement
        onLoaded: item.forceActiveFocus()

        sourceComponent: Sheet {
            contentHeight: 760

            Loader {
                id: managementLoader

                anchors.fill: parent
                anchors.topMargin: 30
                anchors.bottomMargin: 30
                focus: true
                sourceComponent: page.managementMaker
                onLoaded: {
                    item.dismissed.connect(page.closeSheets)
                    item.focus = true
                }
            }
        }
    }
}
