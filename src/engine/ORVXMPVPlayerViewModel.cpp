#include "engine/ORVXMPVPlayerViewModel.h"

#include <QCoreApplication>

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/ORVXJSON.h"
#include "engine/GuiThreadQueue.h"
#include "engine/InternalPlayURL.h"
#include "engine/MPVEngineConfig.h"
#include "engine/MPVNode.h"
#include "engine/MPVPlayOptions.h"
#include "engine/MPVTeardown.h"
#include "engine/NetworkStreamURL.h"
#include "engine/ORVXMPVHelper.h"
#include "engine/ORVXVideoRender.h"
#include "engine/SerialQueue.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace orvane {

namespace {

// Reply ids of the observed properties; the event translation goes by them.
enum Reply : uint64_t
{
    replyTimePos = 1,
    replyDuration = 2,
    replyAspect = 3,
    replyPausedForCache = 4,
    replyPause = 5,
    replyCoreIdle = 6,
    replyEofReached = 7,
    replyCacheState = 8,
};

struct ObservedProperty
{
    Reply reply;
    const char* name;
    mpv_format format;
};

constexpr ObservedProperty observedProperties[] = {
    {replyTimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {replyDuration, "duration", MPV_FORMAT_DOUBLE},
    {replyAspect, "video-params/aspect", MPV_FORMAT_DOUBLE},
    {replyPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {replyPause, "pause", MPV_FORMAT_FLAG},
    {replyCoreIdle, "core-idle", MPV_FORMAT_FLAG},
    {replyEofReached, "eof-reached", MPV_FORMAT_FLAG},
    {replyCacheState, "demuxer-cache-state", MPV_FORMAT_NODE},
};

constexpr Reply unobserveOrder[] = {replyTimePos, replyDuration,   replyAspect,     replyPausedForCache,
                                    replyPause,   replyEofReached, replyCacheState, replyCoreIdle};

QString offTitle()
{
    return QCoreApplication::translate("Orvane", "禁用");
}
QString unknownText()
{
    return QCoreApplication::translate("Orvane", "未知");
}

void command(mpv_handle* mpv, std::initializer_list<QByteArray> args)
{
    std::vector<const char*> argv;
    for (const QByteArray& arg : args)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    mpv_command(mpv, argv.data());
}

// True when libmpv took the command.
bool commandNode(mpv_handle* mpv, const QVariant& value)
{
    MPVNode node(value);
    mpv_node result{};
    if (mpv_command_node(mpv, node.node(), &result) < 0)
        return false;
    mpv_free_node_contents(&result);
    return true;
}

QString propertyText(mpv_handle* mpv, const QByteArray& name)
{
    char* text = mpv_get_property_string(mpv, name.constData());
    if (!text)
        return QString();
    QString value = QString::fromUtf8(text);
    mpv_free(text);
    return value;
}

std::optional<QString> optionalPropertyText(mpv_handle* mpv, const QByteArray& name)
{
    char* text = mpv_get_property_string(mpv, name.constData());
    if (!text)
        return std::nullopt;
    QString value = QString::fromUtf8(text);
    mpv_free(text);
    return value;
}

qint64 propertyInt(mpv_handle* mpv, const QByteArray& name)
{
    int64_t value = 0;
    mpv_get_property(mpv, name.constData(), MPV_FORMAT_INT64, &value);
    return value;
}

double propertyDouble(mpv_handle* mpv, const char* name)
{
    double value = 0;
    mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value);
    return value;
}

bool propertyFlag(mpv_handle* mpv, const QByteArray& name)
{
    int value = 0;
    mpv_get_property(mpv, name.constData(), MPV_FORMAT_FLAG, &value);
    return value != 0;
}

// What libmpv knows of a live stream: it cannot seek in it and no size was announced. A file
// from a server without byte ranges cannot be sought either, but has its size.
bool isLiveStream(mpv_handle* mpv)
{
    int64_t size = 0;
    return !propertyFlag(mpv, "seekable") && mpv_get_property(mpv, "file-size", MPV_FORMAT_INT64, &size) < 0;
}

void setFlag(mpv_handle* mpv, const char* name, bool on)
{
    int value = on ? 1 : 0;
    mpv_set_property(mpv, name, MPV_FORMAT_FLAG, &value);
}

void setCreationOption(mpv_handle* mpv, const MPVOption& option)
{
    if (option.value.typeId() == QMetaType::QVariantMap) {
        MPVNode node(option.value);
        mpv_set_option(mpv, option.name.constData(), MPV_FORMAT_NODE, node.node());
        return;
    }
    mpv_set_option_string(mpv, option.name.constData(), option.value.toString().toUtf8().constData());
}

// libmpv 0.35 has no "format-name" per track yet; its "codec" names the same thing.
QString videoFormatName(mpv_handle* mpv, const QByteArray& trackBase)
{
    if (const std::optional<QString> name = optionalPropertyText(mpv, trackBase + "format-name"))
        return *name;
    return propertyText(mpv, trackBase + "codec");
}

PlayerTrackList readTracks(mpv_handle* mpv)
{
    PlayerTrackList tracks;
    const qint64 count = propertyInt(mpv, "track-list/count");
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray base = "track-list/" + QByteArray::number(i) + "/";
        PlayerTrackModel track;
        const QString type = propertyText(mpv, base + "type");
        track.ID = QString::number(propertyInt(mpv, base + "id"));
        track.lang = propertyText(mpv, base + "lang");
        track.title = propertyText(mpv, base + "title");
        track.external = propertyFlag(mpv, base + "external");
        if (type == QStringLiteral("sub")) {
            track.type = PlayerTrackModel::subtitleType;
        } else if (type == QStringLiteral("audio")) {
            track.type = PlayerTrackModel::audioType;
        } else {
            track.type = PlayerTrackModel::videoType;
            track.title = QStringLiteral("%1 [%2x%3 %4]")
                              .arg(track.title)
                              .arg(propertyInt(mpv, base + "demux-w"))
                              .arg(propertyInt(mpv, base + "demux-h"))
                              .arg(videoFormatName(mpv, base));
        }
        tracks.append(track);
    }
    return tracks;
}

PlayerTrackList kindList(mpv_handle* mpv, quint64 type)
{
    PlayerTrackList list;
    for (const PlayerTrackModel& track : readTracks(mpv)) {
        if (track.type == type)
            list.append(track);
    }
    if (!list.isEmpty()) {
        PlayerTrackModel off;
        off.ID = QStringLiteral("no");
        off.title = offTitle();
        off.lang = QStringLiteral("no");
        off.type = type;
        list.prepend(off);
    }
    return list;
}

void removeExternalSubtitlesOn(mpv_handle* mpv)
{
    for (const PlayerTrackModel& track : kindList(mpv, PlayerTrackModel::subtitleType))
        command(mpv, {"sub-remove", track.ID.toUtf8()});
}

// EDL's length-prefixed form keeps "," ";" and line breaks inside a URL from being read as syntax.
QByteArray edlQuoted(const QString& url)
{
    const QByteArray bytes = url.toUtf8();
    return "%" + QByteArray::number(bytes.size()) + "%" + bytes;
}

} // namespace

