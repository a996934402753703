import QtQuick

// The comment section of the side panel: a switch that shows or hides the comments.
Column {
    id: section

    required property var settingsState

    spacing: 8

    PanelRow {
        objectName: "danmakuSwitchRow"
        width: section.width - 10
        x: 5
        onActivated: section.settingsState.isDanmakuVisible = !section.settingsState.isDanmakuVisible

        PanelRowLabel {
            symbol: "text.bubble"
            title: qsTr("弹幕显示")

            Rectangle {
                objectName: "danmakuSwitch"
                readonly property bool checked: section.settingsState.isDanmakuVisible
                width: 52
                height: 30
                radius: 15
                color: checked ? "#30d158" : Qt.rgba(1, 1, 1, 0.25)

                Rectangle {
                    width: 26
                    height: 26
                    radius: 13
                    y: 2
                    x: parent.checked ? parent.width - width - 2 : 2
                    color: "white"

                    Behavior on x {
                        NumberAnimation { duration: 150 }
                    }
                }
            }
        }
    }
}
