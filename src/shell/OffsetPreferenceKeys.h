#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace orvane {

// Offsets that children report up the tree, one number each, combined by their key's rule
// from a start of 0.

// All children's offsets summed (the home carousel's scroll offset).
struct ViewOffsetKey
{
    static constexpr qreal defaultValue = 0;
    static void reduce(qreal& value, qreal next) { value += next; }
};

// The last child wins.
struct OffsetKey
{
    static constexpr qreal defaultValue = 0;
    static void reduce(qreal& value, qreal next) { value = next; }
};

// The last child wins.
struct PageOffsetPreferenceKey
{
    static constexpr qreal defaultValue = 0;
    static void reduce(qreal& value, qreal next) { value = next; }
};

// The value a parent sees for the children's reports, in order.
template <class Key>
qreal combinedPreference(std::initializer_list<qreal> reports)
{
    qreal value = Key::defaultValue;
    for (const qreal next : reports)
        Key::reduce(value, next);
    return value;
}

} // namespace orvane
