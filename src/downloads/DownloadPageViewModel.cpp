#include "downloads/DownloadPageViewModel.h"

#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "downloads/Aria2ClientError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QUrl>

namespace orvane {

namespace {

const QString urlKey = QStringLiteral("aria2_url");
const QString secretKey = QStringLiteral("aria2_secret");
const QString autoConnectKey = QStringLiteral("aria2_auto_connect");
const QString directoryKey = QStringLiteral("aria2_download_directory");

QString text(const QString& key)
{
    return QCoreApplication::translate("Orvane", qUtf8Printable(key));
}

// What a link names: its last path component, else the link itself (a magnet link).
QString nameInLink(const QString& link)
{
    const QString name = QUrl(link.trimmed()).fileName();
    return name.isEmpty() ? link.trimmed() : name;
}

QString userDownloadLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Nothing answers at the address: no daemon there, or one that went silent or away.
bool nothingAnswers(const URLError& error)
{
    switch (error.code()) {
    case URLError::Code::cannotConnectToHost:
    case URLError::Code::cannotFindHost:
    case URLError::Code::timedOut:
    case URLError::Code::networkConnectionLost:
    case URLError::Code::notConnectedToInternet:
        return true;
    default:
        return false;
    }
}

bool nothingAnswers(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const URLError& error) {
        return nothingAnswers(error);
    } catch (...) {
    }
    return false;
}

// Why a daemon that answers gave no list the page can show.
QString listProblemText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const URLError& error) {
        if (error.code() == URLError::Code::dataLengthExceedsMaximum)
            return QCoreApplication::translate("Orvane", "aria2 的任务列表超过 %1 MB，无法显示")
                .arg(Aria2Api::maxAnswerSize / (1024 * 1024));
    } catch (...) {
    }
    return QCoreApplication::translate("Orvane", "无法读取 aria2 的任务列表：%1")
        .arg(Aria2Api::describe(failure));
}

// What a failed connection asks the viewer to check: the secret aria2 refused, the address and
// the daemon when nothing answered there, or what aria2 answered. The address shows without
// user information, query or fragment.
QString connectionFailureText(const std::exception_ptr& failure, const QString& address)
{
    const QString shown = QUrl(address)
                              .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                              .toDisplayString();
    try {
        std::rethrow_exception(failure);
    } catch (const DomainError& error) {
        // aria2's answer to a missing or wrong secret (code 1).
        if (error.localizedDescription() == QLatin1String("Unauthorized"))
            return QCoreApplication::translate("Orvane", "aria2 拒绝了密钥，请填写 aria2 启动时设置的密钥");
        return QCoreApplication::translate("Orvane", "aria2 回答了错误：%1")
            .arg(error.localizedDescription());
    } catch (const URLError& error) {
        if (error.code() == URLError::Code::badURL || error.code() == URLError::Code::unsupportedURL)
            return QCoreApplication::translate("Orvane", "这不是 http(s) 地址，请检查 aria2 的地址");
        if (nothingAnswers(error))
            return QCoreApplication::translate(
                       "Orvane", "%1 没有 aria2 应答，请检查地址，并确认 aria2 正在运行且已开启 RPC")
                .arg(shown);
        return QCoreApplication::translate("Orvane", "无法连接到 %1：%2。请检查地址以及 aria2 是否运行")
            .arg(shown, error.localizedMessage());
    } catch (const Aria2ClientError& error) {
        return QCoreApplication::translate("Orvane", "%1 的回答不是 aria2 的回答（%2），请检查地址")
            .arg(shown, error.localizedDescription());
    } catch (...) {
    }
    return QCoreApplication::translate("Orvane", "无法连接到 aria2c，请检查 aria2c 是否运行");
}

} // namespace

DownloadPageViewModel::DownloadPageViewModel(QObject* parent)
    : DownloadPageViewModel(Dependencies{}, parent)
{}

DownloadPageViewModel::DownloadPageViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , dependencies_(std::move(dependencies))
    , defaults_(dependencies_.defaults ? *dependencies_.defaults : UserDefaults::standard())
    , credentials_(dependencies_.credentials ? *dependencies_.credentials : CredentialStore::shared())
{
    if (!dependencies_.downloadLocation)
        dependencies_.downloadLocation = userDownloadLocation;
    loadSettings();
    setupDefaultDirectory();
}

