#pragma once

// The base of the tests' server facades: every operation answers nothing, at once. A
// facade overrides the operations it scripts and leaves the rest here, so that an
// operation added to the interface needs a stub in this one place.

#include "model/IApiCompat.h"
#include "model/ORVXEmbyUserData.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <functional>
#include <optional>
#include <utility>

namespace orvane::test {

class StubApiCompat : public IApiCompat
{
public:
    void login(const Dictionary&, Completion<ORVXSiteModel> completion) override
    {
        nothing("login", std::move(completion));
    }
    void resume(Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("resume", std::move(completion));
    }
    void recommendations(Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("recommendations", std::move(completion));
    }
    void albums(Completion<QList<ORVXAlbumModel>> completion) override
    {
        nothing("albums", std::move(completion));
    }
    void albumLatestMedias(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("albumLatestMedias", std::move(completion));
    }
    void search(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("search", std::move(completion));
    }
    void medias(const Dictionary&, Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("medias", std::move(completion));
    }
    // Never nothing: an empty list.
    void allMedias(const Dictionary&, std::function<void(QList<ORVXMediaModel>)> completion) override
    {
        unscripted("allMedias", [completion = std::move(completion)] { completion({}); });
    }
    void episodes(const QString&, const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("episodes", std::move(completion));
    }
    void seasons(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("seasons", std::move(completion));
    }
    void similarMedias(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        nothing("similarMedias", std::move(completion));
    }
    void playback(const QString&, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        nothing("playback", std::move(completion));
    }
    // A report's completion takes no value: it is simply called.
    void tracePlay(const ORVXEmbyPlaybackData&, const QString&, std::function<void()> completion) override
    {
        unscripted("tracePlay", std::move(completion));
    }
    void mark(const QString&, bool, Completion<ORVXEmbyUserData> completion) override
    {
        nothing("mark", std::move(completion));
    }

protected:
    // Every operation a facade left to this base comes here, named as in the interface,
    // with the call that sends its empty answer. Sent at once by default; a facade may
    // record the call, send the answer on its own thread, or refuse the call.
    virtual void unscripted(const char* operation, std::function<void()> answer)
    {
        (void)operation;
        answer();
    }

private:
    template <class T>
    void nothing(const char* operation, Completion<T> completion)
    {
        unscripted(operation, [completion = std::move(completion)] { completion(std::nullopt); });
    }
};

} // namespace orvane::test
