import QtQuick
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The channel banner a switcher raises after each switch: at the top left, the channel's
// logo, number, name and category over a dark gradient, with the Up and Down hint while
// there is more than one channel. The rest stays clear. While it holds the focus, Up and
// Down switch to the next and the previous channel.
FocusScope {
    id: overlay

    property TVChannelSwitchManager switchManager: null
    readonly property bool shown: switchManager !== null && switchManager.isShowingChannelInfo
                                  && switchManager.hasCurrentChannel

    Keys.onUpPressed: event => {
        event.accepted = switchManager !== null
        if (event.accepted)
            switchManager.switchToNextChannel()
    }
    Keys.onDownPressed: event => {
        event.accepted = switchManager !== null
        if (event.accepted)
            switchManager.switchToPreviousChannel()
    }

    Item {
        id: banner

        objectName: "channelBanner"
        width: parent.width
        height: panel.implicitHeight + 80
        visible: opacity > 0
        opacity: overlay.shown ? 1 : 0
        y: overlay.shown ? 0 : -height

        Behavior on opacity {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }
        Behavior on y {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.9) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.7) }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0) }
            }
        }

        Row {
            id: panel

            x: 80
            y: 60
            spacing: 30

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 120
                height: 80

                Rectangle {
                    objectName: "bannerLogoPlaceholder"
                    anchors.fill: parent
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.1)
                    visible: logo.status !== Image.Ready

                    SymbolImage {
                        anchors.centerIn: parent
                        name: "tv.fill"
                        size: 48
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                }

                Image {
                    id: logo

                    objectName: "bannerLogo"
                    anchors.fill: parent
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio),
                                        Math.ceil(height * Screen.devicePixelRatio))
                    readonly property string url: overlay.switchManager ? overlay.switchManager.currentLogoUrl : ""
                    source: /^https?:\/\/[^\s]+$/i.test(url) ? url : ""
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Row {
                    spacing: 12

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: number.implicitWidth + 40
                        height: number.implicitHeight + 16
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.3)

                        Text {
                            id: number

                            objectName: "channelNumber"
                            anchors.centerIn: parent
                            text: overlay.switchManager ? String(overlay.switchManager.currentChannelIndex + 1) : ""
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 48
                            font.bold: true
                        }
                    }
                    Text {
                        objectName: "bannerName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, overlay.width - 700)
                        elide: Text.ElideRight
                        text: overlay.switchManager ? overlay.switchManager.currentName : ""
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 42
                        font.bold: true
                    }
                }
                Text {
                    objectName: "bannerCategory"
                    text: overlay.switchManager ? overlay.switchManager.currentCategory : ""
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 32
                }
                Row {
                    objectName: "bannerHints"
                    topPadding: 8
                    spacing: 16
                    visible: overlay.switchManager ? overlay.switchManager.canSwitchChannels : false

                    SymbolImage { anchors.verticalCenter: parent.verticalCenter; name: "arrow.up"; size: 24; color: Qt.rgba(1, 1, 1, 0.5) }
                    Text { text: qsTr("Next"); textFormat: Text.PlainText; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 28 }
                    SymbolImage { anchors.verticalCenter: parent.verticalCenter; name: "arrow.down"; size: 24; color: Qt.rgba(1, 1, 1, 0.5) }
                    Text { text: qsTr("Previous"); textFormat: Text.PlainText; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 28 }
                }
            }
        }
    }
}
