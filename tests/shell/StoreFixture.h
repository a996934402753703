/*
 * Builds the object graph that a page-data store needs and takes it down again after each test.
 * SetUp opens the database in a temporary folder and puts the cache on top; the site manager
 * follows on first use, and makeStore joins them into a ViewStore. addSite files a scripted facade
 * under its address, where the factory given to the site manager finds it again by the "url"
 * parameter, so site requests end at the script. The free functions make records with predictable
 * ids and reduce lists to those ids for comparison.
 */
#pragma once

// A page-data store over a temporary shared store, a real site manager and scripted facades
// (one per server address), with helpers to make media records.

#include "ScriptedFacade.h"
#include "core/RunTask.h"
#include "support/MediaIds.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/KVStorage.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace orvane::test {

inline ORVXMediaModel media(const QString& id, const QString& type = QStringLiteral("Movie"))
{
    ORVXMediaModel item;
    item.id = id;
    item.title = QStringLiteral("Title ") + id;
    item.type = type;
    return item;
}

inline MediaList medias(const QStringList& ids)
{
    MediaList list;
    for (const QString& id : ids)
        list.append(media(id));
    return list;
}

inline QList<QStringList> idsOf(const QList<MediaList>& lists)
{
    QList<QStringList> ids;
    for (const MediaList& list : lists)
        ids.append(idsOf(list));
    return ids;
}

// The type is handed over as given, so std::nullopt makes a library without a type.
inline ORVXAlbumModel library(const QString& id, std::optional<QString> type)
{
    ORVXAlbumModel album;
    album.id = id;
    album.title = QStringLiteral("Library ") + id;
    album.type = std::move(type);
    return album;
}

// An album without an id appears as "?", so it still counts in a comparison and is not silently
// skipped.
inline QStringList idsOf(const QList<ORVXAlbumModel>& albums)
{
    QStringList ids;
    for (const ORVXAlbumModel& album : albums)
        ids.append(album.id.value_or(QStringLiteral("?")));
    return ids;
}

class StoreFixture : public ::testing::Test
{
protected:
    // The ASSERTs are fatal, and after a fatal failure here googletest does not run the test body,
    // so tests may use data and cache unchecked.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        data = DataManager::open(storePath());
        ASSERT_TRUE(data);
        cache = std::make_unique<CacheManager>(*data);
    }

    // The store goes before the site manager it was made with. The bean container is shared by the
    // whole process, so what is registered there has to be removed or the next test would find it.
    void TearDown() override
    {
        store.reset();
        sites.reset();
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        BeanContainer::shared().removeAllBeans<KVStorage>();
    }

    QString storePath() const { return folder.filePath(QStringLiteral("shared.sqlite")); }

    SiteManager& siteManager()
    {
        if (!sites) {
            sites = std::make_unique<SiteManager>(
                *data, UserDefaults::standard(),
                [this](SiteModel::SiteType,
                       const QMap<QString, QString>& params) -> std::shared_ptr<IApiCompat> {
                    // An address that no addSite call registered gives a null facade.
                    return facades.value(params.value(QStringLiteral("url")));
                });
        }
        return *sites;
    }

    // A stored Emby site at the address, answered by a new scripted facade; the first site
    // added becomes current.
    std::shared_ptr<ScriptedFacade> addSite(const QString& address, QString* id = nullptr)
    {
        auto facade = std::make_shared<ScriptedFacade>();
        // Registered before the site is added, so the factory finds the facade whenever the site
        // manager asks for it.
        facades.insert(address, facade);
        ORVXSiteModel session;
        session.type = QStringLiteral("emby");
        session.accessToken = QStringLiteral("token");
        session.user = ORVXSiteUserModel{.id = QStringLiteral("u1"), .username = QStringLiteral("viewer")};
        session.server.emplace();
        session.server->url(address);
        bool stored = false;
        const auto site =
            siteManager().addSite(QStringLiteral("Site"), address, QStringLiteral("viewer"),
                                  SiteModel::SiteType::emby, session, [&](bool saved) { stored = saved; });
        // The callback writes to a local of this call, so the wait has to come before the return.
        EXPECT_TRUE(waitUntil([&] { return stored; }));
        if (id)
            *id = site->id;
        return facade;
    }

    // The fixture owns one store at a time: another call destroys the previous one, and references
    // to it end there.
    ViewStore& makeStore(std::shared_ptr<ApiDef::IRatingApi> rating = nullptr)
    {
        store = std::make_unique<ViewStore>(ViewStore::Dependencies{
            .cache = *cache,
            .siteManager = siteManager(),
            .rating = std::move(rating),
            .isLoggedIn = true,
        });
        return *store;
    }

    // Members are destroyed in reverse order, so the folder is deleted after the cache and the
    // database inside it are gone.
    QTemporaryDir folder;
    std::unique_ptr<DataManager> data;
    std::unique_ptr<CacheManager> cache;
    QMap<QString, std::shared_ptr<ScriptedFacade>> facades;
    std::unique_ptr<SiteManager> sites;
    std::unique_ptr<ViewStore> store;
};

} // namespace orvane::test
