import QtQuick
import Orvane.Shell
import Orvane.Settings

// Empties the cache the posters and artwork load through, on disk and in memory.
SettingsForm {
    id: page

    objectName: "cacheSettingsView"
    title: qsTr("缓存")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    SettingsSection {
        header: qsTr("图片偏好")

        SettingsButtonRow {
            objectName: "clearImageCacheRow"
            label: qsTr("清理图片缓存")
            onClicked: ImageCacheCleaner.clear()
        }
    }
}
