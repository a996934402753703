// The image loader's managers at a loopback image server: the User-Agent they send, the
// disk cache they share and the bound of what a picture may take.

#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include "core/net/ReplyGuard.h"

#include "shell/ImageNetworkFactory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

QByteArray fetch(QNetworkAccessManager& manager, const QUrl& url, bool* fromCache = nullptr)
{
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    if (fromCache)
        *fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    return reply->readAll();
}

TEST(ImageNetworkFactory, SendsTheUserAgentAndServesRepeatsFromTheSharedDiskCache)
{
    QTemporaryDir folder;
    FixtureHttpServer images;
    // Answered as artwork servers answer: with a validator and a lifetime.
    images.on("GET", "/poster.jpg",
              FixtureHttpServer::Response::make(200, QByteArray(4096, 'p'), "image/jpeg")
                  .withHeader("Cache-Control", "public, max-age=31536000")
                  .withHeader("Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"));
    ImageNetworkFactory factory(folder.filePath("images"));
    factory.setUserAgent("Orvane/1.0 (test)");

    QObject owner;
    QNetworkAccessManager* first = factory.create(&owner);
    QNetworkAccessManager* second = factory.create(&owner);
    bool cached = true;
    EXPECT_EQ(fetch(*first, images.url("/poster.jpg"), &cached).size(), 4096);
    EXPECT_FALSE(cached);
    ASSERT_EQ(images.requestCount(), 1);
    EXPECT_EQ(images.requests()[0].header("User-Agent"), "Orvane/1.0 (test)");

    // Another manager (another loading thread) finds the copy the first one stored.
    EXPECT_EQ(fetch(*second, images.url("/poster.jpg"), &cached).size(), 4096);
    EXPECT_TRUE(cached);
    EXPECT_EQ(images.requestCount(), 1);
    EXPECT_FALSE(QDir(folder.filePath("images")).isEmpty());
}

TEST(ImageNetworkFactory, AUserAgentThatWouldSplitTheHeaderIsNotSent)
{
    FixtureHttpServer images;
    images.serveBytes("/a.jpg", "a", "image/jpeg");
    QTemporaryDir folder;
    ImageNetworkFactory factory(folder.filePath("images"));
    factory.setUserAgent("Orvane\r\nX-Injected: 1");
    QObject owner;
    fetch(*factory.create(&owner), images.url("/a.jpg"));
    ASSERT_EQ(images.requestCount(), 1);
    EXPECT_FALSE(images.requests()[0].hasHeader("X-Injected"));
    EXPECT_FALSE(images.requests()[0].header("User-Agent").contains("Orvane"));
}

} // namespace

// A picture server that sends without end: the picture's reply is cut off at the picture bound
// (Qt Quick would otherwise read it whole), its connection closed, and nothing is cached.
TEST(ImageNetworkFactory, APictureWithoutEndIsCutOffAtItsBound)
{
    QTemporaryDir folder;
    EndlessServer endless(EndlessServer::Mode::bodyWithoutLength);
    ImageNetworkFactory factory(folder.filePath("images"));
    QObject owner;
    QNetworkAccessManager* manager = factory.create(&owner);

    const PeakGrowth peak;
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(endless.url("/poster.jpg"))));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(60)));
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    EXPECT_TRUE(waitUntil([&] { return endless.allClosedByClient(); }));
    EXPECT_LT(peak.bytes(), answerPeakAllowed(net::pictureAnswerLimits.maxBytes));
    EXPECT_EQ(net::pictureAnswerLimits.maxBytes, 32 * 1024 * 1024);
}
