import QtQuick
import Orvane.Shell
import Orvane.Settings

// The settings that fit no other category: the artwork quality, the user agent the
// engines and the image loader send, and the danmaku comment service.
SettingsForm {
    id: page

    objectName: "otherSettingsView"
    title: qsTr("其他")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    SettingsSection {
        header: qsTr("图片偏好")

        SettingsPicker {
            objectName: "pictureQualityPicker"
            title: qsTr("图片质量")
            // In the order of the quality enumeration: high, normal, low.
            items: [{ text: qsTr("高解析度"), value: 0 }, { text: qsTr("中解析度"), value: 1 }, { text: qsTr("低解析度"), value: 2 }]
            currentValue: OtherSettings.pictureQuality
            onChosen: value => OtherSettings.pictureQuality = value
        }
    }

    SettingsSection {
        header: qsTr("网络偏好")

        SettingsTextFieldRow {
            objectName: "userAgentRow"
            label: qsTr("user_agent_label")
            placeholderText: "User-Agent:"
            text: OtherSettings.httpUserAgent
            onCommitted: text => OtherSettings.httpUserAgent = text
        }

        SettingsTextFieldRow {
            objectName: "danmakuBaseAddressRow"
            label: qsTr("danmaku_address_label")
            placeholderText: qsTr("danmaku_base_address")
            text: OtherSettings.danmakuBaseAddress
            onCommitted: text => OtherSettings.danmakuBaseAddress = text
        }
    }
}
