/*
 * Answers the HTTP requests of a media client from a generated library, in the manner of an Emby
 * or Jellyfin server, and adds a comment search and a live playlist. The constructor sets up
 * httplib, and route() ties each address to a method; after that come bind(), then serve(), which
 * blocks, and stop() from another thread. A typical handler checks the request with admit(), asks
 * the library for copies and lets json_ shape the answer. Handlers run at the same time on
 * httplib's threads, so the last routes seen and the printed lines each have a mutex.
 */
#include "DemoServer.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <QVersionNumber>

#include <httplib.h>

#include <cstdio>

namespace orvane::demo {

namespace {

using Json = DemoJson::Json;

// The servers read query names in any letter case.
QString parameter(const httplib::Request& request, const char* name)
{
    // Walks all parameters, because the map's own lookup would tell letter cases apart. An absent
    // parameter gives a null string, which admit() takes as "no user named"; one that is present
    // but empty does not count as absent there.
    for (const auto& [key, value] : request.params) {
        if (QString::fromStdString(key).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromStdString(value);
    }
    return QString();
}

QStringList listParameter(const httplib::Request& request, const char* name)
{
    // Empty parts are dropped: "Movie,,Series" gives two entries, and an absent parameter gives an
    // empty list.
    return parameter(request, name).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The fallback also replaces text that is not wholly a number, such as "12abc", and numbers too
// large for an int.
int numberParameter(const httplib::Request& request, const char* name, int fallback)
{
    bool ok = false;
    const int value = parameter(request, name).toInt(&ok);
    return ok ? value : fallback;
}

QString header(const httplib::Request& request, const char* name)
{
    return QString::fromStdString(request.get_header_value(name));
}

// Index 0 is the whole path, and the groups of the route's pattern start at 1. An optional group
// that took no part gives an empty string.
QString match(const httplib::Request& request, size_t index)
{
    return index < request.matches.size() ? QString::fromStdString(request.matches[index].str()) : QString();
}

void sendJson(httplib::Response& response, const Json& json)
{
    response.set_content(json.dump(), "application/json; charset=utf-8");
}

void refuse(httplib::Response& response, int status, const char* message)
{
    response.status = status;
    response.set_content(message, "text/plain; charset=utf-8");
}

std::optional<Json> jsonBody(const httplib::Request& request)
{
    // With exceptions turned off, a parse error comes back as a discarded value. Arrays and bare
    // values are turned away too, so callers can look up members at once.
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    return body;
}

// A member that is absent or not a string gives a null string, so a wrong type in a client's body
// does not throw.
QString textMember(const Json& json, const char* name)
{
    const auto found = json.find(name);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                     : QString();
}

} // namespace

// The token is made anew for each server object, so a client has to sign in again after a restart.
// json_ and comments_ are built from other members, which must therefore be declared before them
// in the class.
DemoServer::DemoServer(DemoLibrary& library, QList<DemoClip> clips, Options options)
    : library_(library)
    , clips_(std::move(clips))
    , options_(std::move(options))
    , token_(QUuid::createUuid().toString(QUuid::Id128))
    , json_(library_, clips_)
    , comments_(library_)
    , server_(std::make_unique<httplib::Server>())
{
    // The app keeps several connections open and the player streams on another: one thread
    // each, so that no request waits for an idle connection to time out.
    server_->new_task_queue = [] { return new httplib::ThreadPool(48); };
    // Set high so that a busy client's connection is not closed after a handful of requests.
    server_->set_keep_alive_max_count(100000);
    // An idle connection holds its thread until it times out, and stopping waits for every
    // thread: a short time-out keeps stopping quick.
    server_->set_keep_alive_timeout(2);
    // Runs before the routes are tried. "Handled" ends the request here; otherwise it goes on to
    // the handlers set up by route().
    server_->set_pre_routing_handler([this](const Request& request, Response& response) {
        return answerWithoutEnd(request, response) ? httplib::Server::HandlerResponse::Handled
                                                   : httplib::Server::HandlerResponse::Unhandled;
    });
    route();
}

DemoServer::~DemoServer() = default;

// Port 0 lets the system choose, and the chosen port is returned; any other port is returned as
// given. Nothing is returned if binding fails, and serve() must not be called then.
std::optional<int> DemoServer::bind(const QString& host, int port)
{
    if (port == 0) {
        const int chosen = server_->bind_to_any_port(host.toStdString());
        return chosen > 0 ? std::optional<int>(chosen) : std::nullopt;
    }
    return server_->bind_to_port(host.toStdString(), port) ? std::optional<int>(port) : std::nullopt;
}

// Blocks the calling thread until stop() is called from another one. Needs a successful bind()
// first.
bool DemoServer::serve()
{
    return server_->listen_after_bind();
}

// The flag has to be set before the server is stopped: the provider in answerWithoutEnd() reads it
// before each piece, and without it a client that keeps reading would hold its thread for good.
void DemoServer::stop()
{
    // An answer without end stops too; stopping waits for it.
    stopping_ = true;
    server_->stop();
}

// Returns false to leave the request to the routes. With the option on, it takes GET paths that
// contain "Items" or "Views" in exactly this spelling, such as "/UserViews" or
// "/Users/7/Items/Latest"; "/Items/7/Images/Primary" is left out, so pictures still work.
bool DemoServer::answerWithoutEnd(const Request& request, Response& response)
{
    const QString path = QString::fromStdString(request.path);
    const bool list = path.contains(QLatin1String("Items")) || path.contains(QLatin1String("Views"));
    if (!options_.endlessLists || request.method != "GET" || !list ||
        path.contains(QLatin1String("/Images/")))
        return false;
    print(QStringLiteral("endless answer: ") + path);
    // Built once for each answer, at least 64 KB long, so that one call of the provider sends many
    // entries.
    const std::string piece = [] {
        std::string text = "{\"Items\":[";
        while (text.size() < 64 * 1024)
            text += "{\"Name\":\"endless\",\"Type\":\"Movie\"},";
        return text;
    }();
    // Given as bytes, so that the server does not compress it: what the client then takes is
    // the answer's own length, not what a few compressed bytes grow into.
    response.set_chunked_content_provider(
        "application/octet-stream",
        [this, piece](size_t, httplib::DataSink& sink) {
            // The provider never reports that it is done. It ends when it returns false: on
            // stopping, or when the write fails because the client has gone. The piece is captured
            // by value, since this method has long returned by then.
            return !stopping_ && sink.write(piece.data(), piece.size());
        },
        // Once the client has closed the connection (or the server stops).
        [this, path](bool) { print(QStringLiteral("endless answer closed: ") + path); });
    return true;
}

// The lock keeps lines from different threads whole. The flush brings each line out at once, even
// when the output goes to a pipe or a file.
void DemoServer::print(const QString& line)
{
    std::lock_guard lock(printMutex_);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Accepts the token from any of the places clients put it: two headers of their own, the query, or
// the Token field of an authorization header. "api_key" and "ApiKey" are both asked for because
// parameter() ignores letter case but not the underscore.
bool DemoServer::authorized(const Request& request) const
{
    const QString token = token_;
    if (header(request, "X-Emby-Token") == token || header(request, "X-MediaBrowser-Token") == token ||
        parameter(request, "api_key") == token || parameter(request, "ApiKey") == token)
        return true;
    // Jellyfin's MediaBrowser scheme: ..., Token="<token>"
    static const QRegularExpression scheme(QStringLiteral(R"re(\bToken="([^"]*)")re"));
    // Both headers are tried in turn, so a first one with another token does not hide a valid
    // second one.
    for (const char* name : {"Authorization", "X-Emby-Authorization"}) {
        const QRegularExpressionMatch found = scheme.match(header(request, name));
        if (found.hasMatch() && found.captured(1) == token)
            return true;
    }
    return false;
}

// On false the refusal is already written to the response, and the caller just returns. The token
// is checked first, so 401 wins over 404. A null userId means that the request names no user; any
// other value must be the library's user.
bool DemoServer::admit(const Request& request, Response& response, const QString& userId) const
{
    if (!authorized(request)) {
        refuse(response, 401, "Access token is invalid or expired.");
        return false;
    }
    if (!userId.isNull() && userId != library_.userId()) {
        refuse(response, 404, "User not found");
        return false;
    }
    return true;
}

// Prints only when the client moves from one set of routes to the other, so the output shows which
// set it uses without a line for each request.
void DemoServer::noteRoutes(RouteSet routes)
{
    {
        // Comparing and storing under one lock lets just one of several simultaneous requests
        // announce a change. The block ends before print(), which takes a lock of its own.
        std::lock_guard lock(routesMutex_);
        if (routes == lastRoutes_)
            return;
        lastRoutes_ = routes;
    }
    print(routes == RouteSet::current ? QStringLiteral("routes: current (the user in the query)")
                                      : QStringLiteral("routes: below /Users/{id}"));
}

// Each pattern is a regular expression for the whole path, and [^/]+ stops at a slash:
// "/Users/7/Items" does not take "/Users/7/Items/Latest", so these routes do not depend on their
// order. The handlers keep "this", so the object must stay alive as long as the server runs.
void DemoServer::route()
{
    // Emby answers below "/emby" (and at the root); Jellyfin only at the root.
    const bool jellyfin = library_.kind() == ServerKind::jellyfin;
    // The group does not capture, so match(q, 1) is the first id with or without the prefix.
    const std::string p = jellyfin ? "" : "(?:/emby)?";
    httplib::Server& s = *server_;

    s.Get(p + "/System/Info/Public", [this](const Request&, Response& r) { publicInfo(r); });
    s.Post(p + "/Users/[Aa]uthenticate[Bb]y[Nn]ame", [this](const Request& q, Response& r) { signIn(q, r); });
    s.Get(p + "/Users/([^/]+)/Views", [this](const Request& q, Response& r) {
        noteRoutes(RouteSet::belowUser);
        if (admit(q, r, match(q, 1)))
            sendJson(r, json_.views());
    });
    s.Get(p + "/Users/([^/]+)/Items/Resume", [this](const Request& q, Response& r) {
        noteRoutes(RouteSet::belowUser);
        resume(q, r, match(q, 1));
    });
    s.Get(p + "/Users/([^/]+)/Items/Latest", [this](const Request& q, Response& r) {
        noteRoutes(RouteSet::belowUser);
        latest(q, r, match(q, 1));
    });
    s.Get(p + "/Users/([^/]+)/Items", [this](const Request& q, Response& r) {
        noteRoutes(RouteSet::belowUser);
        items(q, r, match(q, 1));
    });
    // The user may be named in the query here, or left out; items() allows for both.
    s.Get(p + "/Items", [this](const Request& q, Response& r) { items(q, r, parameter(q, "UserId")); });
    using Reader = httplib::ContentReader;
    // Compared number by number: 10.10.3 is above 10.9, although it would sort below it as text.
    // The routes follow the version that publicInfo() reports, so setting an older one, such as
    // 10.8.13, leaves these out.
    if (jellyfin && QVersionNumber::fromString(version()) >= QVersionNumber(10, 9)) {
        // The routes Jellyfin 10.9 added, naming the user in the query; it still answers the
        // ones below "/Users/{id}" for older clients.
        s.Get("/UserViews", [this](const Request& q, Response& r) {
            noteRoutes(RouteSet::current);
            if (admit(q, r, parameter(q, "userId")))
                sendJson(r, json_.views());
        });
        s.Get("/UserItems/Resume", [this](const Request& q, Response& r) {
            noteRoutes(RouteSet::current);
            resume(q, r, parameter(q, "userId"));
        });
        s.Get("/Items/Latest", [this](const Request& q, Response& r) {
            noteRoutes(RouteSet::current);
            latest(q, r, parameter(q, "userId"));
        });
        s.Post("/UserFavoriteItems/([^/]+)", [this](const Request& q, Response& r, const Reader&) {
            noteRoutes(RouteSet::current);
            favorite(q, r, parameter(q, "userId"), match(q, 1), true);
        });
        s.Delete("/UserFavoriteItems/([^/]+)", [this](const Request& q, Response& r, const Reader&) {
            noteRoutes(RouteSet::current);
            favorite(q, r, parameter(q, "userId"), match(q, 1), false);
        });
        s.Get("/UserImage",
              [this](const Request& q, Response& r) { userImage(q, r, parameter(q, "userId")); });
    }
    s.Get(p + "/Shows/([^/]+)/Seasons",
          [this](const Request& q, Response& r) { seasons(q, r, match(q, 1)); });
    s.Get(p + "/Shows/([^/]+)/Episodes",
          [this](const Request& q, Response& r) { episodes(q, r, match(q, 1)); });
    s.Get(p + "/Items/([^/]+)/Similar",
          [this](const Request& q, Response& r) { similar(q, r, match(q, 1)); });
    s.Post(p + "/Items/([^/]+)/PlaybackInfo",
           [this](const Request& q, Response& r) { playbackInfo(q, r, match(q, 1)); });
    // Favourites carry no body, and clients send them without a length: these handlers never
    // read one, so the library does not wait for a body that does not come.
    s.Post(p + "/Users/([^/]+)/FavoriteItems/([^/]+)/Delete",
           [this](const Request& q, Response& r, const Reader&) {
               favorite(q, r, match(q, 1), match(q, 2), false);
           });
    s.Post(p + "/Users/([^/]+)/FavoriteItems/([^/]+)", [this](const Request& q, Response& r, const Reader&) {
        favorite(q, r, match(q, 1), match(q, 2), true);
    });
    s.Delete(p + "/Users/([^/]+)/FavoriteItems/([^/]+)",
             [this](const Request& q, Response& r, const Reader&) {
                 favorite(q, r, match(q, 1), match(q, 2), false);
             });
    // The last part is optional: "/Sessions/Playing" alone reports a start and gives report() an
    // empty state, while "/Sessions/Playing/Progress" gives "Progress".
    s.Post(p + "/Sessions/Playing(?:/(\\w*))?",
           [this](const Request& q, Response& r) { report(q, r, match(q, 1)); });
    // The file extension is accepted and ignored; the id alone decides what is sent.
    s.Get(p + "/[Vv]ideos/([^/]+)/(?:stream|original)(?:\\.\\w+)?",
          [this](const Request& q, Response& r) { stream(q, r, match(q, 1)); });
    s.Delete(p + "/[Vv]ideos/[Aa]ctive[Ee]ncodings",
             [this](const Request& q, Response& r, const httplib::ContentReader&) { stopEncodings(q, r); });
    // An image index, as in "/Images/Backdrop/0", is accepted but not passed on: every index gives
    // the same picture.
    s.Get(p + "/Items/([^/]+)/Images/(\\w+)(?:/\\d+)?",
          [this](const Request& q, Response& r) { itemImage(q, r, match(q, 1), match(q, 2)); });
    s.Get(p + "/Users/([^/]+)/Images/Primary",
          [this](const Request& q, Response& r) { userImage(q, r, match(q, 1)); });
    // The comment service, open to all like the one it stands for.
    s.Get("/api/v2/search/episodes", [this](const Request& q, Response& r) {
        sendJson(r, comments_.search(QString::fromStdString(q.get_param_value("anime"))));
    });
    // At most 18 digits, so the number always fits into 64 bits and the conversion cannot
    // overflow.
    s.Get("/api/v2/comment/(\\d{1,18})", [this](const Request& q, Response& r) {
        if (const std::optional<Json> found = comments_.comments(match(q, 1).toLongLong()))
            sendJson(r, *found);
        else
            refuse(r, 404, "No such episode");
    });
    // The live-TV playlist and its channels, beside the media server (either kind).
    s.Get("/demo/live.m3u", [this](const Request& q, Response& r) { livePlaylist(q, r); });
    s.Get("/demo/live/(\\d+)\\.\\w+", [this](const Request& q, Response& r) { liveStream(r, match(q, 1)); });
    s.Get("/demo/logo/(\\d+)\\.png", [this](const Request& q, Response& r) { liveLogo(q, r, match(q, 1)); });
}

// Also decides which routes exist. It is called from route() during construction, so a version
// changed later would no longer match them.
QString DemoServer::version() const
{
    if (!options_.serverVersion.isEmpty())
        return options_.serverVersion;
    return library_.kind() == ServerKind::jellyfin ? QStringLiteral("10.10.3") : QStringLiteral("4.8.10.0");
}

// Asks for no token, because clients read this before they sign in to learn what kind of server
// they have found.
void DemoServer::publicInfo(Response& response)
{
    const bool jellyfin = library_.kind() == ServerKind::jellyfin;
    sendJson(response, Json{{"LocalAddress", "http://127.0.0.1"},
                            {"ServerName", "Orvane demo"},
                            {"Version", version().toStdString()},
                            {"ProductName", jellyfin ? "Jellyfin Server" : "Emby Server"},
                            {"Id", library_.serverId().toStdString()}});
}

// Replies 400 to a body that is not a JSON object and 401 to a wrong name or password. The name is
// compared without regard to letter case, the password exactly. The answer carries the token that
// authorized() looks for later.
void DemoServer::signIn(const Request& request, Response& response)
{
    const std::optional<Json> body = jsonBody(request);
    if (!body) {
        refuse(response, 400, "The sign-in body is not a JSON object.");
        return;
    }
    const QString user = textMember(*body, "Username");
    // "Pw" wins whenever it is present, even if its value is not a string; "Password" is read only
    // without it.
    const QString password = body->contains("Pw") ? textMember(*body, "Pw") : textMember(*body, "Password");
    if (user.compare(options_.userName, Qt::CaseInsensitive) != 0 || password != options_.password) {
        print(QStringLiteral("sign-in refused for \"%1\"").arg(user));
        refuse(response, 401, "Invalid user name or password.");
        return;
    }
    static const QRegularExpression field(QStringLiteral(R"re(\b(Device|DeviceId)="([^"]*)")re"));
    QString device = header(request, "X-Emby-Device-Name");
    QString deviceId = header(request, "X-Emby-Device-Id");
    // Goes through each Device and DeviceId field of the header. A value found here replaces the
    // one from the X-Emby headers, which remain as the fallback.
    for (auto found = field.globalMatch(header(request, "Authorization")); found.hasNext();) {
        const QRegularExpressionMatch next = found.next();
        // Jellyfin reads the values URL-decoded.
        QString value = next.captured(2);
        // Plus signs become spaces before the percent decoding, so that an encoded plus survives:
        // "My+TV%2B1" gives "My TV+1".
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        (next.captured(1) == QLatin1String("Device") ? device : deviceId) =
            QUrl::fromPercentEncoding(value.toUtf8());
    }
    print(QStringLiteral("signed in: %1 on \"%2\"").arg(options_.userName, device));
    sendJson(response, json_.signIn(options_.userName, token_, device, deviceId));
}

// Turns the query into the library's terms. Absent parameters mean a recursive, ascending listing
// from the start without a limit. Values are passed on unchecked, so an unknown filter or sort
// name reaches the library as it is.
DemoLibrary::Query DemoServer::listingQuery(const Request& request) const
{
    DemoLibrary::Query query;
    query.parentId = parameter(request, "ParentId");
    // Anything but "false" counts as recursive, an absent parameter included.
    query.recursive =
        parameter(request, "Recursive").compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    query.includeItemTypes = listParameter(request, "IncludeItemTypes");
    query.mediaTypes = listParameter(request, "MediaTypes");
    query.filters = listParameter(request, "Filters");
    // The separate parameter is folded into the filters, so that the library has one place to
    // look. A value of "false" adds nothing.
    if (parameter(request, "IsFavorite").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        query.filters.append(QStringLiteral("IsFavorite"));
    query.personIds = listParameter(request, "PersonIds");
    query.searchTerm = parameter(request, "SearchTerm");
    query.sortBy = listParameter(request, "SortBy");
    // One direction for all sort keys: only the start of the text counts, so
    // "Descending,Ascending" sorts everything downwards.
    query.descending = parameter(request, "SortOrder").startsWith(QLatin1String("Desc"), Qt::CaseInsensitive);
    query.startIndex = numberParameter(request, "StartIndex", 0);
    query.limit = numberParameter(request, "Limit", -1);
    return query;
}

void DemoServer::items(const Request& request, Response& response, const QString& userId)
{
    // An empty UserId is turned into a null one here, so that admit() takes it as absent instead
    // of refusing it as an unknown user.
    if (!admit(request, response, userId.isEmpty() ? QString() : userId))
        return;
    sendJson(response, json_.page(library_.query(listingQuery(request))));
}

void DemoServer::resume(const Request& request, Response& response, const QString& userId)
{
    if (!admit(request, response, userId))
        return;
    // Starts from the ordinary listing, so the client's folder, types and limit still hold. The
    // filter is added to those asked for, while the order is replaced: last played first, whatever
    // the client wanted.
    DemoLibrary::Query query = listingQuery(request);
    query.filters.append(QStringLiteral("IsResumable"));
    query.sortBy = {QStringLiteral("DatePlayed")};
    query.descending = true;
    sendJson(response, json_.page(library_.query(query)));
}

// Without a Limit the client gets up to 16 entries. The answer is a bare list, not a page with a
// total as in items().
void DemoServer::latest(const Request& request, Response& response, const QString& userId)
{
    if (!admit(request, response, userId))
        return;
    sendJson(response, json_.list(library_.latest(parameter(request, "ParentId"),
                                                  numberParameter(request, "Limit", 16))));
}

// Like admit(), but the id must also belong to a series. The id of a film or an episode gets the
// same 404 as an unknown one.
bool DemoServer::admitSeries(const Request& request, Response& response, const QString& seriesId) const
{
    if (!admit(request, response, QString()))
        return false;
    const std::optional<DemoItem> series = library_.item(seriesId);
    if (!series || series->kind != ItemKind::series) {
        refuse(response, 404, "Series not found");
        return false;
    }
    return true;
}

void DemoServer::seasons(const Request& request, Response& response, const QString& seriesId)
{
    if (!admitSeries(request, response, seriesId))
        return;
    DemoLibrary::Query query;
    query.parentId = seriesId;
    // Only the direct children of the series; a recursive query would bring in the episodes below
    // the seasons as well.
    query.recursive = false;
    query.sortBy = {QStringLiteral("SortName")};
    sendJson(response, json_.page(library_.query(query)));
}

void DemoServer::episodes(const Request& request, Response& response, const QString& seriesId)
{
    if (!admitSeries(request, response, seriesId))
        return;
    const QString seasonId = parameter(request, "SeasonId");
    // An unknown season id gives nothing here and is no error: the query below then falls back to
    // the series.
    const std::optional<DemoItem> season = seasonId.isEmpty() ? std::nullopt : library_.item(seasonId);
    DemoLibrary::Query query;
    // A season of another series, or none, means every episode of the series.
    query.parentId = season && season->seriesId == seriesId ? seasonId : seriesId;
    // The query is recursive by default, so for a whole series it passes through the seasons; this
    // type keeps the seasons themselves out of the answer.
    query.includeItemTypes = {QStringLiteral("Episode")};
    query.sortBy = {QStringLiteral("SortName")};
    query.startIndex = numberParameter(request, "StartIndex", 0);
    query.limit = numberParameter(request, "Limit", -1);
    sendJson(response, json_.page(library_.query(query)));
}

void DemoServer::similar(const Request& request, Response& response, const QString& itemId)
{
    if (!admit(request, response, QString()))
        return;
    // No page means an unknown id and becomes a 404, while a known item without similar ones gives
    // an empty page.
    const std::optional<DemoLibrary::Page> page = library_.similar(
        itemId, listParameter(request, "IncludeItemTypes"), numberParameter(request, "Limit", 12));
    if (!page) {
        refuse(response, 404, "Item not found");
        return;
    }
    sendJson(response, json_.page(*page));
}

// Serves both adding and removing, for the old and the new routes alike. The change is made first
// and the item read afterwards for its name and length; an unknown id changes nothing and gets a
// 404.
void DemoServer::favorite(const Request& request, Response& response, const QString& userId,
                          const QString& itemId, bool favorite)
{
    if (!admit(request, response, userId))
        return;
    const std::optional<DemoUserData> data = library_.setFavorite(itemId, favorite);
    const std::optional<DemoItem> item = library_.item(itemId);
    if (!data || !item) {
        refuse(response, 404, "Item not found");
        return;
    }
    print(QStringLiteral("favourite %1: \"%2\" (%3)")
              .arg(favorite ? QStringLiteral("added") : QStringLiteral("removed"), item->name, itemId));
    sendJson(response, json_.userData(*data, itemId, item->runTimeTicks));
}

void DemoServer::playbackInfo(const Request& request, Response& response, const QString& itemId)
{
    if (!admit(request, response, QString()))
        return;
    const std::optional<DemoItem> item = library_.item(itemId);
    if (!item) {
        refuse(response, 404, "Item not found");
        return;
    }
    // A new id for each call, not stored here. Clients send it back with streams and reports,
    // where it is printed, so the lines of one playback can be matched.
    const QString session = QUuid::createUuid().toString(QUuid::Id128);
    // An item that cannot be played itself still gets a regular answer, with an empty list of
    // sources instead of an error.
    if (!item->isPlayable()) {
        sendJson(response, Json{{"MediaSources", Json::array()}, {"PlaySessionId", session.toStdString()}});
        return;
    }
    // The item holds an index into clips_, so the library must have been generated for this same
    // list of clips, in the same order.
    const DemoClip& clip = clips_.at(item->clip);
    print(QStringLiteral("playback info: \"%1\" (%2) plays %3, session %4")
              .arg(item->name, itemId, clip.fileName, session));
    sendJson(response, json_.playbackInfo(*item, clip, session));
}

// Takes start, progress and stop reports; the state comes from the address, and only "Stopped" is
// treated differently by the library. An unknown item is printed as such and still answered with
// 204, like a known one.
void DemoServer::report(const Request& request, Response& response, const QString& state)
{
    if (!admit(request, response, QString()))
        return;
    const std::optional<Json> body = jsonBody(request);
    if (!body) {
        refuse(response, 400, "The report body is not a JSON object.");
        return;
    }
    QString itemId = textMember(*body, "ItemId");
    // Reports that name only the media source are looked up by that id instead.
    if (itemId.isEmpty())
        itemId = textMember(*body, "MediaSourceId");
    const auto position = body->find("PositionTicks");
    // A position that is missing or not a whole number counts as 0, so such a report is passed on
    // as one from the beginning.
    const qint64 ticks =
        position != body->end() && position->is_number_integer() ? position->get<qint64>() : 0;
    const auto pausedMember = body->find("IsPaused");
    const bool paused =
        pausedMember != body->end() && pausedMember->is_boolean() && pausedMember->get<bool>();
    const bool stopped = state.compare(QLatin1String("Stopped"), Qt::CaseInsensitive) == 0;
    const std::optional<DemoItem> item = library_.report(itemId, ticks, stopped);
    const QString name = state.isEmpty() ? QStringLiteral("Start") : state;
    // Ticks are 100 ns, so 305,000,000 prints as 30.5 s. The negative width pads the state on the
    // right to 8 characters, the length of "Progress", which keeps the columns straight.
    print(QStringLiteral("report %1 at %2 s%3: %4, session %5")
              .arg(name, -8)
              .arg(double(ticks) / 1e7, 0, 'f', 1)
              .arg(paused ? QStringLiteral(" (paused)") : QString())
              .arg(item ? QStringLiteral("\"%1\" (%2)").arg(item->name, itemId)
                        : QStringLiteral("unknown item \"%1\"").arg(itemId))
              .arg(textMember(*body, "PlaySessionId")));
    response.status = 204;
}

void DemoServer::stream(const Request& request, Response& response, const QString& id)
{
    // The id may name an item or a media source. The line below is printed before the check, so
    // refused requests show up too.
    const std::optional<DemoItem> item = library_.playable(id);
    // One line per request: a client that opens an item twice shows as two sessions.
    print(QStringLiteral("stream %1 (session %2)%3")
              .arg(id, parameter(request, "PlaySessionId"),
                   options_.failStreams ? QStringLiteral(": refused") : QString()));
    // The failStreams option gives the same 404 as an unknown id. It does not reach the live
    // channels, which go straight to sendClip().
    if (!item || options_.failStreams) {
        refuse(response, 404, "Media not found");
        return;
    }
    sendClip(response, clips_.at(item->clip));
}

void DemoServer::sendClip(Response& response, const DemoClip& clip)
{
    // A copy of the shared pointer goes into the provider, which runs after this method has
    // returned; it keeps the bytes alive until the answer is finished.
    std::shared_ptr<const QByteArray> bytes = clip.bytes;
    response.set_header("Accept-Ranges", "bytes");
    // The library answers Range requests of a sized provider with 206 and Content-Range.
    response.set_content_provider(size_t(bytes->size()), clip.mimeType.toStdString(),
                                  [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                      // Sends at most 256 KB a call; the library calls again with
                                      // a higher offset until everything is sent. A clip of 600 KB
                                      // goes out as 256, 256 and 88 KB.
                                      const size_t chunk = std::min<size_t>(length, 256 * 1024);
                                      return sink.write(bytes->constData() + offset, chunk);
                                  });
}

namespace {

// The live channels: a name, a group and whether the playlist names a logo for it (one
// logo the server does not have, to show the placeholder).
struct LiveChannel
{
    const char* name;
    const char* group;
    enum class Logo
    {
        shown,
        none,
        // The playlist names logo 999 for such a channel, which liveLogo() refuses.
        missing,
    } logo;
};

// The position in this array is the channel's number in the playlist and in the stream and logo
// addresses, so inserting a channel renumbers those after it. The list must stay below 1000
// entries, or number 999 would have a logo.
constexpr LiveChannel liveChannels[] = {
    {"Orvane News", "News", LiveChannel::Logo::shown},
    {"World Report", "News", LiveChannel::Logo::shown},
    {"Morning Weather", "News", LiveChannel::Logo::none},
    {"Cartoon Hour", "Kids", LiveChannel::Logo::shown},
    {"Storytime", "Kids", LiveChannel::Logo::missing},
    {"Nature 4K", "Documentary", LiveChannel::Logo::shown},
    {"Ocean Life", "Documentary", LiveChannel::Logo::shown},
    {"Movie Classics", "Films", LiveChannel::Logo::shown},
    {"频道 九", "Films", LiveChannel::Logo::none},
};

} // namespace

void DemoServer::livePlaylist(const Request& request, Response& response)
{
    // Addresses are built from the name the client itself used, so they also work from another
    // machine or through a forwarded port.
    const std::string origin = "http://" + request.get_header_value("Host");
    std::string text = "#EXTM3U\n";
    int number = 0;
    for (const LiveChannel& channel : liveChannels) {
        // The channels share the clips in turn: with 4 clips, channel 5 plays clip 1. liveStream()
        // must use the same rule, or the extension in the address would not fit the clip. At least
        // one clip is needed, as the remainder by zero is undefined.
        const DemoClip& clip = clips_.at(number % clips_.size());
        // A length of -1 marks an entry without a known end, as is usual for live channels.
        text += "#EXTINF:-1 tvg-id=\"demo" + std::to_string(number) + "\" tvg-name=\"" + channel.name + "\"";
        if (channel.logo != LiveChannel::Logo::none)
            text += " tvg-logo=\"" + origin + "/demo/logo/" +
                    std::to_string(channel.logo == LiveChannel::Logo::shown ? number : 999) + ".png\"";
        text += std::string(" group-title=\"") + channel.group + "\"," + channel.name + "\n";
        text += origin + "/demo/live/" + std::to_string(number) + "." + clip.container.toStdString() + "\n";
        ++number;
    }
    print(QStringLiteral("live playlist"));
    response.set_content(text, "audio/x-mpegurl; charset=utf-8");
}

void DemoServer::liveStream(Response& response, const QString& number)
{
    const int index = number.toInt();
    // The route lets any digits through, so the number is checked against the array before it is
    // used as an index.
    if (index < 0 || index >= int(std::size(liveChannels))) {
        refuse(response, 404, "No such channel");
        return;
    }
    print(QStringLiteral("live channel %1").arg(index));
    sendClip(response, clips_.at(index % clips_.size()));
}

// Draws a logo for any channel in the array, including those for which the playlist names none or
// a missing one.
void DemoServer::liveLogo(const Request& request, Response& response, const QString& number)
{
    const int index = number.toInt();
    if (index < 0 || index >= int(std::size(liveChannels))) {
        refuse(response, 404, "No such logo");
        return;
    }
    DemoPictures::Request picture;
    picture.kind = DemoPictures::Kind::logo;
    picture.title = QString::fromUtf8(liveChannels[index].name);
    // The prefix gives the channels picture keys of their own, so each has its own cache entry.
    picture.key = QStringLiteral("live") + number;
    sendPicture(request, response, picture);
}

// Clips are sent as they are and nothing is encoded, so there is nothing to stop: the request is
// printed and confirmed.
void DemoServer::stopEncodings(const Request& request, Response& response)
{
    if (!admit(request, response, QString()))
        return;
    print(QStringLiteral("encodings stopped: device %1, session %2")
              .arg(parameter(request, "DeviceId"), parameter(request, "PlaySessionId")));
    response.status = 204;
}

// The caller sets what is shown; this adds the size and quality from the query, draws or fetches
// the picture and sends it. A size left out is 0, which sizeFor() takes as not asked for.
void DemoServer::sendPicture(const Request& request, Response& response, DemoPictures::Request picture)
{
    picture.maxWidth = numberParameter(request, "maxWidth", 0);
    picture.maxHeight = numberParameter(request, "maxHeight", 0);
    // The fill sizes count as exact ones: fillWidth=200 with fillHeight=300 gives a picture of
    // just that size. If both forms are sent, the larger number wins.
    picture.width = std::max(numberParameter(request, "width", 0), numberParameter(request, "fillWidth", 0));
    picture.height =
        std::max(numberParameter(request, "height", 0), numberParameter(request, "fillHeight", 0));
    picture.quality = numberParameter(request, "quality", 90);
    const DemoPictures::Picture drawn = pictures_.picture(picture);
    // The address names the picture's tag, so it never changes.
    response.set_header("Cache-Control", "public, max-age=31536000");
    response.set_content(drawn.bytes.constData(), size_t(drawn.bytes.size()), drawn.mimeType.constData());
}

// Looks the id up among the folders, then the people, then the items. Folders and people have a
// primary picture only; a request for another type, or for a person without an image tag, goes on
// to the items and ends in a 404 if none has that id.
void DemoServer::itemImage(const Request& request, Response& response, const QString& id, const QString& type)
{
    using Kind = DemoPictures::Kind;
    DemoPictures::Request picture;
    picture.key = id;
    const bool primary = type.compare(QLatin1String("Primary"), Qt::CaseInsensitive) == 0;
    if (const std::optional<DemoFolder> folder = library_.folder(id); folder && primary) {
        picture.kind = Kind::wide;
        picture.title = folder->name;
        sendPicture(request, response, picture);
        return;
    }
    if (const std::optional<DemoPerson> person = library_.person(id);
        person && primary && !person->imageTag.isEmpty()) {
        picture.kind = Kind::poster;
        picture.title = person->name;
        sendPicture(request, response, picture);
        return;
    }
    const std::optional<DemoItem> item = library_.item(id);
    if (!item) {
        refuse(response, 404, "Image not found");
        return;
    }
    const bool topLevel = item->kind == ItemKind::movie || item->kind == ItemKind::series;
    // A season's own name says little without its series, so both are shown.
    picture.title =
        item->kind == ItemKind::season ? item->seriesName + QStringLiteral(" · ") + item->name : item->name;
    picture.number = item->number;
    // Each item has a primary picture: wide for episodes, a poster for the rest. Backdrop, Thumb
    // and Logo exist only for films and series, so asking for a season's backdrop gives a 404.
    if (primary) {
        picture.kind = item->kind == ItemKind::episode ? Kind::wide : Kind::poster;
    } else if (topLevel && type.compare(QLatin1String("Backdrop"), Qt::CaseInsensitive) == 0) {
        picture.kind = Kind::backdrop;
    } else if (topLevel && type.compare(QLatin1String("Thumb"), Qt::CaseInsensitive) == 0) {
        picture.kind = Kind::wide;
    } else if (topLevel && type.compare(QLatin1String("Logo"), Qt::CaseInsensitive) == 0) {
        picture.kind = Kind::logo;
    } else {
        refuse(response, 404, "Image not found");
        return;
    }
    sendPicture(request, response, picture);
}

// Only the library's own user has a picture. The number stays 0, so just the name is drawn.
void DemoServer::userImage(const Request& request, Response& response, const QString& userId)
{
    if (userId != library_.userId()) {
        refuse(response, 404, "Image not found");
        return;
    }
    DemoPictures::Request picture;
    picture.kind = DemoPictures::Kind::avatar;
    picture.key = userId;
    picture.title = options_.userName;
    sendPicture(request, response, picture);
}

} // namespace orvane::demo
