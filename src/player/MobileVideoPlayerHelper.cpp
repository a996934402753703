/*
 * Turns a request to play a media item or a URL into a player page here or a message to a nearby
 * peer. A media item needs the server's answer first: launchMedia() keeps the request in pending_
 * under the media id, choose() picks the stream, and finishMediaLaunch() clears the entry before
 * it hands off, pushes the page or reports a failure. A URL skips the server and goes through
 * openVideoURL(). launchingChanged is emitted when an entry of pending_ comes or goes.
 */
#include "player/MobileVideoPlayerHelper.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/INavigator.h"
#include "player/IPeerClient.h"
#include "player/PlaybackFailureText.h"
#include "player/PlaybackInfoRequest.h"
#include "player/StreamChoice.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "settings/VideoSettings.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QUrl>

#include <cmath>

namespace orvane {

MobileVideoPlayerHelper::MobileVideoPlayerHelper(VideoSettings& settings,
                                                 TVPlaybackPositionManager& positions, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , positions_(positions)
{}

MobileVideoPlayerHelper::~MobileVideoPlayerHelper() = default;

// The helper is a child of qApp, so the application object must exist before the first call, and
// the reference is dead once that object is gone.
MobileVideoPlayerHelper& MobileVideoPlayerHelper::shared()
{
    static MobileVideoPlayerHelper* const helper =
        new MobileVideoPlayerHelper(VideoSettings::shared(), TVPlaybackPositionManager::shared(), qApp);
    return *helper;
}

MobileVideoPlayerHelper* MobileVideoPlayerHelper::create(QQmlEngine*, QJSEngine*)
{
    MobileVideoPlayerHelper& helper = shared();
    // Without this the QML engine could delete the object that C++ callers still reach through
    // shared().
    QQmlEngine::setObjectOwnership(&helper, QQmlEngine::CppOwnership);
    return &helper;
}

void MobileVideoPlayerHelper::openVideo(const ORVXMediaModel& media, const QVariant&, const QVariant& ref)
{
    launchMedia(media, ref, std::nullopt);
}

void MobileVideoPlayerHelper::openVideoAt(const QVariant& media, double seconds)
{
    // NaN and infinities are refused, and a negative time becomes 0. Even 0 counts as a given
    // start, so it overrides the resume point.
    if (!media.canConvert<ORVXMediaModel>() || !std::isfinite(seconds))
        return;
    launchMedia(media.value<ORVXMediaModel>(), {}, std::max(0.0, seconds));
}

// The request must not answer from inside its constructor: finishMediaLaunch() would erase before
// the entry is stored, and the id would stay pending.
void MobileVideoPlayerHelper::launchMedia(const ORVXMediaModel& media, const QVariant& ref,
                                          std::optional<double> start)
{
    if (!media.id)
        return;
    const QString mediaId = *media.id;
    const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade)
        return;
    // Two presses while the server is asked would open two pages, each with its own engine.
    if (pending_.contains(mediaId))
        return;
    // The request is owned here: a launch given up aborts it, and the answer comes only
    // for a launch still waited on.
    pending_[mediaId] = std::make_unique<PlaybackInfoRequest>(
        *facade, mediaId, giveUp_,
        [this, media, ref, start](std::optional<ORVXEmbyPlaybackModel> answer, RequestFailure failure) {
            const std::optional<Chosen> chosen = choose(media, answer);
            // No answer and an answer without a stream to choose both leave `chosen` empty;
            // has_value() tells them apart for the text.
            const QString reason =
                chosen ? QString() : PlaybackFailureText::forRequest(failure, answer.has_value());
            finishMediaLaunch(media, chosen, reason, ref, start);
        });
    Q_EMIT launchingChanged(mediaId);
    prepareForPlayback();
}

void MobileVideoPlayerHelper::cancelLaunch(const QString& mediaId)
{
    // Erasing destroys the request, so no launchFailed follows; an id that is not pending gives no
    // signal.
    if (pending_.erase(mediaId) > 0)
        Q_EMIT launchingChanged(mediaId);
}

void MobileVideoPlayerHelper::openVideo(const QVariant& media, const QVariant& player, const QVariant& ref)
{
    if (!media.canConvert<ORVXMediaModel>()) {
        ORV_LOG(QStringLiteral("openVideo(_:using:ref:)"),
                QStringLiteral("not a media item: ") + QString::fromUtf8(media.typeName()));
        return;
    }
    openVideo(media.value<ORVXMediaModel>(), player, ref);
}

void MobileVideoPlayerHelper::openVideoURL(const QString& url, const QVariant&, const QString& title,
                                           const QVariant& ref)
{
    PlayLaunchOptions options;
    options.title = title;
    openVideoURL(url, options, ref);
}

// prepareForPlayback() comes after the hand-off, so it runs only for what plays here. A URL that
// came from a peer is not sent on, or two boxes could pass it back and forth.
void MobileVideoPlayerHelper::openVideoURL(const QString& url, const PlayLaunchOptions& options,
                                           const QVariant& ref)
{
    if (!isPlayableStream(url))
        return;
    // Headers carry a drive's credentials, which must never leave for another box.
    if (options.headers.isEmpty() && !options.fromPeer && handOff(url))
        return;
    prepareForPlayback();
    // A media-server item resumes where it was left, whichever page launched it.
    const PlayerPageArgs::Source source = trackingSource(ref);
    push(PlayerPageArgs(url, source, source && source->media ? resumePoint(*source->media) : std::nullopt,
                        options));
}

// Swaps the first four letters only, so "http" becomes "orvane" and "https" becomes "orvanes";
// text that does not start with lower-case "http" goes unchanged.
QString MobileVideoPlayerHelper::peerHandoffText(const QString& url)
{
    if (!url.startsWith(QLatin1String("http")))
        return url;
    return QStringLiteral("orvane") + url.mid(4);
}

// The stored type has to match exactly, without conversion; anything else, a null `ref` included,
// gives an empty source.
PlayerPageArgs::Source MobileVideoPlayerHelper::trackingSource(const QVariant& ref)
{
    if (ref.metaType() == QMetaType::fromType<PlayerPageArgs::Source>())
        return ref.value<PlayerPageArgs::Source>();
    if (ref.metaType() == QMetaType::fromType<ORVXMediaPlaybackTrackingData>())
        return std::make_shared<const ORVXMediaPlaybackTrackingData>(
            ref.value<ORVXMediaPlaybackTrackingData>());
    return {};
}

std::optional<MobileVideoPlayerHelper::Chosen>
MobileVideoPlayerHelper::choose(const ORVXMediaModel& media,
                                const std::optional<ORVXEmbyPlaybackModel>& answer)
{
    if (!answer)
        return std::nullopt;
    const std::optional<QString> url = chooseStreamURL(*answer);
    if (!url)
        return std::nullopt;
    // Only the logged copy loses its query; the URL to play keeps it.
    ORV_LOG(QStringLiteral("openVideo(_:using:ref:)"),
            QStringLiteral("url ") + log::redactUrl(QUrl(*url).adjusted(QUrl::RemoveQuery)));

    auto tracking = std::make_shared<ORVXMediaPlaybackTrackingData>();
    tracking->mediaId = media.id;
    tracking->media = media;
    tracking->ref = std::make_shared<ORVXEmbyPlaybackModel>(*answer);
    return Chosen{*url, std::move(tracking)};
}

void MobileVideoPlayerHelper::finishMediaLaunch(const ORVXMediaModel& media,
                                                const std::optional<Chosen>& chosen, const QString& failure,
                                                const QVariant& ref, std::optional<double> start)
{
    const QString mediaId = media.id.value_or(QString());
    // Cleared before the signals, so a slot on launchFailed can start the same item again without
    // being stopped by the pending_ check.
    pending_.erase(mediaId);
    Q_EMIT launchingChanged(mediaId);
    if (!chosen) {
        ORV_LOG(QStringLiteral("openVideo(_:using:ref:)"), QStringLiteral("no play: ") + failure);
        Q_EMIT launchFailed(mediaId, failure);
        return;
    }
    if (handOff(chosen->url))
        return;
    // A `ref` from the caller replaces the tracking data even when trackingSource() does not know
    // its type and returns an empty source.
    const PlayerPageArgs::Source source = ref.isNull() ? chosen->tracking : trackingSource(ref);
    push(PlayerPageArgs(chosen->url, source, start ? start : resumePoint(media)));
}

// A position from positions_ wins over the server's, which counts only above 0.
std::optional<double> MobileVideoPlayerHelper::resumePoint(const ORVXMediaModel& media) const
{
    if (const std::optional<double> stored = positions_.resumePosition(media.id.value_or(QString())))
        return stored;
    const qint64 server = media.userData ? media.userData->playbackPositionTicks.value_or(0) : 0;
    return server > 0 ? std::optional<double>(double(server)) : std::nullopt;
}

// True means the message went to the peer and the caller must not play the URL here as well;
// sendMessage() returns no result, so delivery is not confirmed.
bool MobileVideoPlayerHelper::handOff(const QString& url)
{
    if (!settings_.playNearbyFirst())
        return false;
    const std::shared_ptr<IPeerClient> peer = peerClient();
    if (!peer || !peer->isReady())
        return false;
    peer->sendMessage(peerHandoffText(url));
    return true;
}

// Without a current navigator the arguments are dropped and no page opens.
void MobileVideoPlayerHelper::push(PlayerPageArgs args)
{
    if (const std::shared_ptr<INavigator> navigator = currentNavigator())
        navigator->navigate(QVariant::fromValue(std::move(args)));
}

} // namespace orvane

#include "moc_MobileVideoPlayerHelper.cpp"
