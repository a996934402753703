/*
 * Represents sets of device kinds as bit masks that can be built and tested at compile time. Each
 * kind owns one bit, so the set operations are single bitwise steps on the raw value, and `|`, `&`
 * and `^` forward to the named methods. Callers test a set against `current`, which is fixed to
 * the TV here.
 */
#pragma once

#include "shell/ORVXDeviceType.h"

#include <QtGlobal>

#include <initializer_list>

namespace orvane {

// A set of device kinds, as bits of a signed 64-bit number (bit 0 unused). Device-dependent
// modifiers apply only when the set they are given contains `current`.
class DeviceOptions
{
public:
    using RawValue = qint64;

    static const DeviceOptions phone;
    static const DeviceOptions pad;
    static const DeviceOptions mac;
    static const DeviceOptions tv;
    // The device this program runs on.
    static const DeviceOptions current;

    constexpr DeviceOptions() = default;
    // Bits are taken as given, without masking to the four known kinds. Being explicit, it keeps a
    // plain number from silently turning into a set.
    constexpr explicit DeviceOptions(RawValue rawValue)
        : rawValue_(rawValue)
    {}
    // A list of members is their union.
    constexpr DeviceOptions(std::initializer_list<DeviceOptions> members)
    {
        for (const DeviceOptions member : members)
            rawValue_ |= member.rawValue_;
    }

    // The member of one device kind.
    static constexpr DeviceOptions of(ORVXDeviceType type);

    constexpr RawValue rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(DeviceOptions member) const
    {
        // Every bit of `member` must be present: the set 18 (phone and tv) contains 16 but not 20,
        // whose bit 4 is missing. An empty member is contained in every set.
        return (rawValue_ & member.rawValue_) == member.rawValue_;
    }
    constexpr bool isSubset(DeviceOptions other) const { return other.contains(*this); }
    constexpr bool isDisjoint(DeviceOptions other) const { return (rawValue_ & other.rawValue_) == 0; }

    constexpr DeviceOptions unite(DeviceOptions other) const
    {
        return DeviceOptions(rawValue_ | other.rawValue_);
    }
    constexpr DeviceOptions intersection(DeviceOptions other) const
    {
        return DeviceOptions(rawValue_ & other.rawValue_);
    }
    constexpr DeviceOptions symmetricDifference(DeviceOptions other) const
    {
        return DeviceOptions(rawValue_ ^ other.rawValue_);
    }

    // Whether the member was new.
    constexpr bool insert(DeviceOptions member)
    {
        // Tested before the merge, which would make it always true. A partly present member counts
        // as new: inserting 6 into 2 returns true.
        const bool inserted = !contains(member);
        rawValue_ |= member.rawValue_;
        return inserted;
    }
    // Whether anything of the member was there.
    constexpr bool remove(DeviceOptions member)
    {
        // One shared bit is enough, unlike in insert(): removing 6 from 2 returns true and leaves
        // 0.
        const bool removed = !isDisjoint(member);
        rawValue_ &= ~member.rawValue_;
        return removed;
    }
    constexpr void update(DeviceOptions member) { rawValue_ |= member.rawValue_; }

    constexpr DeviceOptions operator|(DeviceOptions other) const { return unite(other); }
    constexpr DeviceOptions operator&(DeviceOptions other) const { return intersection(other); }
    constexpr DeviceOptions operator^(DeviceOptions other) const { return symmetricDifference(other); }
    constexpr bool operator==(const DeviceOptions&) const = default;

private:
    RawValue rawValue_ = 0;
};

// Defined after the class because a constexpr object needs its complete type.
inline constexpr DeviceOptions DeviceOptions::phone(RawValue(2));
inline constexpr DeviceOptions DeviceOptions::pad(RawValue(4));
inline constexpr DeviceOptions DeviceOptions::mac(RawValue(8));
inline constexpr DeviceOptions DeviceOptions::tv(RawValue(16));
inline constexpr DeviceOptions DeviceOptions::current = DeviceOptions::tv;

constexpr DeviceOptions DeviceOptions::of(ORVXDeviceType type)
{
    switch (type) {
    case ORVXDeviceType::phone:
        return phone;
    case ORVXDeviceType::pad:
        return pad;
    case ORVXDeviceType::mac:
        return mac;
    case ORVXDeviceType::tv:
        return tv;
    }
    // Reached only by a value outside the four kinds. The result is the empty set, which
    // contains() finds in every set.
    return {};
}

} // namespace orvane
