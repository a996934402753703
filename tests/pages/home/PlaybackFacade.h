#pragma once

// A server facade that knows only playback information: it records each request and keeps
// its completion until the test answers (late), or answers at once from a script.

#include "model/IApiCompat.h"
#include "model/ORVXEmbyUserData.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <thread>

namespace orvane::test {

class PlaybackFacade final : public IApiCompat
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

    void login(const Dictionary&, Completion<ORVXSiteModel> completion) override { completion(std::nullopt); }
    void resume(Completion<QList<ORVXMediaModel>> completion) override { completion(std::nullopt); }
    void recommendations(Completion<QList<ORVXMediaModel>> completion) override { completion(std::nullopt); }
    void albums(Completion<QList<ORVXAlbumModel>> completion) override { completion(std::nullopt); }
    void albumLatestMedias(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        completion(std::nullopt);
    }
    void search(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        completion(std::nullopt);
    }
    void medias(const Dictionary&, Completion<QList<ORVXMediaModel>> completion) override
    {
        completion(std::nullopt);
    }
    void allMedias(const Dictionary&, std::function<void(QList<ORVXMediaModel>)> completion) override
    {
        completion({});
    }
    void episodes(const QString&, const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        completion(std::nullopt);
    }
    void seasons(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        completion(std::nullopt);
    }
    void similarMedias(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        completion(std::nullopt);
    }
    void tracePlay(const ORVXEmbyPlaybackData&, const QString&, std::function<void()> completion) override
    {
        completion();
    }
    void mark(const QString&, bool, Completion<ORVXEmbyUserData> completion) override
    {
        completion(std::nullopt);
    }

private:
    QList<Completion<ORVXEmbyPlaybackModel>> waiting_;
};

} // namespace orvane::test
