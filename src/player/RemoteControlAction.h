#pragma once

#include "core/registry/DI.h"

#include <QVariantMap>

#include <optional>

namespace orvane {

// Commands of the remote, by their raw numbers 0 to 9; the numbers not named carry no action.
enum class RemoteControlType : qint64
{
    showControls = 1,
    hideControls = 2,
    jumpBackward = 3,
    jumpForward = 4,
    playPause = 7,
};

// The receiver of remote commands: the player page registers its view model under this type
// in DI::Bean (global scope, no name) while it is shown.
class RemoteControlAction
{
public:
    virtual ~RemoteControlAction() = default;
    virtual void onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data) = 0;

protected:
    RemoteControlAction() = default;
    RemoteControlAction(const RemoteControlAction&) = default;
    RemoteControlAction& operator=(const RemoteControlAction&) = default;
};

} // namespace orvane

ORV_DI_KEY(orvane::RemoteControlAction, "RemoteControlAction")
