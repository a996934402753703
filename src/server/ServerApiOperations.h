#pragma once

#include "restiva/ApiOperation.h"

#include <QString>

#include <optional>

namespace orvane {

// The fourteen calls of the media-server conversation as data, and the public facts a server
// gives before sign-in. Both server kinds share the table; they differ in how a favourite is
// removed and, for newer Jellyfin servers, in the routes of the user's own lists. Paths are
// relative to the executor's base address, which holds Emby's "/emby" (see
// EmbyService::baseAddress).
struct ServerApiOperations
{
    ApiOperation<0> publicInfo;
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

    // Emby: a favourite is removed by POST to ".../Delete".
    static const ServerApiOperations& emby();
    // Jellyfin before 10.9: the user's lists below "/Users/{userId}"; that server has no
    // ".../Delete" route and removes a favourite with DELETE on the favourite's own address.
    static const ServerApiOperations& jellyfin();
    // Jellyfin from 10.9 on, which serves the routes below "/Users/{userId}" only for older
    // clients: "/UserViews", "/Items", "/UserItems/Resume", "/Items/Latest" and
    // "/UserFavoriteItems/{itemId}", each naming the user in the query item "userId".
    static const ServerApiOperations& jellyfinCurrent();
    // The Jellyfin routes for a server of this version ("10.8.13"): the current ones unless
    // the version names a release before 10.9. An unknown version (none, the empty text,
    // one that does not read as numbers) counts as current.
    static const ServerApiOperations& jellyfinFor(const std::optional<QString>& serverVersion);
    static bool isBeforeCurrentJellyfin(const std::optional<QString>& serverVersion);
};

} // namespace orvane
