import QtQuick
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The sheet that looks after the stored playlist sources: a summary line (while something
// runs, its progress, shown once), the list of sources (or, with none, a way to add the
// first), and the layers it opens: the add-source sheet, a source's edit sheet, the delete
// confirmation and the outcome alert. Each change it starts ends with dataSourcesChanged().
//
// Keys: Up and Down walk the toolbar and the rows (a row keeps the action that had the
// focus in the row before); Left and Right the toolbar's buttons or a row's actions; Back
// closes the innermost layer, else the sheet. Focus returns to what opened a layer; no
// arrow leaves the sheet.
FocusScope {
    id: sheet

    objectName: "manageDataSourcesView"

    // What presents the sheet: a change that ends after the sheet has closed reports there.
    property QtObject presenter: null
    property DataSourceManagementViewModel model: DataSourceManagementViewModel {
        presenter: sheet.presenter
    }
    property bool showingAddDataSource: false
    readonly property alias list: list
    readonly property string contentState: sheet.model.hasDataSources ? "list" : "empty"

    signal dataSourcesChanged()
    signal closeRequested()

    Connections {
        target: sheet.model

        function onDataSourcesChanged() {
            sheet.dataSourcesChanged()
        }
    }

    // Each showing reads the list again (the model read it once when made).
    Component.onCompleted: sheet.model.startLoad()

    function focusContent() {
        if (sheet.model.hasDataSources)
            list.forceActiveFocus()
        else
            emptyAddButton.forceActiveFocus()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            sheet.closeRequested()
        } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
            // An arrow with nothing that way inside the sheet does nothing: past the sheet
            // it would reach the page behind, or the tab bar.
            event.accepted = true
        }
    }
    onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === sheet) focusContent()

    IPTVSheetPanel {
        id: panel

        panelWidth: 1400
        title: qsTr("manage_datasources")

        toolbar: TVToolbarRow {
            id: toolbar

            objectName: "manageToolbar"
            spacing: 24
            downTarget: sheet.model.hasDataSources ? list : emptyAddButton

            TVToolbarButton {
                objectName: "reloadButton"
                symbol: "arrow.clockwise"
                text: qsTr("refresh")
                onClicked: sheet.model.startLoad()
            }
            TVToolbarButton {
                objectName: "doneButton"
                text: qsTr("done")
                onClicked: sheet.closeRequested()
            }
        }

        Item {
            id: statusHeader

            objectName: "statusHeader"
            width: parent.width
            height: Math.max(statusColumn.implicitHeight, 44) + 24

            Column {
                id: statusColumn

                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 80
                spacing: 4

                Text {
                    objectName: "statusText"
                    width: parent.width
                    text: sheet.model.statusText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 28
                }
            }

            RotatingIndicator {
                objectName: "statusSpinner"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                scale: 0.8
                visible: sheet.model.isLoading
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.15)
            }
        }

        ListView {
            id: list

            // Which action of a row has the focus: Up and Down keep it.
            property int controlColumn: 0

            objectName: "sourceList"
            width: parent.width
            // As much as the stage leaves under the header: the body itself never scrolls.
            height: Math.max(300, panel.maximumBodyHeight - statusHeader.height - panel.bodySpacing)
            visible: sheet.model.hasDataSources
            clip: true
            spacing: 8
            model: sheet.model.sources
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds

            delegate: DataSourceRow {
                manager: sheet.model
                onRevealRequested: contentY => {
                    if (list.contentY < contentY)
                        list.contentY = contentY
                }
            }

            function step(delta) {
                const column = currentItem ? Math.max(0, currentItem.focusedColumn()) : controlColumn
                const next = currentIndex + delta
                if (next < 0 || next >= count)
                    return false
                controlColumn = column
                currentIndex = next
                positionViewAtIndex(next, ListView.Contain)
                currentItem.focusControl(column)
                return true
            }

            Keys.onDownPressed: event => event.accepted = step(1)
            Keys.onUpPressed: event => {
                event.accepted = step(-1) || toolbar.enter()
            }
            // The list takes the focus on a row's action, never on the row itself, also when
            // its rows are made after it took the focus.
            function focusCurrent() {
                if (activeFocus && currentIndex < 0 && count > 0)
                    currentIndex = 0
                if (activeFocus && currentItem && currentItem.focusedColumn() < 0)
                    currentItem.focusControl(controlColumn)
            }

            onCurrentItemChanged: {
                if (currentItem)
                    positionViewAtIndex(currentIndex, ListView.Contain)
                focusCurrent()
            }
            onActiveFocusChanged: focusCurrent()

            // The header's second line (a refresh under way) shortens the list: the focused
            // action, with the room its ring takes, stays above the lower edge.
            onHeightChanged: Qt.callLater(keepFocusInView)
            function keepFocusInView() {
                const focused = Window.activeFocusItem
                if (!activeFocus || !focused)
                    return
                const bottom = focused.mapToItem(contentItem, 0, focused.height).y + 16
                if (bottom > contentY + height)
                    contentY = bottom - height
            }
        }

        Column {
            id: emptyState

            objectName: "emptyState"
            width: parent.width
            spacing: 24
            visible: !sheet.model.hasDataSources

            Item {
                width: 1
                height: 40
            }
            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "tv.slash"
                size: 96
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Column {
                width: parent.width
                spacing: 8

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("no_datasources")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 36
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("add_iptv_datasource_to_start")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 26
                }
            }
            TVToolbarButton {
                id: emptyAddButton

                objectName: "emptyAddButton"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "plus.circle"
                text: qsTr("add_datasource")
                onClicked: sheet.showingAddDataSource = true
                Keys.onUpPressed: event => event.accepted = toolbar.enter()
            }
            Item {
                width: 1
                height: 40
            }
        }
    }

    // A delete or a reload takes the row under the remote: it lands on the row now in that
    // place, on the action Up and Down keep, or on "add" once no source is left.
    FocusKeptInView {
        scope: sheet
        enabled: !addSheet.active && !editSheet.active && !deleteConfirmation.active && !resultAlert.active
        land: () => {
            if (!sheet.model.hasDataSources) {
                emptyAddButton.forceActiveFocus()
                return
            }
            list.forceActiveFocus()
            list.currentIndex = Math.min(Math.max(list.currentIndex, 0), list.count - 1)
            if (list.currentItem)
                list.currentItem.focusControl(list.controlColumn)
        }
        explanation: sheet.model.hasDataSources ? statusHeader : emptyState
    }

    // The sheet's own layers, topmost first.
    IPTVLayerStack {
        id: layers

        host: sheet
        layers: [resultAlert, deleteConfirmation, editSheet, addSheet]
        focusContent: () => sheet.focusContent()
    }

    Loader {
        id: addSheet

        objectName: "addSheet"
        anchors.fill: parent
        active: sheet.showingAddDataSource
        onLoaded: layers.opened(addSheet)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: AddDataSourceView {
            presenter: sheet.model
            onDataSourceAdded: {
                sheet.model.startLoad()
                sheet.dataSourcesChanged()
            }
            onCloseRequested: sheet.showingAddDataSource = false
        }
    }

    Loader {
        id: editSheet

        objectName: "editSheet"
        anchors.fill: parent
        active: sheet.model.showingEditSheet && sheet.model.editingSourceId !== ""
        onLoaded: layers.opened(editSheet)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: EditDataSourceView {
            model: sheet.model
        }
    }

    Loader {
        id: deleteConfirmation

        objectName: "deleteConfirmation"
        anchors.fill: parent
        active: sheet.model.showingDeleteConfirmation
        onLoaded: layers.opened(deleteConfirmation)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: IPTVConfirmDialog {
            objectName: "deleteDialog"
            title: qsTr("confirm_delete")
            message: sheet.model.deleteName !== ""
                     ? qsTr("确定要删除数据源 \"%1\" 吗？这将同时删除所有相关频道。").arg(sheet.model.deleteName) : ""
            confirmText: qsTr("delete")
            cancelText: qsTr("cancel")
            onConfirmed: sheet.model.startDelete()
            onCancelled: sheet.model.cancelDelete()
        }
    }

    Loader {
        id: resultAlert

        objectName: "resultAlert"
        anchors.fill: parent
        z: 1
        active: sheet.model.showingAlert
        onLoaded: layers.opened(resultAlert)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: IPTVAlert {
            title: sheet.model.alertTitle
            message: sheet.model.alertMessage
            onDismissed: sheet.model.dismissAlert()
        }
    }
}
