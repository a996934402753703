/*
 * Checks which JSON texts decode into a backup and what a decoded backup encodes to. Malformed
 * texts go through decode, which must give nothing; accepted ones go through decodeOrThrow and
 * then encode, so that reading and writing are compared on the same value.
 */
#include "ModelJsonSupport.h"

#include "model/AppBackupData.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

TEST(BackupData, OnlySitesAndTypeAreRequired)
{
    // One bad site refuses the whole backup, even beside a good one, and an optional field that is
    // present with the wrong kind of value is refused rather than skipped.
    const char* unreadable[] = {
        "{}",
        R"({"sites":null})",
        R"({"sites":{}})",
        R"({"sites":[{"type":"emby"},{"remark":"no type"}]})",
        R"({"sites":[{"type":null}]})",
        R"({"sites":[{"type":1}]})",
        R"({"sites":[{"type":"emby","remark":5}]})",
        R"({"sites":[{"type":"emby","endpoint":{"host":"h"}}]})",
        R"({"sites":[{"type":"emby","endpoints":[{"remark":"","protocol":"http","host":"h","port":80}]}]})",
        R"({"sites":[{"type":"emby","user":{"id":1}}]})",
        R"({"sites":[{"type":"emby","user":"viewer"}]})",
    };
    for (const char* json : unreadable)
        EXPECT_FALSE(decode<AppBackupData>(json)) << json;

    // A null counts as an absent field, the unknown keys "name" and "version" are ignored, and
    // "user" may come before "type".
    const auto backup = decodeOrThrow<AppBackupData>(
        R"({"sites":[{"type":"webdav","remark":null,"user":null,"endpoint":null,"endpoints":null,"name":"x"},)"
        R"({"user":{"username":"viewer","password":"old"},"type":"189cloud"}],"version":2})");
    ASSERT_EQ(backup.sites.size(), 2);
    const SiteBackupData& first = backup.sites[0];
    EXPECT_EQ(first.type, QStringLiteral("webdav"));
    EXPECT_FALSE(first.remark);
    EXPECT_FALSE(first.user);
    EXPECT_FALSE(first.endpoint);
    EXPECT_FALSE(first.endpoints);
    EXPECT_EQ(backup.sites[1].type, QStringLiteral("189cloud"));
    // A password in an older backup reads but is not written again.
    EXPECT_EQ(backup.sites[1].user->password, QStringLiteral("old"));
    // Absent fields are left out rather than written as null, and "type" comes first whatever the
    // order was on reading.
    EXPECT_EQ(encode(backup),
              R"({"sites":[{"type":"webdav"},{"type":"189cloud","user":{"username":"viewer"}}]})");

    // The list has to be there, but it may be empty.
    EXPECT_TRUE(decodeOrThrow<AppBackupData>(R"({"sites":[]})").sites.isEmpty());
}
