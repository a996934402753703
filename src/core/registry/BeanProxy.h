#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace orvane {

// What a registry key hands out once more than one live object is registered under it:
// it passes every call on to each live object, in the order they were registered. The
// objects are held weakly; a released one leaves an empty slot until a removal compacts
// the list. Safe to use from several threads: calls run outside the list's lock, so an
// object may register or remove beans while it is being called.
class BeanProxy
{
public:
    virtual ~BeanProxy();
    BeanProxy(const BeanProxy&) = delete;
    BeanProxy& operator=(const BeanProxy&) = delete;

    // Slots in the list, empty ones included.
    std::size_t count() const;
    // No duplicate test: an object appended twice receives each call twice.
    void appendBean(std::shared_ptr<void> bean);
    // Removes the first slot that holds `bean`, then drops every empty slot.
    void removeBean(const void* bean);

protected:
    BeanProxy() = default;
    // The live objects in slot order, repeats kept.
    std::vector<std::shared_ptr<void>> liveBeans() const;

private:
    // The address is kept beside the weak reference so that removal can compare without
    // taking a strong reference: dropping one under the lock could run a bean's destructor
    // there.
    struct Slot
    {
        std::weak_ptr<void> bean;
        const void* address = nullptr;
    };

    mutable std::mutex mutex_;
    std::vector<Slot> beans_;
};

// Base of the forwarding proxy of one registry interface `I`. The proxy overrides each
// operation of `I` with one call of forward(), and ORV_BEAN_PROXY tells the registry
// which class to make:
//
//     class KVStorageProxy final : public BeanProxyOf<KVStorage>
//     {
//     public:
//         QString string(const QString& key) override { return forward(&KVStorage::string, key); }
//         void remove(const QString& key) override { forward(&KVStorage::remove, key); }
//     };
//     ORV_BEAN_PROXY(KVStorage, KVStorageProxy)
//
// Optional operations, which have a do-nothing default in `I`, are forwarded the same way,
// so a bean that does not implement one simply ignores it.
template <class I>
class BeanProxyOf : public BeanProxy, public I
{
protected:
    // Calls `op` on every live bean. The caller sees the result of the last bean called,
    // or a value-initialised result when no bean is alive.
    // `op` may also be an operation of an interface that `I` extends.
    template <class R, class C, class... Params, class... Args>
    requires std::derived_from<I, C> R forward(R (C::*op)(Params...), Args&&... args)
    {
        return forwardTo<R>(liveBeans(), [&](I& bean) -> R { return (bean.*op)(args...); });
    }

    template <class R, class C, class... Params, class... Args>
    requires std::derived_from<I, C> R forward(R (C::*op)(Params...) const, Args&&... args)
    const
    {
        return forwardTo<R>(liveBeans(), [&](const I& bean) -> R { return (bean.*op)(args...); });
    }

private:
    template <class R, class Call>
    static R forwardTo(const std::vector<std::shared_ptr<void>>& beans, Call&& call)
    {
        if constexpr (std::is_void_v<R>) {
            for (const auto& bean : beans)
                call(*static_cast<I*>(bean.get()));
        } else {
            static_assert(std::is_default_constructible_v<R>, "a forwarded result needs an empty value");
            R result{};
            for (const auto& bean : beans)
                result = call(*static_cast<I*>(bean.get()));
            return result;
        }
    }
};

// Names one registry interface in a template argument, so that the proxy factory of that
// interface is found next to it.
template <class I>
struct BeanKey
{};

} // namespace orvane

// Declares the proxy class of a registry interface. Use it in the interface's namespace,
// after both classes.
#define ORV_BEAN_PROXY(Interface, ProxyClass)                                                                \
    [[maybe_unused]] inline std::shared_ptr<::orvane::BeanProxyOf<Interface>> makeBeanProxy(                 \
        ::orvane::BeanKey<Interface>)                                                                        \
    {                                                                                                        \
        return std::make_shared<ProxyClass>();                                                               \
    }
