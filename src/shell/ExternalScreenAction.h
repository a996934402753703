#pragma once

#include "core/registry/BeanProxy.h"

class QScreen;

namespace orvane {

// Told when a display is connected or disconnected while the app runs, through the registry
// entry of the same name. Every operation is optional; nothing registers one yet.
class ExternalScreenAction
{
public:
    virtual ~ExternalScreenAction() = default;
    virtual void willConnectExternalScreen(QScreen* screen) { Q_UNUSED(screen); }
    virtual void didDisconnectExternalScreen(QScreen* screen) { Q_UNUSED(screen); }
};

class ExternalScreenActionProxy final : public BeanProxyOf<ExternalScreenAction>
{
public:
    void willConnectExternalScreen(QScreen* screen) override
    {
        forward(&ExternalScreenAction::willConnectExternalScreen, screen);
    }
    void didDisconnectExternalScreen(QScreen* screen) override
    {
        forward(&ExternalScreenAction::didDisconnectExternalScreen, screen);
    }
};
ORV_BEAN_PROXY(ExternalScreenAction, ExternalScreenActionProxy)

} // namespace orvane
