#pragma once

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

} // namespace orvane
