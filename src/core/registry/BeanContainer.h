#pragma once

#include "core/registry/BeanProxy.h"

#include <memory>
#include <shared_mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace orvane {

// The process-wide registry through which the layers find each other's services. An
// object is registered under an interface it implements and found again by that
// interface. The registry never owns what it holds: a service leaves it by itself when
// its owner lets it go.
//
// Per interface the registry is empty, holds one object directly, or holds a proxy. A
// second registration while the first object is alive replaces the direct entry by a
// proxy that forwards every call to both; later registrations are appended to that proxy,
// even once all its objects are gone, until the key is removed.
//
// Every registry interface declares its proxy with ORV_BEAN_PROXY (see BeanProxy.h).
// Written from the GUI thread and read from others (libmpv's event thread among them):
// lookups take a shared lock and allocate nothing.
class BeanContainer
{
public:
    static BeanContainer& sharedInstance();
    static BeanContainer& shared() { return sharedInstance(); }

    // An empty pointer changes nothing.
    template <class I>
    void setBean(std::shared_ptr<I> value)
    {
        if (!value)
            return;
        setBean(std::type_index(typeid(I)), std::shared_ptr<void>(std::move(value)), &makeProxy<I>);
    }

    // The live direct object, else the proxy (also once none of its objects lives), else
    // nothing.
    template <class I>
    std::shared_ptr<I> getBean() const
    {
        return std::static_pointer_cast<I>(getBean(std::type_index(typeid(I))));
    }

    // Drops the direct entry when it is `value`, and the first slot of the proxy holding
    // `value`; a proxy left with no slot is dropped too.
    template <class I>
    void removeBean(const I* value)
    {
        if (value)
            removeBean(std::type_index(typeid(I)), static_cast<const void*>(value));
    }

    template <class I>
    void removeAllBeans()
    {
        removeAllBeans(std::type_index(typeid(I)));
    }

private:
    // A proxy, and the address of its interface part (what getBean hands out).
    struct ProxyHandle
    {
        std::shared_ptr<BeanProxy> proxy;
        void* asInterface = nullptr;
    };
    using ProxyFactory = ProxyHandle (*)();

    struct Entry
    {
        std::weak_ptr<void> direct;
        const void* directAddress = nullptr;
        ProxyHandle proxy;
    };

    BeanContainer() = default;

    template <class I>
    static ProxyHandle makeProxy()
    {
        std::shared_ptr<BeanProxyOf<I>> proxy = makeBeanProxy(BeanKey<I>{});
        I* asInterface = proxy.get();
        return ProxyHandle{std::move(proxy), asInterface};
    }

    void setBean(std::type_index key, std::shared_ptr<void> value, ProxyFactory makeProxy);
    std::shared_ptr<void> getBean(std::type_index key) const;
    void removeBean(std::type_index key, const void* value);
    void removeAllBeans(std::type_index key);

    mutable std::shared_mutex mutex_;
    std::unordered_map<std::type_index, Entry> entries_;
};

} // namespace orvane
