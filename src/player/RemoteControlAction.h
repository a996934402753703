#pragma once

#include "core/registry/DI.h"

#include <QVariantMap>

#include <array>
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

// Every command, raw values 0 to 9 in order.
inline constexpr std::array<RemoteControlType, 10> allRemoteControlTypes()
{
    std::array<RemoteControlType, 10> all{};
    for (qint64 raw = 0; raw < 10; ++raw)
        all[raw] = RemoteControlType(raw);
    return all;
}

// The command with that raw value; nothing outside 0 to 9.
inline constexpr std::optional<RemoteControlType> remoteControlTypeFromRaw(qint64 raw)
{
    if (raw < 0 || raw > 9)
        return std::nullopt;
    return RemoteControlType(raw);
}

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
