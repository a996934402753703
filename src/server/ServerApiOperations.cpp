#include "server/ServerApiOperations.h"

namespace orvane {

namespace {

enum class FavoriteRemoval
{
    PostToDelete,
    DeleteVerb
};

ServerApiOperations makeOperations(const QString& prefix, FavoriteRemoval removal)
{
    const auto verb = [&prefix](const char* name, const char* path) {
        return MethodMetadata(QLatin1String(name), {prefix + QLatin1String(path)});
    };
    const auto header = [](const char* name, const char* value) {
        return MethodMetadata(QStringLiteral("StaticHeader"), {QLatin1String(name), QLatin1String(value)});
    };
    const ParameterDeclaration userInPath{QStringLiteral("userId"),
                                          ParamAnnotation::path(QStringLiteral("userId"))};
    const ParameterDeclaration userInQuery{QStringLiteral("userId"),
                                           ParamAnnotation::query(QStringLiteral("UserId"))};
    const ParameterDeclaration item{QStringLiteral("itemId"),
                                    ParamAnnotation::path(QStringLiteral("itemId"))};
    const ParameterDeclaration series{QStringLiteral("seriesId"),
                                      ParamAnnotation::path(QStringLiteral("seriesId"))};
    const ParameterDeclaration params{QStringLiteral("params"), ParamAnnotation::queryMap()};
    const ParameterDeclaration body{QStringLiteral("body"), ParamAnnotation::body()};
    const ParameterDeclaration state{QStringLiteral("state"), ParamAnnotation::path(QStringLiteral("state"))};

    const MethodMetadata removeFavorite = removal == FavoriteRemoval::PostToDelete
                                              ? verb("POST", "/Users/{userId}/FavoriteItems/{itemId}/Delete")
                                              : verb("DELETE", "/Users/{userId}/FavoriteItems/{itemId}");

    return ServerApiOperations{
        .login = {QStringLiteral("login"),
                  {verb("POST", "/Users/authenticatebyname"),
                   header("Content-Type", "application/json; charset=UTF-8")},
                  {body}},
        .getAlbums = {QStringLiteral("getAlbums"),
                      {verb("GET", "/Users/{userId}/Views")},
                      {userInPath, params}},
        .markFavorite = {QStringLiteral("markFavorite"),
                         {verb("POST", "/Users/{userId}/FavoriteItems/{itemId}")},
                         {userInPath, item}},
        .removeFavorite = {QStringLiteral("removeFavorite"), {removeFavorite}, {userInPath, item}},
        .getResume = {QStringLiteral("getResume"),
                      {verb("GET", "/Users/{userId}/Items/Resume")},
                      {userInPath, params}},
        .getMedias = {QStringLiteral("getMedias"),
                      {verb("GET", "/Users/{userId}/Items")},
                      {userInPath, params}},
        .searchMedia = {QStringLiteral("searchMedia"), {verb("GET", "/Items")}, {userInQuery, params}},
        .getAlbumLatestMedias = {QStringLiteral("getAlbumLatestMedias"),
                                 {verb("GET", "/Users/{userId}/Items/Latest")},
                                 {userInPath, params}},
        .getSeasonsWithSeriesId = {QStringLiteral("getSeasonsWithSeriesId"),
                                   {verb("GET", "/Shows/{seriesId}/Seasons")},
                                   {series, params}},
        .getEpisodesWithSeriesId = {QStringLiteral("getEpisodesWithSeriesId"),
                                    {verb("GET", "/Shows/{seriesId}/Episodes")},
                                    {userInQuery, series, params}},
        .getSimilarMediasWithId = {QStringLiteral("getSimilarMediasWithId"),
                                   {verb("GET", "/Items/{itemId}/Similar")},
                                   {item, params}},
        .getRecommendations = {QStringLiteral("getRecommendations"),
                               {verb("GET", "/Items")},
                               {userInQuery, params}},
        .getMediaPlayback = {QStringLiteral("getMediaPlayback"),
                             {verb("POST", "/Items/{itemId}/PlaybackInfo"),
                              header("Content-Type", "application/json")},
                             {item, params, body}},
        .reportStart = {QStringLiteral("tracePlay"),
                        {verb("POST", "/Sessions/Playing"), header("Content-Type", "application/json")},
                        {body}},
        .tracePlay = {QStringLiteral("tracePlay"),
                      {verb("POST", "/Sessions/Playing/{state}"), header("Content-Type", "application/json")},
                      {state, body}},
        .stopActiveEncodings = {QStringLiteral("stopActiveEncodings"),
                                {verb("DELETE", "/Videos/ActiveEncodings")},
                                {params}},
    };
}

} // namespace

const ServerApiOperations& ServerApiOperations::emby()
{
    static const ServerApiOperations operations =
        makeOperations(QStringLiteral("/emby"), FavoriteRemoval::PostToDelete);
    return operations;
}

const ServerApiOperations& ServerApiOperations::jellyfin()
{
    static const ServerApiOperations operations = makeOperations(QString(), FavoriteRemoval::DeleteVerb);
    return operations;
}

} // namespace orvane
