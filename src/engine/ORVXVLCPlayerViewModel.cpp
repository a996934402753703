#include "engine/ORVXVLCPlayerViewModel.h"

#include <QCoreApplication>

#include "core/platform/Log.h"
#include "engine/ORVXDummyDelegate.h"
#include "engine/ORVXVLCPlayerViewModelHelper.h"
#include "engine/VLCFrameSink.h"
#include "engine/VLCPlayOptions.h"
#include "settings/AudioSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/OtherSettings.h"

#include <QHash>

#include <vlc/vlc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace orvane {

namespace {

constexpr libvlc_event_e observedEvents[] = {
    libvlc_MediaPlayerOpening,          libvlc_MediaPlayerBuffering,   libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,           libvlc_MediaPlayerStopped,     libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerLengthChanged,
};

// libvlc turns milliseconds into microseconds in a signed 64-bit number; anything later
// cannot be expressed and is sought to this time instead.
constexpr qint64 latestMilliseconds = std::numeric_limits<qint64>::max() / 1000;

// A stop this close to the media's end counts as its end.
constexpr qint64 endTolerance = 4;

// Audio sources are the viewer's own choice of sound, so they rank highest.
constexpr unsigned audioSlavePriority = 4;

const QString offID = QStringLiteral("no");
QString vlcOffTitle()
{
    return QCoreApplication::translate("Orvane", "禁用");
}
const QString unknownLanguage = QStringLiteral("Unknown");

} // namespace

ORVXVLCPlayerViewModel::ORVXVLCPlayerViewModel(Private)
    : delegate_(std::make_shared<ORVXDummyDelegate>())
{}

ORVXVLCPlayerViewModel::~ORVXVLCPlayerViewModel()
{
    // Detaching waits for a callback that is running, and releasing the player waits for
    // the video thread, so nothing reaches this object once they return.
    detachEvents();
    player_.reset();
}

std::shared_ptr<ORVXVLCPlayerViewModel>
ORVXVLCPlayerViewModel::initWithDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate)
{
    auto engine = std::make_shared<ORVXVLCPlayerViewModel>(Private{});
    engine->delegate_ = std::move(delegate);
    return engine;
}

std::shared_ptr<ORVXVLCPlayerViewModel>
ORVXVLCPlayerViewModel::initWithLayer(std::shared_ptr<VLCFrameSink> drawable,
                                      const QStringList& extraArguments)
{
    auto engine = std::make_shared<ORVXVLCPlayerViewModel>(Private{});
    const QString userAgent = VLCPlayOptions::userAgent(OtherSettings::shared().httpUserAgent());
    engine->instanceArguments_ =
        VLCPlayOptions::instanceArguments(userAgent, LanguageSettings::shared().lastUseSubtitleFont()) +
        extraArguments;

    std::vector<QByteArray> bytes;
    std::vector<const char*> argv;
    for (const QString& argument : std::as_const(engine->instanceArguments_))
        bytes.push_back(argument.toUtf8());
    for (const QByteArray& argument : bytes)
        argv.push_back(argument.constData());
    engine->instance_.reset(libvlc_new(int(argv.size()), argv.data()));
    if (!engine->instance_) {
        ORVX_LOG(QStringLiteral("ORVXVLCPlayerViewModel::initWithLayer"),
                 QStringLiteral("libvlc could not start"));
        return engine;
    }
    // libvlc gives its instance a user agent of its own that outweighs the argument.
    libvlc_set_user_agent(engine->instance_.get(), VLCPlayOptions::productWord.toUtf8().constData(),
                          userAgent.toUtf8().constData());
    engine->player_.reset(libvlc_media_player_new(engine->instance_.get()));
    if (!engine->player_)
        return engine;

    if (AudioSettings::shared().disableAudio())
        libvlc_audio_set_mute(engine->player_.get(), 1);
    engine->startWatch_.setNothingPlayed([weak = std::weak_ptr<ORVXVLCPlayerViewModel>(engine)] {
        if (const std::shared_ptr<ORVXVLCPlayerViewModel> self = weak.lock())
            self->nothingPlayedInTime();
    });
    engine->stallWatch_.setStalled([weak = std::weak_ptr<ORVXVLCPlayerViewModel>(engine)] {
        if (const std::shared_ptr<ORVXVLCPlayerViewModel> self = weak.lock())
            self->setStalled(true);
    });
    engine->drawable_ = std::move(drawable);
    if (engine->drawable_)
        engine->setUpVideo();
    return engine;
}

