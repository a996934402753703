import QtQuick
import Orvane.Shell
import Orvane.Settings

// The preferred languages of metadata, audio and subtitles, kept in keys of the page's own.
SettingsForm {
    id: page

    objectName: "languageSettingsView"
    title: qsTr("语言")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    readonly property var languages: [{ text: qsTr("auto"), value: "auto" },
                                      { text: qsTr("中文"), value: "zh" }, { text: qsTr("英文"), value: "en" }]

    // The language of the interface itself: the desktop's, or one chosen here, shown at once.
    PreferenceText {
        id: interfaceLang
        key: "app.language"
        defaultValue: "auto"
    }
    PreferenceText {
        id: metadataLang
        key: "app.lang.metadata"
        defaultValue: "auto"
    }
    PreferenceText {
        id: audioLang
        key: "app.lang.audio"
        defaultValue: "auto"
    }
    PreferenceText {
        id: subtitleLang
        key: "app.lang.subtitle"
        defaultValue: "auto"
    }

    SettingsSection {
        SettingsPicker {
            objectName: "interfacePicker"
            title: qsTr("界面语言")
            items: [{ text: qsTr("auto"), value: "auto" }, { text: qsTr("英文"), value: "en" },
                    { text: qsTr("简体中文"), value: "zh-Hans" }]
            currentValue: interfaceLang.value
            onChosen: value => interfaceLang.value = value
        }
    }

    SettingsSection {
        SettingsPicker {
            objectName: "metadataPicker"
            title: qsTr("元数据")
            items: page.languages
            currentValue: metadataLang.value
            onChosen: value => metadataLang.value = value
        }
        SettingsPicker {
            objectName: "audioPicker"
            title: qsTr("音频")
            items: page.languages
            currentValue: audioLang.value
            onChosen: value => audioLang.value = value
        }
        SettingsPicker {
            objectName: "subtitlePicker"
            title: qsTr("字幕")
            items: page.languages
            currentValue: subtitleLang.value
            onChosen: value => subtitleLang.value = value
        }
    }
}
