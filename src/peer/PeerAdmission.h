#pragma once

#include "peer/PeerTimer.h"

#include <QHostAddress>
#include <QString>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace orvane {

// What the listener counts as one asker: the network of an address, its /24 for IPv4 (an
// IPv4-mapped IPv6 address is IPv4) and its /64 for IPv6, where one host may hold any number
// of addresses. Written as "127.0.1.0/24" or "2001:db8::/64" (with the scope of a link-local
// address).
QString askerNetwork(const QHostAddress& address);

// The addresses the viewer denied lately, and the networks they belong to: each waits before it
// may ask again. Once several addresses of one network are denied within the wait, the whole
// network waits, so a host that moves to a new address after every denial waits as one. At most
// `maxNetworks` are remembered; beyond it the one denied longest ago is forgotten, which lets
// that one ask early and keeps no one else out.
class DeniedAskers
{
public:
    DeniedAskers(PeerTimer& timer, std::chrono::milliseconds wait, int maxNetworks, int addressesPerNetwork);
    ~DeniedAskers();
    DeniedAskers(const DeniedAskers&) = delete;
    DeniedAskers& operator=(const DeniedAskers&) = delete;

    bool isDenied(const QString& address, const QString& network) const;
    // True when the whole network waits from now on.
    bool deny(const QString& address, const QString& network);

private:
    struct Network
    {
        QString network;
        std::vector<QString> addresses;
        bool whole = false;
        int ticket = 0;
    };

    PeerTimer& timer_;
    std::chrono::milliseconds wait_;
    int maxNetworks_;
    int addressesPerNetwork_;
    // The one denied longest ago first; a network denied again moves to the back and waits anew.
    std::deque<Network> networks_;
};

// How many connections each network opened in its current while: a network may open only so
// many, which bounds the work and the log lines a host can cause by connecting again and again.
// A while starts with a network's first connection. Beyond `maxNetworks` counted at once the
// oldest count is forgotten: that network may connect afresh, and no one else is held back.
class NewConnectionBudget
{
public:
    NewConnectionBudget(PeerTimer& timer, std::chrono::milliseconds window, int perNetwork, int maxNetworks);
    ~NewConnectionBudget();
    NewConnectionBudget(const NewConnectionBudget&) = delete;
    NewConnectionBudget& operator=(const NewConnectionBudget&) = delete;

    bool hasRoom(const QString& network) const;
    void take(const QString& network);

private:
    struct Window
    {
        QString network;
        int taken = 0;
        int ticket = 0;
    };

    PeerTimer& timer_;
    std::chrono::milliseconds window_;
    int perNetwork_;
    int maxNetworks_;
    // Oldest first.
    std::deque<Window> windows_;
};

// The log of refused connections, which a flood would otherwise fill at the rate it connects:
// the first refusal of each kind is written as it comes; the others within the interval are
// counted and written as one line when it ends.
class RefusalLog
{
public:
    enum class Reason
    {
        deniedLately,
        tooOften,
        placesFull,
    };

    RefusalLog(PeerTimer& timer, std::chrono::milliseconds interval,
               std::function<void(const QString&)> write);
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    void refused(Reason reason, const QString& address);

private:
    struct Kind
    {
        int ticket = 0;
        int untold = 0;
        QString lastAddress;
    };

    void endInterval(Reason reason);

    PeerTimer& timer_;
    std::chrono::milliseconds interval_;
    std::function<void(const QString&)> write_;
    std::array<Kind, 3> kinds_;
};

} // namespace orvane
