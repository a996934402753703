/*
 * Writes one row as a JSON object, items in list order.
 */
#include "topshelf/TVTopShelfItemCollection.h"

namespace orvane {

nlohmann::ordered_json TVTopShelfItemCollection::toJson() const
{
    // Starting as an array makes an empty row "[]", not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TVTopShelfSectionedItem& item : items)
        list.push_back(item.toJson());
    return {{"title", title.toStdString()}, {"items", std::move(list)}};
}

} // namespace orvane
