#pragma once

#include "danmaku/DanDanEpisode.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace orvane {

// One anime the comment service's episode search found.
struct DanDanAnime
{
    qint64 animeId = 0;
    std::optional<QString> animeTitle;
    // The service's type code; "tvseries" marks a series.
    std::optional<QString> type;
    std::optional<QString> typeDescription;
    // In the answer's order.
    std::optional<QList<DanDanEpisode>> episodes;

    friend bool operator==(const DanDanAnime&, const DanDanAnime&) = default;
};

} // namespace orvane