QString ORVXVLCPlayerViewModel::buildInVersion()
{
    return ORVXVLCPlayerViewModelHelper::buildInVersion();
}

QStringList ORVXVLCPlayerViewModel::mediaOptions() const
{
    std::lock_guard lock(mediaMutex_);
    return mediaOptions_;
}

libvlc_media_t* ORVXVLCPlayerViewModel::mediaItem() const
{
    std::lock_guard lock(mediaMutex_);
    return media_.get();
}

VLCMedia ORVXVLCPlayerViewModel::currentMedia() const
{
    std::lock_guard lock(mediaMutex_);
    return media_;
}

// Delegate and events

void ORVXVLCPlayerViewModel::setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate)
{
    if (player_ && !eventsAttached_)
        attachEvents();
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<ORVXVideoPlayerDelegate> ORVXVLCPlayerViewModel::delegate() const
{
    std::lock_guard lock(delegateMutex_);
    return delegate_;
}

void ORVXVLCPlayerViewModel::attachEvents()
{
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_.get());
    for (const libvlc_event_e type : observedEvents)
        libvlc_event_attach(events, type, &ORVXVLCPlayerViewModel::onPlayerEvent, this);
    eventsAttached_ = true;
}

void ORVXVLCPlayerViewModel::detachEvents()
{
    if (!eventsAttached_)
        return;
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_.get());
    for (const libvlc_event_e type : observedEvents)
        libvlc_event_detach(events, type, &ORVXVLCPlayerViewModel::onPlayerEvent, this);
    eventsAttached_ = false;
}

void ORVXVLCPlayerViewModel::onPlayerEvent(const libvlc_event_t* event, void* engine)
{
    static_cast<ORVXVLCPlayerViewModel*>(engine)->handle(*event);
}

void ORVXVLCPlayerViewModel::send(PlayEventType type, const QVariantMap& data) const
{
    const std::shared_ptr<ORVXVideoPlayerDelegate> receiver = delegate();
    if (receiver)
        receiver->onPlayEvent(quint64(type), data);
}

// Runs on libvlc's event thread, sometimes inside a libvlc call that holds the player's
// locks: it must not call the player.
void ORVXVLCPlayerViewModel::handle(const libvlc_event_t& event)
{
    switch (event.type) {
    case libvlc_MediaPlayerLengthChanged: {
        const qint64 length = event.u.media_player_length_changed.new_length;
        lastLength_ = length;
        send(PlayEventType::duration, playEventPayload("time", double(length) / 1000.0));
        break;
    }
    case libvlc_MediaPlayerTimeChanged: {
        const qint64 time = event.u.media_player_time_changed.new_time;
        lastTime_ = time;
        // libvlc tells a time only once it has read and timed the media's data; the time of an
        // audio-only media may then stand still on an output that does not pace it.
        startWatch_.played();
        if (stallWatch_.positionTold())
            setStalled(false);
        send(PlayEventType::progress, playEventPayload("time", double(time) / 1000.0));
        break;
    }
    case libvlc_MediaPlayerBuffering: {
        const float cache = event.u.media_player_buffering.new_cache;
        setFilling(cache < 100.0f, cache);
        break;
    }
    case libvlc_MediaPlayerPlaying:
        isPlaying_ = true;
        startWatch_.setPaused(false);
        stallWatch_.setPlaying(true);
        announcePlaying();
        send(PlayEventType::pauseChanged, playEventPayload("state", 0));
        break;
    case libvlc_MediaPlayerPaused:
        isPlaying_ = false;
        startWatch_.setPaused(true);
        if (stallWatch_.setPlaying(false))
            setStalled(false);
        send(PlayEventType::pauseChanged, playEventPayload("state", 1));
        break;
    case libvlc_MediaPlayerStopped: {
        isPlaying_ = false;
        if (stallWatch_.setPlaying(false))
            setStalled(false);
        // libvlc has let go of the input by now, so the rule goes by what it reported last.
        const qint64 time = lastTime_;
        const qint64 length = lastLength_;
        if (time >= 0 && length > 0 && std::llabs(length - time) <= endTolerance &&
            !endReported_.exchange(true))
            send(PlayEventType::ended);
        break;
    }
    case libvlc_MediaPlayerEndReached:
        startWatch_.cancel();
        if (stallWatch_.setPlaying(false))
            setStalled(false);
        // An end before anything played: the media opened but could not be read (an index
        // at the end of a file its server cannot seek in), which libvlc calls an end.
        if (!startWatch_.hasPlayed()) {
            fail(QString::fromLatin1(PlaybackStartWatch::endedBeforePlayingText));
            break;
        }
        isPlaying_ = false;
        if (!endReported_.exchange(true))
            send(PlayEventType::ended);
        break;
    case libvlc_MediaPlayerEncounteredError:
        // A media that cannot be opened or read ends here; without this the player would wait
        // for a first position forever.
        startWatch_.cancel();
        if (stallWatch_.setPlaying(false))
            setStalled(false);
        fail(QStringLiteral("the media could not be played"));
        break;
    default:
        ORVX_LOG(QStringLiteral("ORVXVLCPlayerViewModel::handle"), QStringLiteral("vlc default event"));
        break;
    }
}

