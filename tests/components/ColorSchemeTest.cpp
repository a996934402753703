/*
 * Checks the colour table three ways: what the shared instance holds, the JSON it writes, and what
 * load accepts. The shared instance is only read; loading is done on tables local to a test. Whole
 * tables are compared through toJson.
 */
#include "components/HexColor.h"
#include "components/ORVXColorScheme.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(ORVXColorScheme, BuiltInTableHas13SetsAnd12Gradients)
{
    const ORVXColorScheme& table = ORVXColorScheme::sharedInstance();
    ASSERT_EQ(table.scheme().size(), 13);
    ASSERT_EQ(table.gradient().size(), 12);
    const ORVXColorModel volcano = table.scheme().value("volcano", ORVXColorModel({}, {}, {}));
    EXPECT_EQ(hexString(volcano.color()), "#d4380d");
    EXPECT_EQ(hexString(volcano.border()), "#ffbb96");
    EXPECT_EQ(hexString(volcano.background()), "#fff2e8");
    EXPECT_EQ(table.colorSet("magenta"), table.colorSet("pink"));
    EXPECT_TRUE(table.colorSet("teal").isEmpty()) << "no fallback inside the table";
    EXPECT_EQ(hexString(table.gradient().first().start()), "#ff8080");
    EXPECT_EQ(hexString(table.gradient().last().end()), "#f8bdeb");
}

TEST(ORVXColorScheme, WritesBackTheSameDigitsInLowerCase)
{
    const nlohmann::ordered_json json = ORVXColorScheme::sharedInstance().toJson();
    EXPECT_EQ(json["scheme"]["volcano"].dump(),
              R"({"color":"#d4380d","border":"#ffbb96","background":"#fff2e8"})");
    EXPECT_EQ(json["gradient"][3].dump(), R"({"start":"#940b92","end":"#e95793"})");

    // A table read back from what it wrote is the same table.
    ORVXColorScheme copy(nullptr);
    // With the sets emptied first, the comparison below can pass only if load really fills them
    // again.
    copy.setScheme({});
    ASSERT_TRUE(copy.load(QByteArray::fromStdString(json.dump())));
    EXPECT_EQ(copy.toJson(), json);
}

TEST(ORVXColorScheme, ATableWithoutGradientsDoesNotLoad)
{
    ORVXColorScheme table(nullptr);
    const auto before = table.toJson();
    // In order: no gradient key, no scheme key, a set without its background, and text that is not
    // JSON. One incomplete set is enough to refuse the whole table.
    const char* broken[] = {
        R"({"scheme": {"red": {"color": "#cf1322", "border": "#ffa39e", "background": "#fff1f0"}}})",
        R"({"gradient": []})",
        R"({"scheme": {"red": {"color": "#cf1322", "border": "#ffa39e"}}, "gradient": []})",
        "not json",
    };
    for (const char* text : broken) {
        EXPECT_FALSE(table.load(text)) << text;
        EXPECT_EQ(table.toJson(), before) << "unchanged";
    }
    // An empty gradient list does load, so what the first broken text lacks is the key itself, not
    // entries. The three spellings then show how single colours are read.
    ASSERT_TRUE(table.load(R"({"scheme": {"x": {"color": "d4380d", "border": "#D4380D", "background": "zz"}},
                               "gradient": []})"));
    const ORVXColorModel x = table.scheme().value("x", ORVXColorModel({}, {}, {}));
    EXPECT_EQ(x.color(), x.border()) << "with or without the number sign, either case";
    EXPECT_EQ(hexString(x.background()), "#000000") << "text that does not scan is black";
}
