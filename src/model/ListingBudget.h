#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <mutex>

namespace orvane {

// The items one page keeps of a server's lists: a library of 20,000 films and a season of
// 7,250 episodes load whole.
inline constexpr qint64 listedItemsCap = 50'000;

// What the listings of one page may gather from a server, all of them together: a page that
// joins many lists (a series and every one of its seasons) holds no more than one list may.
struct ListingLimits
{
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Answers seldom take more than this per item they list (every listing field, a long
    // overview); a listing that reads far more is being sent what it did not ask for.
    static constexpr qint64 bytesPerItem = 8 * 1024;

    qint64 maxItems = listedItemsCap;
    // Answer bytes read in all, proportional to the items.
    qint64 maxBytes = maxItems * bytesPerItem;
    // From the first request to the last: a slow or generous server is not read for minutes.
    std::chrono::milliseconds deadline = std::chrono::seconds(60);
    // Items asked of each page.
    qsizetype pageSize = 100;
    // Seasons a series page takes.
    qsizetype maxSeasons = 200;
    // Where the deadline is measured; the steady clock when not given.
    Clock clock;

    // The defaults held to `items`, the byte bound with them.
    static ListingLimits forItems(qint64 items)
    {
        ListingLimits limits;
        limits.maxItems = items;
        limits.maxBytes = items * bytesPerItem;
        return limits;
    }
};

// The share of the limits a page has left, drawn on by every listing it starts; the deadline
// runs from its making. Any thread.
class ListingBudget
{
public:
    explicit ListingBudget(ListingLimits limits = {});

    const ListingLimits& limits() const { return limits_; }

    // How many of `offered` items may still be kept: all, the ones left, or none.
    qint64 takeItems(qint64 offered);
    // Items kept before that a listing dropped after all (the same item twice).
    void giveBack(qint64 items);
    // Counts answer bytes read; false once they are past the bound.
    bool takeBytes(qint64 bytes);
    bool expired() const;
    // Ends the time now: a deadline's timer may fire a little before the clock says it passed,
    // and what it abandoned is then not asked again.
    void expire();
    // The bytes are past their bound or the deadline has passed: nothing more is asked.
    bool spent() const;
    // The time left before the deadline, none when it has passed.
    std::chrono::milliseconds remaining() const;
    qint64 itemsLeft() const;
    // Answer bytes that may still be read; none once they are past the bound.
    qint64 bytesLeft() const;

private:
    std::chrono::steady_clock::time_point now() const;

    const ListingLimits limits_;
    const std::chrono::steady_clock::time_point started_;
    mutable std::mutex mutex_;
    qint64 items_ = 0;
    qint64 bytes_ = 0;
    bool expired_ = false;
};

} // namespace orvane
