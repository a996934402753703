/*
 * Tests the places where secrets are kept by key: memory, an owner-only file, and the system
 * keyring. The first tests run the memory and file backends through the same steps and check what
 * the file backend leaves on disk and in the log. The last two check how makeSystemStore chooses:
 * the keyring when a secret service is on the session bus, the file otherwise. They steer it
 * through DBUS_SESSION_BUS_ADDRESS, which has to be set before the process first uses its session
 * bus.
 */
#include "core/storage/CredentialStore.h"
#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"
#include "core/storage/FileCredentialStore.h"
#include "core/storage/KeychainCredentialStore.h"
#include "core/storage/MemoryCredentialStore.h"

#include "support/FileMode.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

using namespace orvane;
using test::fileMode;

namespace {

QString credentialPath()
{
    return paths::dataDir() + "/credentials.json";
}

} // namespace

TEST(CredentialStore, BackendsKeepReplaceAndRemoveSecretsByKey)
{
    struct Backend
    {
        const char* name;
        std::function<std::unique_ptr<CredentialStore>()> make;
    };
    // Factories and not finished stores, so a backend is made only when its turn comes and begins
    // without the other's secrets.
    const Backend backends[] = {
        {"memory", [] { return std::make_unique<MemoryCredentialStore>(); }},
        {"file", [] { return std::make_unique<FileCredentialStore>(credentialPath()); }},
    };
    for (const Backend& backend : backends) {
        SCOPED_TRACE(backend.name);
        auto store = backend.make();
        // get answers an optional: a key that was not stored gives no value, which differs from
        // the stored empty text checked below.
        EXPECT_FALSE(store->get("site/1/password"));
        EXPECT_TRUE(store->put("site/1/password", "hunter2"));
        EXPECT_TRUE(store->put("aria2.secret", ""));
        EXPECT_EQ(store->get("site/1/password"), "hunter2");
        EXPECT_EQ(store->get("aria2.secret"), ""); // an empty secret is still a secret
        EXPECT_TRUE(store->put("site/1/password", "correct horse"));
        EXPECT_EQ(store->get("site/1/password"), "correct horse");
        EXPECT_TRUE(store->remove("site/1/password"));
        EXPECT_FALSE(store->get("site/1/password"));
        // Removing a key that is not there counts as success, so callers need not look first.
        EXPECT_TRUE(store->remove("never-stored"));
        EXPECT_EQ(store->get("aria2.secret"), "");
    }
}

TEST(CredentialStore, TestProgramsShareAnInMemoryStore)
{
    // Keeps tests that use the shared store away from the keyring and the file of whoever runs
    // them.
    EXPECT_NE(dynamic_cast<MemoryCredentialStore*>(&CredentialStore::shared()), nullptr);
}

TEST(CredentialStore, FileIsOwnerOnlyAndSurvivesARestart)
{
    // Made before the store, so lines logged while it opens and writes are captured as well.
    log::CaptureSink logs;
    {
        FileCredentialStore store(credentialPath());
        ASSERT_TRUE(store.put("site/9/password", "s3cr3t-Ü"));
    }
    EXPECT_EQ(fileMode(credentialPath()), 0600u);
    EXPECT_EQ(fileMode(paths::dataDir()), 0700u);
    // The first store is gone by now, so the secret comes from the file. Its last letter is not
    // ASCII and checks the text encoding on the way out and back; the log is searched for the
    // ASCII part alone.
    EXPECT_EQ(FileCredentialStore(credentialPath()).get("site/9/password"), "s3cr3t-Ü");
    EXPECT_FALSE(logs.contains("s3cr3t"));
}

