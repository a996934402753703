// The weak command proxy forwards while its target lives, and only then.
#include "engine/IVideoPlayer_WeakProxy.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orvane;

namespace {

// Checks that the weak proxy passes every player command on to a target it does not keep alive.
// The recording player turns each call into a line of text, and sendEveryCommand runs one fixed
// sequence through the interface. One test compares the whole record with the expected list; the
// other drops the only owner first and sends the same sequence into nothing. A command added to
// the interface needs an override here, a call in the sequence and an entry in the expected list,
// at the same position in both.
class RecordingPlayer final : public IVideoPlayer
{
public:
    // Compared as a whole list, so a command that is lost, sent twice, out of order or sent to a
    // sibling method fails the test.
    QStringList calls;

    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate>) override { calls << "setDelegate"; }
    // QVariantMap hands out its keys sorted, which keeps this text stable for several options.
    // Values are left out: ao set to null is recorded as "setOption ao".
    void setOption(const QVariantMap& o) override { calls << "setOption " + o.keys().join(","); }
    void loadVideo(const QString& url) override { calls << "loadVideo " + url; }
    // The extra word tells this overload from the plain one, which would otherwise leave the same
    // text for the same address.
    void loadVideo(const QString& url, const PlayerOption&) override { calls << "loadVideo option " + url; }
    void loadVideo(const QString& url, quint64 s) override
    {
        calls << "loadVideo " + url + " " + QString::number(s);
    }
    void jumpBackward(qint64 s) override { calls << "jumpBackward " + QString::number(s); }
    void jumpForward(qint64 s) override { calls << "jumpForward " + QString::number(s); }
    // QString::number writes a double with up to six significant digits and no trailing zeros, so
    // 1.5 is recorded as "1.5" and 0.1 as "0.1".
    void setSpeed(double s) override { calls << "setSpeed " + QString::number(s); }
    void volumeUp(double f) override { calls << "volumeUp " + QString::number(f); }
    void volumeDown(double f) override { calls << "volumeDown " + QString::number(f); }
    // arg() writes the bool as a number: true gives "setMuted 1".
    void setMuted(bool m) override { calls << QString("setMuted %1").arg(m); }
    void play() override { calls << "play"; }
    void resume() override { calls << "resume"; }
    void pause() override { calls << "pause"; }
    void stop() override { calls << "stop"; }
    void seek(quint64 s) override { calls << "seek " + QString::number(s); }
    // Whole sizes come out without decimals, so 640 by 360 reads "resize 640x360".
    void resize(const QSizeF& z) override { calls << QString("resize %1x%2").arg(z.width()).arg(z.height()); }
    void setSubtitleFont(const QString& f) override { calls << "setSubtitleFont " + f; }
    void quit() override { calls << "quit"; }
    void useSubtitle(const QString& id) override { calls << "useSubtitle " + id; }
    void useAudio(const QString& id) override { calls << "useAudio " + id; }
    void useVideo(const QString& id) override { calls << "useVideo " + id; }
    void useTrack(const PlayerTrackModel& t) override { calls << "useTrack " + t.ID; }
    void loadSubtitles(const QList<PlayerSourceModel>& s) override
    {
        // first() needs a list that is not empty, so a caller must pass at least one source; the
        // rest of the list is not recorded.
        calls << "loadSubtitles " + s.first().url;
    }
    void removeExternalSubtitles() override { calls << "removeExternalSubtitles"; }
    void readEvents() override { calls << "readEvents"; }
    void clean() override { calls << "clean"; }
    void setDrawable(std::shared_ptr<ORVXVideoRender>) override { calls << "setDrawable"; }
    void keepaspect() override { calls << "keepaspect"; }
};

// Takes the interface, not the proxy, so calls are resolved among the overloads a real caller
// sees. Numbers differ from call to call (5, 6, 42), so an argument passed to the wrong command
// shows up in the record.
void sendEveryCommand(IVideoPlayer& player)
{
    // Null is enough here and for the drawable below, since the recorder ignores both pointers and
    // notes only that the call arrived.
    player.setDelegate(nullptr);
    player.setOption({{"ao", "null"}});
    player.loadVideo("u");
    // The type is spelled out because bare braces could also initialise the quint64 parameter and
    // would pick the other overload.
    player.loadVideo("u", PlayerOption{});
    player.loadVideo("u", quint64(7));
    player.jumpBackward(5);
    player.jumpForward(6);
    player.setSpeed(1.5);
    player.volumeUp(0.1);
    player.volumeDown(0.2);
    player.setMuted(true);
    player.play();
    player.resume();
    player.pause();
    player.stop();
    player.seek(42);
    player.resize({640, 360});
    player.setSubtitleFont("Sans");
    player.quit();
    player.useSubtitle("1");
    player.useAudio("2");
    player.useVideo("no");
    PlayerTrackModel track;
    track.ID = "3";
    player.useTrack(track);
    PlayerSourceModel source;
    source.url = "s.srt";
    player.loadSubtitles({source});
    player.removeExternalSubtitles();
    player.readEvents();
    player.clean();
    player.setDrawable(nullptr);
    player.keepaspect();
}

} // namespace

TEST(WeakProxyTest, ForwardsEveryCommandWhileTheTargetLives)
{
    // This pointer has to stay in scope while the commands are sent, as the proxy does not own the
    // player.
    auto target = std::make_shared<RecordingPlayer>();
    IVideoPlayer_WeakProxy proxy(target);
    sendEveryCommand(proxy);
    // Stop and quit are commands like the others and do not close the proxy: ten more entries
    // follow "quit" in the list.
    EXPECT_EQ(target->calls, (QStringList{"setDelegate",
                                          "setOption ao",
                                          "loadVideo u",
                                          "loadVideo option u",
                                          "loadVideo u 7",
                                          "jumpBackward 5",
                                          "jumpForward 6",
                                          "setSpeed 1.5",
                                          "volumeUp 0.1",
                                          "volumeDown 0.2",
                                          "setMuted 1",
                                          "play",
                                          "resume",
                                          "pause",
                                          "stop",
                                          "seek 42",
                                          "resize 640x360",
                                          "setSubtitleFont Sans",
                                          "quit",
                                          "useSubtitle 1",
                                          "useAudio 2",
                                          "useVideo no",
                                          "useTrack 3",
                                          "loadSubtitles s.srt",
                                          "removeExternalSubtitles",
                                          "readEvents",
                                          "clean",
                                          "setDrawable",
                                          "keepaspect"}));
}

TEST(WeakProxyTest, DoesNothingOnceTheTargetIsGone)
{
    auto target = std::make_shared<RecordingPlayer>();
    IVideoPlayer_WeakProxy proxy(target);
    // Watches the player independently of the proxy, so the test can prove that the object is
    // destroyed and not merely released by this function.
    const std::weak_ptr<RecordingPlayer> watch = target;
    target.reset();
    // Stops the test if the proxy held a strong reference; the commands below would then reach a
    // living player and prove nothing.
    ASSERT_TRUE(watch.expired());
    EXPECT_EQ(proxy.target(), nullptr);
    sendEveryCommand(proxy); // must not touch freed memory
}
