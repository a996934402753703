#include "player/PlaybackInfoRequest.h"

#include "server/ORVXEmbyPlaybackModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace orvane {

namespace {

// Runs `work` on the GUI thread, at its next turn, while `request` lives.
void whileRequestLives(const QPointer<PlaybackInfoRequest>& request, std::function<void()> work)
{
    QMetaObject::invokeMethod(
        qApp,
        [request, work = std::move(work)] {
            if (request)
                work();
        },
        Qt::QueuedConnection);
}

std::unique_ptr<QObject> singleShot(std::chrono::milliseconds after, std::function<void()> due)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(due));
    timer->start(after);
    return timer;
}

} // namespace

PlaybackInfoRequest::PlaybackInfoRequest(IApiCompat& facade, const QString& itemId, const GiveUp& giveUp,
                                         Answer answered, QObject* parent)
    : QObject(parent)
    , answered_(std::move(answered))
{
    const Timer& timer = giveUp.timer ? giveUp.timer : Timer(&singleShot);
    giveUpTimer_ = timer(giveUp.after, [this] { this->giveUp(); });

    // The facade answers on its own thread; the answer is taken back here.
    auto completion = [request = QPointer<PlaybackInfoRequest>(this)](
                          std::optional<ORVXEmbyPlaybackModel> playback, RequestFailure failure) {
        whileRequestLives(request, [request, playback = std::move(playback), failure]() mutable {
            request->answer(std::move(playback), failure);
        });
    };
    if (auto* explained = dynamic_cast<IExplainedPlayback*>(&facade)) {
        explained->playbackExplained(itemId, std::move(completion), stop_.get_token());
        return;
    }
    facade.playback(itemId,
                    [completion = std::move(completion)](std::optional<ORVXEmbyPlaybackModel> playback) {
                        completion(std::move(playback), RequestFailure{});
                    });
}

PlaybackInfoRequest::~PlaybackInfoRequest()
{
    stop_.request_stop();
}

void PlaybackInfoRequest::giveUp()
{
    stop_.request_stop();
    // Told from the next turn, as every answer: the owner may let the request go in it.
    whileRequestLives(this, [this] { answer(std::nullopt, RequestFailure{RequestFailure::Kind::timedOut}); });
}

void PlaybackInfoRequest::answer(std::optional<ORVXEmbyPlaybackModel> playback, RequestFailure failure)
{
    if (!answered_)
        return;
    giveUpTimer_.reset();
    // Once given up, what the aborted request answers is only the abort.
    if (stop_.stop_requested()) {
        playback.reset();
        failure = RequestFailure{RequestFailure::Kind::timedOut};
    }
    const Answer answered = std::exchange(answered_, nullptr);
    // The owner may let this request go in there: nothing of it is touched after.
    answered(std::move(playback), failure);
}

} // namespace orvane

#include "moc_PlaybackInfoRequest.cpp"
