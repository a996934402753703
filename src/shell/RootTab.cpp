/*
 * Converts root tabs to and from their raw texts through one array, where a tab's number is its
 * index.
 */
#include "shell/RootTab.h"

#include <array>

namespace orvane::roottab {

namespace {
// The order must follow the numbers of RootTab: "live" at index 6 belongs to RootTab(6).
constexpr std::array<const char*, 10> rawValues{"home",     "star", "account", "history", "search",
                                                "download", "live", "setting", "drive",   "web"};
} // namespace

QString rawValue(RootTab tab)
{
    return QString::fromLatin1(rawValues[std::size_t(tab)]);
}

std::optional<RootTab> fromRawValue(const QString& text)
{
    for (std::size_t i = 0; i < rawValues.size(); ++i) {
        if (text == QLatin1String(rawValues[i]))
            return RootTab(i);
    }
    return std::nullopt;
}

} // namespace orvane::roottab
