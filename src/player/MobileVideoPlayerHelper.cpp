#include "player/MobileVideoPlayerHelper.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/INavigator.h"
#include "player/IPeerClient.h"
#include "player/StreamChoice.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "settings/VideoSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace orvane {

MobileVideoPlayerHelper::MobileVideoPlayerHelper(VideoSettings& settings,
                                                 TVPlaybackPositionManager& positions, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , positions_(positions)
{}

MobileVideoPlayerHelper& MobileVideoPlayerHelper::shared()
{
    static MobileVideoPlayerHelper* const helper =
        new MobileVideoPlayerHelper(VideoSettings::shared(), TVPlaybackPositionManager::shared(), qApp);
    return *helper;
}

MobileVideoPlayerHelper* MobileVideoPlayerHelper::create(QQmlEngine*, QJSEngine*)
{
    MobileVideoPlayerHelper& helper = shared();
    QQmlEngine::setObjectOwnership(&helper, QQmlEngine::CppOwnership);
    return &helper;
}

void MobileVideoPlayerHelper::openVideo(const ORVXMediaModel& media, const QVariant&, const QVariant& ref)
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
    pending_.insert(mediaId);

    // The answer comes on the facade's thread: the source is chosen there, the rest happens
    // back on the GUI thread.
    facade->playback(
        mediaId, [self = QPointer(this), media, mediaId, ref](std::optional<ORVXEmbyPlaybackModel> answer) {
            const std::optional<Chosen> chosen = choose(media, answer);
            QMetaObject::invokeMethod(
                qApp,
                [self, mediaId, chosen, ref] {
                    if (self)
                        self->finishMediaLaunch(mediaId, chosen, ref);
                },
                Qt::QueuedConnection);
        });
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

void MobileVideoPlayerHelper::openVideoURL(const QString& url, const QVariant&, const QString&,
                                           const QVariant& ref)
{
    if (!isPlayableStream(url))
        return;
    if (handOff(url))
        return;
    push(PlayerPageArgs(url, trackingSource(ref)));
}

QString MobileVideoPlayerHelper::peerHandoffText(const QString& url)
{
    if (!url.startsWith(QLatin1String("http")))
        return url;
    return QStringLiteral("orvane") + url.mid(4);
}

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
    ORV_LOG(QStringLiteral("openVideo(_:using:ref:)"),
            QStringLiteral("url ") + log::redactUrl(QUrl(*url).adjusted(QUrl::RemoveQuery)));

    auto tracking = std::make_shared<ORVXMediaPlaybackTrackingData>();
    tracking->mediaId = media.id;
    tracking->media = media;
    tracking->ref = std::make_shared<ORVXEmbyPlaybackModel>(*answer);
    return Chosen{*url, std::move(tracking)};
}

void MobileVideoPlayerHelper::finishMediaLaunch(const QString& mediaId, const std::optional<Chosen>& chosen,
                                                const QVariant& ref)
{
    pending_.remove(mediaId);
    if (!chosen || handOff(chosen->url))
        return;
    const std::optional<double> start = positions_.resumePosition(mediaId);
    const PlayerPageArgs::Source source = ref.isNull() ? chosen->tracking : trackingSource(ref);
    push(PlayerPageArgs(chosen->url, source, start));
}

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

void MobileVideoPlayerHelper::push(PlayerPageArgs args)
{
    if (const std::shared_ptr<INavigator> navigator = currentNavigator())
        navigator->navigate(QVariant::fromValue(std::move(args)));
}

} // namespace orvane

#include "moc_MobileVideoPlayerHelper.cpp"
