// Texts made in shared blocks must behave as texts of their own: the same characters as
// QString::fromUtf8, a terminating null, and no change to one reaching another.

#include "ModelJsonSupport.h"

#include "model/TextArena.h"

#include <QStringBuilder>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace orvane;

namespace {

void expectTerminated(const QString& text)
{
    EXPECT_EQ(text.utf16()[text.size()], u'\0');
}

TEST(TextArena, ReadsUtf8AsQStringDoes)
{
    const std::string longText(TextArena::kLongText + 1, 'x');
    const std::string cases[] = {
        "",
        "Movie",
        "cinéma, sœurs",
        "\xF0\x9F\x8E\xAC film", // a character beyond 16 bits
        "\xEF\xBB\xBF"
        "starts with a byte-order mark",
        "a mark \xEF\xBB\xBF inside",
        "bad \xC3 byte",
        // Either side of the two- and three-byte forms' bounds, and what is not a character.
        "\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xE2\x82\xAC \xEF\xBF\xBD",
        "overlong \xC0\x80 and \xE0\x80\x80",
        "a surrogate \xED\xA0\x80 alone",
        "noncharacters \xEF\xB7\x90 \xEF\xBF\xBE \xEF\xBF\xBF",
        "a continuation byte \x80 alone",
        "cut short \xE2\x82",
        "ends cut short \xE2",
        "caf\xC3\xA9 au lait, long enough for whole words: \xC3\xA9\xC3\xA9 done",
        longText,
    };
    TextArena arena;
    std::vector<QString> made;
    for (const std::string& utf8 : cases)
        made.push_back(arena.fromUtf8(utf8));
    // Checked after all are made, so a later text overwriting an earlier one shows.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i]);
        const QString expected = QString::fromUtf8(cases[i].data(), qsizetype(cases[i].size()));
        EXPECT_EQ(made[i], expected);
        EXPECT_EQ(made[i].isNull(), expected.isNull());
        expectTerminated(made[i]);
    }
}

TEST(TextArena, BuildsWhatTheExpressionBuilds)
{
    TextArena arena;
    const QString items = QStringLiteral("http://h/emby/Items/");
    const QString id = QStringLiteral("ü42");
    const QString made = arena.make(items % id % QLatin1String("/Images/Primary?") % QLatin1Char('x'));
    EXPECT_EQ(made, QString(items % id % QLatin1String("/Images/Primary?") % QLatin1Char('x')));
    expectTerminated(made);
    EXPECT_EQ(arena.make(QString() % QLatin1String("")), QString());
}

TEST(TextArena, TextsOutliveTheArenaAndFillManyBlocks)
{
    std::vector<QString> made;
    {
        TextArena arena;
        for (int i = 0; i < 20'000; ++i)
            made.push_back(arena.fromUtf8(std::to_string(i) + (i % 7 ? "" : std::string(300, 'n'))));
    }
    for (int i = 0; i < 20'000; ++i) {
        ASSERT_EQ(made[std::size_t(i)].toStdString(),
                  std::to_string(i) + (i % 7 ? "" : std::string(300, 'n')));
        expectTerminated(made[std::size_t(i)]);
    }
}

TEST(TextArena, ChangingATextLeavesItsNeighboursAlone)
{
    TextArena arena;
    QString first = arena.fromUtf8("first");
    QString second = arena.fromUtf8("second");
    const QString third = arena.fromUtf8("third");

    first.append(QLatin1String(" grown past its neighbours"));
    second[0] = QLatin1Char('S');
    EXPECT_EQ(first, QLatin1String("first grown past its neighbours"));
    EXPECT_EQ(second, QLatin1String("Second"));
    EXPECT_EQ(third, QLatin1String("third"));

    // Alone in its block once the arena lets go and its neighbour is gone, a text may grow in
    // place; the arena's next texts go to another block.
    arena.clear();
    QString lone = arena.fromUtf8("lone");
    QString gone = arena.fromUtf8("gone");
    gone.clear();
    arena.clear();
    lone.append(QString(40, QLatin1Char('+')));
    const QString next = arena.fromUtf8("next");
    lone.append(QLatin1Char('.'));
    EXPECT_EQ(lone, QLatin1String("lone") + QString(40, QLatin1Char('+')) + QLatin1Char('.'));
    EXPECT_EQ(next, QLatin1String("next"));
    EXPECT_EQ(third, QLatin1String("third"));
}

// The block counts exactly the texts in it once the arena lets go, whether it is cleared or
// destroyed: the last text left owns the block (and may change in place), and none is freed
// while another still points into it.
TEST(TextArena, ALastTextLeftOwnsItsBlock)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "arena destroyed" : "arena cleared");
        std::optional<TextArena> arena(std::in_place);
        QString kept = arena->fromUtf8("kept");
        QString other = arena->fromUtf8("other");
        EXPECT_FALSE(kept.isDetached());
        if (destroyed)
            arena.reset();
        else
            arena->clear();
        EXPECT_FALSE(kept.isDetached());
        EXPECT_EQ(other, QLatin1String("other"));
        other = QString();
        EXPECT_TRUE(kept.isDetached());
        EXPECT_EQ(kept, QLatin1String("kept"));
    }
}

TEST(TextArena, TextsOfOneBlockAreReleasedOnManyThreads)
{
    std::vector<QString> made;
    {
        TextArena arena;
        for (int i = 0; i < 4'000; ++i)
            made.push_back(arena.fromUtf8("text " + std::to_string(i)));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&made, t] {
            for (std::size_t i = std::size_t(t); i < made.size(); i += 4) {
                QString copy = made[i];
                made[i] = QString();
                copy.append(QLatin1Char('!'));
                EXPECT_EQ(copy, "text " + QString::number(i) + "!");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace
