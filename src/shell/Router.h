#pragma once

#include "core/registry/BeanProxy.h"

#include <optional>

namespace orvane {

// The registry key of a navigation controller of the older layer: it tells which interface
// orientations the page on its top supports. Nothing on this platform registers one.
class Router
{
public:
    virtual ~Router() = default;
    // An orientation mask; nothing when the top page does not say.
    virtual std::optional<int> topSupportedInterfaceOrientations() const { return std::nullopt; }
};

class RouterProxy final : public BeanProxyOf<Router>
{
public:
    std::optional<int> topSupportedInterfaceOrientations() const override
    {
        return forward(&Router::topSupportedInterfaceOrientations);
    }
};
ORV_BEAN_PROXY(Router, RouterProxy)

} // namespace orvane