DownloadPageViewModel::~DownloadPageViewModel()
{
    timer_.reset();
    // A call still under way keeps its client alive; it must not report to a model that is gone.
    if (client_)
        QObject::disconnect(client_.get(), nullptr, this, nullptr);
}

void DownloadPageViewModel::loadSettings()
{
    aria2Url_ = defaults_.string(urlKey).value_or(QString::fromLatin1(defaultEndpoint));
    autoConnect_ = defaults_.boolValue(autoConnectKey).value_or(false);
    downloadDirectory_ = defaults_.string(directoryKey).value_or(QString());
    // The keyring answers through the event loop. Until it has, the secret is unknown: nothing
    // connects with it and nothing overwrites it.
    credentials_.getAsync(secretKey, [self = QPointer(this)](std::optional<QString> stored) {
        if (self)
            self->secretRead(std::move(stored));
    });
}

void DownloadPageViewModel::secretRead(std::optional<QString> stored)
{
    secretLoaded_ = true;
    storedSecret_ = stored.value_or(QString());
    const std::optional<QString> legacy = stored ? std::nullopt : defaults_.string(secretKey);
    // What the viewer typed while the store was answering wins.
    if (aria2Secret_.isEmpty()) {
        aria2Secret_ = legacy.value_or(storedSecret_);
        if (!aria2Secret_.isEmpty())
            Q_EMIT aria2SecretChanged();
    }
    if (legacy) {
        // Moved, not copied: the preference goes only once the secret is stored.
        credentials_.putAsync(secretKey, *legacy, [self = QPointer(this), moved = *legacy](bool ok) {
            if (!self)
                return;
            if (!ok) {
                ORV_LOG(QStringLiteral("loadSettings()"), QStringLiteral("Could not move the aria2 secret"));
                return;
            }
            self->storedSecret_ = moved;
            self->defaults_.remove(secretKey);
            self->saveSettings();
            if (self->secretWaitsForStore_)
                self->storeSecret();
        });
    } else if (secretWaitsForStore_) {
        // The viewer finished typing a secret before the store answered.
        storeSecret();
    }
    if (autoConnect_)
        (void)connect(Connecting::automatic);
}

void DownloadPageViewModel::setupDefaultDirectory()
{
    // The directory goes to the daemon: a folder of this machine means something only when
    // the daemon runs here.
    if (!downloadDirectory_.isEmpty() || !isLoopbackEndpoint())
        return;
    downloadDirectory_ = dependencies_.downloadLocation();
    Q_EMIT downloadDirectoryChanged();
    saveSettings();
}

void DownloadPageViewModel::saveSettings()
{
    // Only what differs from what is stored goes, all of it in one write of the file: a kill
    // between two writes would leave half of one save beside half of another. An absent
    // value reads as its default.
    QVariantMap changes;
    if (defaults_.string(urlKey).value_or(QString::fromLatin1(defaultEndpoint)) != aria2Url_)
        changes.insert(urlKey, aria2Url_);
    if (defaults_.boolValue(autoConnectKey).value_or(false) != autoConnect_)
        changes.insert(autoConnectKey, autoConnect_);
    if (defaults_.string(directoryKey).value_or(QString()) != downloadDirectory_)
        changes.insert(directoryKey, downloadDirectory_);
    if (!changes.isEmpty() && !defaults_.setValues(changes))
        ORV_LOG(QStringLiteral("saveSettings()"), QStringLiteral("Could not store the download settings"));
}

void DownloadPageViewModel::storeSecret()
{
    // A trip to the keyring: only a secret that differs from the stored one goes.
    if (!secretLoaded_ || aria2Secret_ == storedSecret_)
        return;
    storedSecret_ = aria2Secret_;
    credentials_.putAsync(secretKey, aria2Secret_, [](bool ok) {
        if (!ok)
            ORV_LOG(QStringLiteral("saveSettings()"), QStringLiteral("Could not store the aria2 secret"));
    });
}

