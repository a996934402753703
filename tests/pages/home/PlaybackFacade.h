#pragma once

// A server facade that knows only playback information: it records each request and keeps
// its completion until the test answers (late), or answers at once from a script.

#include "server/ORVXEmbyPlaybackModel.h"
#include "support/StubApiCompat.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <thread>

namespace orvane::test {

class PlaybackFacade final : public StubApiCompat
{
public:
    // Answer every request at once with this; without it requests wait for answer().
    std::optional<std::optional<ORVXEmbyPlaybackModel>> script;
    QStringList asked;

    // Answers the oldest waiting request, from another thread as the real facades do.
    void answer(std::optional<ORVXEmbyPlaybackModel> playback)
    {
        Completion<ORVXEmbyPlaybackModel> completion = waiting_.takeFirst();
        std::thread([completion, playback] { completion(playback); }).join();
    }
    qsizetype waiting() const { return waiting_.size(); }

    void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        asked.append(id);
        if (script)
            std::thread([completion, answer = *script] { completion(answer); }).join();
        else
            waiting_.append(completion);
    }

private:
    QList<Completion<ORVXEmbyPlaybackModel>> waiting_;
};

} // namespace orvane::test
