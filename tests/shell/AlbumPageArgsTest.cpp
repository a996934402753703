/*
 * Checks the identity of the arguments an album page is opened with. Each value constructed gets
 * an id of its own, and equality and hash follow that identity rather than the library or person
 * inside, while a copy keeps it. The route stack relies on this through QVariant and RouteArg, so
 * the tests compare at those levels too.
 */
#include "shell/AlbumPageArgs.h"
#include "shell/RouteArg.h"

#include <gtest/gtest.h>

#include <QVariant>

using namespace orvane;

namespace {

ORVXAlbumModel albumLibrary(const QString& id)
{
    ORVXAlbumModel album;
    album.id = id;
    album.title = QStringLiteral("Films");
    album.type = QStringLiteral("movies");
    return album;
}

ORVXActorModel person(const QString& id)
{
    ORVXActorModel actor;
    actor.id = id;
    actor.name = QStringLiteral("Ada Lovelace");
    actor.role = QStringLiteral("Herself");
    return actor;
}

} // namespace

TEST(AlbumPageArgs, EveryValueBuiltIsANewPage)
{
    // Both are built from equal albums, so only the identity given at construction can tell them
    // apart.
    const AlbumPageArgs first(albumLibrary("lib1"));
    const AlbumPageArgs second(albumLibrary("lib1"));
    EXPECT_NE(first.id(), second.id());
    EXPECT_FALSE(first == second);
    EXPECT_NE(qHash(first), qHash(second));
    EXPECT_NE(QVariant::fromValue(first), QVariant::fromValue(second));

    const AlbumPageArgs fromActor(std::nullopt, person("p1"));
    EXPECT_FALSE(fromActor.media().has_value());
    ASSERT_TRUE(fromActor.actor().has_value());
    EXPECT_EQ(*fromActor.actor(), person("p1"));
}

TEST(AlbumPageArgs, ACopyIsEqualAndHashesAlike)
{
    const AlbumPageArgs values[] = {AlbumPageArgs(albumLibrary("lib1")),
                                    AlbumPageArgs(std::nullopt, person("p1")), AlbumPageArgs()};
    for (const AlbumPageArgs& value : values) {
        const AlbumPageArgs copy = value;
        EXPECT_TRUE(copy == value);
        EXPECT_EQ(qHash(copy), qHash(value));
        // Equal values must hash alike under any seed, not just the default one, for hashed
        // containers to find them.
        EXPECT_EQ(qHash(copy, 7), qHash(value, 7));
        // The route stack compares values as variants; a wrapped copy is the same route.
        EXPECT_EQ(QVariant::fromValue(copy), QVariant::fromValue(value));
        const RouteArg route(QVariant::fromValue(value), QStringLiteral("actor-p1"), QStringLiteral("row"));
        const RouteArg again(QVariant::fromValue(copy), QStringLiteral("actor-p1"), QStringLiteral("row"));
        EXPECT_TRUE(route == again);
        EXPECT_EQ(qHash(route), qHash(again));
    }
}

TEST(AlbumPageArgs, NeitherLibraryNorPersonIsAccepted)
{
    const AlbumPageArgs empty;
    // Even a value with neither library nor person receives an id, so it is a page of its own.
    EXPECT_FALSE(empty.id().isNull());
    EXPECT_FALSE(empty.media().has_value());
    EXPECT_FALSE(empty.actor().has_value());
}
