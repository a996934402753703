#pragma once

#include "player/RemoteControlAction.h"

#include <QList>

namespace orvane {

// Passes each remote command on to several receivers, in the order they were added, without
// keeping any of them alive.
class RemoteControlActionProxy final : public RemoteControlAction, public DI::StaticProxy<RemoteControlAction>
{
public:
    // Appends the target, then forgets every receiver that has gone.
    void addTarget(const std::shared_ptr<RemoteControlAction>& target) override;
    // Removes every entry of that very object; entries of receivers that have gone stay until
    // the next addition.
    void removeTarget(const RemoteControlAction* target) override;

    void onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data) override;

    const QList<DI::WeakRef<RemoteControlAction>>& targets() const { return targets_; }

private:
    QList<DI::WeakRef<RemoteControlAction>> targets_;
};

} // namespace orvane
