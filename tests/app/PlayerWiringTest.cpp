/*
 * Checks that after wirePlayer() a QVariant holding a MediaItem converts to the ORVXMediaModel the
 * item was built from, id and title intact, even when the wiring has run twice.
 */
#include "PlayerWiring.h"

#include "shell/MediaItem.h"

#include <gtest/gtest.h>

#include <QVariant>

using namespace orvane;

TEST(PlayerWiring, CardsHandTheLaunchersTheirRecord)
{
    ORVXMediaModel record;
    record.id = QStringLiteral("m1");
    record.title = QStringLiteral("A Film");
    wirePlayer();
    wirePlayer(); // once is enough; a second call changes nothing
    const QVariant card = QVariant::fromValue(MediaItem(record));
    ASSERT_TRUE(card.canConvert<ORVXMediaModel>());
    EXPECT_EQ(card.value<ORVXMediaModel>().id, "m1");
    EXPECT_EQ(card.value<ORVXMediaModel>().title, "A Film");
}
