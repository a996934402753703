/*
 * Checks small helpers that do not depend on each other: parsing JSON text into a QVariant,
 * drawing a number between two bounds, ordering items by a list of keys, and holding a QObject
 * without owning it. The tests share no state, and the parsing test captures the log anew for each
 * row.
 */
#include "core/platform/Log.h"
#include "core/registry/ORVXJSON.h"
#include "core/registry/Random.h"
#include "core/registry/SortByKeys.h"
#include "core/registry/WeakRef.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace orvane;

TEST(ORVXJSON, ParsesObjectsAndArraysOnly)
{
    struct Case
    {
        const char* name;
        QString text;
        QVariant expected; // invalid: nothing
        bool logged;
    };
    // A JSON null inside an object is a valid QVariant holding nullptr. An invalid QVariant stands
    // for a parse that gave nothing.
    const Case cases[] = {
        {"an array of two numbers", "[1, 2.5]", QVariantList{1, 2.5}, false},
        {"an object with nested values", R"({"a": {"b": null, "c": "x"}})",
         QVariantMap{{"a", QVariantMap{{"b", QVariant::fromValue(nullptr)}, {"c", "x"}}}}, false},
        {"a bare number", "42", QVariant(), true},
        {"a bare string", R"("text")", QVariant(), true},
        {"broken JSON", "{", QVariant(), true},
        {"no text", QString(), QVariant(), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Created for each row and before the parse, so the entries counted below come from this
        // call alone.
        log::CaptureSink sink;
        const QVariant parsed = ORVXJSON::parse(test.text);
        EXPECT_EQ(parsed.isValid(), test.expected.isValid());
        if (test.expected.isValid()) {
            EXPECT_EQ(parsed, test.expected);
        }
        // Missing text gives nothing without a log line, while text that is not an object or array
        // is logged exactly once.
        EXPECT_EQ(sink.entries().size(), test.logged ? 1 : 0);
        if (test.logged) {
            EXPECT_TRUE(sink.contains("\n+[ORVXJSON parse:]\n"));
        }
    }
}

TEST(RandomFrom, StaysWithinTheBounds)
{
    // With three possible values, the chance that 300 draws miss one of them is below 1e-50, so
    // the comparison of the whole set is dependable.
    std::set<qint64> seen;
    for (int i = 0; i < 300; ++i) {
        const qint64 value = randomFrom(5, 2);
        EXPECT_TRUE(value >= 2 && value < 5) << value;
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<qint64>{2, 3, 4}));
    // Equal bounds leave no range to draw from, and the bound itself comes back.
    EXPECT_EQ(randomFrom(7, 7), 7);
    // Here the smaller bound comes first and is still the one included: -4 is the only integer in
    // [-4, -3).
    EXPECT_EQ(randomFrom(-4, -3), -4);

    const qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 highest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 50; ++i) {
        // The distance between these bounds is 2^64 - 1, which does not fit in a qint64. The
        // result is expected less than 2^32 above the lower bound.
        const qint64 value = randomFrom(highest, lowest);
        EXPECT_TRUE(value >= lowest && value < lowest + (qint64(1) << 32)) << value;
    }
}

TEST(SortByKeys, ListedKeysFirstThenTheRestInOrder)
{
    struct Item
    {
        char name;
        std::optional<int> key;
        // Compares names alone, so two items with the same key still count as different.
        bool operator==(const Item& other) const { return name == other.name; }
    };
    const auto keyOf = [](const Item& item) { return item.key; };
    const auto names = [](const std::vector<Item>& items) {
        std::string text;
        for (const Item& item : items)
            text += item.name;
        return text;
    };
    const std::vector<Item> abc{{'a', 1}, {'b', 2}, {'c', 3}};

    struct Case
    {
        const char* name;
        std::vector<Item> items;
        std::vector<int> keys;
        std::string expected;
    };
    // Keys {3, 1} first place c and a, then the rest in its old order: "cab". When a and b both
    // have key 1, the later b is placed for it and a stays in the rest: "bac".
    const Case cases[] = {
        {"listed keys lead", abc, {3, 1}, "cab"},
        {"no keys keep the order", abc, {}, "abc"},
        {"unknown keys are skipped", abc, {9, 2}, "bac"},
        {"a key listed twice places its item twice", abc, {3, 3}, "ccab"},
        {"the last item with a key stands for it", {{'a', 1}, {'b', 1}, {'c', 2}}, {1}, "bac"},
        {"items without a key stay in the rest", {{'a', std::nullopt}, {'b', 2}}, {2}, "ba"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(names(sortByKeys(test.items, test.keys, keyOf)), test.expected) << test.name;
}

TEST(WeakRef, DoesNotKeepItsObjectAlive)
{
    auto* target = new QObject;
    WeakRef<QObject> box(target);
    EXPECT_EQ(box.value(), target);
    // The box must notice the deletion and answer null instead of keeping a dangling pointer.
    delete target;
    EXPECT_EQ(box.value(), nullptr);

    QObject other;
    // A box whose object is gone can be given a new one.
    box.setValue(&other);
    EXPECT_EQ(box.value(), &other);
}
