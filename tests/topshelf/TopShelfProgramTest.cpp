// The orvane-topshelf program against real stores written by the app's cache manager: what it
// prints for each shape of the cached recommendations, and how it copes with a store it
// cannot read.
#include "ShelfRun.h"

#include "core/database/SqliteDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using nlohmann::json;

namespace {

json item(const std::string& key, std::optional<std::string> title = std::nullopt,
          std::optional<std::string> link = std::nullopt)
{
    json result = {{"identifier", "item-" + key}};
    if (title)
        result["title"] = *title;
    result["imageShape"] = "poster";
    result["displayAction"] = "orvane://route/media/" + link.value_or(key);
    return result;
}

// Copies the members of an item() result and adds the picture address under "1x". The address is
// the one expected in the output, so it has to be passed in its encoded form.
json withImage(json shelfItem, const std::string& address)
{
    json result = {{"identifier", shelfItem["identifier"]}};
    if (shelfItem.contains("title"))
        result["title"] = shelfItem["title"];
    result["imageShape"] = "poster";
    result["imageURL"] = {{"1x", address}};
    result["displayAction"] = shelfItem["displayAction"];
    return result;
}

std::string rowOfImage(const std::string& image)
{
    // The argument is a whole member of the object, name included, and not just an address; the
    // "no image" case puts a "type" member there instead.
    return R"([{"id":"7","title":"Rain",)" + image + "}]";
}

// Each case writes its row through the cache manager into a store of its own, runs the program
// over that folder and compares the items. The exit code and the unchanged store file are checked
// in the same way for good and bad rows.
TEST(TopShelfProgram, PrintsTheCachedRecommendations)
{
    // The ids run downwards, from "m39" to "m0", so a program that sorted the items by id would
    // fail the order check.
    std::string forty = "[";
    std::vector<json> fortyItems;
    for (int i = 0; i < 40; ++i) {
        forty += std::string(i ? "," : "") + R"({"id":"m)" + std::to_string(39 - i) + R"("})";
        fortyItems.push_back(item("m" + std::to_string(39 - i)));
    }
    forty += "]";

    struct Case
    {
        const char* name;
        std::optional<std::string> row; // the row's text; no row at all when absent
        // A list, not a json: a braced single json would copy it under one compiler and wrap
        // it in an array under another.
        std::vector<json> items;
    };
    // Two kinds of bad input are kept apart here. A field of the wrong type anywhere in the row
    // empties the whole shelf, even if the other elements are fine. An image address that is not
    // http or https with a host costs the item only its picture. An id that is present but empty
    // still counts as the key; the title steps in only when the id is absent.
    const Case cases[] = {
        {"no row", std::nullopt, {}},
        {"text that is not JSON", "not json [", {}},
        {"an object, not a list", R"({"id":"1"})", {}},
        {"one element with a wrong-typed field", R"([{"id":"1"},{"id":2}])", {}},
        {"a wrong-typed image address", R"([{"id":"1","image":{"primary":5}}])", {}},
        {"an item with everything",
         R"([{"id":"42","title":"Rain","type":"Movie","image":{"primary":"https://img.example/i/42.jpg?tag=a b"}}])",
         {withImage(item("42", "Rain"), "https://img.example/i/42.jpg?tag=a%20b")}},
        {"no id: the title is the key", R"([{"title":"Rain"}])", {item("Rain", "Rain")}},
        {"neither id nor title", R"([{}])", {item("")}},
        {"an empty id is the key, not the title", R"([{"id":"","title":"Rain"}])", {item("", "Rain")}},
        {"no title", R"([{"id":"7"}])", {item("7")}},
        {"no image", rowOfImage(R"("type":"Movie")"), {item("7", "Rain")}},
        {"an image without primary",
         rowOfImage(R"("image":{"thumb":"https://img.example/t"})"),
         {item("7", "Rain")}},
        {"an empty primary", rowOfImage(R"("image":{"primary":""})"), {item("7", "Rain")}},
        {"a file address", rowOfImage(R"("image":{"primary":"file:///etc/passwd"})"), {item("7", "Rain")}},
        {"a script address",
         rowOfImage(R"j("image":{"primary":"javascript:alert(1)"})j"),
         {item("7", "Rain")}},
        {"a relative address",
         rowOfImage(R"("image":{"primary":"/Items/7/Images/Primary"})"),
         {item("7", "Rain")}},
        {"an address without host",
         rowOfImage(R"("image":{"primary":"https:///x.jpg"})"),
         {item("7", "Rain")}},
        {"an http address",
         rowOfImage(R"("image":{"primary":"http://10.0.0.2:8096/Items/7/Images/Primary"})"),
         {withImage(item("7", "Rain"), "http://10.0.0.2:8096/Items/7/Images/Primary")}},
        {"two items with one id, both kept in order",
         R"([{"id":"5","title":"A"},{"id":"5","title":"B"}])",
         {item("5", "A"), item("5", "B")}},
        {"forty items in order", forty, fortyItems},
        {"title keys are one encoded segment",
         R"([{"title":"a?b"},{"title":"a#b"},{"title":"a/b"},{"title":"a b"},{"title":"猫と犬"}])",
         {item("a?b", "a?b", "a%3Fb"), item("a#b", "a#b", "a%23b"), item("a/b", "a/b", "a%2Fb"),
          item("a b", "a b", "a%20b"), item("猫と犬", "猫と犬", "%E7%8C%AB%E3%81%A8%E7%8A%AC")}},
        {"ids with reserved characters",
         R"([{"id":"x/../y?z"}])",
         {item("x/../y?z", std::nullopt, "x%2F..%2Fy%3Fz")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        {
            // The block closes the cache and the store before the snapshot below, so a later
            // difference in the file cannot come from this test's own connection.
            const auto store = makeStore(home.path());
            ASSERT_TRUE(store);
            CacheManager cache(*store);
            if (c.row)
                cache.setSync(homecache::recommendation, std::optional(QString::fromStdString(*c.row)));
        }
        const QByteArray before = fileBytes(storePathUnder(home.path()));
        const ShelfRun run = runShelf(home.path());
        EXPECT_TRUE(run.exitedNormally);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        // The parentheses turn the vector into an array, so a case without items compares as []
        // and not as null.
        EXPECT_EQ(run.items(), json(c.items)) << run.out.constData();
        EXPECT_TRUE(run.out.endsWith("}\n"));
        // Together with the ending checked above, a single newline means that the document sits on
        // one line.
        EXPECT_EQ(run.out.count('\n'), 1) << "one compact document";
        EXPECT_EQ(fileBytes(storePathUnder(home.path())), before);
    }
}

// Whatever state the store is in, the program prints the shelf, exits 0 and leaves the file
// exactly as it found it.
class TopShelfStore : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // usable folder.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString path() const { return storePathUnder(home.path()); }

    // Runs the program and compares the store file's bytes before and after. The checks are EXPECT
    // ones because ASSERT cannot be used in a function that returns a value; the caller still gets
    // the run and checks its items and messages.
    ShelfRun runUnchanged()
    {
        const QByteArray before = fileBytes(path());
        ShelfRun run = runShelf(home.path());
        EXPECT_TRUE(run.exitedNormally);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(fileBytes(path()), before);
        return run;
    }

    // GoogleTest makes a new fixture object for each test, so no store is carried over from one to
    // the next.
    QTemporaryDir home;
};

TEST_F(TopShelfStore, MissingFileGivesTheEmptyShelfAndCreatesNothing)
{
    const ShelfRun run = runUnchanged();
    EXPECT_EQ(run.items(), json::array());
    // fileBytes() gives empty bytes for a missing file as well as for an empty one, so the
    // comparison in runUnchanged() would not notice a newly created empty file.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(run.err.contains("cannot read the store")) << run.err.constData();
}

TEST_F(TopShelfStore, GarbageBytesGiveTheEmptyShelf)
{
    // No store is made here, and QFile does not create the folders above a file.
    QDir().mkpath(home.path() + "/orvane/shared");
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray garbage;
    // A fixed pattern, the same on each run: it starts 0, 239, 222 and so lacks the header of an
    // SQLite file.
    for (int i = 0; i < 8192; ++i)
        garbage.append(char((i * 7919) & 0xff));
    file.write(garbage);
    file.close();

    const ShelfRun run = runUnchanged();
    EXPECT_EQ(run.items(), json::array());
    EXPECT_TRUE(run.err.contains("cannot read the store")) << run.err.constData();
}

TEST_F(TopShelfStore, AnotherSchemaVersionIsRefused)
{
    {
        // The store gets a valid row first, so that an empty shelf can only come from the changed
        // version and not from a lack of recommendations.
        const auto store = makeStore(home.path());
        ASSERT_TRUE(store);
        CacheManager(*store).setSync(homecache::recommendation,
                                     std::optional(QStringLiteral(R"([{"id":"1"}])")));
    }
    {
        const auto database = SqliteDatabase::open(path());
        ASSERT_TRUE(database);
        ASSERT_TRUE(
            database->execute(R"(UPDATE "StoreMetadata" SET "value"='9.9.9' WHERE "key"='schemaVersion')"));
    }
    const ShelfRun run = runUnchanged();
    EXPECT_EQ(run.items(), json::array());
    EXPECT_TRUE(run.err.contains("9.9.9")) << run.err.constData();
    // Still the other version: nothing was migrated or stamped.
    const auto database = SqliteDatabase::open(path());
    const auto statement = database->prepare(R"(SELECT "value" FROM "StoreMetadata")");
    ASSERT_EQ(statement->step(), SqliteStatement::Step::Row);
    EXPECT_EQ(statement->column(0).toString(), "9.9.9");
}

TEST_F(TopShelfStore, SeesTheLastCommitWhileTheAppWrites)
{
    const auto app = makeStore(home.path());
    ASSERT_TRUE(app);
    CacheManager(*app).setSync(homecache::recommendation, std::optional(QStringLiteral(R"([{"id":"old"}])")));

    // A second connection holds a write open that it has not committed.
    const auto writer = SqliteDatabase::open(path());
    ASSERT_TRUE(writer);
    // The transaction has to stay open until the program has run; it lives to the end of the test.
    SqliteDatabase::Transaction transaction(*writer);
    ASSERT_TRUE(transaction.isActive());
    ASSERT_TRUE(writer->execute(R"(UPDATE "CacheModel" SET "data"='[{"id":"new"}]')"));

    // The item "new" would show that uncommitted data was read, and an empty shelf that the open
    // write kept the program out.
    const ShelfRun run = runUnchanged();
    EXPECT_EQ(run.items(), json::array({item("old")}));
}

} // namespace
