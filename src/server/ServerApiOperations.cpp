/*
 * Builds the fixed tables that say, for each server call, which verb and path it uses and where
 * its arguments go. One builder fills all three tables from a route choice, so calls that don't
 * differ between servers are written once. Each table is made on first use and then handed out by
 * reference. For Jellyfin, a version text picks between two tables, and a version that can't be
 * read picks the current routes.
 */
#include "server/ServerApiOperations.h"

#include <QStringList>

namespace orvane {

namespace {

// The sets differ in two places: emby alone removes a favourite by POST, and jellyfinCurrent alone
// takes the user out of the path of the user's own lists. jellyfinBefore109 therefore shares
// Emby's paths apart from that removal.
enum class Routes
{
    emby,
    jellyfinBefore109,
    jellyfinCurrent,
};

ServerApiOperations makeOperations(Routes routes)
{
    // Each braced name in a path has a path parameter of the same name in that call's list, so a
    // placeholder renamed in one must be renamed in the other.
    const auto verb = [](const char* name, const char* path) {
        return MethodMetadata(QLatin1String(name), {QLatin1String(path)});
    };
    const auto header = [](const char* name, const char* value) {
        return MethodMetadata(QStringLiteral("StaticHeader"), {QLatin1String(name), QLatin1String(value)});
    };
    const ParameterDeclaration userInPath{QStringLiteral("userId"),
                                          ParamAnnotation::path(QStringLiteral("userId"))};
    // For calls whose path leaves the user out on every server; the key here is "UserId", while
    // the current Jellyfin lists send "userId".
    const ParameterDeclaration userInQuery{QStringLiteral("userId"),
                                           ParamAnnotation::query(QStringLiteral("UserId"))};
    const ParameterDeclaration item{QStringLiteral("itemId"),
                                    ParamAnnotation::path(QStringLiteral("itemId"))};
    const ParameterDeclaration series{QStringLiteral("seriesId"),
                                      ParamAnnotation::path(QStringLiteral("seriesId"))};
    const ParameterDeclaration params{QStringLiteral("params"), ParamAnnotation::queryMap()};
    const ParameterDeclaration body{QStringLiteral("body"), ParamAnnotation::body()};
    const ParameterDeclaration state{QStringLiteral("state"), ParamAnnotation::path(QStringLiteral("state"))};

    // The user's own lists and favourites: below the user, or (current Jellyfin) at routes
    // that name the user in the query.
    const bool current = routes == Routes::jellyfinCurrent;
    // The user stays first in the parameter lists in both cases, so the tables differ in where the
    // id is sent and not in the order of the arguments.
    const ParameterDeclaration user =
        current
            ? ParameterDeclaration{QStringLiteral("userId"), ParamAnnotation::query(QStringLiteral("userId"))}
            : userInPath;
    // For "/Users/{userId}/Views" and "/UserViews", the current set gets the second path and the
    // two others the first. The method is the same for both.
    const auto own = [&](const char* method, const char* belowUser, const char* currentPath) {
        return verb(method, current ? currentPath : belowUser);
    };
    MethodMetadata removeFavorite =
        own("DELETE", "/Users/{userId}/FavoriteItems/{itemId}", "/UserFavoriteItems/{itemId}");
    // The DELETE chosen above stays for both Jellyfin sets. The replacement names the same two
    // path parameters, so the one {user, item} list below fits either form.
    if (routes == Routes::emby)
        removeFavorite = verb("POST", "/Users/{userId}/FavoriteItems/{itemId}/Delete");

    // Designated initialisers must follow the order in which the struct declares its members. The
    // number of parameters in an entry equals the N of its ApiOperation<N>, so adding one means
    // changing the header too.
    return ServerApiOperations{
        .publicInfo = {QStringLiteral("publicInfo"), {verb("GET", "/System/Info/Public")}},
        .login = {QStringLiteral("login"),
                  {verb("POST", "/Users/authenticatebyname"),
                   header("Content-Type", "application/json; charset=UTF-8")},
                  {body}},
        .getAlbums = {QStringLiteral("getAlbums"),
                      {own("GET", "/Users/{userId}/Views", "/UserViews")},
                      {user, params}},
        .markFavorite = {QStringLiteral("markFavorite"),
                         {own("POST", "/Users/{userId}/FavoriteItems/{itemId}",
                              "/UserFavoriteItems/{itemId}")},
                         {user, item}},
        .removeFavorite = {QStringLiteral("removeFavorite"), {removeFavorite}, {user, item}},
        .getResume = {QStringLiteral("getResume"),
                      {own("GET", "/Users/{userId}/Items/Resume", "/UserItems/Resume")},
                      {user, params}},
        .getMedias = {QStringLiteral("getMedias"),
                      {own("GET", "/Users/{userId}/Items", "/Items")},
                      {user, params}},
        .searchMedia = {QStringLiteral("searchMedia"), {verb("GET", "/Items")}, {userInQuery, params}},
        .getAlbumLatestMedias = {QStringLiteral("getAlbumLatestMedias"),
                                 {own("GET", "/Users/{userId}/Items/Latest", "/Items/Latest")},
                                 {user, params}},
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

// The local static is initialised once even when several threads call first, and the reference
// stays valid after the call.
const ServerApiOperations& ServerApiOperations::emby()
{
    static const ServerApiOperations operations = makeOperations(Routes::emby);
    return operations;
}

const ServerApiOperations& ServerApiOperations::jellyfin()
{
    static const ServerApiOperations operations = makeOperations(Routes::jellyfinBefore109);
    return operations;
}

const ServerApiOperations& ServerApiOperations::jellyfinCurrent()
{
    static const ServerApiOperations operations = makeOperations(Routes::jellyfinCurrent);
    return operations;
}

// "10.8.13" gives major 10 and minor 8, so true. "10.10.3" gives minor 10, compared as a number
// and not as text, so false. "11" has a single part and ends early with false.
bool ServerApiOperations::isBeforeCurrentJellyfin(const std::optional<QString>& serverVersion)
{
    if (!serverVersion)
        return false;
    const QStringList parts = serverVersion->trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts[0].toInt(&majorOk);
    // "10.9.0-rc1" and the like: the minor number is what leads the second part.
    qsizetype digits = 0;
    // Stops at the first character that isn't a digit, so "8-rc1" is read as 8. Without a leading
    // digit the text handed to toInt is empty, the conversion fails and the answer is false.
    while (digits < parts[1].size() && parts[1][digits].isDigit())
        ++digits;
    const int minor = parts[1].left(digits).toInt(&minorOk);
    if (!majorOk || !minorOk)
        return false;
    return major < 10 || (major == 10 && minor < 9);
}

const ServerApiOperations& ServerApiOperations::jellyfinFor(const std::optional<QString>& serverVersion)
{
    return isBeforeCurrentJellyfin(serverVersion) ? jellyfin() : jellyfinCurrent();
}

} // namespace orvane