void DownloadPageViewModel::secretEditingFinished()
{
    // Until the store has answered, what it holds is unknown: the secret goes once it has.
    if (!secretLoaded_) {
        secretWaitsForStore_ = true;
        return;
    }
    storeSecret();
}

QUrl DownloadPageViewModel::browseStartFolder() const
{
    if (QDir::isAbsolutePath(downloadDirectory_)) {
        // A folder taken away since (an unplugged disk) opens at what is left of its path.
        for (QString path = QDir::cleanPath(downloadDirectory_);; path = QFileInfo(path).path()) {
            if (QFileInfo(path).isDir())
                return QUrl::fromLocalFile(path);
            if (QDir(path).isRoot())
                break;
        }
    }
    return QUrl::fromLocalFile(QDir::homePath());
}

void DownloadPageViewModel::chooseDirectory(const QUrl& folder)
{
    if (!folder.isLocalFile())
        return;
    setDownloadDirectory(folder.toLocalFile());
    saveSettings();
}

void DownloadPageViewModel::settingsChanged()
{
    saveSettings();
}

void DownloadPageViewModel::setShowingAlert(bool showing)
{
    if (showingAlert_ == showing)
        return;
    showingAlert_ = showing;
    Q_EMIT showingAlertChanged();
}

void DownloadPageViewModel::setAria2Url(const QString& url)
{
    if (aria2Url_ == url)
        return;
    aria2Url_ = url;
    Q_EMIT aria2UrlChanged();
}

void DownloadPageViewModel::setAria2Secret(const QString& secret)
{
    if (aria2Secret_ == secret)
        return;
    aria2Secret_ = secret;
    Q_EMIT aria2SecretChanged();
}

void DownloadPageViewModel::setAutoConnect(bool autoConnect)
{
    if (autoConnect_ == autoConnect)
        return;
    autoConnect_ = autoConnect;
    Q_EMIT autoConnectChanged();
}

void DownloadPageViewModel::setNewDownloadUrl(const QString& url)
{
    if (newDownloadUrl_ == url)
        return;
    newDownloadUrl_ = url;
    Q_EMIT newDownloadUrlChanged();
}

void DownloadPageViewModel::setDownloadDirectory(const QString& directory)
{
    if (downloadDirectory_ == directory)
        return;
    downloadDirectory_ = directory;
    Q_EMIT downloadDirectoryChanged();
}

void DownloadPageViewModel::setShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    Q_EMIT shownChanged();
    updatePolling();
    // Back on screen: the list may be two seconds old or more.
    if (shown_ && isConnected())
        startRefresh();
}

bool DownloadPageViewModel::isConnected() const
{
    return client_ && client_->isConnected();
}

QString DownloadPageViewModel::connectionStatusText() const
{
    if (client_)
        return client_->connectionStatus();
    return connectionLost_.isEmpty() ? text(QStringLiteral("not_connected")) : connectionLost_;
}

QString DownloadPageViewModel::connectionButtonTitle() const
{
    return text(isConnected() ? QStringLiteral("disconnect") : QStringLiteral("connect"));
}

