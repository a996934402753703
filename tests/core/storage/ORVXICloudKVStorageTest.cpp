/*
 * Tests a storage layer that writes objects as indented JSON, into a key-value store up to a size
 * limit and into a file in a container folder above it. The fixture builds both layers on the
 * test's data folder, and the tests check that a value lives in one place at a time and that a
 * refused or failed write leaves the old value readable. Small record types with their own JSON
 * conversions serve as values. Further tests cover the block list, values that have no JSON object
 * form, and keys that would make unsuitable file names.
 */
#include "core/storage/ORVXICloudKVStorage.h"
#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

using namespace orvane;
using nlohmann::ordered_json;

namespace cloudrecords {

struct Note
{
    std::string text;
    std::optional<std::string> secret;
};

// Found by the JSON library through argument-dependent lookup, which is why the conversions sit in
// the same namespace as their types. An absent secret is left out and not written as null.
void to_json(ordered_json& json, const Note& note)
{
    json["text"] = note.text;
    if (note.secret)
        json["secret"] = *note.secret;
}

// `text` is required, and at() throws when it is missing; `secret` may be missing, which is how a
// record with that key blocked can still be read.
void from_json(const ordered_json& json, Note& note)
{
    json.at("text").get_to(note.text);
    if (const auto secret = json.find("secret"); secret != json.end())
        note.secret = secret->get<std::string>();
}

bool operator==(const Note& a, const Note& b)
{
    return a.text == b.text && a.secret == b.secret;
}

struct Count
{
    int value = 0;
};

void to_json(ordered_json& json, const Count& count)
{
    json["value"] = count.value;
}

void from_json(const ordered_json& json, Count& count)
{
    // The required key makes a stored Note unreadable as a Count, which the decoding test relies
    // on.
    json.at("value").get_to(count.value);
}

// Has no JSON form.
struct Opaque
{
    int value = 0;
};

} // namespace cloudrecords

using cloudrecords::Count;
using cloudrecords::Note;
using cloudrecords::Opaque;

namespace {

constexpr qsizetype limit = ORVXICloudKVStorage::maxValueBytes;

// A note whose indented JSON is exactly `size` bytes long.
Note noteOfIndentedSize(qsizetype size)
{
    // The empty record takes 16 bytes: two braces, two line breaks, two spaces of indent, "text"
    // in quotes, the colon with its space, and two quotes. Each x adds one byte and needs no
    // escaping, so `size` - 16 of them give `size`. `size` must not be below 16, or the cast would
    // turn a negative count into a huge one.
    const qsizetype overhead = qsizetype(ordered_json{{"text", ""}}.dump(2).size());
    return Note{std::string(size_t(size - overhead), 'x'), std::nullopt};
}

class CloudStorageTest : public testing::Test
{
protected:
    QString containerPath() const { return paths::dataDir() + "/container"; }
    // The file name from containerFileName already includes the Documents folder.
    QString fileOf(const QString& key) const
    {
        return containerPath() + "/" + ORVXICloudKVStorage::containerFileName(key);
    }

    // Declared before `storage`, which is given a pointer to it: members are built in this order
    // and destroyed in reverse, so the pointer holds for the whole life of `storage`.
    CloudKeyValueStore store{paths::dataDir() + "/cloud.json", containerPath()};
    ORVXICloudKVStorage storage{&store};
};

} // namespace

TEST_F(CloudStorageTest, ValueUpToTheLimitStaysInTheStoreOneByteMoreGoesToTheContainerFile)
{
    struct Row
    {
        qsizetype size;
        bool inStore;
    };
    // Both rows use the same key, so the second one also has to take the first row's value out of
    // the store.
    for (const Row row : {Row{limit, true}, Row{limit + 1, false}}) {
        SCOPED_TRACE(row.size);
        const QString key = "@store/sites";
        const Note note = noteOfIndentedSize(row.size);

        EXPECT_TRUE(storage.setObject(note, key));

        EXPECT_EQ(store.contains(key), row.inStore);
        EXPECT_EQ(QFileInfo::exists(fileOf(key)), !row.inStore);
        // An absent value becomes empty bytes here, so a miss shows up as a wrong size and not as
        // a bad dereference.
        const QByteArray stored = row.inStore ? store.data(key).value_or(QByteArray())
                                              : storage.readFromFile(key).value_or(QByteArray());
        EXPECT_EQ(stored.size(), row.size);
        EXPECT_EQ(stored, QByteArray::fromStdString(ordered_json(note).dump(2)));
        // The reader is not told where the value went; getObject has to find it in either place.
        EXPECT_EQ(storage.getObject<Note>(key), note);
        // The slash of the key becomes %2F, so it cannot start a subfolder, while the @ stays as
        // it is.
        EXPECT_EQ(fileOf(key), containerPath() + "/Documents/@store%2Fsites.json");
    }
}

