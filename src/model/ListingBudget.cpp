/*
 * Keeps the running count of items and bytes that listings draw from one shared allowance,
 * together with a deadline. The mutex guards the counters and the expired flag; the limits and
 * start time are constant and are read without it.
 */
#include "model/ListingBudget.h"

#include <algorithm>

namespace orvane {

ListingBudget::ListingBudget(ListingLimits limits)
    : limits_(std::move(limits))
    , started_(now())
{}

std::chrono::steady_clock::time_point ListingBudget::now() const
{
    return limits_.clock ? limits_.clock() : std::chrono::steady_clock::now();
}

qint64 ListingBudget::takeItems(qint64 offered)
{
    std::lock_guard lock(mutex_);
    // With a limit of 100 and 90 already taken, an offer of 25 yields 10; a negative offer yields
    // 0.
    const qint64 taken = std::clamp<qint64>(limits_.maxItems - items_, 0, std::max<qint64>(offered, 0));
    items_ += taken;
    return taken;
}

void ListingBudget::giveBack(qint64 items)
{
    std::lock_guard lock(mutex_);
    items_ = std::max<qint64>(items_ - std::max<qint64>(items, 0), 0);
}

bool ListingBudget::takeBytes(qint64 bytes)
{
    std::lock_guard lock(mutex_);
    // Bytes are counted even when they pass the bound, so later calls keep answering false and
    // spent() turns true.
    bytes_ += std::max<qint64>(bytes, 0);
    return bytes_ <= limits_.maxBytes;
}

bool ListingBudget::expired() const
{
    {
        std::lock_guard lock(mutex_);
        if (expired_)
            return true;
    }
    return remaining() <= std::chrono::milliseconds(0);
}

void ListingBudget::expire()
{
    std::lock_guard lock(mutex_);
    expired_ = true;
}

bool ListingBudget::spent() const
{
    {
        // The lock must end with this block, because expired() takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (bytes_ > limits_.maxBytes)
            return true;
    }
    return expired();
}

std::chrono::milliseconds ListingBudget::remaining() const
{
    // The cast cuts off fractions, so less than one millisecond left already counts as expired.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(started_ + limits_.deadline - now());
    return std::max(left, std::chrono::milliseconds(0));
}

qint64 ListingBudget::itemsLeft() const
{
    std::lock_guard lock(mutex_);
    return limits_.maxItems - items_;
}

qint64 ListingBudget::bytesLeft() const
{
    std::lock_guard lock(mutex_);
    return std::max<qint64>(limits_.maxBytes - bytes_, 0);
}

} // namespace orvane