struct ORVXMPVPlayerViewModel::WakeupContext
{
    std::weak_ptr<ORVXMPVPlayerViewModel> engine;
};

ORVXMPVPlayerViewModel::ORVXMPVPlayerViewModel(Private) {}

ORVXMPVPlayerViewModel::~ORVXMPVPlayerViewModel()
{
    // Let go without quit(): the same teardown as quit()'s, where quit()'s would run.
    if (const std::shared_ptr<MPVTeardown> teardown = takeNative())
        teardown->start();
}

void ORVXMPVPlayerViewModel::destroyOnGuiThread(ORVXMPVPlayerViewModel* engine)
{
    // The last owner may be the drain on the "mpv" thread (a slow receiver, a host deleted
    // without quit) or any other thread: the engine goes on the GUI thread all the same, or
    // at once while that thread waits for teardown as the application closes (it would
    // never come to the engine then).
    if (GuiThreadQueue::isGuiThread() || MPVTeardown::guiThreadWaits())
        delete engine;
    else
        GuiThreadQueue::async([engine] { delete engine; });
}

std::shared_ptr<ORVXMPVPlayerViewModel>
ORVXMPVPlayerViewModel::initWithLayer(std::shared_ptr<ORVXVideoRender> view)
{
    std::shared_ptr<ORVXMPVPlayerViewModel> engine(new ORVXMPVPlayerViewModel(Private{}),
                                                   &ORVXMPVPlayerViewModel::destroyOnGuiThread);
    engine->setDrawable(std::move(view));
    return engine;
}

QString ORVXMPVPlayerViewModel::buildInVersion()
{
    static const QString version = [] {
        mpv_handle* mpv = mpv_create();
        if (!mpv)
            return QString();
        mpv_set_option_string(mpv, "load-scripts", "no");
        mpv_set_option_string(mpv, "ytdl", "no");
        QString text;
        if (mpv_initialize(mpv) >= 0)
            text = propertyText(mpv, "mpv-version");
        mpv_terminate_destroy(mpv);
        if (text.startsWith(QStringLiteral("mpv ")))
            text = text.mid(4);
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('v')))
            text.prepend(QLatin1Char('v'));
        return text;
    }();
    return version;
}

