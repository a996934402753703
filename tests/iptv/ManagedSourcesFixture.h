#pragma once

#include "IPTVStoreFixture.h"

#include "core/RunTask.h"
#include "core/platform/Log.h"
#include "iptv/IPTVService.h"
#include "support/FixtureHttpServer.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane::test {

// A real IPTV service over a store file of its own, with playlists served on 127.0.0.1:
// sources are added as the app adds them, and what was saved is read back from the file.
class ManagedSourcesFixture : public IPTVStoreFixture
{
protected:
    using Response = FixtureHttpServer::Response;

    void SetUp() override
    {
        IPTVStoreFixture::SetUp();
        NetworkUtility::FetchOptions options;
        // Failed attempts are retried at once; the waits are the download's own tests'.
        options.sleep = [](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<void> { co_return; };
        options.requestTimeout = std::chrono::seconds(5);
        service = std::make_shared<IPTVService>(*manager, options);
    }

    // An extended M3U playlist of these channels, each "name" or "name|group" (a channel's
    // category is its group).
    static QByteArray playlistOf(const QStringList& channels)
    {
        QByteArray text = "#EXTM3U\n";
        for (const QString& entry : channels) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            QByteArray attributes;
            if (parts.size() > 1)
                attributes += " group-title=\"" + parts[1].toUtf8() + '"';
            text += "#EXTINF:-1" + attributes + "," + parts[0].toUtf8() + "\nhttp://127.0.0.1/live/" +
                    QUrl::toPercentEncoding(parts[0]) + "\n";
        }
        return text;
    }

    static QStringList numbered(const QString& prefix, int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(prefix + QString::number(i));
        return names;
    }

    QString serve(const QByteArray& path, const QByteArray& body)
    {
        server.on("GET", path, Response::make(200, body, "audio/x-mpegurl"));
        return address(path);
    }

    void goneAt(const QByteArray& path) { server.on("GET", path, Response::make(404, "gone")); }

    QString address(const QByteArray& path) const { return server.url(QString::fromUtf8(path)).toString(); }

    // Adds a source through the service, its playlist served at `path`.
    void addSource(const QString& name, const QByteArray& path, const QStringList& channels)
    {
        const auto added = runTask(service->addDataSource(name, serve(path, playlistOf(channels))));
        ASSERT_TRUE(added.value) << name.toStdString();
    }

    QVariant stored(const QString& column, const QString& name)
    {
        return probe().value(
            QStringLiteral(R"(SELECT "%1" FROM "IPTVDataSource" WHERE "name" = ?)").arg(column), {name});
    }

    qint64 storedChannelsOf(const QString& name)
    {
        return probe()
            .value(QStringLiteral(R"(SELECT COUNT(*) FROM "IPTVChannel" WHERE "dataSource" = )"
                                  R"((SELECT "pk" FROM "IPTVDataSource" WHERE "name" = ?))"),
                   {name})
            .toLongLong();
    }

    FixtureHttpServer server;
    std::shared_ptr<IPTVService> service;
    log::CaptureSink logs;
};

} // namespace orvane::test
