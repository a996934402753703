// The shared store on real SQLite files: how it is opened, what it refuses, how it waits for
// the other program, and the unit of work that writes it.

#include "core/database/DataManager.h"
#include "core/database/CacheManager.h"
#include "core/database/CacheModel.h"
#include "core/database/SqliteDatabase.h"
#include "core/platform/Log.h"
#include "support/StoreProbe.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QDir>

#include <cstring>
#include <future>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// Every test gets a new folder, removed again with the fixture. The store file does not exist at
// first, so a test decides itself what an opening will find there.
class StoreFile : public ::testing::Test
{
protected:
    QString path() const { return folder.filePath(QStringLiteral("store.sqlite")); }

    QTemporaryDir folder;
};

// The model is shared between the caller and the context it is inserted into, so a test can keep
// the pointer and look at the object after a save or a rollback.
std::shared_ptr<CacheModel> row(const QString& key, const QString& data)
{
    return std::make_shared<CacheModel>(key, data);
}

// Tests run as root, whom no mode stops: in a death test's child, the rights of a plain
// owner instead.
void actAsAPlainOwner()
{
    // Process id 0 means the calling thread. Version 3 of the interface spreads the capability
    // bits over two 32-bit words, hence the array below.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    // These three let root pass over file modes and ownership. Their numbers are below 32, so they
    // all sit in the first word, data[0].
    const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~overrides;
    // The effective set must stay within the permitted one, so both lose the bits. A right dropped
    // from the permitted set cannot be taken back, which is why this belongs in a child process
    // that ends anyway.
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    ::syscall(SYS_capset, &header, data);
}

// A store written by an older Orvane, before stores carried their mark: the metadata table
// and the cache table, with one row.
void writeUnmarkedStore(const QString& path)
{
    auto older = SqliteDatabase::open(path);
    older->execute(
        R"(CREATE TABLE "StoreMetadata" ("key" TEXT PRIMARY KEY NOT NULL, "value" TEXT NOT NULL))");
    older->execute(R"(INSERT INTO "StoreMetadata" VALUES ('schemaVersion', '1.0.0'))");
    // The key carries no UNIQUE constraint in this older form, so such a store could hold several
    // rows for one key.
    older->execute(R"(CREATE TABLE "CacheModel" (pk INTEGER PRIMARY KEY, "key" TEXT NOT NULL, "data" TEXT))");
    older->execute(R"(INSERT INTO "CacheModel" ("key", "data") VALUES ('@home/resume', 'kept'))");
}