QVariantMap ORVXMPVPlayerViewModel::convertToMPVOptions(const QVariantMap& generic)
{
    return MPVPlayOptions::convert(generic);
}

QString ORVXMPVPlayerViewModel::makeEdl(const QVariantMap& sources)
{
    const QString video = sources.value(QStringLiteral("video")).toString();
    const QString audio = sources.value(QStringLiteral("audio")).toString();
    if (video.isEmpty() || audio.isEmpty())
        return QString();
    const QByteArray text = "# mpv EDL v0\n!track_meta,title=video\n" + edlQuoted(video) +
                            "\n!new_stream\n!track_meta,title=audio\n" + edlQuoted(audio);
    const QString path =
        QDir(QDir::tempPath())
            .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".edl"));
    QSaveFile file(path);
    // In the shared temporary folder, naming addresses that may carry a token: owner-only.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(text) != text.size() || !file.commit())
        return QString();
    return QStringLiteral("edl://") + path;
}

bool ORVXMPVPlayerViewModel::hasHandle() const
{
    std::shared_lock lock(locker_);
    return mpv_ != nullptr;
}

QVariantMap ORVXMPVPlayerViewModel::option() const
{
    std::lock_guard lock(stateMutex_);
    return option_;
}

QString ORVXMPVPlayerViewModel::subtitleFontName() const
{
    std::lock_guard lock(stateMutex_);
    return subtitleFontName_;
}

QString ORVXMPVPlayerViewModel::description() const
{
    return QStringLiteral("ORVXMPVPlayerViewModel(0x%1)").arg(quintptr(this), 0, 16);
}

// --- creation -------------------------------------------------------------------------

void ORVXMPVPlayerViewModel::setDrawable(std::shared_ptr<ORVXVideoRender> drawable)
{
    // The view draws with the live handle's render context: it stays until teardown.
    if (hasHandle()) {
        ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::setDrawable()"),
                 QStringLiteral("the engine already has a handle; a second view is not attached"));
        return;
    }
    {
        std::lock_guard lock(stateMutex_);
        drawable_ = drawable;
    }
    if (!drawable || drawable->mpvRenderAPI() == ORVXVideoRender::MPVRenderAPI::none)
        return;

    mpv_handle* mpv = mpv_create();
    if (!mpv) {
        // libmpv refuses to start unless LC_NUMERIC is "C".
        ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::setDrawable()"),
                 QStringLiteral("mpv_create failed"));
        return;
    }
    mpv_request_log_messages(mpv, "no");
    for (const MPVOption& option :
         mpvCreationOptions(MPVEngineConfig::fromSettings(), drawable->mpvRenderAPI()))
        setCreationOption(mpv, option);
    if (mpv_initialize(mpv) < 0) {
        ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::setDrawable()"),
                 QStringLiteral("mpv_initialize failed"));
        mpv_terminate_destroy(mpv);
        return;
    }
    mpv_render_context* ctx = drawable->createContext(mpv);

    {
        std::unique_lock lock(locker_);
        mpv_ = mpv;
        ctx_ = ctx;
        wakeup_ = std::make_unique<WakeupContext>(WakeupContext{weak_from_this()});
    }
    BeanContainer::shared().setBean<ORVXVideoPlayer>(shared_from_this());
    startWatch_.setNothingPlayed([weak = weak_from_this()] {
        if (const std::shared_ptr<ORVXMPVPlayerViewModel> self = weak.lock())
            self->nothingPlayedInTime();
    });
    for (const ObservedProperty& property : observedProperties)
        mpv_observe_property(mpv, property.reply, property.name, property.format);
    mpv_set_wakeup_callback(mpv, &ORVXMPVPlayerViewModel::onWakeup, wakeup_.get());
}

void ORVXMPVPlayerViewModel::setOption(const QVariantMap& option)
{
    {
        std::lock_guard lock(stateMutex_);
        option_ = option;
    }
    applyOption(option);
}

void ORVXMPVPlayerViewModel::applyOption(const QVariantMap& option)
{
    std::shared_lock lock(locker_);
    if (option.isEmpty() || !mpv_)
        return;
    ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::applyOption()"),
             QStringLiteral("mpv option: %1").arg(MPVPlayOptions::describe(option)));
    for (auto it = option.cbegin(); it != option.cend(); ++it)
        mpv_set_option_string(mpv_, it.key().toUtf8().constData(),
                              it.value().toString().toUtf8().constData());
}

// --- events ---------------------------------------------------------------------------

void ORVXMPVPlayerViewModel::onWakeup(void* context)
{
    // A libmpv thread: only schedule. The context names this handle's own engine.
    scheduleDrain(static_cast<WakeupContext*>(context)->engine);
}

