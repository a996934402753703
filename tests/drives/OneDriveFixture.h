/*
 * Lets OneDrive tests run against a local server that answers both sign-in and file requests, with
 * a fixed clock in place of the system's. endpoints() ties the hosts object to the code under
 * test, since its clock and save callbacks read and write members here, while drive() and client()
 * supply a record and an API object built on it. Those callbacks capture a plain this, so the
 * hosts object has to outlive whatever was given its endpoints.
 */
#pragma once

#include "Await.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "drives/DriveActions.h"
#include "drives/ORVXOneDriveApi.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace orvane::test {

// Reads the recorded-shape answers of the identity and Graph hosts.
inline QByteArray oneDriveFixture(const QString& name)
{
    // A file that cannot be opened yields an empty array, not a test failure, so a wrong path
    // surfaces later as an empty reply body.
    QFile file(qEnvironmentVariable("ORVANE_TEST_DATA") + "/onedrive/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QMap<QString, QString> formOf(const QByteArray& body)
{
    QMap<QString, QString> form;
    // A repeated key keeps its last value, because insert overwrites.
    for (const auto& [key, value] : QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        form.insert(key, value);
    return form;
}

// Takes the sign-in reply as the add-drive dialog's view model would.
class RecordingOneDriveAction : public ORVXOneDriveAction
{
public:
    void onedriveReadyUpdate(const QVariantMap& dictionary) override { replies.append(dictionary); }
    QList<QVariantMap> replies;
};

// One fixture server plays the identity host and the Graph host; the clock stands still
// until a test moves it.
class OneDriveHosts
{
public:
    static constexpr qint64 nowSeconds = 1'800'000'000;
    static constexpr const char* tokenPath = "/common/oauth2/v2.0/token";

    OneDriveEndpoints endpoints()
    {
        OneDriveEndpoints endpoints;
        endpoints.clientId = QStringLiteral("0d1f2e3c-4b5a-4697-8899-aabbccddeeff");
        endpoints.identity = server.url("/");
        endpoints.graph = server.url("/");
        endpoints.allowPlainHttpOnLoopback = true;
        // Reads the member at each call, so changing now also moves the clock of clients made
        // earlier.
        endpoints.now = [this] { return now; };
        endpoints.saveRenewed = [this](const std::shared_ptr<OneDrive>&) { ++saves; };
        return endpoints;
    }

    // By default the token has 3000 seconds left on the standing clock, which puts its expiry at
    // 1'800'003'000.
    std::shared_ptr<OneDrive> drive(qint64 expiresAt = nowSeconds + 3000)
    {
        return std::make_shared<OneDrive>(OneDriveAuth{
            .refresh_token = QStringLiteral("old-refresh-secret"),
            .scope = QStringLiteral("Files.ReadWrite offline_access"),
            .ext_expires_in = 3599,
            .token_type = QStringLiteral("Bearer"),
            .expires_in = 3599,
            .access_token = QStringLiteral("old-access-secret"),
            .expires_at = expiresAt,
        });
    }

    std::shared_ptr<ORVXOneDriveApi> client(std::shared_ptr<OneDrive> record)
    {
        return std::make_shared<ORVXOneDriveApi>(std::move(record), endpoints());
    }

    // The log holds none of the secrets a sign-in or refresh handles.
    void expectNoSecretLogged(const QStringList& more = {}) const
    {
        const QString logged = log.entries().join('\n');
        for (const QString& secret :
             QStringList{"old-refresh-secret", "old-access-secret", "fixture-access-token",
                         "fixture-refresh-token", "tempauth"} +
                 more)
            EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
    }

    // The extra 900 ms expose rounding: truncated to seconds the clock reads 1'800'000'000,
    // rounded it would read 1'800'000'001.
    QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds, Qt::UTC).addMSecs(900);
    int saves = 0;
    FixtureHttpServer server;
    log::CaptureSink log;
};

class OneDriveFixture : public ::testing::Test, public OneDriveHosts
{};

} // namespace orvane::test
