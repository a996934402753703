/*
 * Turns two remote buttons into calls on whichever object is registered at the moment of the
 * press, looked up anew each time and held by a shared pointer during the call. Without one, the
 * press is only logged.
 */
#include "shell/RemoteCommands.h"

#include "core/platform/Log.h"
#include "player/INavigator.h"
#include "player/RemoteControlAction.h"

namespace orvane {

void RemoteCommands::exitCommand()
{
    ORV_LOG("body", QStringLiteral("ESC / Menu pressed"));
    if (const std::shared_ptr<INavigator> navigator = currentNavigator())
        navigator->back();
}

void RemoteCommands::playPauseCommand()
{
    ORV_LOG("body", QStringLiteral("Play / Pause pressed"));
    const auto receiver = DI::Bean::shared().resolve<RemoteControlAction>(std::nullopt, DI::Scope::global());
    if (receiver)
        receiver->onRemoteControl(RemoteControlType::playPause, std::nullopt);
}

} // namespace orvane

#include "moc_RemoteCommands.cpp"
