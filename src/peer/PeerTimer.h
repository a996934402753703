#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace orvane {

// Schedules the peer link's time-outs; tests give the client one they move by hand.
class PeerTimer
{
public:
    virtual ~PeerTimer() = default;
    virtual int schedule(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    virtual void cancel(int ticket) = 0;

protected:
    PeerTimer() = default;
    PeerTimer(const PeerTimer&) = default;
    PeerTimer& operator=(const PeerTimer&) = default;
};

// Real time, on the GUI thread's event loop.
class QtPeerTimer final : public PeerTimer
{
public:
    QtPeerTimer();
    ~QtPeerTimer() override;
    int schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(int ticket) override;

private:
    int nextTicket_ = 1;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

} // namespace orvane
