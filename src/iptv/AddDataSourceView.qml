import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The sheet that adds a playlist source: a name and an address, the address checked by
// downloading it and the outcome shown beside "paste" under it, "cancel" and "add" below the
// fields, the preset sources and a short help. The name is trimmed, and the address
// completed with "http://" and checked, when editing a field finishes (Enter or the focus
// leaving), not at every key: a key-by-key rule would eat inner spaces and check half-typed
// addresses.
//
// Keys: Up and Down walk what the sheet shows from top to bottom: the name, the address,
// paste, the action row ("add" when it can be pressed, else "cancel"), the preset toggle and
// the presets; Left and Right the action row; Enter presses; Back closes the alert, else the
// sheet. The focus stays in the sheet.
FocusScope {
    id: sheet

    objectName: "addDataSourceView"

    // What presents the sheet: an add that ends after the sheet has closed reports there.
    property QtObject presenter: null
    property AddDataSourceViewModel model: AddDataSourceViewModel {
        presenter: sheet.presenter
    }
    property bool showingPredefinedSources: false
    readonly property alias nameField: nameField
    readonly property alias urlField: urlField

    signal dataSourceAdded()
    signal closeRequested()

    Connections {
        target: sheet.model

        function onDataSourceAdded() {
            sheet.dataSourceAdded()
            sheet.closeRequested()
        }
    }

    function rows() {
        const list = [nameField, urlField, pasteButton, actions, presetToggle]
        if (presetList.visible)
            for (let i = 0; i < presetRepeater.count; ++i)
                list.push(presetRepeater.itemAt(i))
        return list
    }

    function move(step) {
        const all = rows()
        let at = all.findIndex(item => item.activeFocus)
        for (let next = at + step; at >= 0 && next >= 0 && next < all.length; next += step) {
            const item = all[next]
            if (item === actions ? enterActions() : (item.visible && item.enabled && (item.forceActiveFocus(), true)))
                return true
        }
        return false
    }

    // The action row is entered on "add" once it can be pressed.
    function enterActions() {
        ;(addButton.enabled ? addButton : cancelButton).forceActiveFocus()
        return true
    }

    function finishName() {
        sheet.model.name = sheet.model.name.trim()
        nameField.text = sheet.model.name
    }

    // The address as it was when editing last finished.
    property string finishedUrl

    function finishUrl() {
        const normalized = sheet.model.normalizeURL(urlField.text)
        urlField.text = normalized
        sheet.model.url = normalized
        // A changed address, or one never checked (status none), is checked now.
        if (normalized !== sheet.finishedUrl || sheet.model.validationStatus === 0 /* none */) {
            sheet.finishedUrl = normalized
            sheet.model.validateInput()
        }
    }

    // Only "add" raises the alert: the focus goes back there, or to the name when "add" can
    // no longer be pressed.
    function focusAfterAlert() {
        if (addButton.enabled)
            addButton.forceActiveFocus()
        else
            nameField.forceActiveFocus()
    }

    // Nothing above the first row or below the last: the keys stay with the sheet.
    Keys.onUpPressed: event => {
        move(-1)
        event.accepted = true
    }
    Keys.onDownPressed: event => {
        move(1)
        event.accepted = true
    }
    Keys.onLeftPressed: event => event.accepted = true
    Keys.onRightPressed: event => event.accepted = true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            sheet.closeRequested()
        }
    }
    onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === sheet) nameField.forceActiveFocus()

    // "add" goes grey while the list is checked or added: the remote waits on "cancel", the
    // one way out meanwhile, beside the line that says what is under way.
    FocusKeptInView {
        scope: sheet
        enabled: !alert.active
        land: () => sheet.enterActions()
        explanation: statusRow
    }

    component Card: Rectangle {
        default property alias content: cardColumn.data
        property alias spacing: cardColumn.spacing

        width: parent.width
        height: cardColumn.implicitHeight + 48
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)

        Column {
            id: cardColumn

            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16
        }
    }

    IPTVSheetPanel {
        id: panel

        title: qsTr("add_datasource")
        endItems: [presetCard]

        // The symbol beside the title rather than above it: on a page under the tab bar the
        // line a symbol of its own took pushed "cancel" and "add" past the panel's bottom edge.
        Column {
            id: header

            objectName: "addHeader"
            width: parent.width
            spacing: 8

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus.circle.fill"
                    size: 48
                    color: "#0A84FF"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, header.width - 48 - 16)
                    elide: Text.ElideRight
                    text: qsTr("添加IPTV数据源")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 36
                    font.weight: Font.DemiBold
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("输入M3U播放列表的名称和URL地址")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 26
            }
        }

        Card {
            objectName: "inputCard"

            IPTVFieldHeading {
                symbol: "tag"
                text: qsTr("datasource_name")
            }
            IPTVTextField {
                id: nameField

                objectName: "nameField"
                focus: true
                placeholderText: qsTr("例如：央视频道")
                onTextEdited: sheet.model.name = text
                onEditingFinished: sheet.finishName()
            }

            IPTVFieldHeading {
                symbol: "link"
                text: qsTr("M3U播放列表URL")
            }
            IPTVTextField {
                id: urlField

                objectName: "urlField"
                placeholderText: "http://example.com/playlist.m3u"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: sheet.model.url = text
                onEditingFinished: sheet.finishUrl()
            }

            Row {
                width: parent.width
                spacing: 24

                TVButton {
                    id: pasteButton

                    objectName: "pasteButton"
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 12
                    text: qsTr("paste")
                    Accessible.name: text
                    onClicked: {
                        sheet.model.pasteFromClipboard()
                        urlField.text = sheet.model.url
                        sheet.finishedUrl = sheet.model.url
                    }
                    contentItem: Text {
                        verticalAlignment: Text.AlignVCenter
                        text: pasteButton.text
                        textFormat: Text.PlainText
                        color: "#0A84FF"
                        font.pixelSize: 26
                    }
                }

                // The check's outcome, or the work under way: the check, then the add.
                Row {
                    id: statusRow

                    objectName: "statusRow"
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    visible: sheet.model.hasURL || sheet.model.isAdding

                    RotatingIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        objectName: "statusSpinner"
                        size: 32
                        scale: 0.8
                        visible: sheet.model.isValidating || sheet.model.isAdding
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: sheet.model.statusIconName
                        size: 32
                        color: sheet.model.statusColor
                        visible: !sheet.model.isValidating && !sheet.model.isAdding
                                 && sheet.model.statusIconName !== ""
                    }
                    Text {
                        objectName: "validationMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 32
                        verticalAlignment: Text.AlignVCenter
                        text: sheet.model.isAdding ? qsTranslate("Orvane", "正在添加数据源...")
                                                   : sheet.model.validationMessage
                        textFormat: Text.PlainText
                        color: sheet.model.isAdding ? "white" : sheet.model.statusColor
                        font.pixelSize: 26
                    }
                }
            }
        }

        // Below the fields they act on, so that Down from the address reaches them.
        TVToolbarRow {
            id: actions

            objectName: "addActions"
            anchors.right: parent.right
            spacing: 24

            TVToolbarButton {
                id: cancelButton

                objectName: "cancelButton"
                text: qsTr("cancel")
                onClicked: sheet.closeRequested()
            }
            TVToolbarButton {
                id: addButton

                objectName: "addButton"
                symbol: "plus.circle"
                text: qsTr("add")
                enabled: sheet.model.canAddDataSource
                opacity: enabled ? 1 : 0.4
                onClicked: sheet.model.startAdd()
            }
        }

        Card {
            id: presetCard

            objectName: "presetCard"
            spacing: 12

            TVButton {
                id: presetToggle

                objectName: "presetToggle"
                width: parent.width
                Accessible.name: qsTr("预设数据源")
                onClicked: sheet.showingPredefinedSources = !sheet.showingPredefinedSources
                contentItem: Item {
                    implicitHeight: 40

                    IPTVFieldHeading {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "list.bullet"
                        text: qsTr("预设数据源")
                    }
                    SymbolImage {
                        objectName: "presetChevron"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: sheet.showingPredefinedSources ? "chevron.up" : "chevron.down"
                        size: 24
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }

            Column {
                id: presetList

                objectName: "presetList"
                width: parent.width
                spacing: 8
                visible: opacity > 0
                opacity: sheet.showingPredefinedSources ? 1 : 0

                Behavior on opacity {
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }

                Repeater {
                    id: presetRepeater

                    model: sheet.model.predefinedDataSources

                    TVButton {
                        id: preset

                        required property var modelData
                        required property int index

                        objectName: "presetEntry" + index
                        width: presetList.width
                        Accessible.name: modelData.name
                        onClicked: {
                            sheet.model.selectPredefinedDataSourceAt(index)
                            nameField.text = sheet.model.name
                            urlField.text = sheet.model.url
                            sheet.finishedUrl = sheet.model.url
                        }
                        contentItem: Column {
                            spacing: 4

                            Item {
                                width: parent.width
                                height: presetName.implicitHeight

                                Text {
                                    id: presetName

                                    text: preset.modelData.name
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pixelSize: 28
                                    font.weight: Font.Medium
                                }
                                SymbolImage {
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "arrow.down.circle"
                                    size: 26
                                    color: "#0A84FF"
                                }
                            }
                            Text {
                                width: parent.width
                                text: preset.modelData.description + "  ·  " + preset.modelData.url
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Qt.rgba(1, 1, 1, 0.6)
                                font.pixelSize: 24
                            }
                        }
                    }
                }
            }
        }

        Card {
            objectName: "helpCard"
            spacing: 16
            color: Qt.rgba(1, 1, 1, 0.1)

            IPTVFieldHeading {
                symbol: "questionmark.circle"
                text: qsTr("使用说明")
            }

            Repeater {
                model: [
                    [qsTr("获取M3U播放列表"), qsTr("从IPTV服务提供商获取M3U格式的播放列表URL")],
                    [qsTr("输入信息"), qsTr("为数据源起一个容易识别的名称，并输入完整的URL地址")],
                    [qsTr("验证和添加"), qsTr("系统会自动验证播放列表的有效性，验证通过后即可添加")]
                ]

                Row {
                    required property var modelData
                    required property int index

                    spacing: 16

                    Rectangle {
                        width: 36
                        height: 36
                        radius: 18
                        color: "transparent"
                        border.width: 2
                        border.color: "#0A84FF"

                        Text {
                            anchors.centerIn: parent
                            text: index + 1
                            color: "#0A84FF"
                            font.pixelSize: 24
                            font.weight: Font.Medium
                        }
                    }
                    Column {
                        spacing: 2

                        Text {
                            text: modelData[0]
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 26
                            font.weight: Font.Medium
                        }
                        Text {
                            width: panel.panelWidth - 260
                            text: modelData[1]
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 24
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: alert

        objectName: "addAlert"
        anchors.fill: parent
        active: sheet.model.showingAlert
        onLoaded: layers.opened(alert)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: IPTVAlert {
            title: sheet.model.alertTitle
            message: sheet.model.alertMessage
            onDismissed: sheet.model.dismissAlert()
        }
    }

    IPTVLayerStack {
        id: layers

        host: sheet
        layers: [alert]
        focusContent: () => sheet.focusAfterAlert()
    }
}
