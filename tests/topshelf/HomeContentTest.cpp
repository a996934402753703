// The provider in process: when its completion runs, and what it answers without a store.
#include "topshelf/HomeContent.h"

#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "support/Wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(HomeContent, CompletionRunsOnceFromTheEventLoop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto store = DataManager::open(folder.filePath("store.sqlite"));
    ASSERT_TRUE(store);
    // The cache refers to the store and the provider to the cache, so they are declared in that
    // order and destroyed in reverse.
    CacheManager cache(*store);
    cache.setSync(homecache::recommendation, std::optional(QStringLiteral(R"([{"id":"1","title":"One"}])")));

    int calls = 0;
    TVTopShelfSectionedContent received;
    {
        // The provider is gone at the end of this block, before the event loop first runs, so the
        // pending completion must not depend on it.
        const HomeContent content(&cache);
        content.loadTopShelfContent([&](const TVTopShelfSectionedContent& shelf) {
            ++calls;
            received = shelf;
        });
        EXPECT_EQ(calls, 0) << "called from within the request";
    }
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    // Anything else posted meanwhile has run too: still once.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(received.sections.size(), 1);
    EXPECT_EQ(received.sections[0].title, QStringLiteral("猜你喜欢"));
    ASSERT_EQ(received.sections[0].items.size(), 1);
    EXPECT_EQ(received.sections[0].items[0].identifier, QStringLiteral("item-1"));
}

TEST(HomeContent, WithoutAStoreTheRowIsEmpty)
{
    const HomeContent content(nullptr);
    EXPECT_TRUE(content.makeItems().isEmpty());
    // Stays without a value until the completion runs, which tells "not called yet" apart from an
    // empty answer.
    std::optional<QByteArray> text;
    content.loadTopShelfContent([&](const TVTopShelfSectionedContent& shelf) { text = shelf.toJsonText(); });
    ASSERT_TRUE(waitUntil([&] { return text.has_value(); }));
    // The section and its title remain even without items. Comparing the exact bytes also fixes
    // the order of the keys and the compact form.
    EXPECT_EQ(*text, QByteArray(R"({"sections":[{"title":"猜你喜欢","items":[]}]})"));
}

} // namespace
