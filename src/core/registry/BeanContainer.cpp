/*
 * Maps each interface type to an entry that refers either weakly to one object or strongly to a
 * proxy, never to both. Registration moves an entry from the first form to the second, and removal
 * does not move it back: a proxy left with one slot stays a proxy. Writers take the mutex
 * exclusively, lookups share it.
 */
#include "core/registry/BeanContainer.h"

#include <mutex>

namespace orvane {

BeanContainer& BeanContainer::sharedInstance()
{
    static BeanContainer instance;
    return instance;
}

// Strong references taken under the lock are kept in locals declared before it, so that
// a bean whose owner lets go meanwhile is destroyed only after the lock is released (its
// destructor may well use the registry).

void BeanContainer::setBean(std::type_index key, std::shared_ptr<void> value, ProxyFactory makeProxy)
{
    std::shared_ptr<void> existing;
    ProxyHandle made;
    std::unique_lock lock(mutex_);
    Entry& entry = entries_[key];
    // Locking the weak pointer both tests that the first object lives and keeps it alive while it
    // moves into the proxy.
    existing = entry.direct.lock();
    if (existing) {
        made = makeProxy();
        made.proxy->appendBean(existing);
        made.proxy->appendBean(std::move(value));
        entry.direct.reset();
        entry.directAddress = nullptr;
        entry.proxy = made;
    } else if (entry.proxy.proxy) {
        entry.proxy.proxy->appendBean(std::move(value));
    } else {
        // Also reached when the earlier object has died, whose entry is then overwritten. The raw
        // address is kept only for comparison in removeBean().
        entry.directAddress = value.get();
        entry.direct = value;
    }
}

std::shared_ptr<void> BeanContainer::getBean(std::type_index key) const
{
    std::shared_ptr<void> bean;
    std::shared_lock lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return bean;
    bean = found->second.direct.lock();
    // The result shares ownership of the proxy but points at its interface part, the address the
    // template's cast back to the interface relies on.
    if (!bean && found->second.proxy.proxy)
        bean = std::shared_ptr<void>(found->second.proxy.proxy, found->second.proxy.asInterface);
    return bean;
}

void BeanContainer::removeBean(std::type_index key, const void* value)
{
    std::unique_lock lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return;
    Entry& entry = found->second;
    if (entry.directAddress == value && !entry.direct.expired()) {
        entry.direct.reset();
        entry.directAddress = nullptr;
    }
    if (entry.proxy.proxy) {
        entry.proxy.proxy->removeBean(value);
        if (entry.proxy.proxy->count() == 0)
            entry.proxy = {};
    }
    // An entry whose object has already died is erased here too, whatever value was passed.
    if (!entry.proxy.proxy && entry.direct.expired())
        entries_.erase(found);
}

void BeanContainer::removeAllBeans(std::type_index key)
{
    // Holds the proxy past the unlock. Callers that already obtained it from getBean() keep it
    // alive and usable.
    ProxyHandle dropped;
    std::unique_lock lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return;
    dropped = std::move(found->second.proxy);
    entries_.erase(found);
}

} // namespace orvane
