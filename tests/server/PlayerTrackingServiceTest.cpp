// The playback tracking service against a recording facade in the registry that completes on
// a thread of its own, and a clock the tests move: what each report carries, when progress
// is reported, the order of reports and what happens without a record or a facade.

#include "server/PlayerTrackingService.h"
#include "core/registry/JsonText.h"

#include "core/registry/BeanContainer.h"
#include "model/IApiCompat.h"
#include "model/ModelJson.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "support/StubApiCompat.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr quint64 ticks(quint64 seconds)
{
    return seconds * static_cast<quint64>(ticksPerSecond);
}

// Records every report (a copy of its record and its state). Completions run on a thread of
// their own, like the HTTP thread of the real facades: at once, or when the test says so.
class ReportRecorder final : public StubApiCompat
{
public:
    struct Call
    {
        ORVXEmbyPlaybackData data;
        QString state;
    };

    bool completeAtOnce = true;
    std::vector<Call> calls;

    void tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                   std::function<void()> completion) override
    {
        calls.push_back({data, state});
        if (completeAtOnce)
            completeOnWorker(completion);
        else
            held_.push_back(std::move(completion));
    }

    // Completes the oldest report still held.
    void completeNext()
    {
        ASSERT_FALSE(held_.empty());
        const std::function<void()> completion = std::move(held_.front());
        held_.erase(held_.begin());
        completeOnWorker(completion);
    }

private:
    static void completeOnWorker(const std::function<void()>& completion)
    {
        std::thread worker(completion);
        worker.join();
    }
    void unscripted(const char*, std::function<void()>) override
    {
        ADD_FAILURE() << "the tracking service only reports playback";
    }

    std::vector<std::function<void()>> held_;
};

// Runs the hops back to the GUI thread posted so far, and those they post in turn.
void settle()
{
    for (int round = 0; round < 8; ++round) {
        bool reached = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&reached] { return reached; }));
    }
}

ORVXMediaPlaybackTrackingData
trackingData(std::optional<QString> mediaId = QStringLiteral("item1"),
             std::optional<QList<ORVXEmbyMediaSource>> sources = QList<ORVXEmbyMediaSource>{
                 {.ID = QStringLiteral("src1")}, {.ID = QStringLiteral("src2")}})
{
    auto model = std::make_shared<ORVXEmbyPlaybackModel>();
    model->sessionId = QStringLiteral("sess1");
    model->mediaSources = std::move(sources);
    return ORVXMediaPlaybackTrackingData{.mediaId = std::move(mediaId), .ref = std::move(model)};
}

OrderedJson json(const ORVXEmbyPlaybackData& data)
{
    return modeljson::record(data);
}

OrderedJson rangeTo(quint64 end)
{
    return OrderedJson::array({{{"start", 0}, {"end", end}}});
}

class PlayerTrackingServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        BeanContainer::shared().setBean<IApiCompat>(recorder);
    }
    void TearDown() override
    {
        settle();
        BeanContainer::shared().removeAllBeans<IApiCompat>();
    }

    std::unique_ptr<PlayerTrackingService> makeService()
    {
        return std::make_unique<PlayerTrackingService>([this] { return now; });
    }

    // A service prepared with the usual tracking data (item1, sess1, sources src1 and src2).
    std::unique_ptr<PlayerTrackingService> prepared()
    {
        auto service = makeService();
        service->prepare(trackingData());
        return service;
    }

    // Waits for the report count to reach `count`, then checks that no other follows.
    void expectReports(size_t count)
    {
        EXPECT_TRUE(waitUntil([&] { return recorder->calls.size() >= count; }));
        settle();
        EXPECT_EQ(recorder->calls.size(), count);
    }

    const ReportRecorder::Call& report(size_t index) const { return recorder->calls.at(index); }

    // A monotonic clock that may well start at 0.
    double now = 0;
    std::shared_ptr<ReportRecorder> recorder = std::make_shared<ReportRecorder>();
};

