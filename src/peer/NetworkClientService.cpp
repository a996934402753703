/*
 * Fills a table of discovered services step by step and, apart from it, holds one connection to a
 * chosen peer. A browse event creates or removes a row, the first report of a service starts a
 * resolve, and its answer starts an address query that adds addresses as they are heard. The rows
 * go out as a full snapshot when a batch of browse events ends, when an address is added and when
 * an address query fails. Sending needs a connect() that has completed, and neither half waits for
 * the other.
 */
#include "peer/NetworkClientService.h"

#include "core/platform/Log.h"
#include "peer/DnsSdServiceDiscovery.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QUrl>

namespace orvane {

namespace {

const QString sendFunction = QStringLiteral("sendMessage(_:)");

void logLine(const QString& function, const QString& message)
{
    ORV_LOG(function, message);
}

} // namespace

// Query and fragment go here and the rest of the redaction is left to redactUrl: "a/b?t=1#x"
// reaches it as "a/b".
QString describeSentMessage(const QString& text)
{
    return log::redactUrl(QUrl(text).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
}

// LF ends a message on the wire, so one inside the text would split it in two. A lone surrogate
// has no UTF-8 form and would arrive changed. Empty text passes and goes out as a bare newline.
bool isSendableMessage(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == u'\0' || c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half just checked, which the test above would reject on the next
            // round: for D83D DE00, i goes from 0 to 1, then the loop ends at 2.
            ++i;
        }
    }
    return true;
}

NetworkClientService::NetworkClientService(std::shared_ptr<ServiceDiscovery> discovery,
                                           std::shared_ptr<PeerTimer> timer, Options options)
    : discovery_(std::move(discovery))
    , timer_(std::move(timer))
    , options_(std::move(options))
{}

NetworkClientService::~NetworkClientService()
{
    if (connection_)
        connection_->cancel();
}

bool NetworkClientService::isConnected() const
{
    return connection_ && connection_->isReady();
}

void NetworkClientService::startBrowsing()
{
    // A browser replaced is stopped: kept, every retry of a failed browse would leave one
    // running for the life of the client.
    browser_.reset();
    // Releases the lookups of the old rows too, so a late answer cannot reach a handler whose row
    // is gone.
    results_.clear();
    browser_ = later(discovery_->browse(options_.serviceType, QStringLiteral("local")));
    QObject::connect(browser_.get(), &DiscoveryOperation::browsed, this,
                     &NetworkClientService::handleBrowseEvent);
    QObject::connect(browser_.get(), &DiscoveryOperation::failed, this,
                     [this, browser = browser_.get()](const QString& error) {
                         ORV_LOG(QStringLiteral("startBrowsing()"),
                                 QStringLiteral("❌ 服务发现失败: ") + error);
                         if (browser->isDaemonUnavailable())
                             Q_EMIT discoveryUnavailable();
                         else
                             Q_EMIT browseFailed(error);
                     });
    ORV_LOG(QStringLiteral("startBrowsing()"), QStringLiteral("🔍 开始发现服务..."));
}

// Emits no empty result set: the last one published stands until browsing starts again and
// reports.
void NetworkClientService::stopBrowsing()
{
    browser_.reset();
    results_.clear();
}

// A row lives until each of its reports is withdrawn. Reports on interfaces 2, 2 and 3 give the
// list 2, 2, 3; one removal on 2 leaves 2, 3, a second leaves 3 and moves the endpoint to
// interface 3, and the last erases the row with its lookup. A removal for an unknown service
// changes no row.
void NetworkClientService::handleBrowseEvent(const BrowseEvent& event)
{
    const Key key{event.name, event.type, event.domain};
    if (event.added) {
        auto [found, isNew] = results_.try_emplace(key);
        found->second.interfaces.append(event.interfaceIndex);
        if (isNew) {
            found->second.endpoint = {event.name, event.type, event.domain, event.interfaceIndex};
            resolveEntry(key);
        }
    } else if (const auto found = results_.find(key); found != results_.end()) {
        found->second.interfaces.removeOne(event.interfaceIndex);
        if (found->second.interfaces.isEmpty())
            results_.erase(found);
        else
            found->second.endpoint.interfaceIndex = found->second.interfaces.first();
    }
    if (!event.moreComing)
        publish();
}

