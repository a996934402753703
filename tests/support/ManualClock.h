/*
 * Keeps time as a number that moves only when told to, with pending callbacks stored by ticket.
 * Moving the clock runs the due ones in ticket order, not in order of their times, and each runs
 * once.
 */
#pragma once

#include "components/DismissalClock.h"

#include <QJSValue>

#include <map>

namespace orvane::test {

// A clock the test moves by hand: scheduled calls run when it passes their time.
class ManualClock : public DismissalClock
{
public:
    int schedule(double seconds, const QJSValue& callback) override
    {
        const int ticket = nextTicket();
        pending_.emplace(ticket, Call{now_ + seconds, callback});
        return ticket;
    }
    void cancel(int ticket) override { pending_.erase(ticket); }

    void advanceTo(double seconds)
    {
        now_ = seconds;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second.at <= now_) {
                // The entry is copied out and erased before the call, so the callback no longer
                // counts as pending and may schedule another; inserting into a map keeps the
                // iterator valid.
                QJSValue callback = it->second.callback;
                it = pending_.erase(it);
                callback.call();
            } else {
                ++it;
            }
        }
    }
    double now() const { return now_; }
    size_t pending() const { return pending_.size(); }

private:
    struct Call
    {
        double at;
        QJSValue callback;
    };
    double now_ = 0;
    std::map<int, Call> pending_;
};

} // namespace orvane::test