TEST_F(CloudStorageTest, WithoutAContainerALargeValueIsRefusedAndTheOldValueStays)
{
    store.setContainerAvailableForTesting(false);
    const Note small{"small", std::nullopt};
    ASSERT_TRUE(storage.setObject(small, "@store/sites"));

    // One byte over the limit needs the file, and there is no folder for it. The call must give up
    // before it touches the small value in the store.
    EXPECT_FALSE(storage.setObject(noteOfIndentedSize(limit + 1), "@store/sites"));

    EXPECT_EQ(storage.getObject<Note>("@store/sites"), small);
    EXPECT_FALSE(storage.readFromFile("@store/sites"));
    EXPECT_FALSE(storage.saveToFile("bytes", "name"));
    EXPECT_FALSE(storage.getObject<Note>("never-written"));
}

TEST_F(CloudStorageTest, AValueNeverLivesInBothPlaces)
{
    const QString key = "@store/sites";
    const Note large = noteOfIndentedSize(limit + 10);
    const Note small{"small", std::nullopt};
    struct Row
    {
        const char* name;
        std::function<void()> replace;
        std::optional<Note> expected;
    };
    // The file is removed in each of these cases. After the text the key does exist in the store,
    // but a text does not read as a Note, so no value is expected there either.
    const Row rows[] = {
        {"a small value", [&] { EXPECT_TRUE(storage.setObject(small, key)); }, small},
        {"a removal", [&] { storage.removeKey(key); }, std::nullopt},
        {"a text", [&] { EXPECT_TRUE(storage.setString("text", key)); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the large value back for each row, as the row before has just removed its file.
        ASSERT_TRUE(storage.setObject(large, key));
        ASSERT_TRUE(QFileInfo::exists(fileOf(key)));

        row.replace();

        // A leftover file would be an outdated second copy under the same key.
        EXPECT_FALSE(QFileInfo::exists(fileOf(key)));
        EXPECT_EQ(storage.getObject<Note>(key), row.expected);
    }

    // And the other way round: a large value takes the small one out of the store.
    ASSERT_TRUE(storage.setObject(small, key));
    ASSERT_TRUE(storage.setObject(large, key));
    EXPECT_FALSE(store.contains(key));
    EXPECT_EQ(storage.getObject<Note>(key), large);
}

TEST_F(CloudStorageTest, AFailedFileWriteAnswersNoAndKeepsTheOldValue)
{
    const Note small{"small", std::nullopt};
    ASSERT_TRUE(storage.setObject(small, "k"));
    // A folder where the file should go makes the write fail.
    ASSERT_TRUE(QDir().mkpath(fileOf("k")));

    // The small value may leave the store only after the file has been written; the other order
    // would lose both here.
    EXPECT_FALSE(storage.setObject(noteOfIndentedSize(limit + 1), "k"));

    EXPECT_EQ(storage.getObject<Note>("k"), small);
}

TEST_F(CloudStorageTest, BlockListTakesOutNamedTopLevelKeysOnly)
{
    const QVariantMap value{
        {"sites", QVariantList{QVariantMap{{"name", "home"}, {"secret", "nested stays"}}}},
        {"secret", "top"},
        {"token", "t"},
    };
    struct Row
    {
        QStringList blockList;
        QStringList expectedKeys;
    };
    // Names that are absent are ignored. The last row blocks "name", which occurs only inside the
    // list, so nothing is removed. The expected keys are in alphabetical order because a
    // QVariantMap is sorted and ordered_json keeps the order of the text.
    const Row rows[] = {
        {{}, {"secret", "sites", "token"}},
        {{"secret"}, {"sites", "token"}},
        {{"secret", "token", "absent"}, {"sites"}},
        {{"name"}, {"secret", "sites", "token"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blockList.join(",").toStdString());
        ASSERT_TRUE(storage.setObject(value, "k", row.blockList));

        const QByteArray stored = store.data("k").value_or(QByteArray());
        const ordered_json json = orvane::parseJson<ordered_json>(stored.toStdString());
        QStringList keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        EXPECT_EQ(keys, row.expectedKeys);
        // The inner "secret" must survive even in the rows that block the outer one. `json` is
        // const, where [] may not be used for a missing key; no row blocks "sites".
        EXPECT_EQ(json["sites"][0]["secret"], "nested stays");
        EXPECT_TRUE(stored.contains("\n  \"")) << "written indented";
    }

    // The two-argument form is the same with an empty list.
    ASSERT_TRUE(storage.setObject(Note{"n", "s"}, "note"));
    EXPECT_EQ(storage.getObject<Note>("note"), (Note{"n", "s"}));
    // Writing the same key again with the secret blocked must not keep the one stored before: the
    // record is replaced, not merged.
    ASSERT_TRUE(storage.setObject(Note{"n", "s"}, "note", {"secret"}));
    EXPECT_EQ(storage.getObject<Note>("note"), (Note{"n", std::nullopt}));
}

TEST_F(CloudStorageTest, ValuesWithoutAJsonObjectFormAreRefusedAndNothingChanges)
{
    struct Row
    {
        const char* name;
        KVObject value;
    };
    // The type decides and not the content: the bytes hold a well-formed JSON object and are
    // refused all the same. The top level must be an object, so a list is refused too, and an
    // empty one is not taken for an empty object.
    const Row rows[] = {
        {"no value", KVObject()},
        {"no JSON form", Opaque{1}},
        {"bytes", QByteArray("{\"text\":\"x\"}")},
        {"an array", QVariantList{1, 2}},
        {"an empty list", QVariantList{}},
    };
    const Note earlier{"earlier", std::nullopt};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stored anew for each row, so a row that damaged the value would not make the following
        // ones fail.
        ASSERT_TRUE(storage.setObject(earlier, "k"));
        EXPECT_FALSE(storage.setObject(row.value, "k"));
        EXPECT_EQ(storage.getObject<Note>("k"), earlier);
    }
}

TEST_F(CloudStorageTest, ReadsOnlyJson)
{
    ASSERT_TRUE(storage.setObject(Note{"n", std::nullopt}, "note"));
    // Starts after the write, so the lines checked below come from the reads.
    log::CaptureSink capture;

    // A class without a JSON form reads nothing, whatever is stored.
    EXPECT_TRUE(storage.getObjectOfClass(KVClass::of<Opaque>(), "note").isNull());
    // A class the JSON does not fit reads nothing and says so, without the value.
    EXPECT_FALSE(storage.getObject<Count>("note"));
    EXPECT_TRUE(capture.contains("Failed to decode JSON: "));
    EXPECT_FALSE(capture.contains("\"n\""));
    // A stored text is no JSON record.
    ASSERT_TRUE(storage.setString("{\"value\":1}", "text"));
    EXPECT_FALSE(storage.getObject<Count>("text"));
}

TEST_F(CloudStorageTest, TextsAndBooleans)
{
    EXPECT_FALSE(storage.getStringForKey("absent"));
    // A missing flag reads as false, the same as a stored false, so a caller cannot tell the two
    // apart.
    EXPECT_FALSE(storage.getBoolForKey("absent"));
    ASSERT_TRUE(storage.setString("site-1", "currentSiteId"));
    EXPECT_EQ(storage.getStringForKey("currentSiteId"), "site-1");
    ASSERT_TRUE(storage.setBool(true, "flag"));
    EXPECT_TRUE(storage.getBoolForKey("flag"));
    ASSERT_TRUE(storage.setBool(false, "flag"));
    EXPECT_FALSE(storage.getBoolForKey("flag"));
}

TEST_F(CloudStorageTest, AnyKeyStaysOneFileInsideDocuments)
{
    // Several keys would climb out of the folder if used as paths. "%2F" is what a slash is
    // encoded to, so the percent sign needs encoding of its own, or this key would share a file
    // with "/". A line break and letters outside ASCII must work as well.
    const QStringList keys = {"../escape", "../../x/y", "a/../../b", "..", "%2F", "line\nbreak", "日本/語"};
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        // Over the limit, so the value goes to a file; a smaller one would stay in the store and
        // test no file name.
        const Note large = noteOfIndentedSize(limit + 1);
        ASSERT_TRUE(storage.setObject(large, key));
        const QFileInfo file(fileOf(key));
        EXPECT_TRUE(file.exists());
        // A slash left in the name would show here as a different folder.
        EXPECT_EQ(file.absolutePath(), QDir(containerPath() + "/Documents").absolutePath());
        EXPECT_EQ(storage.getObject<Note>(key), large);
    }
    // Every key got its own file, and nothing was written anywhere else.
    EXPECT_EQ(QDir(containerPath() + "/Documents").entryList(QDir::Files | QDir::Hidden).size(), keys.size());
    QDirIterator everything(paths::dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString path = everything.next();
        // Besides the container files, the store's own cloud.json is allowed, which the second
        // prefix covers. "container" does not begin with "cloud", so a file put beside Documents
        // is still noticed.
        EXPECT_TRUE(path.startsWith(containerPath() + "/Documents/") ||
                    path.startsWith(paths::dataDir() + "/cloud"))
            << path.toStdString();
    }
}
