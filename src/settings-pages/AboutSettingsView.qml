import QtQuick
import Orvane.Components
import Orvane.Shell
import Orvane.Settings

// The product's logo, name and version, its links, and the legal block with the service
// phone and the rights notice. Every link opens the product's own address; a link whose
// address this build lacks is not shown, as the support rows of the settings list.
SettingsForm {
    id: page

    objectName: "aboutSettingsView"
    title: qsTr("about")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme
    // The card's rows this build has addresses for.
    readonly property bool showsReleaseNotes: ProductInfo.opens(ProductInfo.releaseNotes)
    readonly property bool showsGuide: ProductInfo.opens(ProductInfo.website)
    readonly property bool showsRepository: ProductInfo.opens(ProductInfo.repository)

    Column {
        width: parent.width
        spacing: 0

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                radius: 22
                color: "transparent"

                SymbolImage {
                    anchors.centerIn: parent
                    name: "AppIcon"
                    size: 88
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Orvane")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 36
                font.weight: Font.Medium
            }

            Text {
                objectName: "aboutVersion"
                anchors.horizontalCenter: parent.horizontalCenter
                text: SettingPage.aboutVersion
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 26
            }
        }

        Item {
            width: 1
            height: 36
        }

        // The link card, while it has a row.
        Item {
            visible: page.showsReleaseNotes || page.showsGuide || page.showsRepository
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1000 - 2 * 16
            height: card.height

            MaterialBackground {
                anchors.fill: parent
            }

            Column {
                id: card

                width: parent.width

                SettingsRow {
                    id: releaseNotesRow

                    objectName: "releaseNotesRow"
                    visible: page.showsReleaseNotes
                    title: qsTr("更新内容")
                    action: () => ProductInfo.open(ProductInfo.releaseNotes)
                }
                Rectangle {
                    visible: page.showsReleaseNotes && (page.showsGuide || page.showsRepository)
                    x: 16
                    width: parent.width - 16
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.15)
                }
                SettingsRow {
                    id: guideRow

                    objectName: "guideRow"
                    visible: page.showsGuide
                    title: qsTr("使用指南")
                    action: () => ProductInfo.open(ProductInfo.website)
                }
                Rectangle {
                    visible: page.showsGuide && page.showsRepository
                    x: 16
                    width: parent.width - 16
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.15)
                }
                SettingsRow {
                    id: repositoryRow

                    objectName: "repositoryRow"
                    visible: page.showsRepository
                    title: qsTr("app.linkTitle")
                    action: () => ProductInfo.open(ProductInfo.repository)
                }
            }
        }

        Item {
            width: 1
            height: 48
        }

        // The legal block.
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20

                SettingsLinkButton {
                    objectName: "termsLink"
                    label: qsTr("服务协议")
                    address: ProductInfo.readme
                }
                SettingsLinkButton {
                    objectName: "sourceLink"
                    label: qsTr("开源仓库")
                    address: qsTr("app.link")
                }
                SettingsLinkButton {
                    objectName: "privacyLink"
                    label: qsTr("隐私协议")
                    address: ProductInfo.privacy
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                // Only while there is a number to call.
                visible: ProductInfo.phone !== ""
                text: qsTr("客户服务: ") + ProductInfo.phone
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 24
            }

            SettingsLinkButton {
                objectName: "legalInfoLink"
                anchors.horizontalCenter: parent.horizontalCenter
                label: qsTr("app.legal.info") + " >"
                address: ProductInfo.filingRegister
                // The registration rows concern viewers in China: Chinese only.
                visible: opens && UiLanguage.chinese
            }

            SettingsLinkButton {
                objectName: "algorithmFilingLink"
                anchors.horizontalCenter: parent.horizontalCenter
                label: qsTr("算法备案信息 >")
                address: ProductInfo.filingRegister
                visible: opens && UiLanguage.chinese
            }

            Item {
                width: 1
                height: 20
            }

            Text {
                objectName: "rightsNotice"
                anchors.horizontalCenter: parent.horizontalCenter
                text: ProductInfo.rightsNotice
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 24
            }
        }

        Item {
            width: 1
            height: 40
        }
    }
}
