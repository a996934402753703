import QtQuick
import QtQuick.Dialogs
import Orvane.Components
import Orvane.Shell
import Orvane.Settings

// Every value of the appearance settings as a control, each stored at once: theme, font,
// tags, background, tab position, control bar, page and card switches, and the loading
// animation with its preview. A theme change recolours the window at once (it follows the
// store's effective colour scheme). Back closes the preview or the alert before the page.
SettingsForm {
    id: page

    objectName: "appearancesSettingsView"
    title: qsTr("app.page.appearance-config")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    // Read once per showing (both list what is on disk), not on every redraw.
    property var fontFamilies: []
    property var builtinAnimations: []

    property bool showAnimationPreview: false
    property bool showErrorAlert: false
    property string errorMessage

    // The stores' enumerations reach QML as their case numbers, in declaration order.
    readonly property var source: ({ builtin: 0, file: 1, url: 2 })
    readonly property int animationSource: AppearancesSettings.animationSourceType
    readonly property string fileName: {
        const path = AppearancesSettings.animationFilePath
        return path === "" ? "" : path.substring(path.lastIndexOf("/") + 1)
    }

    Component.onCompleted: {
        fontFamilies = AppearancesSettings.availableFontFamilies
        builtinAnimations = AppearancesSettings.builtinAnimationNames
    }

    // Copies the picked file into the custom animations and stores the copy's path; a
    // failure shows the alert and keeps the earlier path.
    function importPicked(url) {
        const failure = AnimationFileImport.importFile(url)
        if (failure !== "") {
            errorMessage = failure
            showErrorAlert = true
        }
    }

    function closePreview() {
        showAnimationPreview = false
        previewButton.forceActiveFocus()
    }

    function closeAlert() {
        showErrorAlert = false
        fileRow.forceActiveFocus()
    }

    SettingsSection {
        header: qsTr("app.theme-config")

        SettingsPicker {
            objectName: "themePicker"
            title: qsTr("app.theme.appearance")
            // AppThemeStyle: auto 0, dark 1, light 2.
            items: [{ text: qsTr("app.theme.auto"), value: 0 }, { text: qsTr("app.theme.light"), value: 2 },
                    { text: qsTr("app.theme.dark"), value: 1 }]
            currentValue: AppearancesSettings.themeStyle
            onChosen: value => AppearancesSettings.themeStyle = value
        }
    }

    SettingsSection {
        header: qsTr("app.font-config")

        FontFamilyPicker {
            objectName: "fontPicker"
            title: qsTr("app.page.font-style")
            families: page.fontFamilies
            currentFamily: AppearancesSettings.themeFontName
            onChosen: family => AppearancesSettings.themeFontName = family
        }
    }

    SettingsSection {
        header: qsTr("media.tag-color")

        SettingsPicker {
            objectName: "tagColorPicker"
            title: qsTr("media.tag.color-title")
            // TagColorStyle: colorful 0, pure 1.
            items: [{ text: qsTr("media.tag.color"), value: 0 }, { text: qsTr("media.tag.pure"), value: 1 }]
            currentValue: AppearancesSettings.tagColorStyle
            onChosen: value => AppearancesSettings.tagColorStyle = value
        }
    }

    SettingsSection {
        header: qsTr("app.background-style")

        SettingsPicker {
            objectName: "backgroundPicker"
            title: qsTr("app.background-type")
            // AppBackgroundType: image 0, color 1, none 2.
            items: [{ text: qsTr("app.background.image"), value: 0 }, { text: qsTr("app.background.color"), value: 1 },
                    { text: qsTr("app.background.disable"), value: 2 }]
            currentValue: AppearancesSettings.backgroundType
            onChosen: value => AppearancesSettings.backgroundType = value
        }
    }

    SettingsSection {
        header: qsTr("page.home.menu")

        SettingsPicker {
            objectName: "tabPositionPicker"
            title: qsTr("location")
            // HomeTabPosition: left 0, top 1.
            items: [{ text: qsTr("侧边"), value: 0 }, { text: qsTr("顶部"), value: 1 }]
            currentValue: AppearancesSettings.homeTabPosition
            onChosen: value => AppearancesSettings.homeTabPosition = value
        }
    }

    SettingsSection {
        header: qsTr("player.control-bar")

        SettingsPicker {
            objectName: "controlBarPicker"
            title: qsTr("布局样式")
            // ControlBarStyle: orvaneStyle 0, appleStyle 1, bilibiliStyle 2.
            items: [{ text: qsTr("Orvane 风格"), value: 0 }, { text: qsTr("Apple 风格"), value: 1 },
                    { text: qsTr("Bilibili 风格"), value: 2 }]
            currentValue: AppearancesSettings.controlBarStyle
            onChosen: value => AppearancesSettings.controlBarStyle = value
        }
    }

    SettingsSection {
        header: qsTr("app.page.config")

        SettingsSwitchRow {
            objectName: "hideListScrollBarSwitch"
            title: qsTr("page.scroll.hide-list-scrollbar")
            checked: AppearancesSettings.hideListScrollBar
            onToggled: checked => AppearancesSettings.hideListScrollBar = checked
        }
        SettingsSwitchRow {
            objectName: "showPageLoadingSwitch"
            title: qsTr("page.animation.show-center-loading")
            checked: AppearancesSettings.showPageLoading
            onToggled: checked => AppearancesSettings.showPageLoading = checked
        }
        SettingsSwitchRow {
            objectName: "miniTabbarSwitch"
            title: qsTr("page.scroll.mini-tabbar")
            checked: AppearancesSettings.miniTabbarWhenScroll
            onToggled: checked => AppearancesSettings.miniTabbarWhenScroll = checked
        }
        SettingsSwitchRow {
            objectName: "pulldownRefreshSwitch"
            title: qsTr("page.scroll.pulldown-refresh")
            checked: AppearancesSettings.scrollPulldownRefresh
            onToggled: checked => AppearancesSettings.scrollPulldownRefresh = checked
        }
        SettingsSwitchRow {
            objectName: "hideTabbarSwitch"
            title: qsTr("page.tabbar.hide-in-second-page")
            checked: AppearancesSettings.hideTabbarInSecondPage
            onToggled: checked => AppearancesSettings.hideTabbarInSecondPage = checked
        }
    }

    SettingsSection {
        header: qsTr("media-card.config")

        SettingsSwitchRow {
            objectName: "unwatchCountSwitch"
            title: qsTr("home.media-card.show-unwatch-count")
            checked: AppearancesSettings.showUnwatchCount
            onToggled: checked => AppearancesSettings.showUnwatchCount = checked
        }
        SettingsSwitchRow {
            objectName: "mediaRatingSwitch"
            title: qsTr("home.media-card.show-media-rating")
            checked: AppearancesSettings.showMediaRating
            onToggled: checked => AppearancesSettings.showMediaRating = checked
        }
        SettingsSwitchRow {
            objectName: "reduceCardEffectSwitch"
            title: qsTr("media-card.reduce-card-effect")
            checked: AppearancesSettings.reduceCardEffect
            onToggled: checked => AppearancesSettings.reduceCardEffect = checked
        }
    }

    SettingsSection {
        header: qsTr("player.loading-animation")

        SettingsPicker {
            objectName: "animationSourcePicker"
            title: qsTr("动画类型")
            items: [{ text: qsTr("内置"), value: page.source.builtin }, { text: qsTr("file"), value: page.source.file },
                    { text: qsTr("网址"), value: page.source.url }]
            currentValue: page.animationSource
            onChosen: value => AppearancesSettings.animationSourceType = value
        }

        SettingsPicker {
            objectName: "builtinAnimationPicker"
            visible: page.animationSource === page.source.builtin
            title: qsTr("选择动画")
            items: page.builtinAnimations.map(name => ({ text: name, value: name }))
            currentValue: AppearancesSettings.builtinAnimationName
            onChosen: value => AppearancesSettings.builtinAnimationName = value
        }

        FocusScope {
            id: fileRow

            objectName: "fileRow"
            readonly property bool settingsRow: true
            visible: page.animationSource === page.source.file
            width: parent.width
            height: 72

            Text {
                objectName: "fileName"
                x: 24
                width: parent.width - chooseLabel.width - 96
                anchors.verticalCenter: parent.verticalCenter
                text: page.fileName !== "" ? page.fileName : qsTr("未选择文件")
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: page.fileName !== "" ? "white" : Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: FontSize.title
                font.family: ThemeFont.family
            }

            Rectangle {
                anchors.fill: chooseLabel
                anchors.margins: -12
                radius: 10
                color: Qt.rgba(1, 1, 1, fileRow.activeFocus ? 0.22 : 0.1)
            }

            Text {
                id: chooseLabel

                anchors.right: parent.right
                anchors.rightMargin: 36
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("选择文件")
                textFormat: Text.PlainText
                color: SystemColor.blue
                font.pixelSize: FontSize.title
            }

            FocusRing {
                anchors.fill: parent
                shown: fileRow.activeFocus
            }

            Keys.onReturnPressed: filePicker.open()
            Keys.onEnterPressed: filePicker.open()

            Accessible.role: Accessible.Button
            Accessible.name: qsTr("选择文件")
        }

        SettingsTextFieldRow {
            objectName: "animationUrlRow"
            visible: page.animationSource === page.source.url
            placeholderText: qsTr("输入动画 URL")
            text: AppearancesSettings.animationURL
            onCommitted: text => AppearancesSettings.animationURL = text
        }

        SettingsNumberFieldRow {
            objectName: "animationWidthRow"
            label: qsTr("宽度")
            unit: "px"
            value: AppearancesSettings.animationWidth
            onCommitted: value => AppearancesSettings.animationWidth = value
        }

        SettingsNumberFieldRow {
            objectName: "animationHeightRow"
            label: qsTr("高度")
            unit: "px"
            value: AppearancesSettings.animationHeight
            onCommitted: value => AppearancesSettings.animationHeight = value
        }

        FocusScope {
            id: previewButton

            objectName: "previewButton"
            readonly property bool settingsRow: true
            width: parent.width
            height: 88

            Rectangle {
                anchors.centerIn: parent
                width: previewLabel.implicitWidth + 64
                height: 64
                radius: 14
                color: SystemColor.blue
            }

            Text {
                id: previewLabel

                anchors.centerIn: parent
                text: qsTr("预览动画")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: FontSize.title
                font.bold: true
            }

            FocusRing {
                anchors.fill: parent
                shown: previewButton.activeFocus
            }

            Keys.onReturnPressed: page.showAnimationPreview = true
            Keys.onEnterPressed: page.showAnimationPreview = true

            Accessible.role: Accessible.Button
            Accessible.name: previewLabel.text
        }
    }

    FileDialog {
        id: filePicker

        objectName: "animationFileDialog"
        title: qsTr("选择文件")
        nameFilters: ["JSON (*.json)"]
        onAccepted: page.importPicked(selectedFile)
    }

    // The preview sheet, over the lower part of the page; made afresh at each showing.
    Loader {
        id: previewSheet

        objectName: "previewSheetLoader"
        parent: page
        anchors.fill: parent
        active: page.showAnimationPreview
        z: 10
        focus: active
        onLoaded: item.focusSheet()

        sourceComponent: Item {
            function focusSheet() {
                sheet.forceActiveFocus()
            }

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.5)
            }

            AnimationPreviewSheet {
                id: sheet

                objectName: "animationPreviewSheet"
                anchors.bottom: parent.bottom
                width: parent.width
                height: 440
                isPresented: page.showAnimationPreview
                onCloseRequested: page.closePreview()
            }
        }
    }

    // The "配置错误" alert of a failed import.
    Loader {
        id: alert

        objectName: "errorAlertLoader"
        parent: page
        anchors.fill: parent
        active: page.showErrorAlert
        z: 11
        onLoaded: item.forceActiveFocus()

        sourceComponent: FocusScope {
            objectName: "errorAlert"

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.6)
            }

            Rectangle {
                anchors.centerIn: parent
                width: 720
                height: alertColumn.height + 64
                radius: 24
                color: "#2a2d35"

                Column {
                    id: alertColumn

                    anchors.centerIn: parent
                    width: parent.width - 64
                    spacing: 24

                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("配置错误")
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: FontSize.title
                        font.bold: true
                    }
                    Text {
                        objectName: "errorAlertMessage"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: page.errorMessage
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: FontSize.body
                    }
                    FocusScope {
                        id: okButton

                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 240
                        height: 64
                        focus: true

                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: Qt.rgba(1, 1, 1, 0.15)
                        }
                        Text {
                            anchors.centerIn: parent
                            text: qsTr("ok")
                            textFormat: Text.PlainText
                            color: SystemColor.blue
                            font.pixelSize: FontSize.title
                        }
                        FocusRing {
                            anchors.fill: parent
                            shown: okButton.activeFocus
                        }
                    }
                }
            }

            Keys.onPressed: event => {
                if ([Qt.Key_Return, Qt.Key_Enter, Qt.Key_Escape, Qt.Key_Back].includes(event.key))
                    page.closeAlert()
                // Nothing under the alert takes the remote while it is shown.
                event.accepted = true
            }
        }
    }
}
