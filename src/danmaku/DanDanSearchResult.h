#pragma once

#include "danmaku/DanDanAnime.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace orvane {

// The comment service's answer to an episode search.
struct DanDanSearchResult
{
    bool hasMore = false;
    std::optional<QList<DanDanAnime>> animes;

    friend bool operator==(const DanDanSearchResult&, const DanDanSearchResult&) = default;

    // Nothing unless `body` is a JSON object with every required key, of the right type, in
    // every record it holds; unknown keys are ignored and null reads as absent.
    static std::optional<DanDanSearchResult> decode(QByteArrayView body);
};

} // namespace orvane