void ORVXMPVPlayerViewModel::scheduleDrain(const std::weak_ptr<ORVXMPVPlayerViewModel>& engine)
{
    SerialQueue::mpv().async([engine] {
        if (auto self = engine.lock())
            self->drainEvents();
    });
}

void ORVXMPVPlayerViewModel::readEvents()
{
    scheduleDrain(weak_from_this());
}

void ORVXMPVPlayerViewModel::drainEvents()
{
    for (;;) {
        std::vector<Event> events;
        bool queueEmpty = false;
        bool shuttingDown = false;
        {
            std::shared_lock lock(locker_);
            if (!mpv_)
                return;
            const mpv_event* event = mpv_wait_event(mpv_, 0);
            switch (event->event_id) {
            case MPV_EVENT_NONE:
                queueEmpty = true;
                break;
            case MPV_EVENT_SHUTDOWN:
                shuttingDown = true;
                break;
            case MPV_EVENT_LOG_MESSAGE: {
                const auto* message = static_cast<const mpv_event_log_message*>(event->data);
                std::printf("[%s] %s: %s", message->prefix, message->level, message->text);
                break;
            }
            default:
                translate(*event, events);
                break;
            }
        }
        deliver(events);
        if (shuttingDown) {
            ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::readEvents()"),
                     QStringLiteral("mpv shutdown event"));
            shutdown();
            return;
        }
        if (queueEmpty)
            return;
    }
}

void ORVXMPVPlayerViewModel::translate(const mpv_event& event, std::vector<Event>& out)
{
    if (event.event_id == MPV_EVENT_START_FILE) {
        fileInEvents_ = true;
        endTold_ = false;
        liveInEvents_ = false;
        toldDuration_.reset();
        // Here rather than at the load: what the file before reported up to its end, queued
        // ahead of this, does not count for this one.
        startWatch_.begin();
        return;
    }
    if (event.event_id == MPV_EVENT_END_FILE) {
        fileInEvents_ = false;
        startWatch_.cancel();
        // A file that cannot be opened or read ends with an error; without this the player
        // would wait for a first position forever. One that ends before it played anything
        // opened but could not be read (an index at the end of a file its server cannot
        // seek in): to the viewer no different.
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            failFile(QString::fromUtf8(mpv_error_string(end->error)), out);
        else if (end->reason == MPV_END_FILE_REASON_EOF && !startWatch_.hasPlayed())
            failFile(QString::fromLatin1(PlaybackStartWatch::endedBeforePlayingText), out);
        return;
    }
    if (event.event_id != MPV_EVENT_PROPERTY_CHANGE)
        return;
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    const auto flag = [property] { return *static_cast<int*>(property->data) != 0 ? 1 : 0; };
    const auto number = [property] { return *static_cast<double*>(property->data); };

    switch (event.reply_userdata) {
    case replyTimePos:
        if (property->format != MPV_FORMAT_DOUBLE)
            return;
        progress_ = number();
        startWatch_.position(number());
        // libmpv tells where a file is to start as soon as it opens, before it has a picture or
        // sound to play; the player takes its first position as the play's start (and tells the
        // server so), which a file that then cannot be read never had.
        if (!startWatch_.hasPlayed())
            return;
        out.push_back({PlayEventType::progress, playEventPayload("time", number())});
        break;
    case replyDuration:
        if (property->format != MPV_FORMAT_DOUBLE || liveInEvents_)
            return;
        // A live stream has no end: libmpv tells as its duration how far it has read, which
        // grows with every piece read and would show the play always near its end. It shows as
        // a stream of no known duration, told once.
        if (toldDuration_ && *toldDuration_ != number() && isLiveStream(mpv_)) {
            liveInEvents_ = true;
            duration_ = 0;
            out.push_back({PlayEventType::duration, playEventPayload("time", 0.0)});
            return;
        }
        toldDuration_ = number();
        duration_ = number();
        out.push_back({PlayEventType::duration, playEventPayload("time", number())});
        break;
    case replyPausedForCache:
        if (property->format != MPV_FORMAT_FLAG)
            return;
        out.push_back({PlayEventType::buffering, playEventPayload("state", flag())});
        break;
    case replyPause:
        if (property->format != MPV_FORMAT_FLAG)
            return;
        isPlaying_ = flag() == 0;
        pausedInEvents_ = flag() == 1;
        startWatch_.setPaused(pausedInEvents_);
        out.push_back({PlayEventType::pauseChanged, playEventPayload("state", flag())});
        break;
    case replyCoreIdle:
        // Idle while paused is no buffering. The pause the events have reached decides, not
        // the one the core has now: a resume made before this change was read would
        // otherwise report the pause's idling as buffering.
        // Nor is idle without a file: libmpv tells property changes after the events queued
        // before them, so a reader that comes late reads the idling from before the load
        // after the failed open's end, and would turn the loading indicator back on for good.
        if (property->format != MPV_FORMAT_FLAG || pausedInEvents_ || !fileInEvents_)
            return;
        out.push_back({PlayEventType::buffering, playEventPayload("state", flag())});
        break;
    case replyEofReached:
        if (property->format != MPV_FORMAT_FLAG || flag() != 1)
            return;
        // "keep-open" holds the file open at its end: no end-of-file event comes.
        startWatch_.cancel();
        if (!startWatch_.hasPlayed()) {
            failFile(QString::fromLatin1(PlaybackStartWatch::endedBeforePlayingText), out);
            return;
        }
        isPlaying_ = false;
        endTold_ = true;
        out.push_back({PlayEventType::ended, playEventPayload("state", 1)});
        break;
    case replyCacheState: {
        if (property->format != MPV_FORMAT_NODE)
            return;
        ORVXSeekableRangeList ranges =
            ORVXMPVHelper::getSeekableRanges(static_cast<mpv_node*>(property->data));
        {
            std::lock_guard lock(stateMutex_);
            seekableRanges_ = std::move(ranges);
        }
        out.push_back({PlayEventType::seekableRangesChanged, playEventPayload("state", 1)});
        break;
    }
    default:
        break;
    }
}