// The text as a POSIX extended expression that matches it alone.
std::string literally(const QString& text)
{
    // Paths hold characters with a meaning in expressions: orvane.sqlite becomes orvane\.sqlite,
    // so that its dot matches a dot and not any character.
    std::string pattern;
    for (const char c : text.toStdString()) {
        if (std::strchr(".[]()*+?{}|^$\\", c))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(StoreFile, OpensAnOwnerOnlyWalStoreThatRecordsItsSchemaVersion)
{
    // A file left readable by others is tightened: it holds access tokens.
    QFile loose(path());
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();
    // Owner read and write plus read for group and others is 0644; the opening has to bring it
    // down to 0600.
    ASSERT_TRUE(
        loose.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    QString error;
    auto store = DataManager::open(path(), &error);
    ASSERT_TRUE(store) << error.toStdString();
    store->context().insert(row("k", "v"));
    // The save puts content into the write-ahead log, and the store stays open, so the -wal file
    // is there when its mode is read. SQLite removes that file when the last connection closes.
    ASSERT_TRUE(store->save());

    EXPECT_EQ(fileMode(path()), 0600u);
    EXPECT_EQ(fileMode(path() + "-wal"), 0600u);

    StoreProbe other(path());
    EXPECT_EQ(other.value("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(
        other.value(R"(SELECT "value" FROM "StoreMetadata" WHERE "key" = ?)", {"schemaVersion"}).toString(),
        "1.0.0");
    // Nothing but a cache row was inserted, so the other tables must come from the opening itself.
    for (const char* table : {"SiteModel", "CacheModel", "IPTVDataSource", "IPTVChannel"})
        EXPECT_EQ(
            other.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table}), 1)
            << table;

    // Opened again by a second program at the same time: same schema, same rows.
    auto second = DataManager::open(path(), &error);
    ASSERT_TRUE(second) << error.toStdString();
    const auto rows = second->context().fetch<CacheModel>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first()->data, "v");
}

TEST_F(StoreFile, RefusesAFileItCannotReadWithoutStoppingTheProgram)
{
    struct Case
    {
        const char* name;
        // Creates the file to refuse and returns its path. The file or database it used is closed
        // when the lambda returns, before the store is opened on it.
        std::function<QString(const QString& folder)> prepare;
        // A fragment to look for in the error text, so the rest of the wording is free to change.
        const char* reason;
    };
    const Case cases[] = {
        {"not a database",
         [](const QString& folder) {
             const QString file = folder + "/junk.sqlite";
             QFile junk(file);
             junk.open(QIODevice::WriteOnly);
             junk.write(QByteArray(4096, 'x'));
             return file;
         },
         "not a database"},
        {"a newer schema",
         [](const QString& folder) {
             const QString file = folder + "/newer.sqlite";
             auto database = SqliteDatabase::open(file);
             database->execute(
                 R"(CREATE TABLE "StoreMetadata" ("key" TEXT PRIMARY KEY, "value" TEXT NOT NULL))");
             database->execute(R"(INSERT INTO "StoreMetadata" VALUES ('schemaVersion', '2.0.0'))");
             return file;
         },
         "schema version 2.0.0"},
        {"a missing folder", [](const QString& folder) { return folder + "/missing/store.sqlite"; },
         "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(DataManager::open(c.prepare(folder.path()), &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

TEST_F(StoreFile, AStoreFromBeforeTheMarkIsMarkedOnceAndKeepsItsRows)
{
    writeUnmarkedStore(path());
    {
        // The inner block closes the store, so the probe below reads what was left in the file.
        QString error;
        auto store = DataManager::open(path(), &error);
        ASSERT_TRUE(store) << error.toStdString();
    }
    StoreProbe marked(path());
    const QVariant owner = marked.value("PRAGMA application_id");
    // 0 is what SQLite reports for a file that was never marked. The value is kept to compare it
    // with the one after the second opening.
    EXPECT_NE(owner.toLongLong(), 0);
    EXPECT_EQ(marked.value("PRAGMA user_version").toLongLong(), 1);
    EXPECT_EQ(marked.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = ?)", {"@home/resume"}), "kept");

    // Opened again it is recognised by its mark and left as it is.
    auto again = DataManager::open(path());
    ASSERT_TRUE(again);
    EXPECT_EQ(marked.value("PRAGMA application_id"), owner);
    EXPECT_EQ(marked.count("CacheModel"), 1);
}

TEST_F(StoreFile, WaitsForALockHeldByTheOtherProgramInsteadOfFailing)
{
    // Creates the schema beforehand and closes again, so the opening below finds a finished store
    // and the lock is what it has to wait for.
    ASSERT_TRUE(DataManager::open(path()));
    StoreProbe other(path());
    // IMMEDIATE takes the write lock at once instead of at the first write.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.execute(R"(INSERT INTO "CacheModel" ("key", "data") VALUES ('held', 'x'))"));

    // In place before the other thread starts, so the waiting message cannot slip past it.
    log::CaptureSink logs;
    DataManager::Options options;
    // SQLite gives up on a busy lock after this time, so the store's own waiting, and its log
    // line, begin soon.
    options.busyTimeout = 20ms;
    // The opening blocks, so it needs its own thread while this one holds the lock and later
    // releases it. The store is also destroyed there; just the outcome and the error text come
    // back.
    auto opening = std::async(std::launch::async, [&] {
        QString error;
        auto store = DataManager::open(path(), &error, options);
        return std::make_pair(store != nullptr, error);
    });
    ASSERT_TRUE(waitUntil([&] { return logs.contains("locked by another program; waiting"); }));
    // A zero wait merely asks whether the opening has returned; a timeout means that it is still
    // waiting and has not failed.
    EXPECT_EQ(opening.wait_for(0s), std::future_status::timeout);

    ASSERT_TRUE(other.execute("COMMIT"));
    const auto [opened, error] = opening.get();
    EXPECT_TRUE(opened) << error.toStdString();
}

TEST_F(StoreFile, KeepsTheNewestOfDuplicateCacheRowsLeftByAnOlderStore)
{
    {
        auto older = SqliteDatabase::open(path());
        older->execute(
            R"(CREATE TABLE "StoreMetadata" ("key" TEXT PRIMARY KEY NOT NULL, "value" TEXT NOT NULL))");
        older->execute(R"(INSERT INTO "StoreMetadata" VALUES ('schemaVersion', '1.0.0'))");
        older->execute(
            R"(CREATE TABLE "CacheModel" (pk INTEGER PRIMARY KEY, "key" TEXT NOT NULL, "data" TEXT))");
        // SQLite numbers the rows in the order given, so 'older' gets pk 1 and 'newest' pk 3. Of
        // the three rows one per key must remain, which makes two.
        older->execute(R"(INSERT INTO "CacheModel" ("key", "data") VALUES ('@home/resume', 'older'), )"
                       R"(('@home/albums', 'only'), ('@home/resume', 'newest'))");
    }

    auto store = DataManager::open(path());
    ASSERT_TRUE(store);
    StoreProbe other(path());
    EXPECT_EQ(other.count("CacheModel"), 2);
    EXPECT_EQ(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = ?)", {"@home/resume"}), "newest");

    // The key is unique from now on: a second row for it replaces the first.
    store->context().insert(row("@home/resume", "replaced"));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(other.count("CacheModel"), 2);
    EXPECT_EQ(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = ?)", {"@home/resume"}),
              "replaced");
}

TEST_F(StoreFile, AFailedSaveIsRolledBackSoThatALaterSaveNeverWritesIt)
{
    DataManager::Options options;
    // The save below meets a held lock, and a short timeout lets it fail quickly.
    options.busyTimeout = 20ms;
    auto store = DataManager::open(path(), nullptr, options);
    ASSERT_TRUE(store);
    ModelContext& context = store->context();
    // Both pointers are kept because the test later reads from these same objects whether the
    // failed save was undone.
    const auto kept = row("kept", "saved");
    const auto dropped = row("dropped", "saved");
    context.insert(kept);
    context.insert(dropped);
    ASSERT_TRUE(store->save());

    // Changes made while the other program holds the lock: an edit, a deletion, an insertion.
    kept->data = "edited";
    context.remove(dropped);
    const auto added = row("added", "new");
    context.insert(added);

    StoreProbe other(path());
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    log::CaptureSink logs;
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(logs.contains("Failed to save context: database is locked"))
        << logs.entries().join('\n').toStdString();
    // Releases the lock, so the next save can succeed and would write whatever the failed one had
    // left pending.
    ASSERT_TRUE(other.execute("COMMIT"));

    // Memory is back at the last save: the edit is undone, nothing is pending.
    EXPECT_EQ(kept->data, "saved");
    EXPECT_NE(dropped->persistentId(), 0);
    // An id of 0 marks an object without a row: the insertion was undone, while the removed row
    // above kept its id.
    EXPECT_EQ(added->persistentId(), 0);
    EXPECT_FALSE(context.hasChanges());

    // An unrelated save afterwards writes only itself.
    context.insert(row("later", "x"));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = 'kept')"), "saved");
    EXPECT_EQ(other.value(R"(SELECT COUNT(*) FROM "CacheModel" WHERE "key" = 'dropped')"), 1);
    EXPECT_EQ(other.value(R"(SELECT COUNT(*) FROM "CacheModel" WHERE "key" = 'added')"), 0);
    // The three are "kept", "dropped" and "later".
    EXPECT_EQ(other.count("CacheModel"), 3);

    // One object per row: fetching answers the tracked objects, not copies.
    FetchDescriptor byKey;
    byKey.where = {{"key", "kept"}};
    const auto rows = context.fetch<CacheModel>(byKey);
    ASSERT_TRUE(rows && rows->size() == 1);
    // Compares the pointers, so an equal copy of the row would not pass.
    EXPECT_EQ(rows->first(), kept);
}

TEST_F(StoreFile, GivesUpOnALockHeldLongerThanItsCap)
{
    ASSERT_TRUE(DataManager::open(path()));
    StoreProbe other(path());
    ASSERT_TRUE(other.execute("BEGIN EXCLUSIVE"));

    DataManager::Options options;
    options.busyTimeout = 20ms;
    // Limits the whole wait, while busyTimeout governs a single attempt. The lock is released only
    // after the opening has returned, so this cap is what ends the wait.
    options.lockWait = 100ms;
    QString error;
    EXPECT_FALSE(DataManager::open(path(), &error, options));
    EXPECT_EQ(error, "the store is locked by another program");
    ASSERT_TRUE(other.execute("ROLLBACK"));
}

TEST_F(StoreFile, AFailedCacheWriteLeavesTheMainContextsPendingChangesAlone)
{
    DataManager::Options options;
    options.busyTimeout = 20ms;
    auto store = DataManager::open(path(), nullptr, options);
    ASSERT_TRUE(store);
    // Built on the same store as the main context, whose pending row must survive when the cache
    // fails to write.
    CacheManager cache(*store);
    // A change waiting in the main context, as a site edit does.
    store->context().insert(row("pending", "kept"));

    StoreProbe other(path());
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    log::CaptureSink logs;
    // setSync returns nothing, so its failure shows in the log alone.
    cache.setSync("@home/resume", QString("[1]"));
    EXPECT_TRUE(logs.contains("CacheManager.setSync error: "));
    ASSERT_TRUE(other.execute("ROLLBACK"));

    // Unlike a failed save of the context itself, which discards its pending changes, the failed
    // cache write leaves the insertion waiting.
    EXPECT_TRUE(store->context().hasChanges());
    ASSERT_TRUE(store->save());
    EXPECT_EQ(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = 'pending')"), "kept");
    // The lost cache entry was not queued either: saving the context does not bring it back.
    EXPECT_FALSE(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = '@home/resume')").isValid());
}

TEST(SharedStore, AStoreThatCannotBeOpenedEndsTheProgramWithAnActionableMessage)
{
    // The shared store has a fixed place outside the fixture's folder, so this test has to put the
    // file there and take it away itself.
    const QString path = DataManager::defaultPath();
    const QByteArray junk(4096, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    // A failure status, not an abort: the text tells the user where the file is and what to do.
    EXPECT_EXIT(DataManager::shared(), testing::ExitedWithCode(EXIT_FAILURE),
                "cannot open its store .*orvane.sqlite: .*not a database.*"
                "Nothing was changed; move the file aside to start with an empty store.");
    // EXPECT_EXIT ran shared() in a child process, so this process goes on and can compare the
    // file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);
    file.close();
    QFile::remove(path);
}

TEST_F(StoreFile, AReadOnlyOpeningWritesNothing)
{
    DataManager::Options readOnly;
    readOnly.readOnly = true;
    // Reads the main file alone, not a -wal file beside it.
    const auto bytes = [this] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // A missing file stays missing.
    QString error;
    EXPECT_FALSE(DataManager::open(path(), &error, readOnly));
    EXPECT_FALSE(QFile::exists(path()));

    // An SQLite file without the schema gets no table, no version row and no WAL switch.
    {
        auto plain = SqliteDatabase::open(path());
        ASSERT_TRUE(plain->execute(R"(CREATE TABLE "other" ("x"))"));
    }
    const QByteArray plainBytes = bytes();
    EXPECT_FALSE(DataManager::open(path(), &error, readOnly));
    EXPECT_TRUE(error.contains("StoreMetadata")) << error.toStdString();
    EXPECT_EQ(bytes(), plainBytes);
    {
        // "delete" is SQLite's default journal mode, so finding it means that the opening did not
        // switch the file. The block closes the probe before the file is removed.
        StoreProbe probe(path());
        EXPECT_EQ(probe.value("PRAGMA journal_mode").toString(), "delete");
        EXPECT_FALSE(probe.value(R"(SELECT name FROM sqlite_master WHERE name='StoreMetadata')").isValid());
    }
    ASSERT_TRUE(QFile::remove(path()));

    // The app's store reads as it is, and cannot be changed through the reader.
    {
        // Closing the last connection moves the write-ahead log into the main file, so the bytes
        // taken after this block include the row.
        auto app = DataManager::open(path());
        ASSERT_TRUE(app);
        CacheManager(*app).setSync("k", std::optional(QStringLiteral("[1]")));
    }
    const QByteArray storeBytes = bytes();
    auto reader = DataManager::open(path(), &error, readOnly);
    ASSERT_TRUE(reader) << error.toStdString();
    CacheManager cache(*reader);
    EXPECT_EQ(cache.getSync("k"), QStringLiteral("[1]"));
    log::CaptureSink log;
    // The refused write does not reach the caller, so the unchanged text below is the evidence.
    cache.setSync("k", std::optional(QStringLiteral("[2]")));
    EXPECT_EQ(cache.getSync("k"), QStringLiteral("[1]"));
    // Closed before the comparison, so anything written while closing would be noticed as well.
    reader.reset();
    EXPECT_EQ(bytes(), storeBytes);
}

TEST(SharedStore, WhatIsNotAStoreItCanUseEndsTheProgramAndStaysAsItWas)
{
    const QString path = DataManager::defaultPath();
    const QString folder = QFileInfo(path).absolutePath();
    // The opened store is a temporary and closes at once, leaving a valid store for the two cases
    // where the file modes, not the content, are at fault.
    const auto ourStore = [&] { ASSERT_TRUE(DataManager::open(path)); };
    // Two kinds of advice: a file that cannot be used is to be moved aside, but where the folder
    // is at fault the store is good and must stay.
    const QString aside = "Nothing was changed; move the file aside to start with an empty store.";
    const QString writeIn = "Nothing was changed; Orvane must be able to write in the folder " + folder +
                            ": make it writable and start Orvane again.";
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        // Both modes are set after prepare has run, because preparing needs to write in the
        // folder.
        unsigned fileMode;
        unsigned folderMode;
        // Goes into the expression unescaped, unlike the path and the advice; the empty one fits
        // any text.
        const char* reason;
        QString advice;
    };
    const Case cases[] = {
        {"not a database",
         [&] {
             QFile junk(path);
             ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
             junk.write(QByteArray(4096, 'x'));
         },
         0644, 0755, "not a database", aside},
        {"another program's database",
         [&] {
             auto other = SqliteDatabase::open(path);
             other->execute(R"(CREATE TABLE "notes" ("text" TEXT))");
             other->execute(R"(INSERT INTO "notes" VALUES ('mine'))");
         },
         0644, 0755, "a database of another program", aside},
        {"our tables beside another program's",
         [&] {
             writeUnmarkedStore(path);
             SqliteDatabase::open(path)->execute(R"(CREATE TABLE "notes" ("text" TEXT))");
         },
         0600, 0700, "a database of another program", aside},
        {"another program's mark",
         [&] {
             writeUnmarkedStore(path);
             SqliteDatabase::open(path)->execute("PRAGMA application_id=1234");
         },
         0600, 0700, "a database of another program", aside},
        {"a file that cannot be read", ourStore, 0200, 0755, "unable to open", aside},
        {"a folder that cannot be written", ourStore, 0600, 0555, "", writeIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the previous one's file, and with a folder that can be written.
        QFile::remove(path);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        c.prepare();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QByteArray bytes = bytesOf(path);
        // The names in the folder are kept too, as a journal or log file left behind would not
        // show in the store's own bytes.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // A failure status, not an abort, with the log line and a text that says where the
        // store is, what is wrong and what to do.
        EXPECT_EXIT(
            {
                actAsAPlainOwner();
                DataManager::shared();
            },
            testing::ExitedWithCode(EXIT_FAILURE),
            literally("Failed to initialize SwiftData container: ") + ".*" +
                literally("cannot open its store " + path + ": ") + ".*" + c.reason + ".*" +
                literally(c.advice));

        // The modes are compared before they are opened up again for the byte comparison and the
        // next case.
        EXPECT_EQ(fileMode(folder), c.folderMode);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        EXPECT_EQ(fileMode(path), c.fileMode);
        ::chmod(QFile::encodeName(path).constData(), 0600);
        EXPECT_EQ(bytesOf(path), bytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    }
}