// libvlc says it plays as soon as the stream is open, and shows the first picture then, while
// it still fills its cache: ten seconds of a live stream take ten seconds to come. The
// receiver takes the playing as the end of any wait, so a wait that goes on is told again.
void ORVXVLCPlayerViewModel::announcePlaying()
{
    std::lock_guard lock(waitingMutex_);
    send(PlayEventType::progress);
    if (!filling_ && !stalled_)
        return;
    QVariantMap data = playEventPayload("state", 1);
    if (filling_)
        data.insert(QStringLiteral("percent"), double(cache_));
    send(PlayEventType::buffering, data);
}

// libvlc reports every step of its cache filling; only the start and the end of waiting are
// events, with how full the cache is when filling it starts or ends them.
void ORVXVLCPlayerViewModel::setFilling(bool filling, float cache)
{
    std::lock_guard lock(waitingMutex_);
    cache_ = cache;
    if (filling == filling_)
        return;
    const bool wasWaiting = filling_ || stalled_;
    filling_ = filling;
    sendWaiting(wasWaiting, {{QStringLiteral("percent"), double(cache)}});
}

// libvlc 3 fills its cache again only after a seek: a stream that stops coming while it plays
// brings no buffering event, only pictures and positions that stop.
void ORVXVLCPlayerViewModel::setStalled(bool stalled)
{
    std::lock_guard lock(waitingMutex_);
    if (stalled == stalled_)
        return;
    const bool wasWaiting = filling_ || stalled_;
    stalled_ = stalled;
    sendWaiting(wasWaiting, {});
}

// Under waitingMutex_, so that the events of the two threads keep the order of the changes.
void ORVXVLCPlayerViewModel::sendWaiting(bool wasWaiting, QVariantMap data)
{
    const bool waiting = filling_ || stalled_;
    if (waiting == wasWaiting)
        return;
    data.insert(QStringLiteral("state"), waiting ? 1 : 0);
    send(PlayEventType::buffering, data);
}

void ORVXVLCPlayerViewModel::fail(const QString& error)
{
    isPlaying_ = false;
    if (endReported_.exchange(true))
        return;
    QVariantMap data = playEventPayload("state", 1);
    data.insert(QStringLiteral("error"), error);
    send(PlayEventType::ended, data);
}

// On the GUI thread, where calling the player is safe.
void ORVXVLCPlayerViewModel::nothingPlayedInTime()
{
    if (!player_)
        return;
    ORVX_LOG(QStringLiteral("ORVXVLCPlayerViewModel::loadVideo"),
             QStringLiteral("nothing played within %1 ms: stopped").arg(startWatch_.limit().count()));
    // A stream that starts after the viewer was told it failed would play behind the card.
    libvlc_media_player_stop(player_.get());
    fail(QString::fromLatin1(PlaybackStartWatch::nothingPlayedInTimeText));
}

// Video frames

void ORVXVLCPlayerViewModel::setUpVideo()
{
    libvlc_video_set_callbacks(player_.get(), &ORVXVLCPlayerViewModel::lockFrame, nullptr,
                               &ORVXVLCPlayerViewModel::displayFrame, this);
    libvlc_video_set_format_callbacks(player_.get(), &ORVXVLCPlayerViewModel::setUpFormat, nullptr);
}

