import QtQuick
import Orvane.Shell
import Orvane.Settings

// The preferred languages of metadata, audio and subtitles, kept in keys of the page's own.
SettingsForm {
    id: page

    objectName: "languageSettingsView"
    title: "语言"

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    readonly property var languages: [{ text: StringTable.text("auto"), value: "auto" },
                                      { text: "中文", value: "zh" }, { text: "英文", value: "en" }]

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
            objectName: "metadataPicker"
            title: "元数据"
            items: page.languages
            currentValue: metadataLang.value
            onChosen: value => metadataLang.value = value
        }
        SettingsPicker {
            objectName: "audioPicker"
            title: "音频"
            items: page.languages
            currentValue: audioLang.value
            onChosen: value => audioLang.value = value
        }
        SettingsPicker {
            objectName: "subtitlePicker"
            title: "字幕"
            items: page.languages
            currentValue: subtitleLang.value
            onChosen: value => subtitleLang.value = value
        }
    }
}
