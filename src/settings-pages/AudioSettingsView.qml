import QtQuick
import Orvane.Shell
import Orvane.Settings

// The two audio switches. The engines read them when they next set themselves up, so a
// video already playing keeps its sound as it was.
SettingsForm {
    id: page

    objectName: "audioSettingsView"
    title: qsTr("音频")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    SettingsSection {
        SettingsSwitchRow {
            objectName: "audioEnhanceSwitch"
            title: qsTr("声音增强")
            checked: AudioSettings.audioEnhance
            onToggled: checked => AudioSettings.audioEnhance = checked
        }
        SettingsSwitchRow {
            objectName: "audioDisableSwitch"
            title: qsTr("禁用音频")
            checked: AudioSettings.audioDisable
            onToggled: checked => AudioSettings.audioDisable = checked
        }
    }
}
