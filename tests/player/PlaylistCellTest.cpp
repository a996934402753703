// The playlist cell offscreen against a loopback image server that records every request.
#include "PlayerStage.h"

#include "model/ORVXImageModel.h"
#include "model/ORVXMediaModel.h"
#include "player/PlaylistItemsModel.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

using namespace orvane;
using test::FixtureHttpServer;
using test::PlayerStage;
using test::waitUntil;

namespace {

// Encodes a plain 240 by 150 picture as PNG in memory, so the image server can hand it out without
// a file on disk. The size is deliberately not the size the cell shows: LoadsOnlyWebArtwork
// expects a sourceSize of 120 by 75, which an Image left at its natural size would not report.
QByteArray pngPicture()
{
    QImage image(240, 150, QImage::Format_RGB32);
    image.fill(QColor(0x3a, 0x7b, 0xd5));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds the map the cell takes by filling a media model and passing it through
// PlaylistItemsModel::cellMedia, so the conversion is tested along with the cell. A nullopt
// primary leaves media.image unset, while an empty QString still creates an image record with an
// empty address; these are two separate cases below.
QVariantMap cellMedia(std::optional<QString> primary, const QString& title = QStringLiteral("Episode"))
{
    ORVXMediaModel media;
    media.id = QStringLiteral("e1");
    media.title = title;
    media.overview = QStringLiteral("An overview.");
    if (primary) {
        media.image = std::make_shared<ORVXImageModel>();
        media.image->primary = std::move(primary);
    }
    return PlaylistItemsModel::cellMedia(media);
}

// Sets the width alone and leaves the height to the cell. The objectName lets a test find the cell
// beside its inner items.
std::unique_ptr<PlayerStage> cellStage(const QVariantMap& media, bool selected)
{
    return std::make_unique<PlayerStage>("PlaylistItemCell { objectName: 'cell'; width: 480 }",
                                         QVariantMap{{"media", media}, {"isSelected", selected}});
}

} // namespace

// Runs the addresses that must not reach the server first, then loads one real picture. The order
// matters, because the request count is checked for zero between the two halves.
TEST(PlaylistItemCell, LoadsOnlyWebArtwork)
{
    FixtureHttpServer server;
    server.serveBytes("/art.png", pngPicture(), "image/png");
    const QString http = server.url(QStringLiteral("/art.png")).toString();
    struct Case
    {
        const char* name;
        std::optional<QString> primary;
        QString source;
    };
    // A source of {} means the cell must leave its Image without an address. For httpx, mid(4)
    // drops the letters "http" from the server's own address, so the scheme becomes httpx while
    // host and path stay the same; a check for the prefix "http" alone would let it through. The
    // https row must be passed on unchanged.
    const Case cases[] = {
        {"no image record", std::nullopt, {}},
        {"an empty address", QString(), {}},
        {"a relative path", QStringLiteral("/Items/e1/Images/Primary"), {}},
        {"ftp", QStringLiteral("ftp://127.0.0.1/art.png"), {}},
        {"httpx", "httpx" + http.mid(4), {}},
        {"https", QStringLiteral("https://127.0.0.1:9/art.png"),
         QStringLiteral("https://127.0.0.1:9/art.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = cellStage(cellMedia(c.primary), false);
        QQuickItem* artwork = stage->item(QStringLiteral("artwork"));
        ASSERT_NE(artwork, nullptr);
        EXPECT_EQ(artwork->property("source").toUrl().toString(), c.source);
        // This holds for the https row too: its address is accepted, but the placeholder stays
        // until a picture is there.
        EXPECT_TRUE(stage->item(QStringLiteral("placeholder"))->isVisible());
    }
    EXPECT_EQ(server.requestCount(), 0);

    auto stage = cellStage(cellMedia(http), true);
    QQuickItem* artwork = stage->item(QStringLiteral("artwork"));
    // The picture loads asynchronously, so the checks below would race with it without this wait.
    // The status is read as a plain int, hence the number.
    ASSERT_TRUE(waitUntil([&] { return artwork->property("status").toInt() == 1; })); // Image.Ready
    EXPECT_EQ(server.requestsTo("/art.png").size(), 1);
    // Half of 240 by 150 in both directions, so the picture is decoded at a reduced size with its
    // 8 to 5 shape kept.
    EXPECT_EQ(artwork->property("sourceSize").toSize(), QSize(120, 75));
    EXPECT_TRUE(artwork->property("asynchronous").toBool());
    EXPECT_FALSE(stage->item(QStringLiteral("placeholder"))->isVisible());
    stage->grab(QStringLiteral("playlist-cell-selected"));
}

// Builds a fresh cell for each selection state; the layout checks are the same in both, and the
// border colour alone differs.
TEST(PlaylistItemCell, SelectionBorderAndPlainTexts)
{
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        // The title carries markup on purpose: the cell must show the tags as typed, not turn them
        // into bold text.
        auto stage = cellStage(cellMedia(std::nullopt, QStringLiteral("<b>Pilot</b>")), selected);
        QQuickItem* cell = stage->item(QStringLiteral("cell"));
        QQuickItem* border = stage->item(QStringLiteral("selectionBorder"));
        ASSERT_NE(border, nullptr);
        // The border runs along the cell's outer edge, outside the 8-point padding, always
        // there, red only round the entry that plays.
        EXPECT_EQ(border->size(), cell->size());
        // A Rectangle's border is a grouped property, so it comes back as an object whose width
        // and color are read in a second step.
        EXPECT_EQ(border->property("border").value<QObject*>()->property("width").toInt(), 2);
        EXPECT_EQ(border->property("border").value<QObject*>()->property("color").value<QColor>(),
                  selected ? QColor(Qt::red) : QColor(Qt::transparent));
        EXPECT_EQ(border->property("radius").toDouble(), 12);
        QQuickItem* title = stage->item(QStringLiteral("title"));
        EXPECT_EQ(title->property("text").toString(), "<b>Pilot</b>");
        EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
        EXPECT_EQ(stage->item(QStringLiteral("overview"))->property("maximumLineCount").toInt(), 2);
        // The artwork sits at x 0 inside its parent, and the parent is set in by 8 on both axes,
        // so the padding belongs to the parent and not to the artwork.
        EXPECT_EQ(stage->item(QStringLiteral("artwork"))->x(), 0);
        EXPECT_EQ(stage->item(QStringLiteral("artwork"))->parentItem()->position(), QPointF(8, 8));
    }
}
