#pragma once

#include "model/SiteModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

class CredentialStore;
class SiteManager;

// The form behind the site editor: one site's name, server address, user name and password,
// and the save that writes them back. The password lives only in the credential store under
// the site id; the session text keeps everything the sign-in stored except what the form
// changes. Made by the account page for the site it edits. GUI thread only.
class SiteEditState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The account page makes the editor of a site")
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY siteNameChanged)
    Q_PROPERTY(QString serverUrl READ serverUrl WRITE setServerUrl NOTIFY serverUrlChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // A string-table key; empty while there is no message.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The stored type's raw text, for the badge.
    Q_PROPERTY(QString siteType READ siteType CONSTANT)
    Q_PROPERTY(QString siteId READ siteId CONSTANT)

public:
    static constexpr auto emptyAddressMessage = "服务器地址不能为空";
    static constexpr auto emptyUsernameMessage = "用户名不能为空";
    static constexpr auto invalidAddressMessage = "服务器地址无效，请输入 http:// 或 https:// 开头的地址";
    static constexpr auto passwordNotKeptMessage = "无法保存密码，站点未修改";

    SiteEditState(SiteManager& siteManager, CredentialStore& credentials, std::shared_ptr<SiteModel> site,
                  QObject* parent = nullptr);

    QString siteName() const { return siteName_; }
    void setSiteName(const QString& name);
    QString serverUrl() const { return serverUrl_; }
    void setServerUrl(const QString& url);
    QString username() const { return username_; }
    void setUsername(const QString& name);
    QString password() const { return password_; }
    // What the viewer types: the password is written at the next save.
    void setPassword(const QString& password);
    bool isSaving() const { return isSaving_; }
    QString errorMessage() const { return errorMessage_; }
    QString siteType() const;
    QString siteId() const { return site_ ? site_->id : QString(); }

    const std::shared_ptr<SiteModel>& site() const { return site_; }

    // Fills the form from the site; the password arrives from the credential store later.
    Q_INVOKABLE void loadSiteData();
    // Checks the form and writes the site; a success reports saved() and then
    // dismissRequested(). A refused check or password write leaves the site untouched and
    // shows why.
    Q_INVOKABLE void saveSite();

    // Spaces and tabs off both ends; line breaks stay, as they are no blanks a viewer typed
    // by accident.
    static QString trimBlanks(const QString& text);
    // The address as the site stores it: "http://" in front of text without a scheme, then
    // the endpoint's normal form. Nothing unless it is an http(s) URL with a host.
    static std::optional<QString> normalizedServerAddress(const QString& text);

Q_SIGNALS:
    void siteNameChanged();
    void serverUrlChanged();
    void usernameChanged();
    void passwordChanged();
    void isSavingChanged();
    void errorMessageChanged();
    // The site was written. `needsSignIn` when its sign-in no longer holds: the server's host
    // or the user name changed, so the old token and user id were dropped.
    void saved(bool needsSignIn);
    void dismissRequested();

private:
    void showPassword(const QString& password);
    void setIsSaving(bool saving);
    void setErrorMessage(const QString& message);
    void fail(const char* message);
    // Writes site and session once the password is where it belongs.
    void writeSite(const QString& name, const QString& address, const QString& user);

    SiteManager& siteManager_;
    CredentialStore& credentials_;
    std::shared_ptr<SiteModel> site_;
    QString siteName_;
    QString serverUrl_;
    QString username_;
    QString password_;
    // The password must be written at the save: the viewer typed it, or it came from an old
    // session text and must move to the credential store. A password that could not be read
    // is never written back as the empty text.
    bool passwordPending_ = false;
    bool isSaving_ = false;
    QString errorMessage_;
};

} // namespace orvane
