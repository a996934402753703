#pragma once

#include "core/registry/BeanContainer.h"
#include "model/IApiCompat.h"
#include "shell/ViewStore.h"

#include <memory>

namespace orvane::test {

// Registers a test facade for the test's lifetime, as the site manager does for the current
// site.
template <class Facade>
class RegisteredApiCompat
{
public:
    RegisteredApiCompat()
        : RegisteredApiCompat(std::make_shared<Facade>())
    {}
    // A facade made elsewhere (a real client of a fixture server).
    explicit RegisteredApiCompat(std::shared_ptr<Facade> given)
        : facade(std::move(given))
    {
        // The store (and the site manager under it) settle before the facade goes in, so
        // nothing they do at start-up replaces it.
        ViewStore::shared();
        BeanContainer::shared().setBean<IApiCompat>(facade);
    }
    ~RegisteredApiCompat() { BeanContainer::shared().removeAllBeans<IApiCompat>(); }
    RegisteredApiCompat(const RegisteredApiCompat&) = delete;
    RegisteredApiCompat& operator=(const RegisteredApiCompat&) = delete;

    Facade* operator->() const { return facade.get(); }

    std::shared_ptr<Facade> facade;
};

} // namespace orvane::test