// libvlc offers the decoder's buffer size, which may hold padding rows; the media's video
// track tells the visible picture and its pixel aspect, and libvlc scales to what we ask.
unsigned ORVXVLCPlayerViewModel::setUpFormat(void** engine, char* chroma, unsigned* width, unsigned* height,
                                             unsigned* pitches, unsigned* lines)
{
    auto* self = static_cast<ORVXVLCPlayerViewModel*>(*engine);
    QSize size{int(*width), int(*height)};
    if (const VLCMedia media = self->currentMedia()) {
        libvlc_media_track_t** tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media.get(), &tracks);
        const libvlc_video_track_t* best = nullptr;
        for (unsigned i = 0; i < count; ++i) {
            const libvlc_media_track_t* track = tracks[i];
            if (track->i_type != libvlc_track_video || track->video->i_width == 0 ||
                track->video->i_height == 0)
                continue;
            // The track whose picture fits the offered buffer, else the first one.
            const bool fits = track->video->i_width == *width && track->video->i_height <= *height;
            if (!best || fits)
                best = track->video;
            if (fits)
                break;
        }
        if (best) {
            double pictureWidth = best->i_width;
            if (best->i_sar_num > 0 && best->i_sar_den > 0)
                pictureWidth = pictureWidth * best->i_sar_num / best->i_sar_den;
            size = QSize(int(std::lround(pictureWidth)), int(best->i_height));
        }
        libvlc_media_tracks_release(tracks, count);
    }
    if (!self->drawable_->configure(size))
        return 0;
    std::memcpy(chroma, "RV32", 4);
    *width = unsigned(size.width());
    *height = unsigned(size.height());
    pitches[0] = *width * VLCFrameSink::bytesPerPixel;
    lines[0] = *height;
    return 3;
}

void* ORVXVLCPlayerViewModel::lockFrame(void* engine, void** planes)
{
    return static_cast<ORVXVLCPlayerViewModel*>(engine)->drawable_->lockFrame(planes);
}

void ORVXVLCPlayerViewModel::displayFrame(void* engine, void* picture)
{
    auto* self = static_cast<ORVXVLCPlayerViewModel*>(engine);
    // Repeats of the last picture, which libvlc shows while no new one comes, are no movement.
    if (self->drawable_->displayFrame(picture) && self->stallWatch_.pictureShown())
        self->setStalled(false);
}

// Loading

void ORVXVLCPlayerViewModel::startMedia(const QUrl& url, const QStringList& options,
                                        const QList<QUrl>& audioSlaves)
{
    VLCMedia media = adoptVLCMedia(
        libvlc_media_new_location(instance_.get(), url.toString(QUrl::FullyEncoded).toUtf8().constData()));
    if (!media)
        return;
    for (const QString& option : options)
        libvlc_media_add_option(media.get(), option.toUtf8().constData());
    // One slave per source: as ":input-slave=" options the later one would replace the earlier.
    for (const QUrl& slave : audioSlaves) {
        libvlc_media_slaves_add(media.get(), libvlc_media_slave_type_audio, audioSlavePriority,
                                slave.toString(QUrl::FullyEncoded).toUtf8().constData());
    }
    {
        std::lock_guard lock(mediaMutex_);
        media_ = media;
        mediaOptions_ = options;
    }
    isPlaying_ = false;
    lastTime_ = -1;
    lastLength_ = -1;
    endReported_ = false;
    {
        std::lock_guard lock(waitingMutex_);
        filling_ = false;
        stalled_ = false;
        cache_ = 0;
    }
    libvlc_media_player_set_media(player_.get(), media.get());
    // After the old media is let go: nothing it reported counts for this one.
    startWatch_.begin();
    stallWatch_.begin();
    libvlc_media_player_play(player_.get());
}

void ORVXVLCPlayerViewModel::loadVideo(const QString& url)
{
    const std::optional<QUrl> location = playableLocation(url);
    if (!location)
        return;
    const QString userAgent = VLCPlayOptions::userAgent(OtherSettings::shared().httpUserAgent());
    startMedia(*location, VLCPlayOptions::forLoad(*location, userAgent));
}

void ORVXVLCPlayerViewModel::loadVideo(const QString& url, const PlayerOption& option)
{
    const std::optional<QUrl> location = playableLocation(url);
    if (!location)
        return;
    const QString userAgent = VLCPlayOptions::userAgent(OtherSettings::shared().httpUserAgent());
    QStringList options = VLCPlayOptions::forOption(*location, userAgent, option);
    if (const quint64 start = wholeStartSeconds(option); start > 0)
        options.append(QStringLiteral(":start-time=%1").arg(start));
    startMedia(VLCPlayOptions::withCredentials(*location, option), options,
               VLCPlayOptions::audioSlaves(option));
}

void ORVXVLCPlayerViewModel::loadVideo(const QString& url, quint64 startTime)
{
    const std::optional<QUrl> location = playableLocation(url);
    if (!location)
        return;
    const QString userAgent = VLCPlayOptions::userAgent(OtherSettings::shared().httpUserAgent());
    startMedia(*location, VLCPlayOptions::forStartTime(*location, userAgent, startTime));
}