// The handlers use at(), which throws on a missing key. They can rely on the row because it owns
// its lookup: erasing the row disconnects the lookup first. The one lookup slot holds the resolve,
// then the address query.
void NetworkClientService::resolveEntry(const Key& key)
{
    Entry& entry = results_.at(key);
    entry.lookup = later(discovery_->resolve(entry.endpoint));
    QObject::connect(entry.lookup.get(), &DiscoveryOperation::failed, this,
                     [this, key](const QString&) { results_.at(key).lookup.reset(); });
    // This handler replaces the operation that is still emitting; deferred deletion keeps that
    // object alive until the slot has returned.
    QObject::connect(
        entry.lookup.get(), &DiscoveryOperation::resolved, this, [this, key](const ResolvedService& service) {
            Entry& entry = results_.at(key);
            entry.endpoint.host = service.host;
            entry.endpoint.port = service.port;
            entry.txtRecord = service.txtRecord;
            // The query runs on while the entry lives: an address heard later is one more to try.
            entry.lookup = later(discovery_->queryAddress(service.host, entry.endpoint.interfaceIndex));
            // With or without an address the row can show what the record says.
            QObject::connect(entry.lookup.get(), &DiscoveryOperation::failed, this,
                             [this, key](const QString&) {
                                 results_.at(key).lookup.reset();
                                 publish();
                             });
            QObject::connect(entry.lookup.get(), &DiscoveryOperation::addressFound, this,
                             [this, key](const QHostAddress& address) {
                                 QList<QHostAddress>& addresses = results_.at(key).endpoint.addresses;
                                 // A repeated address or one past the limit changes nothing, so
                                 // nothing is published.
                                 if (addresses.contains(address) ||
                                     addresses.size() >= ServiceEndpoint::maxAddresses)
                                     return;
                                 addresses.append(address);
                                 publish();
                             });
        });
}

void NetworkClientService::publish()
{
    QList<BrowseResult> results;
    results.reserve(static_cast<qsizetype>(results_.size()));
    for (const auto& [key, entry] : results_)
        results.append({entry.endpoint, entry.txtRecord});
    Q_EMIT discoveredServices(results);
    // Reads the local copy, since a slot of the signal may have stopped or restarted browsing and
    // emptied results_.
    for (const BrowseResult& result : results) {
        ORV_LOG(QStringLiteral("handleBrowseResults(_:)"),
                QStringLiteral("🎯 发现服务: %1, 类型: %2, 域: %3")
                    .arg(result.endpoint.name, result.endpoint.type, result.endpoint.domain));
    }
}

QCoro::Task<void> NetworkClientService::connect(ServiceEndpoint endpoint, QString serviceName)
{
    disconnect();
    connection_.reset(
        new PeerConnection(std::move(serviceName), *discovery_, *timer_, options_.connection, logLine));
    // From here on only this guarded pointer is used, no member, because the connection or the
    // whole service may be gone after the wait.
    QPointer<PeerConnection> attempt(connection_.get());
    attempt->start(endpoint);
    // An attempt that settled inside start() has already emitted its signal, and waiting for it
    // now would not end.
    if (attempt && !attempt->isSettled())
        co_await qCoro(attempt.data(), &PeerConnection::settledChanged);
    // Dropped while waiting: disconnect() settled it as cancelled before letting it go.
    if (!attempt)
        throw NetworkError(NetworkError::cancelled);
    // The failed attempt stays in connection_ until the next connect() or disconnect().
    if (attempt->failure())
        std::rethrow_exception(attempt->failure());
}

void NetworkClientService::disconnect()
{
    if (connection_) {
        // Cancel before reset: the deleter cuts all signal connections, and a connect() still
        // waiting for settledChanged would not be woken.
        connection_->cancel();
        connection_.reset();
    }
    ORV_LOG(QStringLiteral("disconnect()"), QStringLiteral("⏹️ 连接已断开"));
}

void NetworkClientService::sendMessage(const QString& text)
{
    if (!isConnected()) {
        ORV_LOG(sendFunction, QStringLiteral("❌ 连接未就绪，无法发送消息"));
        return;
    }
    if (!isSendableMessage(text)) {
        ORV_LOG(sendFunction, QStringLiteral("❌ 发送消息失败: ") +
                                  NetworkError(NetworkError::invalidEndpoint).errorDescription());
        return;
    }
    // The lambda captures nothing and takes its data by value: parameters live in the coroutine
    // frame, while captures would die with the temporary lambda at the end of this statement.
    // Nobody awaits the result, so every exception from the send ends in the log here.
    [](QCoro::Task<void> sending, QString shown) -> QCoro::Task<void> {
        try {
            co_await std::move(sending);
            ORV_LOG(sendFunction, QStringLiteral("📤 发送消息: ") + shown);
        } catch (...) {
            ORV_LOG(sendFunction,
                    QStringLiteral("❌ 发送消息失败: ") + describeFailure(std::current_exception()));
        }
    }(connection_->send(text.toUtf8() + '\n'), describeSentMessage(text));
}

// Being a coroutine, it delivers its errors when the task is awaited, not at the call.
QCoro::Task<void> NetworkClientService::sendMessageAsync(QString text)
{
    if (!isConnected())
        throw NetworkError(NetworkError::notConnected);
    if (!isSendableMessage(text))
        throw NetworkError(NetworkError::invalidEndpoint);
    co_await connection_->send(text.toUtf8() + '\n');
}

QCoro::Task<void> NetworkClientService::ping()
{
    return sendMessageAsync(QStringLiteral("PING"));
}

} // namespace orvane
