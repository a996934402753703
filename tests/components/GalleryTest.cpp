/*
 * Builds one 1920 by 1080 scene with the cards, ratings, backgrounds and message view, fills it
 * with sample data and saves a picture. A local HTTP server supplies three generated posters,
 * which reach the scene through an image network factory with a fresh cache. The scene is created
 * empty; items are then set from C++, by object name or through aliases on the root. The picture
 * is taken only after the posters have been requested, loaded and faded in, and it is not compared
 * with a reference.
 */
#include "QuickStage.h"
#include "components/SiteItem.h"
#include "settings/AppearancesSettings.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"
#include "shell/PageBackground.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace orvane;
using orvane::test::QuickStage;
using orvane::test::waitUntil;

namespace {

// A poster with a band of colour, so the crop and the fade can be seen in the picture.
QByteArray poster(QColor top, QColor bottom)
{
    // Two by three, the usual shape of a poster; the wider cards have to crop it.
    QImage image(400, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 600);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    // Painting has to end before the image is encoded, since the painter is still active on it
    // until then.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the whole JPEG once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Makes a sample item whose title doubles as its id. Either optional may be empty, which leaves
// that value unset in the record; an empty address leaves the item without artwork.
MediaItem media(const QString& title, const QUrl& primary, std::optional<qint64> unplayed,
                std::optional<float> rating)
{
    ORVXMediaModel record;
    record.id = title;
    record.title = title;
    record.productionYear = QStringLiteral("2016");
    record.genres = QStringList{"Drama", "Science Fiction", "Mystery"};
    record.image = std::make_shared<ORVXImageModel>();
    record.image->primary = primary.toString();
    // Backdrop and primary share one address, so a view may use either and the number of distinct
    // addresses stays the same.
    record.image->backdrop = primary.toString();
    // User data is created only when there is a count, so an item without one has no user data at
    // all, rather than a count of zero.
    if (unplayed) {
        record.userData.emplace();
        record.userData->unplayedItemCount = unplayed;
    }
    record.communityRating = rating;
    return MediaItem(record);
}

} // namespace

// One screen with every card and view of the set, for people to look at.
TEST(ComponentsGallery, EveryCardOnOneScreen)
{
    // An empty cache for each run makes the posters come from the server, which the wait for
    // requests below depends on.
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    test::FixtureHttpServer server;
    server.serveBytes("/a.jpg", poster(QColor(0x2a, 0x6f, 0xdb), QColor(0x10, 0x20, 0x40)), "image/jpeg");
    server.serveBytes("/b.jpg", poster(QColor(0xdb, 0x7a, 0x2a), QColor(0x40, 0x10, 0x10)), "image/jpeg");
    server.serveBytes("/c.jpg", poster(QColor(0x3a, 0xb0, 0x70), QColor(0x10, 0x30, 0x20)), "image/jpeg");
    // Declared before the stage that is given its address, so it is destroyed after the stage.
    ImageNetworkFactory network(cache.filePath("images"));
    AppearancesSettings::shared().setShowUnwatchCount(true);
    AppearancesSettings::shared().setShowMediaRating(true);

    // The hero card and the page background are reached through aliases on the root, the other
    // cards by objectName, so these names must match the calls below. Positions are fixed and
    // leave no overlap to the right: the three small backgrounds take 3 × 120 + 2 × 12 = 384 from
    // x 1500, ending at 1884 of 1920.
    QuickStage stage(R"(
Item {
    id: root
    width: 1920; height: 1080
    property alias heroBanner: hero
    property alias background: pageBackground

    PageBackgroundView { id: pageBackground; anchors.fill: parent; backgroundType: "color" }

    Text {
        x: 80; y: 60; text: "Components"; color: "white"; font.pixelSize: FontSize.largeTitle
    }

    Row {
        x: 80; y: 150; spacing: 24
        MediaItemTemplate.style: MediaItemCardStyle {}
        MediaItemTemplateView { objectName: "posterA"; focus: true }
        MediaItemTemplateView { objectName: "posterB" }
        MediaItemTemplateView { objectName: "posterC" }
        Item {
            width: 336; height: 220
            MediaItemTemplate.style: MediaItemCardStyle { size: Qt.size(320, 180) }
            MediaItemTemplateView { objectName: "episode" }
        }
        MediaItemView { objectName: "plainView"; size: Qt.size(180, 270) }
    }

    HeroBannerCard { id: hero; x: 80; y: 600; width: 640 }

    Column {
        x: 780; y: 600; spacing: 16
        Row {
            spacing: 24
            SiteItemTemplate.style: SiteItemCardStyle {}
            SiteItemTemplateView { objectName: "siteA"; width: 340; isSelected: true; isCurrent: true }
            SiteItemTemplateView { objectName: "siteB"; width: 340 }
        }
        Row {
            spacing: 32
            RatingIndicator { rating: CardInfo.imdb(7.46) }
            RatingIndicator { rating: CardInfo.tmdb(8) }
            RatingIndicator { rating: CardInfo.trakt(6.5) }
            RatingIndicator { rating: CardInfo.rottenTomatoes(93) }
            RatingIndicator { rating: CardInfo.metascore(71) }
        }
    }

    Row {
        x: 1500; y: 600; spacing: 12
        Repeater {
            model: ["image", "color", "none"]
            Rectangle {
                width: 120; height: 200; color: "transparent"; border.color: "#30ffffff"
                PageBackgroundView {
                    anchors.fill: parent; anchors.margins: 1
                    backgroundType: modelData
                    background: root.background.background
                }
                Text { anchors.bottom: parent.bottom; anchors.margins: 8; x: 8; text: modelData; color: "white"; font.pixelSize: 20 }
            }
        }
    }

    HUDView {
        anchors.left: parent.left; anchors.right: parent.right
        y: 860; height: 160
        isShowing: true
        autoDismissDelay: 600
        message: "用户名或密码错误"
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    PageBackground background;
    background.setBgColor(QColor(0x1d, 0x2a, 0x44));
    // The alias yields the view, whose own background property then takes the object. The three
    // small previews bind to that same property, so this one assignment reaches them too, each
    // showing it by its own type.
    stage.root()
        ->property("background")
        .value<QObject*>()
        ->setProperty("background", QVariant::fromValue<QObject*>(&background));

    stage.child("posterA")->setProperty(
        "item", QVariant::fromValue(media("Arrival", server.url("/a.jpg"), 3, 7.46f)));
    // A long title and a rating without an unplayed count.
    stage.child("posterB")->setProperty("item", QVariant::fromValue(media("Blade Runner 2049 — The Final Cut",
                                                                          server.url("/b.jpg"), {}, 8.0f)));
    // The card without artwork: its empty address causes no request, and it has a count but no
    // rating.
    stage.child("posterC")->setProperty("item", QVariant::fromValue(media("Coda", QUrl(), 1, {})));
    stage.child("episode")->setProperty(
        "item", QVariant::fromValue(media("Episode 4", server.url("/c.jpg"), 2, 9.1f)));
    // Uses the same picture as the episode card, so it adds no further address.
    stage.child("plainView")
        ->setProperty("item", QVariant::fromValue(media("Dune", server.url("/c.jpg"), 5, 7.9f)));
    // Has neither count nor rating, and shares its picture with posterB.
    stage.root()
        ->property("heroBanner")
        .value<QObject*>()
        ->setProperty("media",
                      QVariant::fromValue(media("The Grand Budapest Hotel", server.url("/b.jpg"), {}, {})));
    stage.child("siteA")->setProperty(
        "site",
        QVariant::fromValue(SiteItem("Living room", "http://192.0.2.1:8096", SiteModel::SiteType::emby)));
    // The counterpart of siteA: no name and no site type, so only the address is left to identify
    // it.
    stage.child("siteB")->setProperty(
        "site", QVariant::fromValue(SiteItem("", "https://media.example.org", std::nullopt)));

    // Focus must have settled on the first poster, so that the picture shows one card focused
    // beside others that are not.
    ASSERT_TRUE(stage.focused("posterA"));
    // Every poster shows before the picture is kept (three distinct addresses).
    ASSERT_TRUE(server.waitForRequests(3));
    // The list is collected once, so it covers the artwork items that exist at this point; the
    // wait below rereads their state, not the list.
    const QList<QQuickItem*> images = stage.root()->findChildren<QQuickItem*>("artworkImage");
    // Status 1 is Ready in Qt Quick's Image. An item with no source is passed over, as it would
    // never load; one that is ready but at opacity 0.4 is still fading in and keeps the wait
    // going.
    ASSERT_TRUE(waitUntil([&] {
        for (QQuickItem* image : images) {
            if (!image->property("source").toUrl().isEmpty() &&
                (image->property("status").toInt() != 1 || image->opacity() < 1))
                return false;
        }
        return true;
    }));
    stage.grab("gallery");
}
