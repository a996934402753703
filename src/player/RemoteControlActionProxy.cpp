/*
 * Fans each command out to weakly held receivers. Delivery locks one entry at a time, which keeps
 * that receiver alive during its own call and skips those that have gone.
 */
#include "player/RemoteControlActionProxy.h"

namespace orvane {

void RemoteControlActionProxy::addTarget(const std::shared_ptr<RemoteControlAction>& target)
{
    // Duplicates are not filtered: a target added twice gets each command twice, until
    // removeTarget() drops both entries.
    targets_.append(DI::WeakRef<RemoteControlAction>(target));
    targets_.removeIf([](const DI::WeakRef<RemoteControlAction>& entry) { return entry.target.expired(); });
}

void RemoteControlActionProxy::removeTarget(const RemoteControlAction* target)
{
    targets_.removeIf([target](const DI::WeakRef<RemoteControlAction>& entry) {
        const std::shared_ptr<RemoteControlAction> held = entry.target.lock();
        // Testing held first keeps a null target from matching the entries of receivers that have
        // gone.
        return held && held.get() == target;
    });
}

void RemoteControlActionProxy::onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data)
{
    // A copy: a receiver may add or remove targets while it handles the command.
    const QList<DI::WeakRef<RemoteControlAction>> entries = targets_;
    // A target added during delivery waits for the next command; one removed meanwhile still gets
    // this one if it is alive.
    for (const DI::WeakRef<RemoteControlAction>& entry : entries) {
        if (const std::shared_ptr<RemoteControlAction> receiver = entry.target.lock())
            receiver->onRemoteControl(type, data);
    }
}

} // namespace orvane
