/*
 * Joins discovery, the peer connection and its keep-alive into the state shown by the service
 * sheet. Browse results are kept in browsed_ and turned into rows by showServices(), which carries
 * ids and states over by name. connect() and disconnect() drive the link and record the held peer
 * in connectedServiceId_ and connectedName_, and a keep-alive timeout clears them again. Peers
 * being connected are noted in connecting_, so a row that disappears and returns meanwhile gets
 * its state back.
 */
#include "peer/BonjourServiceViewModel.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/InstalledInstance.h"
#include "peer/NetworkClientService.h"

#include <QCoreApplication>

namespace orvane {

namespace {

// Failure descriptions are kept in the words the log uses; the viewer reads them in the
// interface's language (a platform text without an entry shows as it came).
QString shownText(const QString& description)
{
    return QCoreApplication::translate("Orvane", description.toUtf8().constData());
}

} // namespace

// keepAliveManager_ is built from link_, as the parameter has been moved from by then. Members are
// initialised in declaration order, so link_ must stay declared before it.
BonjourServiceViewModel::BonjourServiceViewModel(std::shared_ptr<PeerLink> link,
                                                 KeepAliveManager::Options keepAliveOptions,
                                                 KeepAliveManager::Sleeper sleeper)
    : link_(std::move(link))
    , keepAliveManager_(link_, keepAliveOptions, std::move(sleeper))
{
    QObject::connect(link_.get(), &PeerLink::discoveredServices, this,
                     &BonjourServiceViewModel::handleDiscoveredServices);
    QObject::connect(link_.get(), &PeerLink::browseFailed, this,
                     &BonjourServiceViewModel::handleBrowseFailure);
    QObject::connect(link_.get(), &PeerLink::discoveryUnavailable, this,
                     &BonjourServiceViewModel::handleDiscoveryUnavailable);
    QObject::connect(&keepAliveManager_, &KeepAliveManager::connectionStateChanged, this,
                     &BonjourServiceViewModel::handleConnectionStateChange);
}

BonjourServiceViewModel::~BonjourServiceViewModel() = default;

BonjourServiceViewModel* BonjourServiceViewModel::shared()
{
    return installedInstance<BonjourServiceViewModel>().data();
}

void BonjourServiceViewModel::installShared(BonjourServiceViewModel* viewModel)
{
    installedInstance<BonjourServiceViewModel>() = viewModel;
}

BonjourServiceViewModel* BonjourServiceViewModel::create(QQmlEngine* engine, QJSEngine*)
{
    return installedOr<BonjourServiceViewModel>(engine, [] {
        return new BonjourServiceViewModel(
            std::make_shared<NetworkClientService>(std::make_shared<DnsSdServiceDiscovery>()));
    });
}

QString BonjourServiceViewModel::connectedServiceId() const
{
    // A null id would otherwise be written out as a UUID of zeros; QML gets an empty string
    // instead.
    return connectedServiceId_.isNull() ? QString() : connectedServiceId_.toString(QUuid::WithoutBraces);
}

void BonjourServiceViewModel::clearErrorMessage()
{
    if (!errorMessage_)
        return;
    errorMessage_.reset();
    Q_EMIT errorMessageChanged();
}

// Signals even when the text is the same as before, so a repeated failure is announced again.
void BonjourServiceViewModel::setError(const QString& message)
{
    errorMessage_ = message;
    Q_EMIT errorMessageChanged();
}

void BonjourServiceViewModel::setScanning(bool scanning)
{
    if (scanning == isScanning_)
        return;
    isScanning_ = scanning;
    Q_EMIT isScanningChanged();
}

void BonjourServiceViewModel::setDiscoveryUnavailable(bool unavailable)
{
    if (unavailable == discoveryUnavailable_)
        return;
    discoveryUnavailable_ = unavailable;
    Q_EMIT discoveryUnavailableChanged();
}

void BonjourServiceViewModel::startScanning()
{
    // Set before startBrowsing(), so that a failure reported from within that call is not
    // overwritten. Unlike setScanning(), this signals even if scanning was already on.
    isScanning_ = true;
    Q_EMIT isScanningChanged();
    setDiscoveryUnavailable(false);
    link_->startBrowsing();
    ORV_LOG(QStringLiteral("startScanning()"), QStringLiteral("🔍 开始扫描Bonjour服务"));
}

void BonjourServiceViewModel::stopScanning()
{
    isScanning_ = false;
    Q_EMIT isScanningChanged();
    link_->stopBrowsing();
    ORV_LOG(QStringLiteral("stopScanning()"), QStringLiteral("⏹️ 停止扫描Bonjour服务"));
}

void BonjourServiceViewModel::setOwnServiceName(const QString& name)
{
    if (name == ownServiceName_)
        return;
    ownServiceName_ = name;
    // The kept browse results are filtered again, so the device's own row goes or returns without
    // waiting for a new result.
    showServices();
}

void BonjourServiceViewModel::handleDiscoveredServices(const QList<BrowseResult>& results)
{
    browsed_ = results;
    showServices();
}

void BonjourServiceViewModel::showServices()
{
    const QList<BrowseResult>& results = browsed_;
    // This refers to the live list, so it may be read only until replace() below changes it.
    const QList<BonjourServiceModel>& previous = services_.records();
    QList<BonjourServiceModel> records;
    records.reserve(results.size());
    // Two results can carry the same name and so match the same earlier record. The first takes
    // over its id; the second keeps the id it was built with, because the list tells rows apart by
    // id.
    const auto taken = [&](const QUuid& id) {
        return std::any_of(records.begin(), records.end(),
                           [&](const BonjourServiceModel& record) { return record.id == id; });
    };
    for (const BrowseResult& result : results) {
        if (!ownServiceName_.isEmpty() && result.endpoint.name == ownServiceName_)
            continue;
        BonjourServiceModel record(result.endpoint.name, result.endpoint, result.txtRecord);
        // The record of the same name keeps its id and state, so the held peer, a connect
        // under way and the focused row still find it.
        const auto before =
            std::find_if(previous.begin(), previous.end(),
                         [&](const BonjourServiceModel& old) { return old.name == record.name; });
        if (before != previous.end()) {
            if (!taken(before->id))
                record.id = before->id;
            // The whole state is carried over, so a failed row still shows its failure after the
            // next browse result.
            record.connectionState = before->connectionState;
        } else if (!connectedServiceId_.isNull() && connectedName_ == record.name) {
            record.id = connectedServiceId_;
            // key() looks up by value and gives a null id when no connect to that name is under
            // way.
            record.connectionState = ServiceConnectionState::connected();
        } else if (const QUuid pending = connecting_.key(record.name); !pending.isNull()) {
            record.id = pending;
            record.connectionState = ServiceConnectionState::connecting();
        }
        records.append(std::move(record));
    }
    services_.replace(records);
    ORV_LOG(QStringLiteral("handleDiscoveredServices(_:)"),
            QStringLiteral("📡 发现 %1 个服务").arg(records.size()));
}

void BonjourServiceViewModel::handleBrowseFailure(const QString& reason)
{
    // Without this the sheet would say it is scanning for ever.
    setScanning(false);
    // The prefix and the reason are translated separately, since the reason varies.
    setError(QCoreApplication::translate("Orvane", "服务发现失败: ") + shownText(reason));
}

void BonjourServiceViewModel::handleDiscoveryUnavailable()
{
    // The sheet says so in its own words, in place of "nothing found": no alert with a code.
    setScanning(false);
    setDiscoveryUnavailable(true);
    ORV_LOG(QStringLiteral("handleDiscoveryUnavailable()"),
            QStringLiteral("⚠️ 局域网发现服务未运行"));
}

void BonjourServiceViewModel::updateServiceState(const QUuid& id, const ServiceConnectionState& state)
{
    // The row may be missing at this moment, and then nothing happens here. For a held or
    // connecting peer showServices() restores the state when the name returns.
    services_.setState(id, state);
}

void BonjourServiceViewModel::setConnected(const QUuid& id, const QString& name)
{
    connectedServiceId_ = id;
    connectedName_ = name;
    Q_EMIT connectedServiceIdChanged();
}

void BonjourServiceViewModel::connectService(const QString& id)
{
    // Text that is not a UUID parses to the null id.
    const QUuid wanted(id);
    for (const BonjourServiceModel& record : services_.records()) {
        if (record.id == wanted) {
            // The task is not awaited: a QCoro task starts at once and runs on after its handle is
            // dropped.
            connect(record);
            return;
        }
    }
}

void BonjourServiceViewModel::disconnectService()
{
    disconnect();
}

// Takes the record by value because the list it came from can be replaced while the coroutine is
// suspended.
QCoro::Task<void> BonjourServiceViewModel::connect(BonjourServiceModel service)
{
    // The view model may be destroyed during a wait, so self is checked after each co_await before
    // a member is touched.
    const auto self = LateOutcome<BonjourServiceViewModel>::drop(this);
    // One peer is held at a time. Closing comes before the connecting state is set; when the same
    // service is chosen again, disconnect() would otherwise overwrite that state.
    if (!connectedServiceId_.isNull())
        co_await disconnect();
    if (!self)
        co_return;
    updateServiceState(service.id, ServiceConnectionState::connecting());
    connecting_.insert(service.id, service.name);
    // The exception is only stored here, so the check of self and the removal from connecting_ run
    // for success and failure alike.
    std::exception_ptr failure;
    try {
        co_await link_->connect(service.endpoint, service.name);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    connecting_.remove(service.id);
    if (!failure) {
        updateServiceState(service.id, ServiceConnectionState::connected());
        // Must come before the keep-alive starts, since a timeout is ignored while no id is set.
        setConnected(service.id, service.name);
        keepAliveManager_.startKeepAlive();
        ORV_LOG(QStringLiteral("connect(to:)"), QStringLiteral("✅ 成功连接到服务: ") + service.name);
        co_return;
    }
    const QString description = describeFailure(failure);
    // The row keeps the untranslated description, as the log does; only the error message is
    // translated.
    updateServiceState(service.id, ServiceConnectionState::failed(description));
    setError(QCoreApplication::translate("Orvane", "连接失败: ") + shownText(description));
    ORV_LOG(QStringLiteral("connect(to:)"), QStringLiteral("❌ 连接失败: ") + description);
}

// Contains no co_await, so it runs to its end within the call, and disconnectService() can drop
// the task. Without a held peer it does nothing.
QCoro::Task<void> BonjourServiceViewModel::disconnect()
{
    if (connectedServiceId_.isNull())
        co_return;
    const QUuid id = connectedServiceId_;
    keepAliveManager_.stopKeepAlive();
    link_->disconnect();
    updateServiceState(id, ServiceConnectionState::disconnected());
    setConnected({}, {});
    ORV_LOG(QStringLiteral("disconnect()"), QStringLiteral("⏹️ 已断开服务连接"));
}

void BonjourServiceViewModel::handleConnectionStateChange(KeepAliveState state)
{
    // Other keep-alive states change nothing here, and neither does a timeout that arrives after
    // the peer was released.
    if (state != KeepAliveState::timeout || connectedServiceId_.isNull())
        return;
    const QUuid id = connectedServiceId_;
    // disconnect() is not used for this, as it would mark the row disconnected and hide the
    // failure.
    updateServiceState(id, ServiceConnectionState::failed(QStringLiteral("保活超时")));
    setError(QCoreApplication::translate("Orvane", "连接超时，服务可能已离线"));
    // Clearing the id first means that a further timeout reported while the link closes is
    // ignored.
    setConnected({}, {});
    // The dead connection would otherwise stay held.
    link_->disconnect();
    ORV_LOG(QStringLiteral("handleConnectionStateChange(_:)"),
            QStringLiteral("⚠️ 连接超时，服务可能已离线"));
}

} // namespace orvane