void ORVXMPVPlayerViewModel::failFile(const QString& error, std::vector<Event>& out)
{
    isPlaying_ = false;
    if (std::exchange(endTold_, true))
        return;
    QVariantMap data = playEventPayload("state", 1);
    data.insert(QStringLiteral("error"), error);
    out.push_back({PlayEventType::ended, data});
}

void ORVXMPVPlayerViewModel::nothingPlayedInTime()
{
    {
        std::shared_lock lock(locker_);
        if (!mpv_)
            return;
        ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::loadVideo()"),
                 QStringLiteral("nothing played within %1 ms: stopped").arg(startWatch_.limit().count()));
        // A stream that starts after the viewer was told it failed would play behind the card.
        command(mpv_, {"stop"});
    }
    // On the event thread, in turn with the file's other events.
    SerialQueue::mpv().async([weak = weak_from_this()] {
        const std::shared_ptr<ORVXMPVPlayerViewModel> self = weak.lock();
        if (!self)
            return;
        std::vector<Event> events;
        self->failFile(QString::fromLatin1(PlaybackStartWatch::nothingPlayedInTimeText), events);
        self->deliver(events);
    });
}

void ORVXMPVPlayerViewModel::deliver(const std::vector<Event>& events) const
{
    if (events.empty())
        return;
    const std::shared_ptr<ORVXVideoPlayerDelegate> receiver = delegate();
    if (!receiver)
        return;
    for (const Event& event : events)
        receiver->onPlayEvent(quint64(event.type), event.data);
}

void ORVXMPVPlayerViewModel::setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate)
{
    std::lock_guard lock(stateMutex_);
    delegate_ = delegate;
}

std::shared_ptr<ORVXVideoPlayerDelegate> ORVXMPVPlayerViewModel::delegate() const
{
    std::lock_guard lock(stateMutex_);
    return delegate_.lock();
}

ORVXSeekableRangeList ORVXMPVPlayerViewModel::seekableRanges() const
{
    std::lock_guard lock(stateMutex_);
    return seekableRanges_;
}

// --- teardown -------------------------------------------------------------------------

void ORVXMPVPlayerViewModel::quit()
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    for (Reply reply : unobserveOrder)
        mpv_unobserve_property(mpv_, reply);
    command(mpv_, {"quit"});
}

void ORVXMPVPlayerViewModel::shutdown()
{
    ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::shutdown()"),
             QStringLiteral("close mpv for host %1").arg(description()));
    if (!hasHandle())
        return;
    // Holds the engine until clean() ran.
    MPVTeardown::dispatch(drawable(), [self = shared_from_this()] { self->clean(); });
}

void ORVXMPVPlayerViewModel::clean()
{
    if (const std::shared_ptr<MPVTeardown> teardown = takeNative())
        teardown->run();
}

std::shared_ptr<ORVXVideoRender> ORVXMPVPlayerViewModel::drawable() const
{
    std::lock_guard lock(stateMutex_);
    return drawable_;
}

void ORVXMPVPlayerViewModel::unregisterBeans()
{
    // Only this engine's own entries and its own view's: a player that closes after a newer
    // one opened must leave the newer one reachable.
    BeanContainer& registry = BeanContainer::shared();
    registry.removeBean<ORVXVideoPlayer>(this);
    registry.removeBean<AppLifecycleAction>(this);
    if (const std::shared_ptr<ORVXVideoRender> view = drawable())
        registry.removeBean<ORVXVideoRender>(view.get());
}

