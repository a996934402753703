#pragma once

// A series on a loopback Emby server, its seasons' episodes listed in one of the shapes
// servers list in, and the app's own client of it held to limits the test sets.

#include "support/FixtureHttpServer.h"

#include "server/ServerApiCompat.h"

#include <QUrlQuery>

#include <limits>
#include <mutex>

namespace orvane::test {

class SeriesServer
{
public:
    enum class Shape
    {
        // Exactly the episodes asked for.
        honest,
        // Fifty pages' worth from the start, whatever the limit.
        longerThanAsked,
        // The whole season from its first episode, whatever the start and the limit.
        wholeSeasonEveryAnswer,
        // At most half the episodes asked for: the server's own page size.
        ownPageSize,
        // The second page comes without its item list.
        pageWithoutItems,
        // Episodes carry no id.
        withoutIds,
    };

    static constexpr qint64 endless = std::numeric_limits<qint64>::max();
    static constexpr qint64 largestCount = 2'147'483'647;

    struct Script
    {
        Shape shape = Shape::honest;
        // Episodes of each season, and the TotalRecordCount of every answer.
        qint64 episodes = 0;
        qint64 count = 0;
        // Seasons of the series: se1, se2, ...
        qint64 seasons = 1;
    };

    SeriesServer()
    {
        server_.on("GET", seasonsPath, [this](const FixtureHttpServer::Request&) { return seasonList(); });
        server_.on("GET", episodesPath,
                   [this](const FixtureHttpServer::Request& request) { return episodePage(request); });
    }

    static constexpr const char* seasonsPath = "/emby/Shows/tv/Seasons";
    static constexpr const char* episodesPath = "/emby/Shows/tv/Episodes";

    void script(const Script& script)
    {
        std::lock_guard lock(mutex_);
        script_ = script;
        server_.clearRequests();
    }

    std::shared_ptr<ServerApiCompat> client(const ListingLimits& limits) const
    {
        auto made = makeServerApiCompat(
            SiteModel::SiteType::emby,
            {{"url", server_.url().toString().chopped(1)}, {"uid", "u1"}, {"token", "t"}});
        made->setListingLimits(limits);
        return made;
    }

    qsizetype episodeRequests() const { return server_.requestsTo(episodesPath).size(); }
    // The seasons whose episodes were asked for.
    QStringList seasonsAsked() const
    {
        QStringList asked;
        for (const auto& request : server_.requestsTo(episodesPath)) {
            const QString season = request.urlQuery().queryItemValue("SeasonId");
            if (!asked.contains(season))
                asked.append(season);
        }
        return asked;
    }

private:
    FixtureHttpServer::Response seasonList() const
    {
        std::lock_guard lock(mutex_);
        QByteArray list = R"({"Items":[)";
        for (qint64 k = 1; k <= script_.seasons; ++k) {
            const QByteArray number = QByteArray::number(k);
            list += (k > 1 ? "," : "") + QByteArray(R"({"Id":"se)") + number +
                    R"(","Type":"Season","SeriesId":"tv","Name":"Season )" + number + R"("})";
        }
        return FixtureHttpServer::Response::json(list + R"(],"TotalRecordCount":)" +
                                                 QByteArray::number(script_.seasons) + "}");
    }

    FixtureHttpServer::Response episodePage(const FixtureHttpServer::Request& request) const
    {
        const QUrlQuery query = request.urlQuery();
        const QByteArray season = query.queryItemValue("SeasonId").toUtf8();
        const qint64 start = query.queryItemValue("StartIndex").toLongLong();
        const qint64 limit = query.queryItemValue("Limit").toLongLong();
        Script script;
        {
            std::lock_guard lock(mutex_);
            script = script_;
        }
        const QByteArray count = R"("TotalRecordCount":)" + QByteArray::number(script.count);
        qint64 first = start;
        qint64 items = limit;
        switch (script.shape) {
        case Shape::longerThanAsked:
            items = 50 * limit;
            break;
        case Shape::wholeSeasonEveryAnswer:
            first = 0;
            items = script.episodes;
            break;
        case Shape::ownPageSize:
            items = limit / 2;
            break;
        case Shape::pageWithoutItems:
            if (start == limit)
                return FixtureHttpServer::Response::json("{" + count + "}");
            break;
        case Shape::honest:
        case Shape::withoutIds:
            break;
        }
        items = std::clamp<qint64>(script.episodes - first, 0, items);
        QByteArray page = R"({"Items":[)";
        for (qint64 k = 0; k < items; ++k) {
            const QByteArray name = "e" + QByteArray::number(first + k);
            const QByteArray id = script.shape == Shape::withoutIds
                                      ? QByteArray()
                                      : R"("Id":")" + season + "-" + name + R"(",)";
            page += (k ? "," : "") + ("{" + id + R"("Type":"Episode","SeriesId":"tv","SeasonId":")") +
                    season + R"(","Name":")" + name + R"("})";
        }
        return FixtureHttpServer::Response::json(page + "]," + count + "}");
    }

    mutable std::mutex mutex_;
    Script script_;
    FixtureHttpServer server_;
};

// Whether `items` are named e0, e1, ... in order.
inline bool namedInOrder(const QList<ORVXMediaModel>& items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].title != "e" + QString::number(i))
            return false;
    }
    return true;
}

} // namespace orvane::test
