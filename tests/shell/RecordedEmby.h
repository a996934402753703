#pragma once

#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include "../model/ServerFixtures.h"
#include "core/database/DataManager.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "server/ServerApiCompat.h"

#include <memory>

namespace orvane::test {

// Answers a signed-in viewer's home requests on `emby` with the recorded Emby answers.
inline void serveRecordedEmby(FixtureHttpServer& emby)
{
    const QByteArray items = serverFixture("emby-items.json");
    emby.on("GET", "/emby/Users/u1/Views",
            FixtureHttpServer::Response::json(serverFixture("emby-views.json")));
    emby.on("GET", "/emby/Users/u1/Items/Latest",
            FixtureHttpServer::Response::json(serverFixture("emby-latest.json")));
    emby.on("GET", "/emby/Users/u1/Items/Resume", FixtureHttpServer::Response::json(items));
    emby.on("GET", "/emby/Users/u1/Items", FixtureHttpServer::Response::json(items));
    emby.on("GET", "/emby/Items", FixtureHttpServer::Response::json(items));
}

// A site manager over `data` holding one signed-in Emby site at `address`, current, whose
// facade is the real Emby client; null when the site could not be stored.
inline std::unique_ptr<SiteManager> realEmbySite(DataManager& data, const QString& address)
{
    auto sites = std::make_unique<SiteManager>(
        data, UserDefaults::standard(), [](SiteModel::SiteType kind, const QMap<QString, QString>& params) {
            return std::shared_ptr<IApiCompat>(makeServerApiCompat(kind, params));
        });
    ORVXSiteModel session;
    session.type = "emby";
    session.accessToken = "t0k";
    session.user = ORVXSiteUserModel{.id = "u1", .username = "viewer"};
    session.server.emplace();
    session.server->url(address);
    bool stored = false;
    sites->addSite("Emby", address, "viewer", SiteModel::SiteType::emby, session,
                   [&](bool saved) { stored = saved; });
    if (!waitUntil([&] { return stored; }))
        return nullptr;
    return sites;
}

} // namespace orvane::test