std::shared_ptr<MPVTeardown> ORVXMPVPlayerViewModel::takeNative()
{
    // Waits for a command or a drain inside libmpv; from here on the engine has no handle
    // and does nothing. Freeing happens outside the lock, where it belongs.
    std::unique_lock lock(locker_);
    unregisterBeans();
    if (mpv_)
        // Under libmpv's own wake-up lock: once this returns no callback runs.
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    wakeup_.reset();
    if (!mpv_ && !ctx_)
        return nullptr;
    return std::make_shared<MPVTeardown>(std::exchange(mpv_, nullptr), std::exchange(ctx_, nullptr),
                                         drawable());
}

// --- loading --------------------------------------------------------------------------

void ORVXMPVPlayerViewModel::loadVideo(const QString& url)
{
    loadVideo(url, quint64(0));
}

void ORVXMPVPlayerViewModel::loadVideo(const QString& url, const PlayerOption& option)
{
    // Per-file options: the headers end with this file, so a drive's credentials never reach
    // the next server.
    load(url, wholeStartSeconds(option), MPVPlayOptions::forRequestHeaders(option.http));
}

void ORVXMPVPlayerViewModel::loadVideo(const QString& url, quint64 startTime)
{
    load(url, startTime, {});
}

void ORVXMPVPlayerViewModel::load(const QString& url, quint64 startTime, const QVariantMap& fileOptions)
{
    if (!hasHandle())
        return;
    const std::shared_ptr<ORVXVideoRender> view = drawable();
    if (!view)
        return;
    const quint64 generation = ++loadGeneration_;
    view->whenRenderable([weak = weak_from_this(), generation, url, startTime, fileOptions] {
        const std::shared_ptr<ORVXMPVPlayerViewModel> self = weak.lock();
        if (self && self->loadGeneration_ == generation)
            self->loadNow(url, startTime, fileOptions);
    });
}

void ORVXMPVPlayerViewModel::loadNow(const QString& url, quint64 startTime, const QVariantMap& fileOptions)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    removeExternalSubtitlesOn(mpv_);
    // Before "loadfile", so that the file being loaded cannot start without it. It stays
    // for later loads until set again; a plain load sets 0.
    mpv_set_option_string(mpv_, "start", QByteArray::number(startTime).constData());
    const bool opened = InternalPlayURL::isInternal(url) ? loadInternal(url) : loadFile(url, fileOptions);
    // A load plays: with "keep-open" libmpv pauses at the end of a file, and that pause would
    // carry over to the next one (the next episode would sit on its first frame). After
    // "loadfile", whose "replace" has already ended the old file: unpausing before it would
    // let the old file reach its end again and pause once more. A load refused before
    // anything was sent leaves the old file as it was, paused by the viewer too.
    if (opened)
        setFlag(mpv_, "pause", false);
}

void ORVXMPVPlayerViewModel::refuse(const QString& text)
{
    ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::loadVideo()"),
             QStringLiteral("refused to play %1: not a network stream").arg(log::redactUrl(QUrl(text))));
    isPlaying_ = false;
    QVariantMap data = playEventPayload("state", 1);
    data.insert(QStringLiteral("error"), QStringLiteral("not a network stream URL"));
    // From the event thread, as every event: the caller is never called back from inside
    // its own load.
    SerialQueue::mpv().async([weak = weak_from_this(), data] {
        if (const std::shared_ptr<ORVXMPVPlayerViewModel> self = weak.lock())
            self->deliver({{PlayEventType::ended, data}});
    });
}

bool ORVXMPVPlayerViewModel::loadInternal(const QString& text)
{
    const std::optional<InternalPlayURL> url = InternalPlayURL::parse(text);
    if (!url)
        return false;
    QVariantMap fileOptions;
    if (url->optionText) {
        const QVariant option = ORVXJSON::parse(*url->optionText);
        if (option.typeId() == QMetaType::QVariantMap) {
            // Per-file options: they end with this file, so headers meant for its server
            // never reach the next one.
            fileOptions = MPVPlayOptions::allowedForInternalURL(option.toMap());
            ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::loadVideo()"),
                     QStringLiteral("mpv option: %1").arg(MPVPlayOptions::describe(fileOptions)));
        }
    }
    ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::loadVideo()"),
             QStringLiteral("orvane: %1").arg(url->logDescription()));

    const QVariant source = ORVXJSON::parse(url->source);
    if (source.typeId() != QMetaType::QVariantMap)
        return loadFile(url->source, fileOptions);
    const QVariantMap streams = source.toMap();
    const QString video = streams.value(QStringLiteral("video")).toString();
    if (video.isEmpty())
        return false;
    const QString audio = streams.value(QStringLiteral("audio")).toString();
    if (!audio.isEmpty()) {
        const std::optional<QUrl> audioURL = NetworkStreamURL::parse(audio);
        if (!audioURL) {
            refuse(audio);
            return false;
        }
        fileOptions.insert(QStringLiteral("audio-file"), NetworkStreamURL::engineText(*audioURL));
    }
    return loadFile(video, fileOptions);
}

