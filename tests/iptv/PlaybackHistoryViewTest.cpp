// The playback history view offscreen, walked with keys, over a stored history and a clock of
// the test's own; its pictures are kept for both scene graphs (CMakeLists runs it again on
// OpenGL).

#include "core/storage/UserDefaults.h"
#include "iptv/IPTVPlayerIntegration.h"
#include "support/FocusProbe.h"
#include "support/LanguageScope.h"
#include "support/PageOnStage.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using test::readProperty;
using test::waitUntil;

namespace {

// Seconds since 2001-01-01 UTC of 2026-12-16 01:00 UTC, where the stored sessions start.
constexpr double start = 819075600.0;

QByteArray session(const char* id, const char* name, double startTime, std::optional<double> endTime)
{
    QByteArray object = QByteArray(R"({"channelId":")") + id + R"(","channelName":")" + name +
                        R"(","channelUrl":"http://127.0.0.1/live/)" + name + R"(","startTime":)" +
                        QByteArray::number(startTime, 'f', 0);
    if (endTime)
        object += R"(,"endTime":)" + QByteArray::number(*endTime, 'f', 0);
    return object + R"(,"playerType":"mpv"})";
}

class PlaybackHistoryView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A, B, then A again, oldest first; B was never closed (the app died while it played).
        prefs.setValue(IPTVPlayerIntegration::historyKey,
                       "[" + session("a", "Arte", start, start + 600) + "," +
                           session("b", "Bloomberg", start + 3600, std::nullopt) + "," +
                           session("a", "Arte", start + 3 * 3600, start + 3 * 3600 + 60) + "]");
        IPTVPlayerIntegration::Dependencies dependencies;
        dependencies.defaults = &prefs;
        dependencies.defaultPlayer = [] { return VideoPlayerType::Mpv; };
        dependencies.now = [this] { return clock; };
        dependencies.launch = [this](const QString& url, const QString&) { launched.append(url); };
        integration = std::make_unique<IPTVPlayerIntegration>(dependencies);
        view = test::showPage(
            window, engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/IPTVPlaybackHistoryView.qml")),
            {{QStringLiteral("playerIntegration"), QVariant::fromValue(integration.get())}});
        ASSERT_TRUE(view);
        view->setSize(QSizeF(1920, 1080));
    }

    QStringList shown(const char* name) const
    {
        QStringList texts;
        for (QQuickItem* item : test::findItems(view.get(), QString::fromLatin1(name)))
            if (item->isVisible())
                texts.append(readProperty(item, "text").toString());
        return texts;
    }
    int currentRow() const
    {
        return readProperty(test::findItem(view.get(), "historyList"), "currentIndex").toInt();
    }
    void key(Qt::Key key) { QTest::keyClick(&window, key); }
    void grab(const char* name)
    {
        test::grabScreen(window, QStringLiteral("history-") + QLatin1String(name));
    }

    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath("preferences.json")};
    // Five minutes after the newest session started.
    QDateTime clock = QDateTime(QDate(2026, 12, 16), QTime(4, 5), Qt::UTC);
    QStringList launched;
    std::unique_ptr<IPTVPlayerIntegration> integration;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> view;
};

} // namespace

TEST_F(PlaybackHistoryView, RowsTellHowLongAgoAndKeysWalkToTheClearButton)
{
    ASSERT_EQ(shown("historyName"), (QStringList{"Arte", "Bloomberg"}));
    EXPECT_EQ(shown("historyCategory"), (QStringList{"Uncategorised", "Uncategorised"}));
    // The open session still counts: its start is what the line tells.
    EXPECT_EQ(shown("historyLastPlayed"), (QStringList{"Last played: 5 min. ago", "Last played: 2 hr. ago"}));
    ASSERT_TRUE(test::focusedIn(window, "historyPlayButton"));
    EXPECT_EQ(currentRow(), 0);
    grab("rows");

    key(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 1);
    ASSERT_TRUE(test::focusedIn(window, "historyPlayButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(test::focusedIn(window, "clearHistoryButton"));
    grab("clear-focused");
    // Down at the bottom stays; Up returns to the last row.
    key(Qt::Key_Down);
    ASSERT_TRUE(test::focusedIn(window, "clearHistoryButton"));
    key(Qt::Key_Up);
    ASSERT_TRUE(test::focusedIn(window, "historyPlayButton"));
    EXPECT_EQ(currentRow(), 1);

    key(Qt::Key_Return);
    EXPECT_EQ(launched, QStringList{"http://127.0.0.1/live/Bloomberg"});

    // In Chinese, once the interface retranslates.
    {
        test::LanguageScope chinese(UiLanguage::Language::Chinese);
        engine.retranslate();
        EXPECT_EQ(shown("historyLastPlayed"), (QStringList{"最后播放: 5分钟前", "最后播放: 2小时前"}));
        EXPECT_EQ(shown("historyCategory"), (QStringList{"未分类", "未分类"}));
        grab("rows-zh");
    }
    engine.retranslate();

    key(Qt::Key_Down);
    ASSERT_TRUE(test::focusedIn(window, "clearHistoryButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown("historyName").isEmpty(); }));
    EXPECT_FALSE(readProperty(test::findItem(view.get(), "clearHistoryButton"), "visible").toBool());
    EXPECT_EQ(prefs.data(IPTVPlayerIntegration::historyKey), std::optional<QByteArray>("[]"));
    grab("empty");
}