bool DownloadPageViewModel::isLoopbackEndpoint() const
{
    const QUrl url(aria2Url_.trimmed());
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool DownloadPageViewModel::isInsecureEndpoint() const
{
    const QUrl url(aria2Url_.trimmed());
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty() &&
           !isLoopbackEndpoint();
}

void DownloadPageViewModel::showAlert(const QString& titleKey, const QString& message)
{
    alertTitle_ = text(titleKey);
    alertMessage_ = message;
    Q_EMIT alertChanged();
    setShowingAlert(true);
}

void DownloadPageViewModel::setLoading(bool loading)
{
    if (isLoading_ == loading)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void DownloadPageViewModel::setClient(std::shared_ptr<Aria2Api> client)
{
    if (client_)
        QObject::disconnect(client_.get(), nullptr, this, nullptr);
    client_ = std::move(client);
    if (client_) {
        const auto changed = [this] {
            Q_EMIT connectionChanged();
            updatePolling();
        };
        QObject::connect(client_.get(), &Aria2Api::isConnectedChanged, this, changed);
        QObject::connect(client_.get(), &Aria2Api::connectionStatusChanged, this, changed);
    }
    Q_EMIT connectionChanged();
    updatePolling();
}

void DownloadPageViewModel::updatePolling()
{
    const bool wanted = isConnected() && shown_;
    if (!wanted) {
        timer_.reset();
        return;
    }
    if (timer_)
        return;
    timer_ = std::make_unique<QTimer>(this);
    timer_->setInterval(dependencies_.pollInterval);
    QObject::connect(timer_.get(), &QTimer::timeout, this, &DownloadPageViewModel::tick);
    timer_->start();
}

void DownloadPageViewModel::setListProblem(const QString& problem)
{
    if (listProblem_ == problem)
        return;
    listProblem_ = problem;
    Q_EMIT listProblemChanged();
}

void DownloadPageViewModel::showList(Aria2TaskList list)
{
    downloads_.setDownloads(list.tasks);
    if (listCutShort_ == list.cutShort)
        return;
    listCutShort_ = list.cutShort;
    Q_EMIT listCutShortChanged();
}

void DownloadPageViewModel::loseConnection(const std::exception_ptr& failure)
{
    connectionLost_ =
        QCoreApplication::translate("Orvane", "aria2.connection.lost").arg(Aria2Api::describe(failure));
    client_->disconnect();
    setClient(nullptr);
    // Rows of a daemon that no longer answers would show speeds and states long gone.
    showList({});
    setListProblem(QString());
}

void DownloadPageViewModel::tick()
{
    // An answer still on its way would otherwise land after a newer one.
    if (refreshesInFlight_ > 0)
        return;
    startRefresh();
}

QCoro::Task<void> DownloadPageViewModel::connect()
{
    return connect(Connecting::requested);
}

QCoro::Task<void> DownloadPageViewModel::connect(Connecting how)
{
    const auto self = LateOutcome<DownloadPageViewModel>::drop(this);
    setLoading(true);
    const std::optional<QString> secret =
        aria2Secret_.isEmpty() ? std::nullopt : std::optional<QString>(aria2Secret_);
    auto client = std::make_shared<Aria2Api>(aria2Url_.trimmed(), secret, dependencies_.timeouts);
    connectionLost_.clear();
    setListProblem(QString());
    // The new client replaces the old one at once: its polling stops with it.
    setClient(client);

    const bool connected = co_await client->connect();
    if (!self)
        co_return;
    if (client_ != client) {
        // disconnect() or a newer attempt took over.
        if (!client_)
            setLoading(false);
        co_return;
    }
    // A connection the viewer did not ask for tells its outcome in the page's status alone.
    const bool requested = how == Connecting::requested;
    if (connected) {
        if (requested)
            showAlert(QStringLiteral("connection_successful"),
                      QCoreApplication::translate("Orvane", "已成功连接到 aria2c"));
        co_await refreshDownloads();
        if (!self)
            co_return;
    } else {
        if (requested)
            showAlert(QStringLiteral("connection_failed"),
                      connectionFailureText(client->connectFailure(), client->baseURL()));
        // A failed automatic connection is not tried again on the next start.
        if (autoConnect_) {
            setAutoConnect(false);
            saveSettings();
        }
    }
    setLoading(false);
}

void DownloadPageViewModel::disconnect()
{
    timer_.reset();
    connectionLost_.clear();
    if (client_) {
        client_->disconnect();
        setClient(nullptr);
    }
    showList({});
    setListProblem(QString());
    showAlert(QStringLiteral("disconnected"),
              QCoreApplication::translate("Orvane", "已断开与 aria2c 的连接"));
}

QCoro::Task<void> DownloadPageViewModel::toggleConnection()
{
    if (isConnected()) {
        disconnect();
        co_return;
    }
    co_await connect();
}

QCoro::Task<void> DownloadPageViewModel::addDownload()
{
    if (newDownloadUrl_.trimmed().isEmpty() || !client_) {
        showAlert(QStringLiteral("add_failed"),
                  QCoreApplication::translate("Orvane", "请输入有效的下载链接"));
        co_return;
    }
    const auto self = LateOutcome<DownloadPageViewModel>::drop(this);
    setLoading(true);
    QMap<QString, QString> options;
    if (!downloadDirectory_.isEmpty())
        options.insert(QStringLiteral("dir"), downloadDirectory_);
    auto client = client_;
    QString gid;
    std::exception_ptr failure;
    try {
        gid = co_await client->addUri(newDownloadUrl_, options);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        showAlert(QStringLiteral("add_failed"), Aria2Api::describe(failure));
        setLoading(false);
        co_return;
    }
    ORV_LOG(QStringLiteral("addDownload()"), QStringLiteral("Download added, GID: ") + gid);
    const QString link = newDownloadUrl_;
    setNewDownloadUrl(QString());
    // The task's own name comes with the list; a list that did not come leaves the link's.
    co_await refreshDownloads();
    if (!self)
        co_return;
    const int row = downloads_.rowOf(gid);
    const QString name = row >= 0 ? downloads_.downloads().at(row).displayName() : nameInLink(link);
    showAlert(QStringLiteral("add_successful"),
              QCoreApplication::translate("Orvane", "下载任务已添加：%1").arg(name));
    setLoading(false);
}

QCoro::Task<void> DownloadPageViewModel::refreshDownloads()
{
    if (!isConnected())
        co_return;
    const auto self = LateOutcome<DownloadPageViewModel>::drop(this);
    auto client = client_;
    const quint64 ticket = ++refreshesStarted_;
    ++refreshesInFlight_;
    Aria2TaskList list;
    std::exception_ptr failure;
    try {
        list = co_await client->getAllDownloads();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --refreshesInFlight_;
    if (failure)
        ORV_LOG(QStringLiteral("refreshDownloads()"),
                QCoreApplication::translate("Orvane", "刷新下载列表失败: ") + Aria2Api::describe(failure));
    // After disconnect(), or once a newer client took over, this outcome is no longer ours.
    if (client_ != client || !client->isConnected() || ticket < refreshStored_)
        co_return;
    refreshStored_ = ticket;
    if (!failure) {
        setListProblem(QString());
        showList(std::move(list));
    } else if (nothingAnswers(failure)) {
        loseConnection(failure);
    } else {
        // The previous rows stay; the page says why no newer list came.
        setListProblem(listProblemText(failure));
    }
}

QCoro::Task<void> DownloadPageViewModel::operate(QString gid, Operation operation, QString failureKey)
{
    if (!client_)
        co_return;
    const auto self = LateOutcome<DownloadPageViewModel>::drop(this);
    auto client = client_;
    downloads_.setOperating(gid, true);
    std::exception_ptr failure;
    try {
        co_await (client.get()->*operation)(gid, std::stop_token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showAlert(failureKey, Aria2Api::describe(failure));
    else
        co_await refreshDownloads();
    if (self)
        downloads_.setOperating(gid, false);
}

QCoro::Task<void> DownloadPageViewModel::pauseDownload(QString gid)
{
    return operate(std::move(gid), &Aria2Api::pause, QStringLiteral("pause_failed"));
}

QCoro::Task<void> DownloadPageViewModel::resumeDownload(QString gid)
{
    return operate(std::move(gid), &Aria2Api::unpause, QStringLiteral("resume_failed"));
}

QCoro::Task<void> DownloadPageViewModel::deleteDownload(QString gid)
{
    return operate(std::move(gid), &Aria2Api::remove, QStringLiteral("delete_failed"));
}

void DownloadPageViewModel::startToggleConnection()
{
    (void)toggleConnection();
}

void DownloadPageViewModel::startAddDownload()
{
    (void)addDownload();
}

void DownloadPageViewModel::startRefresh()
{
    (void)refreshDownloads();
}

void DownloadPageViewModel::startPause(const QString& gid)
{
    (void)pauseDownload(gid);
}

void DownloadPageViewModel::startResume(const QString& gid)
{
    (void)resumeDownload(gid);
}

void DownloadPageViewModel::startDelete(const QString& gid)
{
    (void)deleteDownload(gid);
}

} // namespace orvane

#include "moc_DownloadPageViewModel.cpp"