TEST(CredentialStore, FailedFileWriteIsReportedAndNotRemembered)
{
    FileCredentialStore store(credentialPath());
    ASSERT_TRUE(store.put("kept", "old"));
    TypedValueFile::setInterruptBeforeRenameForTesting(true);
    // Both changes fail while the switch is on. The store must then go on answering "old", and so
    // must a fresh one reading the file: memory and file may not drift apart after a failed write.
    EXPECT_FALSE(store.put("kept", "new"));
    EXPECT_FALSE(store.remove("kept"));
    TypedValueFile::setInterruptBeforeRenameForTesting(false);
    EXPECT_EQ(store.get("kept"), "old");
    EXPECT_EQ(FileCredentialStore(credentialPath()).get("kept"), "old");
}

TEST(CredentialStore, FileBackendIsChosenWhenNoSecretServiceAnswers)
{
    QTemporaryDir nowhere;
    ASSERT_TRUE(nowhere.isValid());
    // The folder exists but holds no socket, so the connection to the bus fails and no service can
    // be found.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(nowhere.path()) + "/no-bus");
    log::CaptureSink logs;

    // Both stores are made before the put, so neither can have read the token from the file.
    auto first = CredentialStore::makeSystemStore();
    auto second = CredentialStore::makeSystemStore();
    ASSERT_NE(dynamic_cast<FileCredentialStore*>(first.get()), nullptr);
    ASSERT_NE(dynamic_cast<FileCredentialStore*>(second.get()), nullptr);
    ASSERT_TRUE(first->put("token", "abc123"));
    EXPECT_EQ(second->get("token"), std::nullopt); // each reads the file when it is made
    EXPECT_EQ(FileCredentialStore(credentialPath()).get("token"), "abc123");

    int fallbackLines = 0;
    for (const QString& entry : logs.entries())
        fallbackLines += entry.contains("no Secret Service") ? 1 : 0;
    // Two stores fell back to the file, but the line about it may appear once, not once per store.
    EXPECT_EQ(fallbackLines, 1);
    EXPECT_FALSE(logs.contains("abc123"));
}

TEST(CredentialStore, KeyringBackendIsChosenWhenASecretServiceIsOnTheSessionBus)
{
    // Qt keeps a process's first session bus, whatever the address says later.
    test::inANewRun([] {
        // The test needs a bus of its own, so that it neither depends on nor disturbs the desktop
        // session's keyring.
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is needed for this test (Debian package dbus-daemon)";
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        QProcess bus;
        // With --nofork the process started here stays the daemon, so killing it below ends the
        // bus. --print-address=1 writes the address to standard output, where it is read once the
        // daemon listens.
        bus.start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1",
                           "--address=unix:path=" + runtime.path() + "/bus"});
        ASSERT_TRUE(bus.waitForStarted()) << bus.errorString().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return bus.canReadLine(); }))
            << bus.readAllStandardError().toStdString();
        const QString address = QString::fromUtf8(bus.readLine()).trimmed();
        // Set before the first look at the session bus in this process; a later change would have
        // no effect.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

        {
            // Another client owning the well-known name is all the choice looks at.
            QDBusConnection owner = QDBusConnection::connectToBus(address, "secret-service-owner");
            ASSERT_TRUE(owner.isConnected()) << owner.lastError().message().toStdString();
            // A running bus is not enough: without an owner of the name the answer is no. The same
            // question gives yes after registerService, so the first answer must not be
            // remembered.
            EXPECT_FALSE(KeychainCredentialStore::secretServiceAvailable());
            ASSERT_TRUE(owner.registerService("org.freedesktop.secrets"));

            EXPECT_TRUE(KeychainCredentialStore::secretServiceAvailable());
            auto store = CredentialStore::makeSystemStore();
            EXPECT_NE(dynamic_cast<KeychainCredentialStore*>(store.get()), nullptr);
        }
        // `owner` went out of scope above; Qt closes a named connection only when no
        // QDBusConnection object refers to it any more.
        QDBusConnection::disconnectFromBus("secret-service-owner");
        bus.kill();
        // kill() does not wait. The daemon has to be gone before `bus` and the folder with its
        // socket are destroyed.
        bus.waitForFinished();
    });
}
