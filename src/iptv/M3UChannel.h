#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class IPTVChannel;

// One playable entry of a playlist, in playlist order. An entry without an "#EXTINF" line has
// none of the optional fields.
struct M3UChannel
{
    // After the last comma of the "#EXTINF" line, trimmed; may be empty.
    QString name;
    // The address line, trimmed, otherwise as written (any scheme, or a relative path).
    QString streamUrl;
    std::optional<QString> logoUrl;
    // "group-title", as is `groupTitle`.
    std::optional<QString> category;
    std::optional<QString> tvgId;
    std::optional<QString> tvgName;
    std::optional<QString> groupTitle;

    // A new channel with a new identifier, in no store and of no source.
    std::shared_ptr<IPTVChannel> toIPTVChannel() const;

    friend bool operator==(const M3UChannel&, const M3UChannel&) = default;
};

} // namespace orvane