TEST_F(PlayerTrackingServiceTest, ProgressIsReportedAtMostOnceInTenSeconds)
{
    auto service = prepared();

    service->progress(false, 5.0); // at 0 on the clock: the first call always reports
    expectReports(1);
    EXPECT_EQ(report(0).state, "Progress");
    EXPECT_EQ(report(0).data.EventName, "TimeUpdate");
    EXPECT_EQ(report(0).data.PositionTicks, ticks(5));
    EXPECT_EQ(service->lastReportTime(), 0.0);

    now = 3;
    service->progress(false, 8.0);
    now = 9.99;
    service->progress(false, 14.99);
    expectReports(1);
    // A throttled call only stores the position.
    EXPECT_EQ(service->playbackData()->PositionTicks, ticks(14));
    EXPECT_EQ(json(*service->playbackData())["SeekableRanges"], rangeTo(ticks(5)));

    now = 10.0;
    service->progress(false, 15.5);
    expectReports(2);
    EXPECT_EQ(report(1).data.EventName, "TimeUpdate");
    EXPECT_EQ(report(1).data.PositionTicks, ticks(15));
    EXPECT_EQ(service->lastReportTime(), 10.0);
}

TEST_F(PlayerTrackingServiceTest, PositionsAreReportedInWholeSeconds)
{
    const struct
    {
        double position;
        quint64 ticks;
    } cases[] = {
        {0.99, 0},
        {12.9, ticks(12)},
        {754.9, ticks(754)},
        // The largest position whose ticks still fit a signed 64-bit integer.
        {922337203685.9, ticks(922337203685)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        recorder->calls.clear();
        auto service = prepared();
        service->progress(false, c.position);
        expectReports(1);
        const OrderedJson sent = json(report(0).data);
        EXPECT_EQ(sent["PositionTicks"], c.ticks);
        EXPECT_EQ(sent["SeekableRanges"], rangeTo(c.ticks));
    }
}

TEST_F(PlayerTrackingServiceTest, PlayingPositionsWithoutTickValueAreIgnored)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          -0.5,
                          -1,
                          922337203686.0,
                          1e300};
    auto service = prepared();
    service->progress(false, 7.0);
    expectReports(1);
    for (const double position : bad) {
        SCOPED_TRACE(position);
        now = 1; // throttled: must not store the position
        service->progress(false, position);
        now = 20; // due: must neither report nor count as a report
        service->progress(false, position);
        expectReports(1);
        EXPECT_EQ(service->playbackData()->PositionTicks, ticks(7));
        EXPECT_EQ(service->lastReportTime(), 0.0);
    }
}

TEST_F(PlayerTrackingServiceTest, PauseAndResumeAreReportedAtOnce)
{
    auto service = prepared();
    service->progress(false, 30.0);
    now = 1;
    service->progress(false, 31.5); // throttled, position stored
    expectReports(1);

    now = 2;
    service->progress(true, -1);
    expectReports(2);
    EXPECT_EQ(report(1).state, "Progress");
    EXPECT_EQ(report(1).data.EventName, "Pause");
    EXPECT_TRUE(report(1).data.IsPaused);
    EXPECT_EQ(report(1).data.PositionTicks, ticks(31));
    EXPECT_EQ(json(report(1).data)["SeekableRanges"], rangeTo(ticks(31)));

    // While paused, a further pause report only 10 seconds after the last one.
    for (now = 3; now < 12; ++now)
        service->progress(true, -1);
    expectReports(2);
    now = 12;
    service->progress(true, -1);
    expectReports(3);
    EXPECT_EQ(report(2).data.EventName, "Pause");
    EXPECT_EQ(report(2).data.PositionTicks, ticks(31));

    now = 13;
    service->progress(false, 32.0);
    expectReports(4);
    EXPECT_EQ(report(3).data.EventName, "TimeUpdate");
    EXPECT_FALSE(report(3).data.IsPaused);
    EXPECT_EQ(report(3).data.PositionTicks, ticks(32));
}

