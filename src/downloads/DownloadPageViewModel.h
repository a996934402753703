#pragma once

#include "downloads/Aria2Api.h"
#include "downloads/DownloadListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class CredentialStore;
class UserDefaults;

// The model behind the download page: the connection settings of one aria2 daemon, the client
// of the current connection, the task list polled every two seconds while connected and shown,
// and one alert record for every outcome the viewer must see.
//
// GUI thread only. The page makes one when it is first shown. The secret lives in the
// credential store ("aria2_secret"), the rest in the preferences; a secret still found in the
// preferences moves to the credential store and leaves the preferences once it is stored.
class DownloadPageViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::DownloadListModel* downloads READ downloads CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool showingAlert READ showingAlert WRITE setShowingAlert NOTIFY showingAlertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(QString aria2Url READ aria2Url WRITE setAria2Url NOTIFY aria2UrlChanged)
    Q_PROPERTY(QString aria2Secret READ aria2Secret WRITE setAria2Secret NOTIFY aria2SecretChanged)
    Q_PROPERTY(bool autoConnect READ autoConnect WRITE setAutoConnect NOTIFY autoConnectChanged)
    Q_PROPERTY(
        QString newDownloadUrl READ newDownloadUrl WRITE setNewDownloadUrl NOTIFY newDownloadUrlChanged)
    Q_PROPERTY(QString downloadDirectory READ downloadDirectory WRITE setDownloadDirectory NOTIFY
                   downloadDirectoryChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionChanged)
    Q_PROPERTY(QString connectionStatusText READ connectionStatusText NOTIFY connectionChanged)
    Q_PROPERTY(QString connectionButtonTitle READ connectionButtonTitle NOTIFY connectionChanged)
    // Why the task list of a connection that still answers could not be shown; empty once a
    // list came.
    Q_PROPERTY(QString listProblem READ listProblem NOTIFY listProblemChanged)
    // The rows are the first Aria2Api::listedTasksPerList of each of the daemon's lists, and
    // a list holds more than those.
    Q_PROPERTY(bool listCutShort READ listCutShort NOTIFY listCutShortChanged)
    Q_PROPERTY(int listedTasksPerList READ listedTasksPerList CONSTANT)
    // The endpoint names this machine: only then is the directory a folder the viewer can pick.
    Q_PROPERTY(bool isLoopbackEndpoint READ isLoopbackEndpoint NOTIFY aria2UrlChanged)
    // Plain http to another machine: the secret and the links travel in the clear.
    Q_PROPERTY(bool isInsecureEndpoint READ isInsecureEndpoint NOTIFY aria2UrlChanged)
    // The page is on screen: polling runs only while it is.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr const char* defaultEndpoint = "http://127.0.0.1:6800/jsonrpc";

    struct Dependencies
    {
        UserDefaults* defaults = nullptr;       // the standard preferences when empty
        CredentialStore* credentials = nullptr; // the shared store when empty
        std::chrono::milliseconds pollInterval{2000};
        Aria2Api::Timeouts timeouts{};
        // The first-run folder; the user's Downloads folder when empty.
        std::function<QString()> downloadLocation;
    };

    explicit DownloadPageViewModel(QObject* parent = nullptr);
    explicit DownloadPageViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~DownloadPageViewModel() override;

    DownloadListModel* downloads() { return &downloads_; }
    bool isLoading() const { return isLoading_; }
    bool showingAlert() const { return showingAlert_; }
    void setShowingAlert(bool showing);
    const QString& alertTitle() const { return alertTitle_; }
    const QString& alertMessage() const { return alertMessage_; }
    const QString& aria2Url() const { return aria2Url_; }
    void setAria2Url(const QString& url);
    const QString& aria2Secret() const { return aria2Secret_; }
    void setAria2Secret(const QString& secret);
    bool autoConnect() const { return autoConnect_; }
    void setAutoConnect(bool autoConnect);
    const QString& newDownloadUrl() const { return newDownloadUrl_; }
    void setNewDownloadUrl(const QString& url);
    const QString& downloadDirectory() const { return downloadDirectory_; }
    void setDownloadDirectory(const QString& directory);
    bool shown() const { return shown_; }
    void setShown(bool shown);

    Aria2Api* aria2Api() const { return client_.get(); }
    bool isConnected() const;
    QString connectionStatusText() const;
    QString connectionButtonTitle() const;
    const QString& listProblem() const { return listProblem_; }
    bool listCutShort() const { return listCutShort_; }
    static int listedTasksPerList() { return Aria2Api::listedTasksPerList; }
    bool isLoopbackEndpoint() const;
    bool isInsecureEndpoint() const;
    // The secret has been read from the credential store (it may be empty).
    bool isSecretLoaded() const { return secretLoaded_; }
    // The polling timer while it runs; nothing otherwise.
    const QTimer* refreshTimer() const { return timer_.get(); }

    // The operations. Each resumes on the GUI thread after its network calls and never throws.
    QCoro::Task<void> connect();
    void disconnect();
    QCoro::Task<void> toggleConnection();
    QCoro::Task<void> addDownload();
    QCoro::Task<void> refreshDownloads();
    QCoro::Task<void> pauseDownload(QString gid);
    QCoro::Task<void> resumeDownload(QString gid);
    QCoro::Task<void> deleteDownload(QString gid);

    // The page's buttons: each starts its operation and returns at once.
    Q_INVOKABLE void startToggleConnection();
    Q_INVOKABLE void startAddDownload();
    Q_INVOKABLE void startRefresh();
    Q_INVOKABLE void startPause(const QString& gid);
    Q_INVOKABLE void startResume(const QString& gid);
    Q_INVOKABLE void startDelete(const QString& gid);
    // Where "browse" opens (a local file URL): the download directory while it exists, else the
    // nearest folder above it that does, else the home folder.
    Q_INVOKABLE QUrl browseStartFolder() const;
    // The folder the viewer picked with "browse" (a local file URL): kept and stored.
    Q_INVOKABLE void chooseDirectory(const QUrl& folder);
    // The endpoint, the folder or the auto-connect switch changed: stores what differs.
    Q_INVOKABLE void settingsChanged();
    // The secret field's editing finished: the secret goes to the credential store, once per
    // edit, never a keystroke at a time.
    Q_INVOKABLE void secretEditingFinished();
    // One beat of the polling timer: a refresh, unless one is still waiting for its answer.
    void tick();

