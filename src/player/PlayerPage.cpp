/*
 * Gives QML one item to bind to, while a controller object does the playing. Route, URL and option
 * are kept here and passed down to the controller, whose signals come back up as properties for
 * the error card and the next-episode offer. On completion the video view is built from what the
 * controller holds by then, so the inputs have to be set first. Being in a window then starts the
 * play, and losing the window, leave() or destruction ends it.
 */
#include "player/PlayerPage.h"

#include "engine/EdgePin.h"
#include "engine/MetalLayerRepresentable.h"
#include "engine/WeakPlayerRef.h"
#include "player/PlaybackFailureText.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerVideoView.h"
#include "player/PlayerViewModel.h"
#include "settings/AppearancesSettings.h"

#include <QPointer>

namespace orvane {

PlayerPage::PlayerPage(QQuickItem* parent)
    : QQuickItem(parent)
    , controller_(std::make_unique<PlayerPageController>(std::nullopt, nullptr))
{
    setFlag(ItemIsFocusScope);
    connect(controller_.get(), &PlayerPageController::failed, this,
            [this](const QString& engineText) { showFailure(PlaybackFailureText::forEngine(engineText)); });
    // This text is already a sentence for the viewer, so it goes to the card unchanged, unlike the
    // engine's text above.
    connect(controller_.get(), &PlayerPageController::itemFailed, this, &PlayerPage::showFailure);
    connect(controller_.get(), &PlayerPageController::finished, this, &PlayerPage::finished);
    connect(controller_.get(), &PlayerPageController::nextEpisodeOffered, this, [this](const QString& title) {
        nextEpisodeTitle_ = title;
        Q_EMIT nextEpisodeTitleChanged();
    });
    // A card that waited under a panel the viewer chose another item in never shows.
    connect(controller_.get(), &PlayerPageController::movedOn, this, [this] {
        clearNextEpisode();
        setShowingFailure(false);
    });
}

PlayerPage::~PlayerPage()
{
    // Does nothing if the page never appeared or has already ended its play.
    controller_->disappear();
    // The layers bind to the state objects the controller owns: they go first. A layer may
    // take another along (the side panel's comment search sheet hangs from the page), so
    // each is looked at again before it goes.
    const QList<QQuickItem*> children = childItems();
    // Members are destroyed before the QObject base deletes its children, so layers left to the
    // base would outlive controller_.
    const QList<QPointer<QQuickItem>> layers(children.cbegin(), children.cend());
    for (const QPointer<QQuickItem>& layer : layers) {
        if (!layer)
            continue;
        layer->setParentItem(nullptr);
        delete layer.data();
    }
}

void PlayerPage::setRoute(const QVariant& route)
{
    if (isComponentComplete())
        return;
    route_ = route;
    // PlayerPageArgs has no empty value, so the variant is read in place.
    if (route.metaType() == QMetaType::fromType<PlayerPageArgs>()) {
        const auto* args = static_cast<const PlayerPageArgs*>(route.constData());
        videoURL_ = args->videoURL();
        source_ = args->source();
        // What the bar names a drive's file or a channel by; an item names itself.
        controller_->viewModel()->mediaState()->setStreamTitle(args->options().title);
        // The place the launcher chose (a resume point, or 0 for "from the beginning").
        if (const std::optional<double> start = args->startPosition()) {
            // Starts from the option already held, so extras given through setOption() survive:
            // one holding a header, joined by a start of 90 s, ends up with both.
            PlayerOption option = option_.value_or(PlayerOption());
            option.startPosition = *start;
            option_ = std::move(option);
        }
        // The media's request headers (a drive's credentials) go to the engine alone.
        if (const QMap<QString, QString>& headers = args->options().headers; !headers.isEmpty()) {
            PlayerOption option = option_.value_or(PlayerOption());
            option.http.insert(headers);
            option_ = std::move(option);
        }
    } else {
        videoURL_ = route.toString();
        source_.reset();
    }
    // An empty URL is passed as no URL at all.
    controller_->setInputs(videoURL_.isEmpty() ? std::nullopt : std::optional(videoURL_), source_, option_);
    Q_EMIT routeChanged();
    Q_EMIT videoURLChanged();
}

void PlayerPage::setVideoURL(const QString& url)
{
    if (url == videoURL_)
        return;
    videoURL_ = url;
    Q_EMIT videoURLChanged();
    const std::optional<QString> value = url.isEmpty() ? std::nullopt : std::optional(url);
    // Once complete, the controller hands a new URL to the running player, if there is one; before
    // that it is only stored for makeVideoView().
    if (isComponentComplete())
        controller_->changeVideoURL(value);
    else
        controller_->setInputs(value, source_, option_);
}

// Replaces the whole option, including a start position or headers that setRoute() merged in, so
// call it before setRoute(). The controller ignores it once the page has appeared.
void PlayerPage::setOption(std::optional<PlayerOption> option)
{
    option_ = std::move(option);
    controller_->setInputs(controller_->videoURL(), source_, option_);
}

PlayerViewModel* PlayerPage::viewModel() const
{
    return controller_->viewModel().get();
}

PlayerControlCallbacks* PlayerPage::callbacks() const
{
    return controller_->callbacks();
}

WeakPlayerRef* PlayerPage::commander() const
{
    return controller_->commander();
}

QString PlayerPage::controlBarStyle()
{
    return rawValue(AppearancesSettings::shared().controlBarStyle());
}

void PlayerPage::setShowingFailure(bool showing)
{
    if (showing == showingFailure_)
        return;
    showingFailure_ = showing;
    Q_EMIT showingFailureChanged();
}

void PlayerPage::playNextEpisode()
{
    clearNextEpisode();
    controller_->playNextEpisode();
}

void PlayerPage::cancelNextEpisode()
{
    // The controller emits finished() from inside the call below, so the offer is cleared before
    // listeners run.
    clearNextEpisode();
    controller_->cancelNextEpisode();
}

void PlayerPage::clearNextEpisode()
{
    if (nextEpisodeTitle_.isEmpty())
        return;
    nextEpisodeTitle_.clear();
    Q_EMIT nextEpisodeTitleChanged();
}

void PlayerPage::componentComplete()
{
    // The base call is what makes isComponentComplete() true, so appearWhenShown() has to follow
    // it. The view is made earlier so that it exists when the controller appears.
    makeVideoView();
    QQuickItem::componentComplete();
    appearWhenShown();
}

void PlayerPage::makeVideoView()
{
    PlayerVideoView::Inputs inputs;
    inputs.delegate = controller_->delegate();
    inputs.videoURL = controller_->videoURL().value_or(QString());
    inputs.option = controller_->option();
    inputs.commander = controller_->commander();
    inputs.viewModel = controller_->viewModel();
    videoView_ = new PlayerVideoView(std::move(inputs), this);
    // The view is added after the layers declared in QML, and at an equal z it would be drawn over
    // them.
    videoView_->setZ(-1);
    EdgePin::pin(videoView_, this);
    connect(videoView_->host(), &MetalLayerRepresentable::videoUnderSceneChanged, this,
            &PlayerPage::videoUnderSceneChanged);
}

bool PlayerPage::videoUnderScene() const
{
    return videoView_ && videoView_->host()->videoUnderScene();
}

void PlayerPage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // Only the first window starts a play: the controller appears once, so a page put back into a
    // window stays stopped.
    if (value.window)
        appearWhenShown();
    else
        controller_->disappear();
}

void PlayerPage::leave()
{
    controller_->disappear();
}

void PlayerPage::appearWhenShown()
{
    // Completion and the window can come in either order; whichever comes second gets past this
    // test.
    if (isComponentComplete() && window())
        controller_->appear();
}

void PlayerPage::showFailure(const QString& message)
{
    // The text is set before the card shows, so the card does not open with the previous message.
    // The same failure twice emits no text change but still reopens a dismissed card.
    if (failureMessage_ != message) {
        failureMessage_ = message;
        Q_EMIT failureMessageChanged();
    }
    setShowingFailure(true);
}

} // namespace orvane

#include "moc_PlayerPage.cpp"
