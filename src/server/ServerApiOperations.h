#pragma once

#include "restiva/ApiOperation.h"

#include <QString>

namespace orvane {

// The fourteen calls of the media-server conversation as data. Both server kinds share the
// table; they differ only in the path prefix and in how a favourite is removed.
struct ServerApiOperations
{
    ApiOperation<1> login;
    ApiOperation<2> getAlbums;
    ApiOperation<2> markFavorite;
    ApiOperation<2> removeFavorite;
    ApiOperation<2> getResume;
    ApiOperation<2> getMedias;
    ApiOperation<2> searchMedia;
    ApiOperation<2> getAlbumLatestMedias;
    ApiOperation<2> getSeasonsWithSeriesId;
    ApiOperation<3> getEpisodesWithSeriesId;
    ApiOperation<2> getSimilarMediasWithId;
    ApiOperation<2> getRecommendations;
    ApiOperation<3> getMediaPlayback;
    // The start report goes to "/Sessions/Playing" itself; progress and stop below it.
    ApiOperation<1> reportStart;
    ApiOperation<2> tracePlay;
    // Ends the server's transcoding job of a play session ("DeviceId" and "PlaySessionId").
    ApiOperation<1> stopActiveEncodings;

    // Emby: every path under "/emby"; a favourite is removed by POST to ".../Delete".
    static const ServerApiOperations& emby();
    // Jellyfin: no prefix; that server has no ".../Delete" route and removes a favourite with
    // DELETE on the favourite's own address.
    static const ServerApiOperations& jellyfin();
};

} // namespace orvane
