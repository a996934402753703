/*
 * Checks how the entries of a drive's listing are worked out and stored: the parent of a path, the
 * ".." row put in front of a folder's entries, and the text and JSON forms of an entry. The tests
 * call plain functions on values built in place, so they share no state and can run in any order.
 * The first two belong together, as the root has no parent and its listing gets no ".." row.
 */
#include "drives/ORVXFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace orvane;

TEST(DriveEntryParent, ParentFolderOfEachPath)
{
    struct Case
    {
        const char* path;
        // No value means that there is nowhere to go up to, which is not the same as a parent of
        // "/".
        std::optional<QString> parent;
    };
    const Case cases[] = {
        {"/", std::nullopt},
        {"", std::nullopt},
        {"/Movies/Action/", QStringLiteral("/Movies")},
        {"/Movies/Action", QStringLiteral("/Movies")},
        {"/Movies", QStringLiteral("/")},
        {"/My%20Films/a", QStringLiteral("/My Films")},
        {"/a b/c", QStringLiteral("/a b")},
        {"b/c", QStringLiteral("b")},
        // Names holding "?" or "#" are path text, not a query or a fragment.
        {"/a/b?c/d", QStringLiteral("/a/b?c")},
        {"/a#1/b", QStringLiteral("/a#1")},
    };
    // A closing slash and the last name are dropped and escapes are decoded, so "/My%20Films/a"
    // gives "/My Films".
    for (const Case& c : cases)
        EXPECT_EQ(parentFolderPath(QString::fromUtf8(c.path)), c.parent) << c.path;
}

TEST(DriveEntryParent, ListingGetsItsParentEntryFirst)
{
    const ORVXFile movie{
        .id = "x", .name = "a.mkv", .path = "/Movies/a.mkv", .size = 5, .type = ORVXFileType::File};

    const QList<ORVXFile> root = withParentEntry(QStringLiteral("/"), {movie});
    ASSERT_EQ(root.size(), 1);
    EXPECT_EQ(root[0].name, "a.mkv");
    EXPECT_TRUE(withParentEntry(QStringLiteral("/"), {}).isEmpty());

    const QList<ORVXFile> folder = withParentEntry(QStringLiteral("/Movies"), {movie});
    ASSERT_EQ(folder.size(), 2);
    // This row is made up and not listed by a server, hence the empty id and a size that no real
    // file can have.
    EXPECT_EQ(folder[0].id, "");
    EXPECT_EQ(folder[0].name, "..");
    EXPECT_EQ(folder[0].path, "/");
    EXPECT_EQ(folder[0].size, -1);
    EXPECT_EQ(folder[0].type, ORVXFileType::Link);
    EXPECT_FALSE(folder[0].extra.has_value());
    EXPECT_EQ(folder[1].name, "a.mkv");

    const QList<ORVXFile> emptyFolder = withParentEntry(QStringLiteral("/Movies"), {});
    ASSERT_EQ(emptyFolder.size(), 1);
    EXPECT_EQ(emptyFolder[0].name, "..");

    // A null path drops even the entries it is given, while the root returns them unchanged.
    EXPECT_TRUE(withParentEntry(QString(), {movie}).isEmpty());
}

TEST(DriveEntryKind, ReadsOnlyItsOwnTexts)
{
    EXPECT_EQ(fileTypeFromRawValue("directory"), ORVXFileType::Directory);
    EXPECT_EQ(fileTypeFromRawValue("file"), ORVXFileType::File);
    EXPECT_EQ(fileTypeFromRawValue("link"), ORVXFileType::Link);
    EXPECT_EQ(fileTypeFromRawValue("unknown"), ORVXFileType::Unknown);
    for (const char* other : {"Directory", "DIRECTORY", "folder", ""})
        EXPECT_FALSE(fileTypeFromRawValue(QString::fromUtf8(other))) << other;

    // Where the plain function returns nothing, reading the same text from JSON throws.
    EXPECT_THROW((void)nlohmann::ordered_json("Directory").get<ORVXFileType>(), nlohmann::json::exception);
}

TEST(DriveEntryJson, WritesFiveMembersAndReadsBackWithoutExtra)
{
    // "extra" and "ref" are filled in so that the text below shows them being left out.
    const ORVXFile entry{.id = "%2Fa",
                         .name = "a",
                         .path = "/a",
                         .size = 12,
                         .type = ORVXFileType::Directory,
                         .extra = QStringLiteral("sign"),
                         .ref = 7};
    const nlohmann::ordered_json json = entry;
    EXPECT_EQ(json.dump(), R"({"id":"%2Fa","name":"a","path":"/a","size":12,"type":"directory"})");

    const ORVXFile back = json.get<ORVXFile>();
    EXPECT_EQ(back.id, entry.id);
    EXPECT_EQ(back.path, entry.path);
    EXPECT_EQ(back.size, 12);
    EXPECT_EQ(back.type, ORVXFileType::Directory);
    EXPECT_FALSE(back.extra.has_value());
    EXPECT_FALSE(back.ref.has_value());
}
