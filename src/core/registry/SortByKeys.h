#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace orvane {

// Puts the items whose key is listed first, in the order of `keys`, followed by the other
// items in their own order. `keyOf` answers an item's key, or nothing to leave the item
// out of the index. When several items share a key the last of them stands for it, and
// every item equal to a placed one leaves the rest; a key listed twice places its item
// twice.
template <class T, class K, class KeyOf>
std::vector<T> sortByKeys(const std::vector<T>& items, const std::vector<K>& keys, KeyOf keyOf)
{
    std::map<K, const T*> index;
    for (const T& item : items) {
        if (const std::optional<K> key = keyOf(item))
            index[*key] = &item;
    }
    std::vector<T> rest = items;
    std::vector<T> result;
    result.reserve(items.size());
    for (const K& key : keys) {
        const auto found = index.find(key);
        if (found == index.end())
            continue;
        const T& placed = *found->second;
        result.push_back(placed);
        std::erase(rest, placed);
    }
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

} // namespace orvane
