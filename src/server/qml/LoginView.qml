import QtQuick
import Orvane.Components
import Orvane.Shell
import Orvane.Settings
import Orvane.Server

// The form on which a viewer adds a media server: the server software, the address, the
// user name, the password and, when adding, an optional site name; the terms; the button.
// It drives the login manager it is given and shows the manager's error on the error card.
// Success in adding mode reports `complete(true)` and leaves the form open for its creator
// to close; otherwise the form asks to be dismissed. Back is the creator's to handle.
// Nothing typed outlives the form; the password is cleared when it closes.
FocusScope {
    id: form

    objectName: "loginView"

    // The shared LoginManager, or any object with its properties and invokables.
    required property QtObject loginManager
    property bool isAddingNewSite: false

    property alias server: serverRow.text
    property alias username: usernameRow.text
    property alias password: passwordRow.text
    property alias siteName: siteNameRow.text
    property bool showPassword: false
    property bool agreeToTerms: false
    // Set when the viewer pressed the button with the agreement unticked; ticking clears it.
    property bool termsNeeded: false
    onAgreeToTermsChanged: if (agreeToTerms) termsNeeded = false
    property alias selectedServerType: selector.selectedType
    // Stage points per point of the form's design, so its texts read from the sofa.
    readonly property real unit: 2

    readonly property bool isFilledIn: agreeToTerms && server !== "" && username !== ""
    readonly property bool canLogIn: isFilledIn && !loginManager.isLoggingIn
    // This form's own attempt is running; another form's end is none of its business.
    property bool awaitingResult: false

    signal complete(bool succeeded)
    signal dismiss()

    width: 1920
    height: 1080

    function logIn() {
        // A press that does nothing must say why when the agreement is what is missing.
        termsNeeded = !agreeToTerms
        if (!canLogIn)
            return
        awaitingResult = true
        loginManager.startLogin(server, username, password, siteName, selectedServerType)
    }

    // The rows Up and Down walk, top to bottom.
    function rows() {
        return [selector, siteNameRow, serverRow, usernameRow, passwordRow, termsCheck, loginButton]
               .filter(row => row.visible)
    }

    function move(from, step) {
        const all = rows()
        let at = all.indexOf(from)
        if (at < 0)
            at = all.findIndex(row => row.activeFocus)
        const target = all[at + step]
        if (target)
            target.forceActiveFocus()
    }

    Component.onCompleted: selector.forceActiveFocus()
    Component.onDestruction: {
        passwordRow.text = ""
        // Leaving the form (Back) gives up its attempt at once.
        if (awaitingResult && typeof loginManager.cancelLogin === "function")
            loginManager.cancelLogin()
    }

    Connections {
        target: form.loginManager

        function onLoginFinished(succeeded) {
            if (!form.awaitingResult)
                return
            form.awaitingResult = false
            if (!succeeded)
                return
            if (form.isAddingNewSite)
                form.complete(true)
            else
                form.dismiss()
        }

        function onShowErrorChanged() {
            // The card went away: the error is over, and the next attempt starts clean.
            if (!form.loginManager.showError)
                form.loginManager.clearError()
        }
    }

    // Inline components see none of this file's ids: everything comes in by property.
    component TermsText: Text {
        property real unit: 2

        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 14 * unit
        font.family: ThemeFont.family
    }

    component TermsLink: FocusScope {
        id: link

        property string label
        property string address
        property real unit: 2

        width: linkText.implicitWidth
        height: parent.height

        function open() {
            ProductInfo.open(link.address)
        }

        Text {
            id: linkText

            anchors.verticalCenter: parent.verticalCenter
            text: link.label
            textFormat: Text.PlainText
            color: Qt.rgba(SystemColor.blue.r, SystemColor.blue.g, SystemColor.blue.b, 0.8)
            font.pixelSize: 14 * link.unit
            font.family: ThemeFont.family
            font.underline: link.activeFocus
        }

        FocusRing {
            anchors.fill: parent
            anchors.margins: -6
            shown: link.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            onClicked: link.open()
        }

        Keys.onReturnPressed: link.open()
        Keys.onEnterPressed: link.open()

        Accessible.role: Accessible.Link
        Accessible.name: link.label
    }

    LoginBackdrop {
        anchors.fill: parent
    }

    Column {
        id: content

        anchors.centerIn: parent
        width: 440 * form.unit
        spacing: 8 * form.unit
        topPadding: 28 * form.unit
        bottomPadding: 28 * form.unit
        // Below the tab bar the form has less than the stage's height: it shrinks to keep its
        // rows clear of the overscan margins rather than put the button at the screen's edge.
        scale: Math.min(1, (form.height - 2 * 60) / (height - topPadding - bottomPadding))

        Column {
            width: parent.width
            spacing: 12 * form.unit

            ServerTypeSelector {
                id: selector

                objectName: "serverTypeSelector"
                unit: form.unit
                Keys.onUpPressed: form.move(selector, -1)
                Keys.onDownPressed: form.move(selector, 1)
            }

            Text {
                objectName: "formTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: form.isAddingNewSite ? qsTr("add_new_site") : qsTr("登录您的账户")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20 * form.unit
                font.weight: Font.DemiBold
                font.family: ThemeFont.family
            }
        }

        Column {
            width: parent.width
            spacing: 8 * form.unit

            LoginFieldRow {
                id: siteNameRow

                objectName: "siteNameRow"
                visible: form.isAddingNewSite
                unit: form.unit
                icon: "tag"
                placeholderText: qsTr("site_name_optional")
                onNavigate: step => form.move(siteNameRow, step)
            }

            LoginFieldRow {
                id: serverRow

                objectName: "serverRow"
                unit: form.unit
                icon: "server.rack"
                placeholderText: qsTr("http://example.com:8096/")
                input.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                onNavigate: step => form.move(serverRow, step)
            }

            LoginFieldRow {
                id: usernameRow

                objectName: "usernameRow"
                unit: form.unit
                icon: "person.circle"
                placeholderText: qsTr("guest")
                input.inputMethodHints: Qt.ImhNoAutoUppercase
                onNavigate: step => form.move(usernameRow, step)

                // Drawn as the design has it; it does nothing, so the remote never lands on it.
                Item {
                    objectName: "usernameMenu"
                    width: 14 * form.unit
                    height: parent.height

                    SymbolImage {
                        anchors.centerIn: parent
                        name: "chevron.down"
                        size: 12 * form.unit
                        color: "gray"
                    }
                }
            }

            LoginFieldRow {
                id: passwordRow

                objectName: "passwordRow"
                unit: form.unit
                icon: "lock.circle"
                placeholderText: qsTr("password")
                echoMode: form.showPassword ? TextInput.Normal : TextInput.Password
                input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                trailingFocus: revealButton
                onNavigate: step => form.move(passwordRow, step)
                Accessible.name: qsTr("enter_password")

                FocusScope {
                    id: revealButton

                    objectName: "revealPasswordButton"
                    width: 22 * form.unit
                    height: parent.height

                    SymbolImage {
                        anchors.centerIn: parent
                        name: form.showPassword ? "eye" : "eye.slash"
                        size: 14 * form.unit
                        color: "gray"
                    }

                    FocusRing {
                        anchors.centerIn: parent
                        width: parent.width
                        height: width
                        shown: revealButton.activeFocus
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: form.showPassword = !form.showPassword
                    }

                    Keys.onReturnPressed: form.showPassword = !form.showPassword
                    Keys.onEnterPressed: form.showPassword = !form.showPassword
                    Keys.onLeftPressed: passwordRow.input.forceActiveFocus()
                    Keys.onUpPressed: form.move(passwordRow, -1)
                    Keys.onDownPressed: form.move(passwordRow, 1)

                    Accessible.role: Accessible.Button
                    Accessible.name: form.showPassword ? "eye" : "eye.slash"
                }
            }
        }

        Row {
            id: termsRow

            width: parent.width
            height: 22 * form.unit
            spacing: 6 * form.unit

            FocusScope {
                id: termsCheck

                objectName: "termsCheck"
                width: 14 * form.unit
                height: parent.height

                SymbolImage {
                    anchors.centerIn: parent
                    name: form.agreeToTerms ? "checkmark.circle.fill" : "circle"
                    size: 14 * form.unit
                    color: form.agreeToTerms ? SystemColor.blue : Qt.rgba(1, 1, 1, 0.6)
                }

                FocusRing {
                    anchors.centerIn: parent
                    width: parent.width + 12
                    height: width
                    shown: termsCheck.activeFocus
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: form.agreeToTerms = !form.agreeToTerms
                }

                Keys.onReturnPressed: form.agreeToTerms = !form.agreeToTerms
                Keys.onEnterPressed: form.agreeToTerms = !form.agreeToTerms
                Keys.onRightPressed: termsLink.forceActiveFocus()
                Keys.onUpPressed: form.move(termsCheck, -1)
                Keys.onDownPressed: form.move(termsCheck, 1)

                Accessible.role: Accessible.CheckBox
                Accessible.checked: form.agreeToTerms
                Accessible.name: qsTr("已阅读并同意")
            }

            Row {
                height: parent.height
                spacing: 1 * form.unit

                TermsText {
                    unit: form.unit
                    text: qsTr("已阅读并同意")
                }
                TermsLink {
                    id: termsLink

                    objectName: "termsLink"
                    unit: form.unit
                    label: qsTr("服务协议")
                    address: ProductInfo.readme
                    Keys.onLeftPressed: termsCheck.forceActiveFocus()
                    Keys.onRightPressed: privacyLink.forceActiveFocus()
                    Keys.onUpPressed: form.move(termsCheck, -1)
                    Keys.onDownPressed: form.move(termsCheck, 1)
                }
                TermsText {
                    unit: form.unit
                    text: qsTr("and")
                }
                TermsLink {
                    id: privacyLink

                    objectName: "privacyLink"
                    unit: form.unit
                    label: qsTr("隐私政策")
                    address: ProductInfo.privacy
                    Keys.onLeftPressed: termsLink.forceActiveFocus()
                    Keys.onUpPressed: form.move(termsCheck, -1)
                    Keys.onDownPressed: form.move(termsCheck, 1)
                }
            }

            Text {
                objectName: "termsNeeded"
                anchors.verticalCenter: parent.verticalCenter
                visible: form.termsNeeded
                text: qsTr("Tick the agreement to continue")
                textFormat: Text.PlainText
                color: SystemColor.orange
                font.family: ThemeFont.family
                font.pixelSize: 14 * form.unit
                font.weight: Font.DemiBold
            }
        }

        LoginActionButton {
            id: loginButton

            objectName: "loginButton"
            unit: form.unit
            // Pressing does nothing while disabled, but the remote may still rest here.
            readonly property bool isEnabled: form.canLogIn
            // Blue once filled in, also while the attempt runs; gray until then.
            isBlue: form.isFilledIn
            busy: form.loginManager.isLoggingIn
            text: form.loginManager.isLoggingIn
                  ? (form.isAddingNewSite ? qsTr("添加中...") : qsTr("登录中..."))
                  : form.isAddingNewSite ? qsTr("添加站点") : qsTr("login")
            onClicked: form.logIn()
            Keys.onUpPressed: form.move(loginButton, -1)
        }
    }

    ErrorHUD {
        id: toast

        objectName: "errorToast"
        anchors.fill: parent
        // Off the fields the message speaks of.
        low: true
        isShowing: form.loginManager.showError
        message: form.loginManager.errorMessage
        onDismissRequested: form.loginManager.clearError()
    }
}
