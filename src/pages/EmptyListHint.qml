import QtQuick
import Orvane.Components
import Orvane.Server

// Why a list page shows nothing: there is no server yet, or the server's list is empty
// (`emptyText` says what would fill it).
Text {
    id: hint

    property string emptyText

    x: 80
    width: parent ? parent.width - 160 : 1760
    text: LoginManager.isLoggedIn ? emptyText : qsTr("There is no server yet: add one on the account page.")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Qt.rgba(1, 1, 1, 0.7)
    font.family: ThemeFont.family
    font.pixelSize: FontSize.title
}