bool ORVXMPVPlayerViewModel::loadFile(const QString& text, const QVariantMap& fileOptions)
{
    const std::optional<QUrl> url = NetworkStreamURL::parse(text);
    if (!url) {
        refuse(text);
        return false;
    }
    // Named arguments: the same command on every client API, and the URL and each value
    // stay single arguments whatever they contain.
    QVariantMap load{{QStringLiteral("name"), QStringLiteral("loadfile")},
                     {QStringLiteral("url"), NetworkStreamURL::engineText(*url)},
                     {QStringLiteral("flags"), QStringLiteral("replace")}};
    if (!fileOptions.isEmpty())
        load.insert(QStringLiteral("options"), fileOptions);
    return commandNode(mpv_, load);
}

// --- commands -------------------------------------------------------------------------

void ORVXMPVPlayerViewModel::play() {}

void ORVXMPVPlayerViewModel::stop()
{
    std::shared_lock lock(locker_);
    if (mpv_)
        command(mpv_, {"stop"});
}

void ORVXMPVPlayerViewModel::pause()
{
    // Setting, not flipping: pausing twice (going to the background while paused) must
    // never start the video.
    std::shared_lock lock(locker_);
    if (mpv_)
        setFlag(mpv_, "pause", true);
}

void ORVXMPVPlayerViewModel::resume()
{
    std::shared_lock lock(locker_);
    if (mpv_)
        setFlag(mpv_, "pause", false);
}

void ORVXMPVPlayerViewModel::seek(quint64 seconds)
{
    std::shared_lock lock(locker_);
    if (mpv_)
        command(mpv_, {"seek", QByteArray::number(seconds), "absolute"});
}

void ORVXMPVPlayerViewModel::jumpForward(qint64 seconds)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::jumpForward()"),
             QStringLiteral("seek relative %1").arg(seconds));
    command(mpv_, {"seek", QByteArray::number(seconds), "relative+exact"});
}

void ORVXMPVPlayerViewModel::jumpBackward(qint64 seconds)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::jumpBackward()"),
             QStringLiteral("seek relative %1").arg(-seconds));
    command(mpv_, {"seek", QByteArray::number(-seconds), "relative+exact"});
}

void ORVXMPVPlayerViewModel::setSpeed(double speed)
{
    std::shared_lock lock(locker_);
    if (mpv_)
        mpv_set_property_string(mpv_, "speed", QByteArray::number(speed, 'f', 2).constData());
}

double ORVXMPVPlayerViewModel::speed() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? propertyText(mpv_, "speed").toFloat() : 0;
}

double ORVXMPVPlayerViewModel::volume() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? propertyDouble(mpv_, "volume") : 0;
}

void ORVXMPVPlayerViewModel::volumeUp(double fraction)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    double value = propertyDouble(mpv_, "volume") + fraction * 100;
    if (value <= 100)
        mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &value);
}

void ORVXMPVPlayerViewModel::volumeDown(double fraction)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    double value = propertyDouble(mpv_, "volume") - fraction * 100;
    if (value >= 0)
        mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &value);
}

qint64 ORVXMPVPlayerViewModel::brightness() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? propertyInt(mpv_, "brightness") : 0;
}

void ORVXMPVPlayerViewModel::brightnessUp(qint64 step)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    int64_t value = std::clamp<int64_t>(propertyInt(mpv_, "brightness") + step, 0, 100);
    mpv_set_property(mpv_, "brightness", MPV_FORMAT_INT64, &value);
}

void ORVXMPVPlayerViewModel::brightnessDown(qint64 step)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    int64_t value = std::clamp<int64_t>(propertyInt(mpv_, "brightness") - step, 0, 100);
    mpv_set_property(mpv_, "brightness", MPV_FORMAT_INT64, &value);
}

void ORVXMPVPlayerViewModel::setMuted(bool muted)
{
    std::shared_lock lock(locker_);
    if (mpv_)
        setFlag(mpv_, "mute", muted);
}

bool ORVXMPVPlayerViewModel::isMuted() const
{
    std::shared_lock lock(locker_);
    return mpv_ && propertyFlag(mpv_, "mute");
}

void ORVXMPVPlayerViewModel::setSubtitleFont(const QString& fontName)
{
    {
        std::lock_guard lock(stateMutex_);
        subtitleFontName_ = fontName;
    }
    std::shared_lock lock(locker_);
    if (mpv_)
        mpv_set_option_string(mpv_, "sub-font", fontName.toUtf8().constData());
}

