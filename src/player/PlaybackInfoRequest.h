#pragma once

#include "model/IApiCompat.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace orvane {

struct ORVXEmbyPlaybackModel;

// One request for an item's play information that the viewer is waiting on. It is given up
// when it takes too long (the viewer is told the server did not answer in time, long before
// the session's own transfer time-out) or when its owner lets it go; either way the request
// itself is aborted, so no connection stays open for an answer nobody waits for.
//
// The answer comes once, on the GUI thread, unless the owner let the request go first; the
// owner may let it go from inside the answer. GUI thread only.
class PlaybackInfoRequest final : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(std::optional<ORVXEmbyPlaybackModel>, RequestFailure)>;

    // Arms a give-up: `due` runs once, `after` from now, on the GUI thread, unless the object
    // answered is dropped first.
    using Timer =
        std::function<std::unique_ptr<QObject>(std::chrono::milliseconds after, std::function<void()> due)>;

    // How long a viewer waits for play information before being told why nothing came.
    static constexpr std::chrono::milliseconds defaultGiveUp = std::chrono::seconds(20);

    // When a request is given up, on which timer (a QTimer when none is given).
    struct GiveUp
    {
        std::chrono::milliseconds after = defaultGiveUp;
        Timer timer;
    };

    // Asks `facade` at once. A facade that cannot be told to stop (one without
    // IExplainedPlayback) is still given up on: its late answer is dropped.
    PlaybackInfoRequest(IApiCompat& facade, const QString& itemId, const GiveUp& giveUp, Answer answered,
                        QObject* parent = nullptr);
    // Aborts the request when it is still out.
    ~PlaybackInfoRequest() override;

private:
    void giveUp();
    void answer(std::optional<ORVXEmbyPlaybackModel> playback, RequestFailure failure);

    std::stop_source stop_;
    std::unique_ptr<QObject> giveUpTimer_;
    Answer answered_;
};

} // namespace orvane
