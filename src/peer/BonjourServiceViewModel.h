#pragma once

#include "peer/BonjourServiceList.h"
#include "peer/KeepAliveManager.h"
#include "peer/PeerLink.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The peer list behind the service list sheet: the browse results as records, which peer is
// held as connected, connecting and disconnecting through the peer client, and the keep-alive
// after each connect. GUI thread only.
class BonjourServiceViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvane::BonjourServiceList* services READ services CONSTANT)
    // The held record's id; empty when none is held.
    Q_PROPERTY(QString connectedServiceId READ connectedServiceId NOTIFY connectedServiceIdChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    // The last failure to tell the user; an empty text is still one to show.
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The last browse could not run because local network discovery (the DNS-SD daemon) is not
    // running; a new scan clears it.
    Q_PROPERTY(bool discoveryUnavailable READ discoveryUnavailable NOTIFY discoveryUnavailableChanged)

public:
    BonjourServiceViewModel(std::shared_ptr<PeerLink> link, KeepAliveManager::Options keepAliveOptions = {},
                            KeepAliveManager::Sleeper sleeper = {});
    ~BonjourServiceViewModel() override;

    // The one the app installed, or nothing.
    static BonjourServiceViewModel* shared();
    static void installShared(BonjourServiceViewModel* viewModel);
    // The installed one; without one (a tool that loads a page alone) one of the engine's own.
    static BonjourServiceViewModel* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    BonjourServiceList* services() { return &services_; }
    const QList<BonjourServiceModel>& records() const { return services_.records(); }
    QString connectedServiceId() const;
    bool isScanning() const { return isScanning_; }
    bool hasErrorMessage() const { return errorMessage_.has_value(); }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    bool discoveryUnavailable() const { return discoveryUnavailable_; }
    // Only the user clears it, by acknowledging the alert.
    Q_INVOKABLE void clearErrorMessage();
    KeepAliveManager& keepAlive() { return keepAliveManager_; }
    // The name this installation is advertised under (empty while it is not): its own service
    // is left out of the list.
    void setOwnServiceName(const QString& name);

    Q_INVOKABLE void startScanning();
    Q_INVOKABLE void stopScanning();
    // The sheet's actions, by row id; each runs on its own and reports through the properties.
    Q_INVOKABLE void connectService(const QString& id);
    Q_INVOKABLE void disconnectService();

    QCoro::Task<void> connect(BonjourServiceModel service);
    QCoro::Task<void> disconnect();

Q_SIGNALS:
    void connectedServiceIdChanged();
    void isScanningChanged();
    void errorMessageChanged();
    void discoveryUnavailableChanged();

private:
    void handleDiscoveredServices(const QList<BrowseResult>& results);
    void showServices();
    void handleBrowseFailure(const QString& reason);
    void handleDiscoveryUnavailable();
    void setScanning(bool scanning);
    void setDiscoveryUnavailable(bool unavailable);
    void handleConnectionStateChange(KeepAliveState state);
    void updateServiceState(const QUuid& id, const ServiceConnectionState& state);
    void setConnected(const QUuid& id, const QString& name);
    void setError(const QString& message);

    std::shared_ptr<PeerLink> link_;
    KeepAliveManager keepAliveManager_;
    BonjourServiceList services_;
    QUuid connectedServiceId_;
    // The held peer's name, so it gets its id back when it leaves a browse set and returns.
    QString connectedName_;
    // Connects under way, by record id, so a record rebuilt meanwhile keeps the id they act on.
    QHash<QUuid, QString> connecting_;
    bool isScanning_ = false;
    bool discoveryUnavailable_ = false;
    QList<BrowseResult> browsed_;
    QString ownServiceName_;
    std::optional<QString> errorMessage_;
};

} // namespace orvane
