#pragma once

#include "core/registry/BeanProxy.h"

namespace orvane {

// Told of application lifecycle changes by the shell, through the registry entry of the
// same name. Every operation is optional.
class AppLifecycleAction
{
public:
    virtual ~AppLifecycleAction() = default;
    virtual void appDidBecomeActive() {}
    virtual void appWillResignActive() {}
    virtual void appDidEnterBackground() {}
    virtual void appWillEnterForeground() {}
    virtual void appWillTerminate() {}
};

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
