#pragma once

#include "core/BeanProxy.h"
#include "engine/AppLifecycleAction.h"

namespace orvane {

// What the registry hands out when more than one lifecycle receiver is registered: each
// live receiver is told.
class AppLifecycleActionProxy final : public BeanProxyOf<AppLifecycleAction>
{
public:
    void appDidBecomeActive() override { forward(&AppLifecycleAction::appDidBecomeActive); }
    void appWillResignActive() override { forward(&AppLifecycleAction::appWillResignActive); }
    void appDidEnterBackground() override { forward(&AppLifecycleAction::appDidEnterBackground); }
    void appWillEnterForeground() override { forward(&AppLifecycleAction::appWillEnterForeground); }
    void appWillTerminate() override { forward(&AppLifecycleAction::appWillTerminate); }
};
ORV_BEAN_PROXY(AppLifecycleAction, AppLifecycleActionProxy)

} // namespace orvane