std::optional<QUrl> ORVXVLCPlayerViewModel::playableLocation(const QString& text) const
{
    if (!player_)
        return std::nullopt;
    std::optional<QUrl> location = VLCPlayOptions::playableUrl(text);
    if (location)
        return location;
    // libvlc would take files, devices and its own access modules; it is never asked, and
    // the player hears why nothing plays.
    ORVX_LOG(QStringLiteral("ORVXVLCPlayerViewModel::loadVideo"),
             QStringLiteral("refused to play %1: not a network stream").arg(log::redactUrl(QUrl(text))));
    QVariantMap data = playEventPayload("state", 1);
    data.insert(QStringLiteral("error"), QStringLiteral("not a network stream URL"));
    send(PlayEventType::ended, data);
    return std::nullopt;
}

void ORVXVLCPlayerViewModel::setOption(const QVariantMap&) {}

void ORVXVLCPlayerViewModel::setSubtitleFont(const QString& fontName)
{
    std::lock_guard lock(mediaMutex_);
    if (!media_)
        return;
    const QString option = QStringLiteral(":freetype-font=") + fontName;
    libvlc_media_add_option(media_.get(), option.toUtf8().constData());
    mediaOptions_.append(option);
}

// Queries

double ORVXVLCPlayerViewModel::duration() const
{
    const VLCMedia media = currentMedia();
    if (!media)
        return 0;
    const libvlc_time_t length = libvlc_media_get_duration(media.get());
    return length > 0 ? double(length) / 1000.0 : 0;
}

double ORVXVLCPlayerViewModel::progress() const
{
    if (!player_)
        return 0;
    const libvlc_time_t time = libvlc_media_player_get_time(player_.get());
    return time > 0 ? double(time) / 1000.0 : 0;
}

double ORVXVLCPlayerViewModel::speed() const
{
    return player_ ? double(libvlc_media_player_get_rate(player_.get())) : 1.0;
}

bool ORVXVLCPlayerViewModel::isMuted() const
{
    return player_ && libvlc_audio_get_mute(player_.get()) == 1;
}

// Commands

void ORVXVLCPlayerViewModel::setSpeed(double speed)
{
    if (player_)
        libvlc_media_player_set_rate(player_.get(), float(speed));
}

void ORVXVLCPlayerViewModel::setMuted(bool muted)
{
    if (player_)
        libvlc_audio_set_mute(player_.get(), muted ? 1 : 0);
}

void ORVXVLCPlayerViewModel::play()
{
    if (player_)
        libvlc_media_player_play(player_.get());
}

void ORVXVLCPlayerViewModel::resume()
{
    play();
}

void ORVXVLCPlayerViewModel::pause()
{
    // Pausing twice stays paused: the engine pauses when the app leaves the foreground.
    if (player_)
        libvlc_media_player_set_pause(player_.get(), 1);
}

void ORVXVLCPlayerViewModel::stop()
{
    startWatch_.cancel();
    if (stallWatch_.setPlaying(false))
        setStalled(false);
    if (player_)
        libvlc_media_player_stop(player_.get());
}

void ORVXVLCPlayerViewModel::quit()
{
    stop();
}

void ORVXVLCPlayerViewModel::seekToMilliseconds(qint64 milliseconds)
{
    libvlc_media_player_set_time(player_.get(), std::clamp<qint64>(milliseconds, 0, latestMilliseconds));
}

void ORVXVLCPlayerViewModel::seek(quint64 seconds)
{
    if (!player_ || !libvlc_media_player_is_seekable(player_.get()))
        return;
    const quint64 latestSeconds = quint64(latestMilliseconds / 1000);
    seekToMilliseconds(qint64(std::min(seconds, latestSeconds)) * 1000);
}

void ORVXVLCPlayerViewModel::jumpBackward(qint64 seconds)
{
    jumpForward(seconds == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max()
                                                              : -seconds);
}

void ORVXVLCPlayerViewModel::jumpForward(qint64 seconds)
{
    if (!player_)
        return;
    const qint64 now = std::max<qint64>(libvlc_media_player_get_time(player_.get()), 0);
    const qint64 limit = latestMilliseconds / 1000;
    seekToMilliseconds(now + std::clamp(seconds, -limit, limit) * 1000);
}

// Tracks

