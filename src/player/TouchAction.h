#pragma once

#include "core/registry/BeanProxy.h"

namespace orvane {

// Told of touches on the remote's surface, through the registry entry of the same name.
// Its one operation is optional.
class TouchAction
{
public:
    virtual ~TouchAction() = default;
    virtual void onTouchEvent() {}
};

class TouchActionProxy final : public BeanProxyOf<TouchAction>
{
public:
    void onTouchEvent() override { forward(&TouchAction::onTouchEvent); }
};
ORV_BEAN_PROXY(TouchAction, TouchActionProxy)

} // namespace orvane