Q_SIGNALS:
    void isLoadingChanged();
    void showingAlertChanged();
    void alertChanged();
    void aria2UrlChanged();
    void aria2SecretChanged();
    void autoConnectChanged();
    void newDownloadUrlChanged();
    void downloadDirectoryChanged();
    void connectionChanged();
    void shownChanged();
    void listProblemChanged();
    void listCutShortChanged();

private:
    void loadSettings();
    void secretRead(std::optional<QString> stored);
    void setupDefaultDirectory();
    void saveSettings();
    void storeSecret();
    void showAlert(const QString& titleKey, const QString& message);
    void setLoading(bool loading);
    void setClient(std::shared_ptr<Aria2Api> client);
    void updatePolling();
    void setListProblem(const QString& problem);
    // The rows shown, and whether the daemon's lists hold more.
    void showList(Aria2TaskList list);
    // The daemon stopped answering: the connection ends, and the status says why.
    void loseConnection(const std::exception_ptr& failure);
    // Whether the viewer asked for the connection: only then does an alert tell its outcome.
    enum class Connecting
    {
        requested,
        automatic
    };
    QCoro::Task<void> connect(Connecting how);
    using Operation = QCoro::Task<QString> (Aria2Api::*)(QString, std::stop_token);
    QCoro::Task<void> operate(QString gid, Operation operation, QString failureKey);

    Dependencies dependencies_;
    UserDefaults& defaults_;
    CredentialStore& credentials_;
    DownloadListModel downloads_;
    std::shared_ptr<Aria2Api> client_;
    std::unique_ptr<QTimer> timer_;
    bool isLoading_ = false;
    bool showingAlert_ = false;
    QString alertTitle_;
    QString alertMessage_;
    QString aria2Url_ = QString::fromLatin1(defaultEndpoint);
    QString aria2Secret_;
    bool autoConnect_ = false;
    QString newDownloadUrl_;
    QString downloadDirectory_;
    bool shown_ = false;
    bool secretLoaded_ = false;
    // The viewer finished an edit of the secret before the store had answered.
    bool secretWaitsForStore_ = false;
    // The secret as the credential store holds it, once read or written.
    QString storedSecret_;
    int refreshesInFlight_ = 0;
    QString listProblem_;
    bool listCutShort_ = false;
    // What the status says after the daemon stopped answering, until the next connect or
    // disconnect.
    QString connectionLost_;
    // Answers are stored in the order their refreshes started: an older one never overwrites
    // a newer one.
    quint64 refreshesStarted_ = 0;
    quint64 refreshStored_ = 0;
};

} // namespace orvane