PlayerTrackList ORVXVLCPlayerViewModel::trackList(TrackKind kind) const
{
    if (!player_)
        return {};
    QHash<int, QString> languages;
    if (const VLCMedia media = currentMedia()) {
        libvlc_media_track_t** tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media.get(), &tracks);
        for (unsigned i = 0; i < count; ++i) {
            if (tracks[i]->psz_language && *tracks[i]->psz_language)
                languages.insert(tracks[i]->i_id, QString::fromUtf8(tracks[i]->psz_language));
        }
        libvlc_media_tracks_release(tracks, count);
    }

    libvlc_track_description_t* descriptions = nullptr;
    switch (kind) {
    case TrackKind::video:
        descriptions = libvlc_video_get_track_description(player_.get());
        break;
    case TrackKind::audio:
        descriptions = libvlc_audio_get_track_description(player_.get());
        break;
    case TrackKind::subtitle:
        descriptions = libvlc_video_get_spu_description(player_.get());
        break;
    }
    const quint64 type = kind == TrackKind::video   ? PlayerTrackModel::videoType
                         : kind == TrackKind::audio ? PlayerTrackModel::audioType
                                                    : PlayerTrackModel::subtitleType;
    PlayerTrackList list;
    for (const libvlc_track_description_t* entry = descriptions; entry; entry = entry->p_next) {
        // libvlc lists its own "Disable" entry; ours below takes its place.
        if (entry->i_id == -1)
            continue;
        PlayerTrackModel track;
        track.type = type;
        track.ID = QString::number(entry->i_id);
        track.title = entry->psz_name ? QString::fromUtf8(entry->psz_name) : QString();
        track.lang = languages.value(entry->i_id, unknownLanguage);
        list.append(track);
    }
    if (descriptions)
        libvlc_track_description_list_release(descriptions);
    if (!list.isEmpty()) {
        PlayerTrackModel off;
        off.type = type;
        off.ID = offID;
        off.title = vlcOffTitle();
        off.lang = offID;
        list.prepend(off);
    }
    return list;
}

PlayerTrackList ORVXVLCPlayerViewModel::subtitles() const
{
    return trackList(TrackKind::subtitle);
}

PlayerTrackList ORVXVLCPlayerViewModel::audios() const
{
    return trackList(TrackKind::audio);
}

PlayerTrackList ORVXVLCPlayerViewModel::videos() const
{
    return trackList(TrackKind::video);
}

// libvlc 3 selects by track id; -1 turns the kind off, which is what our "no" entry and
// any id that no track has mean.
void ORVXVLCPlayerViewModel::selectTrack(TrackKind kind, const QString& trackID)
{
    if (!player_)
        return;
    int id = -1;
    for (const PlayerTrackModel& track : trackList(kind)) {
        if (track.ID != offID && track.ID == trackID) {
            id = track.ID.toInt();
            break;
        }
    }
    switch (kind) {
    case TrackKind::video:
        libvlc_video_set_track(player_.get(), id);
        break;
    case TrackKind::audio:
        libvlc_audio_set_track(player_.get(), id);
        break;
    case TrackKind::subtitle:
        libvlc_video_set_spu(player_.get(), id);
        break;
    }
}

void ORVXVLCPlayerViewModel::useSubtitle(const QString& trackID)
{
    selectTrack(TrackKind::subtitle, trackID);
}

void ORVXVLCPlayerViewModel::useAudio(const QString& trackID)
{
    selectTrack(TrackKind::audio, trackID);
}

void ORVXVLCPlayerViewModel::useVideo(const QString& trackID)
{
    selectTrack(TrackKind::video, trackID);
}

std::optional<QString> ORVXVLCPlayerViewModel::currentTrackID(TrackKind kind) const
{
    if (!player_)
        return offID;
    int id = -1;
    switch (kind) {
    case TrackKind::video:
        id = libvlc_video_get_track(player_.get());
        break;
    case TrackKind::audio:
        id = libvlc_audio_get_track(player_.get());
        break;
    case TrackKind::subtitle:
        id = libvlc_video_get_spu(player_.get());
        break;
    }
    return id == -1 ? offID : QString::number(id);
}

std::optional<QString> ORVXVLCPlayerViewModel::currentSubtitleID() const
{
    return currentTrackID(TrackKind::subtitle);
}

std::optional<QString> ORVXVLCPlayerViewModel::currentAudioID() const
{
    return currentTrackID(TrackKind::audio);
}

std::optional<QString> ORVXVLCPlayerViewModel::currentVideoID() const
{
    return currentTrackID(TrackKind::video);
}

} // namespace orvane
