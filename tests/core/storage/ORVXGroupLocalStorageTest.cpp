/*
 * Checks that a shared storage object keeps byte arrays and ignores values of other types, which
 * neither create an entry nor replace one. The file in the shared folder is then read through a
 * separate UserDefaults object to show that the bytes were written there.
 */
#include "core/storage/ORVXGroupLocalStorage.h"
#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(ORVXGroupLocalStorage, KeepsByteStringsOnlyInTheSharedFolder)
{
    ORVXGroupLocalStorage& storage = ORVXGroupLocalStorage::sharedInstance();
    struct Row
    {
        const char* name;
        QVariant value;
        bool stored;
    };
    // An empty QByteArray is still a valid QVariant and is kept, while an empty QVariant has no
    // type and is not. So the type decides, not whether there is content.
    const Row rows[] = {
        {"bytes", QByteArray("\x01\x02", 2), true},
        {"empty bytes", QByteArray(), true},
        {"text", QString("text"), false},
        {"number", 42, false},
        {"nothing", QVariant(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has its own key, so a refused value cannot look stored because of an earlier
        // row.
        const QString key = QString("k-") + row.name;
        storage.setObject(row.value, key);
        EXPECT_EQ(storage.objectForKey(key).isValid(), row.stored);
        if (row.stored) {
            EXPECT_EQ(storage.objectForKey(key), row.value);
        }
    }
    // A text does not replace stored bytes either.
    storage.setObject(QString("text"), "k-bytes");
    EXPECT_EQ(storage.objectForKey("k-bytes"), QByteArray("\x01\x02", 2));

    UserDefaults reopened(paths::sharedDir() + "/group.top.keltam.app.Orvane.json");
    EXPECT_EQ(reopened.data("k-bytes"), QByteArray("\x01\x02", 2));
}
