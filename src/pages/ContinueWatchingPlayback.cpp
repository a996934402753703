/*
 * Turns a tapped card into an opened player. tap() logs and calls playMedia(), which asks the
 * registered facade for playback information; finish() then chooses a stream and calls the
 * launcher. pending_ holds an item's id from the request until finish(), and needs no lock because
 * answers are queued back to the GUI thread before they touch it.
 */
#include "pages/ContinueWatchingPlayback.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/StreamChoice.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "settings/VideoSettings.h"
#include "shell/QmlShared.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace orvane {

ContinueWatchingPlayback& ContinueWatchingPlayback::shared()
{
    // Built on the first call with qApp as its parent, so the application object has to exist by
    // then.
    static ContinueWatchingPlayback* const playback = new ContinueWatchingPlayback(
        [](const QString& url, const QVariant& player, const QString& title, const QVariant& ref) {
            MobileVideoPlayerHelper::shared().openVideoURL(url, player, title, ref);
        },
        [] { return QVariant::fromValue(VideoSettings::shared().defaultPlayer()); }, qApp);
    return *playback;
}

ContinueWatchingPlayback* ContinueWatchingPlayback::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

ContinueWatchingPlayback::ContinueWatchingPlayback(Launcher launcher, std::function<QVariant()> defaultPlayer,
                                                   QObject* parent)
    : QObject(parent)
    , launcher_(std::move(launcher))
    , defaultPlayer_(std::move(defaultPlayer))
{}

void ContinueWatchingPlayback::tap(const MediaItem& item)
{
    // The item by id and title only: its full record carries picture addresses with keys.
    ORV_LOG(QStringLiteral("body"), QStringLiteral("tap %1 \"%2\"").arg(item.id(), item.title()));
    playMedia(item.record());
}

void ContinueWatchingPlayback::playMedia(const ORVXMediaModel& media)
{
    // finish() dereferences the id of its copy of this record unchecked and relies on this test.
    if (!media.id)
        return;
    const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade)
        return;
    // Two presses before the answer would push two player pages.
    if (pending_.contains(*media.id))
        return;
    // Only finish() takes the id out again, so an early return added after this line would block
    // the item from then on.
    pending_.insert(*media.id);

    // The answer comes on the facade's thread; everything after it happens on ours.
    facade->playback(*media.id, [self = QPointer(this), media](std::optional<ORVXEmbyPlaybackModel> answer) {
        // The context is qApp because this object may be gone when the answer arrives. `self` is
        // tested inside the queued call, on the thread that owns the object.
        QMetaObject::invokeMethod(
            qApp,
            [self, media, answer = std::move(answer)] {
                if (self)
                    self->finish(media, answer);
            },
            Qt::QueuedConnection);
    });
}

void ContinueWatchingPlayback::finish(const ORVXMediaModel& media,
                                      const std::optional<ORVXEmbyPlaybackModel>& answer)
{
    // Removed before the failure exits below, so a failed attempt can be repeated by another tap.
    pending_.remove(*media.id);
    if (!answer)
        return;
    const std::optional<QString> url = chooseStreamURL(*answer);
    if (!url)
        return;
    // The log gets the address without query and user info, which can hold credentials; the
    // launcher still gets it whole.
    ORV_LOG(QStringLiteral("playMedia(_:)"),
            QStringLiteral("url ") +
                log::redactUrl(QUrl(*url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));

    ORVXMediaPlaybackTrackingData tracking;
    tracking.mediaId = media.id;
    tracking.media = media;
    // A copy of its own, since `answer` lives only as long as the queued call and the player needs
    // the record afterwards.
    tracking.ref = std::make_shared<ORVXEmbyPlaybackModel>(*answer);
    launcher_(*url, defaultPlayer_(), media.title.value_or(QString()), QVariant::fromValue(tracking));
}

} // namespace orvane

#include "moc_ContinueWatchingPlayback.cpp"
