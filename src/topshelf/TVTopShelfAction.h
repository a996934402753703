#pragma once

#include <QUrl>

#include <nlohmann/json.hpp>

namespace orvane {

// What choosing a shelf item does: open the URL, one of the application's own links.
struct TVTopShelfAction
{
    QUrl url;

    // The URL in its encoded form, as `orvane <link>` takes it.
    nlohmann::ordered_json toJson() const;
};

} // namespace orvane
