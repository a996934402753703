#pragma once

#include "model/ORVXEmbyPageable.h"

#include <type_traits>

namespace orvane {

// Page access for callers that hold a page without working with its record type. Only
// pages of libraries and of items carry records and a count such callers ask for; the
// other pages answer as if there were none.
class ORVXEmbyPageableHelper
{
public:
    template <ORVXEmbyPageableRecord T>
    static std::optional<ORVXEmbyPageable<T>> fromType(const std::optional<QByteArray>& json)
    {
        return decodePageable<T>(json);
    }

    template <ORVXEmbyPageableRecord T>
    static std::optional<QList<T>> arrayWithType(const std::optional<QByteArray>& json)
    {
        return decodeArray<T>(json);
    }

    template <typename T>
    static std::optional<QList<T>> items(const ORVXEmbyPageable<T>* page)
    {
        if constexpr (listsRecords<T>) {
            if (page)
                return page->items;
        }
        return std::nullopt;
    }

    // -1 when the page holds no count.
    template <typename T>
    static qint64 count(const ORVXEmbyPageable<T>* page)
    {
        if constexpr (listsRecords<T>) {
            if (page)
                return page->totalCount.value_or(-1);
        }
        return -1;
    }

private:
    template <typename T>
    static constexpr bool listsRecords =
        std::is_same_v<T, ORVXEmbyAlbumModel> || std::is_same_v<T, ORVXEmbyMediaModel>;
};

} // namespace orvane
