import QtQuick
import Orvane.Components
import Orvane.Engine
import Orvane.Shell
import Orvane.Settings

// The playback engine and, for libmpv, its render backend, hardware decoding, render profile
// and cache; then the two playback-link switches. Every choice is stored at once.
SettingsForm {
    id: page

    objectName: "videoSettingsView"
    title: qsTr("播放器设置")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    // The stores' enumerations reach QML as their case numbers, in declaration order.
    readonly property var engine: ({ iina: 0, mpv: 1, vlc: 2 })
    readonly property var backend: ({ metal: 0, vulkan: 1, opengl: 2 })
    readonly property var hwdec: ({ autoSafe: 0, vaapi: 1, vdpau: 2, nvdec: 3, no: 4 })
    readonly property var renderProfile: ({ none: 0, fast: 1 })

    readonly property int player: VideoSettings.defaultPlayer
    readonly property bool isMpv: player === engine.mpv
    // What each engine's card shows; a stored "iina" has a card but no picker option.
    readonly property var cards: ({
        [page.engine.mpv]: { logo: "logo_mpv", title: QT_TRANSLATE_NOOP("Orvane", "MPV 是功能强大的跨平台媒体播放器"),
                              detail: QT_TRANSLATE_NOOP("Orvane", "Mpv是一个用于命令行的免费（如自由）媒体播放器。它支持各种媒体文件格式、音频和视频编解码器以及字幕类型。") },
        [page.engine.vlc]: { logo: "logo_vlc", title: QT_TRANSLATE_NOOP("Orvane", "VLC: 简单、快速、强大"),
                              detail: QT_TRANSLATE_NOOP("Orvane", "VLC 是一款自由、开源的跨平台多媒体播放器及框架，可播放大多数多媒体文件，以及 DVD、音频 CD、VCD 及各类流媒体协议。") },
        [page.engine.iina]: { logo: "logo_iina", title: QT_TRANSLATE_NOOP("Orvane", "IINA 是专为 macOS 设计的现代媒体播放器"),
                               detail: QT_TRANSLATE_NOOP("Orvane", "安装：brew install --cask iina") }
    })
    readonly property var card: cards[player] ?? cards[page.engine.mpv]
    readonly property var backendNotes: ({
        [page.backend.metal]: [QT_TRANSLATE_NOOP("Orvane", "Metal: 苹果原生支持，效率较高，但存在兼容性问题，可能无法显示字幕"), QT_TRANSLATE_NOOP("Orvane", "可以调整视频窗口大小")],
        [page.backend.vulkan]: [QT_TRANSLATE_NOOP("Orvane", "Vulkan: 简单、快速、强大"), QT_TRANSLATE_NOOP("Orvane", "调整视频窗口可能无法正常工作")],
        [page.backend.opengl]: [QT_TRANSLATE_NOOP("Orvane", "OpenGL: 兼容性比较好，但效率低"), QT_TRANSLATE_NOOP("Orvane", "绝大部分设备都支持")]
    })
    readonly property var backendNote: backendNotes[VideoSettings.defaultRenderBackend] ?? ["", ""]

    // Asking libmpv starts a handle: the versions arrive from a pool thread.
    Component.onCompleted: EngineVersions.fetch()

    PreferenceFlag {
        id: useStrmFirst

        key: "useStrmFirstEnabled"
    }

    component NoteText: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: FontSize.headline
        font.family: ThemeFont.family
    }

    SettingsSection {
        header: qsTr("播放器设置")
        headerFamily: ThemeFont.family

        SettingsPicker {
            objectName: "playerPicker"
            title: qsTr("播放器内核")
            items: [{ text: "MPV", value: page.engine.mpv }, { text: "VLC", value: page.engine.vlc }]
            currentValue: page.player
            onChosen: value => VideoSettings.defaultPlayer = value
        }

        Column {
            id: engineCard
            objectName: "engineCard"
            x: 24
            width: parent.width - 48
            topPadding: 8
            bottomPadding: 8
            spacing: 8

            readonly property string logo: page.card.logo
            readonly property string title: qsTranslate("Orvane", page.card.title)

            Row {
                spacing: 12

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: page.card.logo
                    size: 32
                }
                NoteText {
                    width: implicitWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: engineCard.title
                }
            }
            NoteText {
                text: qsTranslate("Orvane", page.card.detail)
                opacity: 0.6
            }
        }

        Column {
            objectName: "engineVersion"
            x: 24
            width: parent.width - 48
            visible: page.isMpv || page.player === page.engine.vlc
            topPadding: 8
            bottomPadding: 8

            readonly property string text: versionText.text

            NoteText {
                id: versionText

                text: page.isMpv ? EngineVersions.mpv : EngineVersions.vlc
            }
        }

        SettingsPicker {
            objectName: "renderBackendPicker"
            visible: page.isMpv
            title: qsTr("渲染后端")
            items: [{ text: "Metal", value: page.backend.metal }, { text: "Vulkan", value: page.backend.vulkan },
                    { text: "OpenGL", value: page.backend.opengl }]
            currentValue: VideoSettings.defaultRenderBackend
            onChosen: value => VideoSettings.defaultRenderBackend = value
        }

        Column {
            id: backendNote
            objectName: "backendNote"
            x: 24
            width: parent.width - 48
            visible: page.isMpv
            topPadding: 8
            bottomPadding: 8
            spacing: 8

            readonly property string firstLine: qsTranslate("Orvane", page.backendNote[0])

            NoteText {
                text: backendNote.firstLine
            }
            NoteText {
                text: qsTranslate("Orvane", page.backendNote[1])
                opacity: 0.6
            }
        }

        SettingsPicker {
            objectName: "hwdecPicker"
            visible: page.isMpv
            title: qsTr("硬件解码")
            items: [{ text: qsTr("Auto (safe)"), value: page.hwdec.autoSafe }, { text: "VA-API", value: page.hwdec.vaapi },
                    { text: "VDPAU", value: page.hwdec.vdpau }, { text: "NVDEC", value: page.hwdec.nvdec },
                    { text: qsTr("No"), value: page.hwdec.no }]
            currentValue: VideoSettings.defaultHwdecType
            onChosen: value => VideoSettings.defaultHwdecType = value
        }

        SettingsPicker {
            objectName: "renderProfilePicker"
            visible: page.isMpv
            title: qsTr("渲染配置")
            items: [{ text: qsTr("none"), value: page.renderProfile.none }, { text: qsTr("fast"), value: page.renderProfile.fast }]
            currentValue: VideoSettings.defaultRenderProfile
            onChosen: value => VideoSettings.defaultRenderProfile = value
        }

        SettingsSwitchRow {
            objectName: "cacheSwitch"
            visible: page.isMpv
            title: qsTr("启用视频缓存")
            checked: VideoSettings.enableCache
            onToggled: checked => VideoSettings.enableCache = checked
        }
    }

    SettingsSection {
        header: qsTr("视频播放链接")

        SettingsSwitchRow {
            objectName: "strmSwitch"
            title: qsTr("优先使用strm")
            checked: useStrmFirst.value
            onToggled: checked => useStrmFirst.value = checked
        }

        SettingsSwitchRow {
            objectName: "nearbySwitch"
            title: qsTr("优先在附近的Orvane客户端播放")
            checked: VideoSettings.playNearbyFirst
            onToggled: checked => VideoSettings.playNearbyFirst = checked
        }
    }
}
