#pragma once

#include "danmaku/DanDanAnime.h"
#include "danmaku/DanDanEpisode.h"

#include <QVariantList>
#include <QVariantMap>

namespace orvane {

// The comment service's records as QML sees them: a map with a key per field that has a
// value (an absent title has no key), and back.
QVariantMap toVariantMap(const DanDanEpisode& episode);
QVariantMap toVariantMap(const DanDanAnime& anime);
DanDanEpisode episodeFromVariantMap(const QVariantMap& map);
DanDanAnime animeFromVariantMap(const QVariantMap& map);

} // namespace orvane
