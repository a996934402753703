#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orvane {

// One episode of an anime the comment service found.
struct DanDanEpisode
{
    // What the comment download asks for.
    qint64 episodeId = 0;
    std::optional<QString> episodeTitle;

    friend bool operator==(const DanDanEpisode&, const DanDanEpisode&) = default;
};

} // namespace orvane
