#pragma once

#include "player/PlaybackInfoRequest.h"
#include "player/PlayerPageArgs.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane {

struct ORVXEmbyPlaybackModel;
struct ORVXMediaModel;
class TVPlaybackPositionManager;
class VideoSettings;

// The one way every page starts playback: a media-server item or a ready URL either goes to
// a paired peer installation (when the viewer asked to play on a nearby device) or opens the
// player page on the current navigator. Failures end the request silently, with a log line
// where the reason is not logged elsewhere. GUI thread only.
//
// `player` (the engine asked for) is accepted and not read: the player page always plays
// with the engine the settings name.
class MobileVideoPlayerHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Both must outlive the helper.
    MobileVideoPlayerHelper(VideoSettings& settings, TVPlaybackPositionManager& positions,
                            QObject* parent = nullptr);
    ~MobileVideoPlayerHelper() override;

    // Over the shared settings and position store.
    static MobileVideoPlayerHelper& shared();
    static MobileVideoPlayerHelper* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Asks the current server facade for the item's playback information and returns at once;
    // the player page opens (or the peer gets the URL) when the answer comes. A second launch
    // of an item whose answer is still awaited is ignored. `ref` becomes the page's tracking
    // data when it holds one; with no `ref` the tracking data built from the answer is used.
    void openVideo(const ORVXMediaModel& media, const QVariant& player = {}, const QVariant& ref = {});
    // The same for QML: `media` holds an ORVXMediaModel or a value convertible to one.
    Q_INVOKABLE void openVideo(const QVariant& media, const QVariant& player = {}, const QVariant& ref = {});

    // Plays a network stream URL (anything else is refused); `ref` becomes the page's
    // tracking data only when it holds one, and `title` names what plays when `ref` holds no
    // item (a drive's file, a channel).
    Q_INVOKABLE void openVideoURL(const QString& url, const QVariant& player = {}, const QString& title = {},
                                  const QVariant& ref = {});
    // The same with launch options. A request with headers (a drive's credentials) or from a
    // peer always plays here: it is never handed to a peer.
    void openVideoURL(const QString& url, const PlayLaunchOptions& options, const QVariant& ref = {});

    // openVideo() at `seconds` into the item (0: from the beginning) instead of its resume
    // point.
    Q_INVOKABLE void openVideoAt(const QVariant& media, double seconds);

    // What readies playback ahead of the first player page (the app opens the player's
    // library on the pool); nothing until set.
    void setPlaybackWarmUp(std::function<void()> warmUp) { warmUp_ = std::move(warmUp); }
    // Called where a play is likely soon (a detail page shown, a play asked for), so the
    // player page does not wait for what the warm-up readies. Cheap when it is done already.
    void prepareForPlayback() const
    {
        if (warmUp_)
            warmUp_();
    }

    // The player page tells when the server has taken an item's stop report: the pages that
    // show the item's progress read it again.
    void announcePlaybackReported(const QString& itemId) { Q_EMIT playbackReported(itemId); }

    // A player page has closed; `itemId` is the item it played last.
    void announcePlayerClosed(const QString& itemId) { Q_EMIT playerClosed(itemId); }

    // True while the playback information of the item is awaited.
    Q_INVOKABLE bool isLaunching(const QString& mediaId) const { return pending_.contains(mediaId); }
    // The viewer no longer waits for the item's play: the request is aborted, and nothing
    // opens or is reported.
    Q_INVOKABLE void cancelLaunch(const QString& mediaId);

    // How long a launch waits for the playback information before it fails as not answered
    // in time (PlaybackInfoRequest::defaultGiveUp unless set).
    void setPlaybackInfoGiveUp(std::chrono::milliseconds giveUp) { giveUp_.after = giveUp; }
    // The timer that gives the wait up (a QTimer unless set).
    void setPlaybackInfoTimer(PlaybackInfoRequest::Timer timer) { giveUp_.timer = std::move(timer); }

    // What a peer is sent for `url`: a leading "http" becomes "orvane", so that the peer opens
    // it as one of its own links; the rest is unchanged.
    static QString peerHandoffText(const QString& url);
    // The tracking data `ref` holds (an ORVXMediaPlaybackTrackingData or a
    // PlayerPageArgs::Source), or nothing.
    static PlayerPageArgs::Source trackingSource(const QVariant& ref);

Q_SIGNALS:
    void playbackReported(const QString& itemId);
    void playerClosed(const QString& itemId);
    // isLaunching() of the item has changed.
    void launchingChanged(const QString& itemId);
    // The item's play could not start: `reason` is a sentence for the viewer.
    void launchFailed(const QString& itemId, const QString& reason);

private:
    struct Chosen
    {
        QString url;
        PlayerPageArgs::Source tracking;
    };

    static std::optional<Chosen> choose(const ORVXMediaModel& media,
                                        const std::optional<ORVXEmbyPlaybackModel>& answer);
    void launchMedia(const ORVXMediaModel& media, const QVariant& ref, std::optional<double> start);
    // `failure` says why nothing is chosen.
    void finishMediaLaunch(const ORVXMediaModel& media, const std::optional<Chosen>& chosen,
                           const QString& failure, const QVariant& ref, std::optional<double> start);
    // Where a play of `media` starts unless told: the place stored here, else the server's.
    std::optional<double> resumePoint(const ORVXMediaModel& media) const;
    bool handOff(const QString& url);
    static void push(PlayerPageArgs args);

    VideoSettings& settings_;
    TVPlaybackPositionManager& positions_;
    // Items whose playback information is awaited, with their request.
    std::map<QString, std::unique_ptr<PlaybackInfoRequest>> pending_;
    PlaybackInfoRequest::GiveUp giveUp_;
    std::function<void()> warmUp_;
};

} // namespace orvane
