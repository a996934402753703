#include "core/storage/UserDefaults.h"
#include "core/storage/AppPaths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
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
    prefs.setValue("kept", "new");
    TypedValueFile::setInterruptBeforeRenameForTesting(false);
    EXPECT_EQ(prefs.string("kept"), "new"); // memory has it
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
    TypedValueFile file(paths::dataDir() + "/secret.json", true);
    ASSERT_TRUE(file.save({{"k", "v"}}));
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(file.path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
