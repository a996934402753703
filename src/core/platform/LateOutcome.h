#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace orvane {

// How a coroutine that an object started checks on that object after each wait, and what
// becomes of an outcome that arrives once the object has gone (a sheet closed, a page left).
// The policy is chosen by name where the coroutine starts:
//
//   const auto self = LateOutcome<Form>::drop(this);
//   ... co_await ...;
//   if (!self)
//       co_return;                 // gone: the outcome is dropped
//
//   const auto self = LateOutcome<Form, Alert>::handOn(this, heir);
//   ... co_await ...;
//   if (!self) {
//       self.passOn(alert);        // gone: the heir gets the outcome
//       co_return;
//   }
//
// The heir is chosen while the object lives and must not reach back into it. Only the thread
// that owns the object uses the guard.
template <class Owner, class... Outcome>
class LateOutcome
{
public:
    using Heir = std::function<void(Outcome...)>;

    // Once the owner has gone, what the coroutine waited for is dropped.
    static LateOutcome drop(Owner* owner) { return LateOutcome(owner, {}); }
    // Once the owner has gone, what the coroutine waited for goes to the heir.
    static LateOutcome handOn(Owner* owner, Heir heir) { return LateOutcome(owner, std::move(heir)); }

    // Whether the owner is still there.
    explicit operator bool() const { return !owner_.isNull(); }
    Owner* get() const { return owner_.data(); }
    Owner* operator->() const { return owner_.data(); }

    // Gives the outcome to the heir (nobody, for a guard that drops). For an owner that has
    // gone; while it lives it takes its outcomes itself.
    void passOn(Outcome... outcome) const
    {
        if (heir_)
            heir_(std::move(outcome)...);
    }

private:
    LateOutcome(Owner* owner, Heir heir)
        : owner_(owner)
        , heir_(std::move(heir))
    {}

    QPointer<Owner> owner_;
    Heir heir_;
};

} // namespace orvane
