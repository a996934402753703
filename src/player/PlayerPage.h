#pragma once

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include "engine/PlayerOption.h"
#include "player/PlayerPageController.h"
#endif

#include <memory>
#include <optional>

namespace orvane {

class PlayerControlCallbacks;
class PlayerVideoView;
class PlayerViewModel;
class WeakPlayerRef;

// The full-screen page that plays one video. It owns the page's controller (view model,
// event delegate, engine holder) and puts the video at the back; the layers declared inside
// it in QML (comments, controls, input) bind to `viewModel`, `callbacks` and `commander`.
//
// Set `route` (a URL text or a PlayerPageArgs) or `videoURL` before the page is complete
// (made in C++: call classBegin() and componentComplete() around the setters). The view
// model and the callbacks exist from the start, so the layers' bindings never see nothing.
// The page appears the first time it is shown in a window and disappears when it leaves
// its window or is destroyed.
class PlayerPage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("engine/WeakPlayerRef.h")
    Q_MOC_INCLUDE("player/PlayerControlCallbacks.h")
    Q_MOC_INCLUDE("player/PlayerViewModel.h")
    Q_PROPERTY(QVariant route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(QString videoURL READ videoURL WRITE setVideoURL NOTIFY videoURLChanged)
    Q_PROPERTY(orvane::PlayerViewModel* viewModel READ viewModel CONSTANT)
    Q_PROPERTY(orvane::PlayerControlCallbacks* callbacks READ callbacks CONSTANT)
    Q_PROPERTY(orvane::WeakPlayerRef* commander READ commander CONSTANT)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureMessageChanged)
    Q_PROPERTY(bool showingFailure READ showingFailure WRITE setShowingFailure NOTIFY showingFailureChanged)
    // The title of the episode offered after the one that ended; empty while none is.
    Q_PROPERTY(QString nextEpisodeTitle READ nextEpisodeTitle NOTIFY nextEpisodeTitleChanged)
    // The control bar style's stored name, read anew each time it is asked for.
    Q_PROPERTY(QString controlBarStyle READ controlBarStyle CONSTANT)
    // The video is drawn under the window's scene: the page's own backdrop must not cover it.
    Q_PROPERTY(bool videoUnderScene READ videoUnderScene NOTIFY videoUnderSceneChanged)

public:
    explicit PlayerPage(QQuickItem* parent = nullptr);
    ~PlayerPage() override;

    QVariant route() const { return route_; }
    void setRoute(const QVariant& route);
    QString videoURL() const { return videoURL_; }
    void setVideoURL(const QString& url);
    // Engine extras for the video view; read when the page is complete.
    void setOption(std::optional<PlayerOption> option);

    PlayerViewModel* viewModel() const;
    PlayerControlCallbacks* callbacks() const;
    WeakPlayerRef* commander() const;
    PlayerPageController* controller() const { return controller_.get(); }
    PlayerVideoView* videoView() const { return videoView_; }

    static QString controlBarStyle();
    bool videoUnderScene() const;

    QString failureMessage() const { return failureMessage_; }
    bool showingFailure() const { return showingFailure_; }
    void setShowingFailure(bool showing);

    QString nextEpisodeTitle() const { return nextEpisodeTitle_; }
    Q_INVOKABLE void playNextEpisode();
    // The viewer turned the next episode down: the page closes.
    Q_INVOKABLE void cancelNextEpisode();
    // The viewer leaves the page: its play ends now, not once the page has faded out of the
    // window, so nothing plays, starts or is reported after Back.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void routeChanged();
    void videoURLChanged();
    void failureMessageChanged();
    void showingFailureChanged();
    void nextEpisodeTitleChanged();
    void videoUnderSceneChanged();
    // The item ended and nothing follows it, or the viewer turned the next one down.
    void finished();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void makeVideoView();
    void appearWhenShown();
    // The error card with `message`, a sentence for the viewer.
    void showFailure(const QString& message);
    void clearNextEpisode();

    QVariant route_;
    QString videoURL_;
    PlayerPageArgs::Source source_;
    std::optional<PlayerOption> option_;
    std::unique_ptr<PlayerPageController> controller_;
    PlayerVideoView* videoView_ = nullptr; // a child item
    QString failureMessage_;
    QString nextEpisodeTitle_;
    bool showingFailure_ = false;
};

} // namespace orvane
