#include "core/storage/UserDefaults.h"
#include "core/storage/AppPaths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <cmath>
#include <sys/stat.h>

using namespace orvane;

namespace {

QString prefsPath()
{
    return paths::configDir() + "/test-prefs.json";
}

} // namespace

TEST(UserDefaults, TypedValuesAndVerbatimKeysSurviveARestart)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    {
        UserDefaults prefs(prefsPath());
        prefs.setValue("setting.video.player", "mpv");
        prefs.setValue("site-1/album/abc", qint64(9007199254740993LL));
        prefs.setValue("app.flag", true);
        prefs.setValue("ratio", 0.25);
        prefs.setValue("bytes", QByteArray("\x00\x01\xff", 3));
        prefs.setValue("when", when);
        prefs.setValue("list", QVariantList{1, "two", QVariantMap{{"k", false}}});
    }
    UserDefaults prefs(prefsPath());
    EXPECT_EQ(prefs.string("setting.video.player"), "mpv");
    EXPECT_EQ(prefs.integer("site-1/album/abc"), 9007199254740993LL);
    EXPECT_EQ(prefs.boolValue("app.flag"), true);
    EXPECT_EQ(prefs.doubleValue("ratio"), 0.25);
    EXPECT_EQ(prefs.data("bytes"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(prefs.object("when").toDateTime(), when);
    const auto list = prefs.array("list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(1).toString(), "two");
    EXPECT_EQ(list->at(2).toMap().value("k").typeId(), QMetaType::Bool);
    EXPECT_EQ(prefs.keys().size(), 7);
}

TEST(UserDefaults, TypedReadsOfAnotherTypeAnswerNothing)
{
    UserDefaults prefs(prefsPath());
    prefs.setValue("k", "text");
    EXPECT_FALSE(prefs.boolValue("k"));
    EXPECT_FALSE(prefs.integer("k"));
    EXPECT_FALSE(prefs.string("missing"));
    EXPECT_FALSE(prefs.setValue("pointer", QVariant::fromValue(static_cast<QObject*>(&prefs))));
    EXPECT_FALSE(prefs.contains("pointer"));
}

TEST(UserDefaults, NonFiniteNumbersAreRefusedSoTheFileStaysReadable)
{
    UserDefaults prefs(prefsPath());
    prefs.setValue("kept", 1.5);
    EXPECT_FALSE(prefs.setValue("nan", std::nan("")));
    EXPECT_FALSE(prefs.setValue("inf", QVariantList{HUGE_VAL}));
    UserDefaults reread(prefsPath());
    EXPECT_EQ(reread.doubleValue("kept"), 1.5);
    EXPECT_FALSE(reread.contains("nan"));
    EXPECT_FALSE(QFile::exists(prefsPath() + ".corrupt"));
}

TEST(UserDefaults, RemovalAndChangeSignal)
{
    UserDefaults prefs(prefsPath());
    QSignalSpy spy(&prefs, &UserDefaults::changed);
    prefs.setValue("a/b", 1);
    prefs.remove("a/b");
    prefs.remove("a/b"); // absent: no signal
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "a/b");
    EXPECT_FALSE(UserDefaults(prefsPath()).contains("a/b"));
}

TEST(UserDefaults, InterruptedWriteLeavesTheOldFileIntact)
{
    UserDefaults prefs(prefsPath());
    prefs.setValue("kept", "old");
    TypedValueFile::setInterruptBeforeRenameForTesting(true);
    EXPECT_FALSE(prefs.setValue("kept", "new"));
    TypedValueFile::setInterruptBeforeRenameForTesting(false);
    // Memory does not claim what the file does not hold.
    EXPECT_EQ(prefs.string("kept"), "old");
    EXPECT_EQ(UserDefaults(prefsPath()).string("kept"), "old");
}

TEST(UserDefaults, UnreadableFileIsMovedAsideNotOverwritten)
{
    {
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{not json");
    }
    UserDefaults prefs(prefsPath());
    EXPECT_TRUE(prefs.keys().isEmpty());
    EXPECT_TRUE(QFile::exists(prefsPath() + ".corrupt"));
}

TEST(TypedValueFile, OwnerOnlyFileMode)
{
    TypedValueFile file(paths::dataDir() + "/secret.json");
    ASSERT_TRUE(file.save({{"k", "v"}}));
    // The preferences as well, however wide the process's umask.
    const mode_t umask = ::umask(0);
    UserDefaults prefs(prefsPath());
    EXPECT_TRUE(prefs.setValue("k", "v"));
    ::umask(umask);
    for (const QString& path : {file.path(), prefsPath()}) {
        struct stat info
        {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path.toStdString();
    }
}

TEST(UserDefaults, AWriteThatFailsIsReportedAndChangesNothing)
{
    // A folder that cannot be written: a regular file stands where it should be, which stops
    // every writer, root included.
    const QString blocker = paths::configDir() + "/blocked";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    UserDefaults prefs(blocker + "/prefs.json");
    QSignalSpy spy(&prefs, &UserDefaults::changed);

    EXPECT_FALSE(prefs.setValue("playback", 12.5));
    EXPECT_FALSE(prefs.contains("playback"));
    EXPECT_TRUE(prefs.remove("never-there")); // nothing to write
    EXPECT_EQ(spy.count(), 0);

    // A removal that cannot be written keeps the key.
    UserDefaults writable(prefsPath());
    ASSERT_TRUE(writable.setValue("kept", 1));
    TypedValueFile::setInterruptBeforeRenameForTesting(true);
    EXPECT_FALSE(writable.remove("kept"));
    TypedValueFile::setInterruptBeforeRenameForTesting(false);
    EXPECT_TRUE(writable.contains("kept"));
    EXPECT_TRUE(UserDefaults(prefsPath()).contains("kept"));
}

TEST(UserDefaults, SeveralKeysGoWithOneWrite)
{
    UserDefaults prefs(prefsPath());
    prefs.setValue("a", 1);
    prefs.setValue("b", 2);
    prefs.setValue("c", 3);
    QSignalSpy spy(&prefs, &UserDefaults::changed);
    EXPECT_TRUE(prefs.remove(QStringList{"a", "c", "absent"}));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(UserDefaults(prefsPath()).keys(), QStringList{"b"});

    // Set together: the file already holds every new value when the first one is announced.
    QStringList seenOnDisk;
    QObject::connect(&prefs, &UserDefaults::changed, [&] {
        if (seenOnDisk.isEmpty())
            seenOnDisk = UserDefaults(prefsPath()).keys();
    });
    EXPECT_TRUE(prefs.setValues({{"b", QVariant()}, {"d", "four"}, {"e", true}}));
    EXPECT_EQ(seenOnDisk, (QStringList{"d", "e"}));
    EXPECT_EQ(spy.count(), 5);
    // One value without a stored form: none of them is set.
    EXPECT_FALSE(prefs.setValues({{"f", 6}, {"g", QVariant::fromValue(static_cast<QObject*>(&prefs))}}));
    EXPECT_EQ(UserDefaults(prefsPath()).keys(), (QStringList{"d", "e"}));
    EXPECT_FALSE(prefs.contains("f"));
}

TEST(UserDefaults, EachUnreadableFileKeepsItsOwnCopy)
{
    const QByteArray contents[] = {"{first", "{second"};
    for (const QByteArray& content : contents) {
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        UserDefaults prefs(prefsPath());
        EXPECT_TRUE(prefs.keys().isEmpty());
    }
    QFile first(prefsPath() + ".corrupt");
    QFile second(prefsPath() + ".corrupt.1");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "{first");
    EXPECT_EQ(second.readAll(), "{second");
}

// What a replacement killed before its rename leaves is named as Qt names it when it cannot
// write an unnamed file first (a file system without O_TMPFILE): the target's name, a dot
// and six letters.
TEST(AppPaths, WritesInterruptedBeforeTheStartLeaveNothingBehind)
{
    const QString folder = paths::dataDir();
    const QDateTime start = QDateTime::currentDateTime();
    const auto makeFile = [](const QString& path, const QDateTime& modified) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("{\"aria2_secret\":\"s3cret\"}");
        file.flush();
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QString hashed = QString(64, QLatin1Char('a'));
    struct Row
    {
        QString name;
        int secondsBeforeStart;
        bool kept;
    };
    const Row rows[] = {
        {"credentials.json.XSiWZq", 3600, false},   // left by a kill
        {"preferences.json.jNOjfr", 1, false},      // however recent, if before the start
        {hashed + ".json.BGoEDl", 3600, false},     // a cache entry's
        {hashed + ".record.aBcDeF", 3600, false},   // a cloud record's
        {"credentials.json.QwErTy", -5, true},      // written since the start: not ours to judge
        {"preferences.json.corrupt", 3600, true},   // a kept unreadable file
        {"preferences.json.corrupt.1", 3600, true}, // and the next one
        {"preferences.json.bak001", 3600, true},    // Qt's six are letters only
        {"preferences.json.aBcDe", 3600, true},     // five
        {"preferences.json.aBcDeFg", 3600, true},   // seven
        {"notes.txt.aBcDeF", 3600, true},           // not one of the app's files
        {"preferences.json", 3600, true},           // the file itself
    };
    for (const Row& row : rows)
        makeFile(folder + "/" + row.name, start.addSecs(-row.secondsBeforeStart));
    // A link named like a leftover, to a file of the user's: neither is touched.
    const QString users = paths::configDir() + "/users-own.json";
    makeFile(users, start.addSecs(-3600));
    ASSERT_TRUE(QFile::link(users, folder + "/cloud-store.json.LiNkEd"));
    // Nor is anything in a folder below.
    ASSERT_TRUE(QDir(folder).mkpath("CustomAnimations"));
    makeFile(folder + "/CustomAnimations/anim.json.aBcDeF", start.addSecs(-3600));

    paths::removeInterruptedWrites(folder, start);

    for (const Row& row : rows)
        EXPECT_EQ(QFile::exists(folder + "/" + row.name), row.kept) << row.name.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/cloud-store.json.LiNkEd").isSymLink());
    EXPECT_TRUE(QFile::exists(users));
    EXPECT_TRUE(QFile::exists(folder + "/CustomAnimations/anim.json.aBcDeF"));
}

TEST(AppPaths, FoldersOfOursAreTightenedToTheOwner)
{
    const QString folder = paths::dataDir() + "/loose";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
    paths::ensureDir(folder);
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppPaths, OwnerOnlyWritesReplaceTheWholeFile)
{
    const QString path = paths::dataDir() + "/token.json";
    {
        QFile loose(path);
        ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
        loose.write("old");
        loose.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    ASSERT_TRUE(paths::writeOwnerOnlyFile(path, "new"));
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
}
