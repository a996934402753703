#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The identifiers of the root tabs; `download` and `web` are never shown as tabs.
enum class RootTab
{
    home,
    star,
    account,
    history,
    search,
    download,
    live,
    setting,
    drive,
    web,
};

namespace roottab {
QString rawValue(RootTab tab);
// Exact match of a raw text; nothing for any other text.
std::optional<RootTab> fromRawValue(const QString& rawValue);
} // namespace roottab

} // namespace orvane