TEST_F(PlayerTrackingServiceTest, StopRightAfterStartReportsTheStartValues)
{
    auto service = prepared();
    service->start();
    service->stop();
    expectReports(2);
    EXPECT_EQ(report(0).state, "");
    EXPECT_EQ(report(1).state, "Stopped");
    for (const auto& call : recorder->calls) {
        SCOPED_TRACE(call.state.toStdString());
        const OrderedJson sent = json(call.data);
        // The start is no event, and no queue is sent.
        EXPECT_FALSE(sent.contains("EventName"));
        EXPECT_EQ(sent["PositionTicks"], 0);
        EXPECT_EQ(sent["IsPaused"], false);
        EXPECT_EQ(sent["SeekableRanges"], rangeTo(0));
        EXPECT_FALSE(sent.contains("NowPlayingQueue"));
        EXPECT_EQ(sent["ItemId"], "item1");
        EXPECT_EQ(sent["MediaSourceId"], "src1");
        EXPECT_EQ(sent["PlaySessionId"], "sess1");
        EXPECT_FALSE(sent.contains("PlayMethod"));
    }
    // start() leaves the throttle alone: the first progress call still reports.
    EXPECT_FALSE(service->lastReportTime());
}

// The play method chosen for the source, seeking when the length is known, and the
// player's rate, volume and tracks once it has told them: never invented values, and no
// stream index while none is known (a server remembers a sent index as the viewer's choice).
TEST_F(PlayerTrackingServiceTest, ReportsCarryThePlayerStateOnlyOnceKnown)
{
    ORVXEmbyMediaSource direct{.ID = QStringLiteral("src1")};
    direct.playMethod = playmethod::directPlay;
    direct.runTimeTicks = 60 * ticksPerSecond;
    auto service = makeService();
    service->prepare(trackingData(QStringLiteral("item1"), QList<ORVXEmbyMediaSource>{direct}));
    service->start();
    service->setStreams(1, 3);
    service->setPlaybackRate(1.5);
    service->setPlaybackRate(std::numeric_limits<double>::quiet_NaN());
    service->setPlaybackRate(0);
    service->setVolumeLevel(40);
    service->setVolumeLevel(140);
    service->progress(false, 5);
    expectReports(2);

    const OrderedJson started = json(report(0).data);
    EXPECT_FALSE(started.contains("AudioStreamIndex"));
    EXPECT_FALSE(started.contains("SubtitleStreamIndex"));
    EXPECT_EQ(started["PlayMethod"], "DirectPlay");
    EXPECT_EQ(started["CanSeek"], true);
    EXPECT_EQ(started["PlaybackRate"], 1);
    EXPECT_EQ(started["VolumeLevel"], 100);

    const OrderedJson changed = json(report(1).data);
    EXPECT_EQ(changed["AudioStreamIndex"], 1);
    EXPECT_EQ(changed["SubtitleStreamIndex"], 3);
    EXPECT_EQ(changed["PlaybackRate"], 1.5);
    EXPECT_EQ(changed["VolumeLevel"], 40);

    // The state outlives a new prepare; subtitles turned off leave only the audio index. A
    // source of unknown length is not seekable until the player knows the duration.
    service->setStreams(2, std::nullopt);
    service->prepare(
        trackingData(QStringLiteral("item1"), QList<ORVXEmbyMediaSource>{{.ID = QStringLiteral("s")}}));
    EXPECT_FALSE(service->playbackData()->CanSeek);
    EXPECT_FALSE(service->playbackData()->PlayMethod);
    service->setDuration(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(service->playbackData()->CanSeek);
    service->setDuration(3600);
    const OrderedJson prepared = json(*service->playbackData());
    EXPECT_EQ(prepared["CanSeek"], true);
    EXPECT_EQ(prepared["AudioStreamIndex"], 2);
    EXPECT_FALSE(prepared.contains("SubtitleStreamIndex"));
    EXPECT_EQ(prepared["PlaybackRate"], 1.5);
}

TEST_F(PlayerTrackingServiceTest, PrepareTakesIdsFromThePlaybackInformation)
{
    const struct
    {
        const char* what;
        ORVXMediaPlaybackTrackingData data;
        const char* ids; // the id keys of the start report
    } cases[] = {
        {"full", trackingData(), R"({"ItemId":"item1","MediaSourceId":"src1","PlaySessionId":"sess1"})"},
        {"no sources", trackingData(QStringLiteral("item1"), std::nullopt),
         R"({"ItemId":"item1","MediaSourceId":"","PlaySessionId":"sess1"})"},
        {"empty sources", trackingData(QStringLiteral("item1"), QList<ORVXEmbyMediaSource>{}),
         R"({"ItemId":"item1","MediaSourceId":"","PlaySessionId":"sess1"})"},
        {"source without id", trackingData(QStringLiteral("item1"), QList<ORVXEmbyMediaSource>{{.ID = {}}}),
         R"({"ItemId":"item1","MediaSourceId":"","PlaySessionId":"sess1"})"},
        {"no media id", trackingData(std::nullopt),
         R"({"ItemId":null,"MediaSourceId":"src1","PlaySessionId":"sess1"})"},
        {"no playback information", ORVXMediaPlaybackTrackingData{.mediaId = QStringLiteral("item1")},
         R"({"ItemId":null,"MediaSourceId":null,"PlaySessionId":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->calls.clear();
        auto service = makeService();
        service->prepare(c.data);
        service->start();
        expectReports(1);
        const OrderedJson sent = json(report(0).data);
        const auto valueOf = [&sent](const char* key) { return sent.contains(key) ? sent[key] : nullptr; };
        const OrderedJson ids = {{"ItemId", valueOf("ItemId")},
                                 {"MediaSourceId", valueOf("MediaSourceId")},
                                 {"PlaySessionId", valueOf("PlaySessionId")}};
        EXPECT_EQ(ids, orvane::parseJson<OrderedJson>(c.ids));
    }
}

TEST_F(PlayerTrackingServiceTest, NothingHappensBeforePrepare)
{
    auto service = makeService();
    service->start();
    service->progress(false, 5.0);
    service->progress(true, -1);
    service->stop();
    service->onEvent({{"type", 3}});
    expectReports(0);
    EXPECT_FALSE(service->playbackData());
    EXPECT_FALSE(service->lastReportTime());

    // A later prepare starts the record afresh; preparing again replaces it.
    service->prepare(trackingData());
    service->progress(true, -1);
    expectReports(1);
    service->prepare(trackingData(QStringLiteral("item2")));
    EXPECT_FALSE(service->playbackData()->IsPaused);
    EXPECT_FALSE(service->playbackData()->EventName);
    EXPECT_EQ(service->playbackData()->ItemId, "item2");
}

TEST_F(PlayerTrackingServiceTest, WithoutFacadeTheRecordIsStillUpdated)
{
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    auto service = prepared();
    service->start();
    service->progress(false, 12.5);
    settle();
    EXPECT_EQ(service->playbackData()->EventName, "TimeUpdate");
    EXPECT_EQ(service->playbackData()->PositionTicks, ticks(12));
    EXPECT_EQ(service->lastReportTime(), 0.0);

    // Nothing was kept back for a facade that comes later.
    BeanContainer::shared().setBean<IApiCompat>(recorder);
    service->stop();
    expectReports(1);
    EXPECT_EQ(report(0).state, "Stopped");
    EXPECT_EQ(report(0).data.PositionTicks, ticks(12));
}

TEST_F(PlayerTrackingServiceTest, ReportsGoOutInOrderEvenAfterTheServiceIsGone)
{
    recorder->completeAtOnce = false;
    auto service = prepared();
    service->start();
    service->progress(false, 40.0);
    service->stop();
    expectReports(1); // the progress waits for the start to complete

    recorder->completeNext();
    expectReports(2);
    EXPECT_EQ(report(1).state, "Progress");

    // The player drops the service right after stop(), and the site may change meanwhile: the
    // stop still goes to the facade that was current when it was issued.
    service.reset();
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    recorder->completeNext();
    expectReports(3);
    EXPECT_EQ(report(2).state, "Stopped");
    EXPECT_EQ(report(2).data.PositionTicks, ticks(40));
    recorder->completeNext();
}

// The server stalls on a progress report while the play ends: the stop waits behind it, and
// what the engine still says of the play after its stop (the pause its stop causes, a last
// position) is not reported, so the server hears nothing of the play after "Stopped". The
// next item, once prepared, reports again.
TEST_F(PlayerTrackingServiceTest, NothingOfAPlayFollowsItsStop)
{
    recorder->completeAtOnce = false;
    auto service = prepared();
    service->start();
    recorder->completeNext();
    expectReports(1);
    now = 20;
    service->progress(false, 55);
    expectReports(2); // held by the server
    service->setPosition(59);
    service->stop();
    now = 40;
    service->progress(true, -1);
    service->progress(false, 60);
    service->start(60);
    recorder->completeNext();
    expectReports(3);
    recorder->completeNext();
    settle();
    std::vector<QString> states;
    for (const auto& call : recorder->calls)
        states.push_back(call.state);
    EXPECT_EQ(states, (std::vector<QString>{"", "Progress", "Stopped"}));
    EXPECT_EQ(report(2).data.PositionTicks, ticks(59));

    service->prepare(trackingData());
    service->start(0);
    recorder->completeNext();
    expectReports(4);
    EXPECT_EQ(report(3).state, "");
}

TEST_F(PlayerTrackingServiceTest, EachReportCarriesTheValuesOfItsMoment)
{
    recorder->completeAtOnce = false;
    auto service = prepared();
    service->start();
    service->progress(false, 40.0);
    now = 1;
    service->progress(true, -1);
    now = 2;
    service->progress(false, 41.0);
    service->prepare(trackingData(QStringLiteral("item2")));
    for (size_t sent = 1; sent <= 3; ++sent) {
        expectReports(sent);
        recorder->completeNext();
    }
    expectReports(4);
    const struct
    {
        const char* state;
        const char* eventName;
        bool isPaused;
        quint64 ticks;
    } expected[] = {
        {"", nullptr, false, 0},
        {"Progress", "TimeUpdate", false, ticks(40)},
        {"Progress", "Pause", true, ticks(40)},
        {"Progress", "TimeUpdate", false, ticks(41)},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report(i).state, expected[i].state);
        EXPECT_EQ(report(i).data.EventName, expected[i].eventName
                                                ? std::optional<QString>(expected[i].eventName)
                                                : std::optional<QString>());
        EXPECT_EQ(report(i).data.IsPaused, expected[i].isPaused);
        EXPECT_EQ(report(i).data.PositionTicks, expected[i].ticks);
        EXPECT_EQ(report(i).data.ItemId, "item1");
    }
    recorder->completeNext();
}

TEST_F(PlayerTrackingServiceTest, EventsDriveTheOperations)
{
    const struct
    {
        const char* what;
        QVariantMap payload;
        const char* state; // nullptr: no report
        const char* eventName;
        quint64 ticks;
    } cases[] = {
        {"empty", {}, nullptr, nullptr, 0},
        {"no type", {{"position", 5}}, nullptr, nullptr, 0},
        {"type as text", {{"type", "0"}, {"position", 5}}, nullptr, nullptr, 0},
        {"type as double", {{"type", 0.0}, {"position", 5}}, nullptr, nullptr, 0},
        {"type as Boolean", {{"type", false}, {"position", 5}}, nullptr, nullptr, 0},
        {"type 2", {{"type", 2}}, nullptr, nullptr, 0},
        {"type -1", {{"type", -1}}, nullptr, nullptr, 0},
        {"type 5", {{"type", 5}}, nullptr, nullptr, 0},
        {"fractional position", {{"type", 0}, {"position", 12.5}}, nullptr, nullptr, 0},
        {"no position", {{"type", 0}}, nullptr, nullptr, 0},
        {"position as text", {{"type", 0}, {"position", "12"}}, nullptr, nullptr, 0},
        {"negative position", {{"type", 0}, {"position", -5}}, nullptr, nullptr, 0},
        {"progress", {{"type", 0}, {"position", qint64(12)}}, "Progress", "TimeUpdate", ticks(12)},
        {"progress, int and unsigned",
         {{"type", qulonglong(0)}, {"position", 12u}},
         "Progress",
         "TimeUpdate",
         ticks(12)},
        {"pause", {{"type", 1}}, "Progress", "Pause", 0},
        {"start", {{"type", 3}}, "", nullptr, 0},
        {"stop", {{"type", 4}}, "Stopped", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->calls.clear();
        auto service = prepared();
        service->onEvent(c.payload);
        if (!c.state) {
            expectReports(0);
            EXPECT_FALSE(service->playbackData()->EventName);
            EXPECT_EQ(service->playbackData()->PositionTicks, 0u);
            continue;
        }
        expectReports(1);
        EXPECT_EQ(report(0).state, c.state);
        EXPECT_EQ(report(0).data.EventName,
                  c.eventName ? std::optional<QString>(c.eventName) : std::optional<QString>());
        EXPECT_EQ(report(0).data.PositionTicks, c.ticks);
    }
}

} // namespace