void ORVXMPVPlayerViewModel::keepaspect()
{
    std::shared_lock lock(locker_);
    if (mpv_)
        setFlag(mpv_, "keepaspect", true);
}

void ORVXMPVPlayerViewModel::setSubtitleLift(double share)
{
    // "sub-pos" is the subtitles' height on the picture in percent, 100 being their own place;
    // it moves bitmap and styled subtitles as well as plain text.
    const int position = 100 - int(std::lround(std::clamp(share, 0.0, 1.0) * 100));
    std::shared_lock lock(locker_);
    if (mpv_)
        mpv_set_option_string(mpv_, "sub-pos", QByteArray::number(position).constData());
}

void ORVXMPVPlayerViewModel::resize(const QSizeF& size)
{
    if (size == drawableSize_)
        return;
    drawableSize_ = size;
    std::shared_ptr<ORVXVideoRender> drawable;
    {
        std::lock_guard lock(stateMutex_);
        drawable = drawable_;
    }
    if (drawable)
        drawable->setDrawableSize(size);
}

// --- tracks ---------------------------------------------------------------------------

PlayerTrackList ORVXMPVPlayerViewModel::tracks() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? readTracks(mpv_) : PlayerTrackList();
}

PlayerTrackList ORVXMPVPlayerViewModel::tracksOfType(quint64 type) const
{
    std::shared_lock lock(locker_);
    return mpv_ ? kindList(mpv_, type) : PlayerTrackList();
}

PlayerTrackList ORVXMPVPlayerViewModel::subtitles() const
{
    return tracksOfType(PlayerTrackModel::subtitleType);
}

PlayerTrackList ORVXMPVPlayerViewModel::audios() const
{
    return tracksOfType(PlayerTrackModel::audioType);
}

PlayerTrackList ORVXMPVPlayerViewModel::videos() const
{
    return tracksOfType(PlayerTrackModel::videoType);
}

std::optional<QString> ORVXMPVPlayerViewModel::currentSubtitleID() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? optionalPropertyText(mpv_, "sid") : std::nullopt;
}

std::optional<QString> ORVXMPVPlayerViewModel::currentAudioID() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? optionalPropertyText(mpv_, "aid") : std::nullopt;
}

std::optional<QString> ORVXMPVPlayerViewModel::currentVideoID() const
{
    std::shared_lock lock(locker_);
    return mpv_ ? optionalPropertyText(mpv_, "vid") : std::nullopt;
}

void ORVXMPVPlayerViewModel::useSubtitle(const QString& trackID)
{
    std::shared_lock lock(locker_);
    if (mpv_)
        mpv_set_property_string(mpv_, "sid", trackID.toUtf8().constData());
}

void ORVXMPVPlayerViewModel::useAudio(const QString& trackID)
{
    std::shared_lock lock(locker_);
    if (mpv_)
        mpv_set_property_string(mpv_, "aid", trackID.toUtf8().constData());
}

void ORVXMPVPlayerViewModel::useVideo(const QString& trackID)
{
    std::shared_lock lock(locker_);
    if (mpv_)
        mpv_set_property_string(mpv_, "vid", trackID.toUtf8().constData());
}

void ORVXMPVPlayerViewModel::removeExternalSubtitles()
{
    std::shared_lock lock(locker_);
    if (mpv_)
        removeExternalSubtitlesOn(mpv_);
}

void ORVXMPVPlayerViewModel::loadSubtitles(const QList<PlayerSourceModel>& sources)
{
    std::shared_lock lock(locker_);
    if (!mpv_)
        return;
    for (const PlayerSourceModel& source : sources) {
        // libmpv fetches the file itself; only web and local files are taken.
        const QUrl url(source.url);
        const QString scheme = url.scheme();
        const bool localPath = url.scheme().isEmpty() && source.url.startsWith(QLatin1Char('/'));
        if (!localPath && scheme != QStringLiteral("http") && scheme != QStringLiteral("https") &&
            scheme != QStringLiteral("file")) {
            ORVX_LOG(QStringLiteral("ORVXMPVPlayerViewModel::loadSubtitles()"),
                     QStringLiteral("refused subtitle source %1").arg(log::redactUrl(url)));
            continue;
        }
        const QString title = source.name.isEmpty() ? unknownText() : source.name;
        const QString lang = source.value.isEmpty() ? unknownText() : source.value;
        const QString location = scheme == QStringLiteral("file") ? url.toLocalFile() : source.url;
        command(mpv_, {"sub-add", location.toUtf8(), "auto", title.toUtf8(), lang.toUtf8()});
    }
}

} // namespace orvane
