/*
 * Names the network an address counts under and keeps three records with timed entries: denials,
 * new connections and refusals still to be logged. Their timer callbacks capture `this`, so the
 * destructors cancel outstanding tickets and the timer must outlive these objects. Both deques
 * hold the longest-running entry in front, and that one gives way when a new network finds the
 * record full.
 */
#include "peer/PeerAdmission.h"

#include <algorithm>
#include <cstring>

namespace orvane {

QString askerNetwork(const QHostAddress& address)
{
    bool isIPv4 = false;
    if (const quint32 v4 = address.toIPv4Address(&isIPv4); isIPv4)
        return QHostAddress(v4 & 0xffffff00u).toString() + QStringLiteral("/24");
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memset(bytes.c + 8, 0, 8);
        QHostAddress network(bytes);
        // An address built from bytes has no scope. Without this, fe80::/64 on two interfaces
        // would be one network.
        network.setScopeId(address.scopeId());
        return network.toString() + QStringLiteral("/64");
    }
    return address.toString();
}

// A limit below 1 counts as 1: the first denial then covers the whole network.
DeniedAskers::DeniedAskers(PeerTimer& timer, std::chrono::milliseconds wait, int maxNetworks,
                           int addressesPerNetwork)
    : timer_(timer)
    , wait_(wait)
    , maxNetworks_(maxNetworks)
    , addressesPerNetwork_(std::max(1, addressesPerNetwork))
{}

DeniedAskers::~DeniedAskers()
{
    for (const Network& denied : networks_)
        timer_.cancel(denied.ticket);
}

bool DeniedAskers::isDenied(const QString& address, const QString& network) const
{
    return std::any_of(networks_.begin(), networks_.end(), [&](const Network& denied) {
        return denied.network == network &&
               (denied.whole || std::find(denied.addresses.begin(), denied.addresses.end(), address) !=
                                    denied.addresses.end());
    });
}

bool DeniedAskers::deny(const QString& address, const QString& network)
{
    // Remembers nothing at zero, which also keeps front() below from being called on an empty
    // deque.
    if (maxNetworks_ <= 0)
        return false;
    Network entry{network, {}, false, 0};
    if (const auto known = std::find_if(networks_.begin(), networks_.end(),
                                        [&](const Network& denied) { return denied.network == network; });
        known != networks_.end()) {
        entry = std::move(*known);
        // Left running, the old timer would erase the renewed entry before its new wait is over.
        timer_.cancel(entry.ticket);
        networks_.erase(known);
    } else if (static_cast<int>(networks_.size()) >= maxNetworks_) {
        timer_.cancel(networks_.front().ticket);
        networks_.pop_front();
    }
    if (!entry.whole &&
        std::find(entry.addresses.begin(), entry.addresses.end(), address) == entry.addresses.end())
        entry.addresses.push_back(address);
    // The addresses a whole network's entry holds are of no more use: it stays this small.
    if (static_cast<int>(entry.addresses.size()) >= addressesPerNetwork_) {
        entry.whole = true;
        entry.addresses.clear();
    }
    // Looks the entry up by name, since its position changes as others come and go.
    entry.ticket = timer_.schedule(wait_, [this, network] {
        std::erase_if(networks_, [&](const Network& denied) { return denied.network == network; });
    });
    const bool whole = entry.whole;
    networks_.push_back(std::move(entry));
    return whole;
}

NewConnectionBudget::NewConnectionBudget(PeerTimer& timer, std::chrono::milliseconds window, int perNetwork,
                                         int maxNetworks)
    : timer_(timer)
    , window_(window)
    , perNetwork_(perNetwork)
    , maxNetworks_(maxNetworks)
{}

NewConnectionBudget::~NewConnectionBudget()
{
    for (const Window& counted : windows_)
        timer_.cancel(counted.ticket);
}

// Only reads: the count rises in take(), so a caller needs both. With perNetwork 8, the ninth
// connection finds no room until the window ends.
bool NewConnectionBudget::hasRoom(const QString& network) const
{
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const Window& counted) { return counted.network == network; });
    return found == windows_.end() || found->taken < perNetwork_;
}

void NewConnectionBudget::take(const QString& network)
{
    if (maxNetworks_ <= 0)
        return;
    if (const auto found = std::find_if(windows_.begin(), windows_.end(),
                                        [&](const Window& counted) { return counted.network == network; });
        found != windows_.end()) {
        // The timer is not renewed, otherwise a network that keeps connecting would never have its
        // count cleared.
        ++found->taken;
        return;
    }
    if (static_cast<int>(windows_.size()) >= maxNetworks_) {
        timer_.cancel(windows_.front().ticket);
        windows_.pop_front();
    }
    const int ticket = timer_.schedule(window_, [this, network] {
        std::erase_if(windows_, [&](const Window& counted) { return counted.network == network; });
    });
    windows_.push_back({network, 1, ticket});
}

namespace {

QString refusalText(RefusalLog::Reason reason)
{
    switch (reason) {
    case RefusalLog::Reason::deniedLately:
        return QStringLiteral("denied lately, connection closed");
    case RefusalLog::Reason::tooOften:
        return QStringLiteral("new connections too often from its network, connection closed");
    case RefusalLog::Reason::placesFull:
        break;
    }
    return QStringLiteral("❌ 连接过多，已拒绝");
}

} // namespace

RefusalLog::RefusalLog(PeerTimer& timer, std::chrono::milliseconds interval,
                       std::function<void(const QString&)> write)
    : timer_(timer)
    , interval_(interval)
    , write_(std::move(write))
{}

RefusalLog::~RefusalLog()
{
    for (const Kind& kind : kinds_)
        timer_.cancel(kind.ticket);
}

void RefusalLog::refused(Reason reason, const QString& address)
{
    // The reason's value is the index, so a fourth reason needs a larger array: at() throws beyond
    // it.
    Kind& kind = kinds_.at(static_cast<std::size_t>(reason));
    // A nonzero ticket means an interval is running. Of three refusals within it, the first was
    // written at once and the other two are told as "2 more".
    if (kind.ticket) {
        ++kind.untold;
        kind.lastAddress = address;
        return;
    }
    write_(refusalText(reason) + QStringLiteral(": ") + address);
    kind.ticket = timer_.schedule(interval_, [this, reason] { endInterval(reason); });
}

void RefusalLog::endInterval(Reason reason)
{
    Kind& kind = kinds_.at(static_cast<std::size_t>(reason));
    kind.ticket = 0;
    // A quiet interval leaves the ticket at 0, so the next refusal is written immediately.
    if (kind.untold == 0)
        return;
    // The address goes in last: a scoped one like fe80::1%2 contains what a later arg() would take
    // for a placeholder.
    write_(QStringLiteral("%1: %2 more in the last %3 s, the last from %4")
               .arg(refusalText(reason))
               .arg(kind.untold)
               .arg(std::chrono::duration_cast<std::chrono::seconds>(interval_).count())
               .arg(kind.lastAddress));
    kind.untold = 0;
    // While refusals go on, they stay counted: the next one is told at the end of this interval.
    kind.ticket = timer_.schedule(interval_, [this, reason] { endInterval(reason); });
}

} // namespace orvane
