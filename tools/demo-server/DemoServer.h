#pragma once

#include "DemoClips.h"
#include "DemoComments.h"
#include "DemoJson.h"
#include "DemoLibrary.h"
#include "DemoPictures.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace orvane::demo {

// Answers the requests of the media-server client about one generated library, as a server
// of the library's kind would: sign-in, libraries, listings, favourites, playback
// information and reports, pictures and streams with byte ranges, and the comment service's
// episode search and comments for its series. Each playback report and
// favourite change is printed as one line.
class DemoServer
{
public:
    struct Options
    {
        QString userName;
        QString password;
        // What "/System/Info/Public" gives as "Version"; the kind's own default when empty.
        QString serverVersion;
        // Every stream request is answered 404, to try how a client takes a failed open.
        bool failStreams = false;
        // Every request for a list of the user's libraries or items is answered 200 with a
        // body that has no length and never ends, to try how a client bounds its answers.
        bool endlessLists = false;
    };

    DemoServer(DemoLibrary& library, QList<DemoClip> clips, Options options);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Binds to the address (0 picks a free port); the port, or nothing when binding failed.
    std::optional<int> bind(const QString& host, int port);
    // Serves until stop(); false when serving failed.
    bool serve();
    // From any thread.
    void stop();

    // Prints one line at once, whole even when threads print together.
    void print(const QString& line);

private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    // Which routes a client asks for the user's lists on: those below "/Users/{id}", or
    // those newer Jellyfin servers add ("/UserViews", "/UserItems/Resume", ...).
    enum class RouteSet
    {
        none,
        belowUser,
        current,
    };

    void route();
    // Prints the route set when a client changes to it.
    void noteRoutes(RouteSet routes);
    bool authorized(const Request& request) const;
    // Answers 401 or 404 and false when the request is not signed in or names another user.
    bool admit(const Request& request, Response& response, const QString& userId) const;
    // admit(), and 404 and false for anything but a series.
    bool admitSeries(const Request& request, Response& response, const QString& seriesId) const;
    DemoLibrary::Query listingQuery(const Request& request) const;

    void signIn(const Request& request, Response& response);
    // The version the server gives: the option's, or one of the kind's current releases.
    QString version() const;
    void publicInfo(Response& response);
    void items(const Request& request, Response& response, const QString& userId);
    void resume(const Request& request, Response& response, const QString& userId);
    void latest(const Request& request, Response& response, const QString& userId);
    void seasons(const Request& request, Response& response, const QString& seriesId);
    void episodes(const Request& request, Response& response, const QString& seriesId);
    void similar(const Request& request, Response& response, const QString& itemId);
    void favorite(const Request& request, Response& response, const QString& userId, const QString& itemId,
                  bool favorite);
    void playbackInfo(const Request& request, Response& response, const QString& itemId);
    void report(const Request& request, Response& response, const QString& state);
    void stream(const Request& request, Response& response, const QString& id);
    void sendClip(Response& response, const DemoClip& clip);
    // The live-TV playlist of the demo: its channels play the clips.
    void livePlaylist(const Request& request, Response& response);
    void liveStream(Response& response, const QString& number);
    void liveLogo(const Request& request, Response& response, const QString& number);
    void stopEncodings(const Request& request, Response& response);
    void itemImage(const Request& request, Response& response, const QString& id, const QString& type);
    void userImage(const Request& request, Response& response, const QString& userId);
    void sendPicture(const Request& request, Response& response, DemoPictures::Request picture);
    // Answers a list request without end (Options::endlessLists); false for other requests.
    bool answerWithoutEnd(const Request& request, Response& response);

    DemoLibrary& library_;
    const QList<DemoClip> clips_;
    const Options options_;
    const QString token_;
    DemoJson json_;
    DemoComments comments_;
    DemoPictures pictures_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> stopping_ = false;
    std::mutex printMutex_;
    std::mutex routesMutex_;
    RouteSet lastRoutes_ = RouteSet::none;
};

} // namespace orvane::demo
