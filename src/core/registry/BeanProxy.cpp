/*
 * Keeps the mutex-guarded slot list that forward() in BeanProxyOf reads through liveBeans(), which
 * hands out a snapshot of strong references for the calls to run on.
 */
#include "core/registry/BeanProxy.h"

#include <algorithm>

namespace orvane {

BeanProxy::~BeanProxy() = default;

std::size_t BeanProxy::count() const
{
    std::lock_guard lock(mutex_);
    return beans_.size();
}

void BeanProxy::appendBean(std::shared_ptr<void> bean)
{
    const void* address = bean.get();
    std::lock_guard lock(mutex_);
    beans_.push_back(Slot{std::move(bean), address});
}

void BeanProxy::removeBean(const void* bean)
{
    std::lock_guard lock(mutex_);
    if (beans_.empty())
        return;
    const auto match = std::find_if(beans_.begin(), beans_.end(), [bean](const Slot& slot) {
        // A new object can reuse a dead one's address, so a slot whose object is gone must not
        // match.
        return slot.address == bean && !slot.bean.expired();
    });
    if (match != beans_.end())
        match->bean.reset();
    // The reset above makes the matched slot expired too, so one pass drops it with the dead ones.
    std::erase_if(beans_, [](const Slot& slot) { return slot.bean.expired(); });
}

std::vector<std::shared_ptr<void>> BeanProxy::liveBeans() const
{
    // Declared before the lock so that the strong references outlive it.
    std::vector<std::shared_ptr<void>> live;
    std::lock_guard lock(mutex_);
    live.reserve(beans_.size());
    for (const auto& slot : beans_) {
        if (auto bean = slot.bean.lock())
            live.push_back(std::move(bean));
    }
    return live;
}

} // namespace orvane
