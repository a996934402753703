#pragma once

namespace orvane {

// Made right after the application object and so destroyed right before it: lets the shared
// instances that hold Qt objects bound to the application's threads go, in order, while those
// threads still exist. Without it they would go with the process's static objects, after the
// application, and their network client would ask a thread object already destroyed.
class SharedInstanceRelease
{
public:
    SharedInstanceRelease() = default;
    ~SharedInstanceRelease();
    SharedInstanceRelease(const SharedInstanceRelease&) = delete;
    SharedInstanceRelease& operator=(const SharedInstanceRelease&) = delete;
};

} // namespace orvane
