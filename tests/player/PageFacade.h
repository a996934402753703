#pragma once

// A server facade for the player page: it answers playback information and episodes from
// a script on a thread of its own named "http", as the real facades do, and records every
// call and playback report. A held playback answer waits until the test releases it, so a
// test decides the order in which answers arrive.

#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "support/AnswerThread.h"
#include "support/StubApiCompat.h"

#include <QMap>
#include <QMutex>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::test {

class PageFacade final : public StubApiCompat
{
public:
    using MediaList = QList<ORVXMediaModel>;

    // By item id; an id without an entry answers nothing.
    QMap<QString, ORVXEmbyPlaybackModel> playbackAnswers;
    std::optional<MediaList> episodesAnswer;

    void hold(const QString& id) { answers_.hold(id); }
    void release(const QString& id) { answers_.release(id); }
    // Runs `work` on the facade's thread after every answer sent so far.
    void afterAnswers(std::function<void()> work) { answers_.send(std::move(work)); }

    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    QList<std::pair<QString, ORVXEmbyPlaybackData>> reports() const
    {
        QMutexLocker lock(&mutex_);
        return reports_;
    }
    QStringList reportStates() const
    {
        QStringList states;
        for (const auto& report : reports())
            states << report.first;
        return states;
    }

    void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        std::optional<ORVXEmbyPlaybackModel> answer;
        {
            QMutexLocker lock(&mutex_);
            calls_ << "playback:" + id;
            if (playbackAnswers.contains(id))
                answer = playbackAnswers.value(id);
        }
        answers_.send(id, [completion, answer] { completion(answer); });
    }
    void episodes(const QString& seriesId, const QString& seasonId, Completion<MediaList> completion) override
    {
        {
            QMutexLocker lock(&mutex_);
            calls_ << "episodes:" + seriesId + "/" + seasonId;
        }
        answers_.send([completion, answer = episodesAnswer] { completion(answer); });
    }
    void tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                   std::function<void()> completion) override
    {
        {
            QMutexLocker lock(&mutex_);
            reports_.append({state, data});
        }
        answers_.send([completion] { completion(); });
    }
    void stopTranscoding(const QString& playSessionId, std::function<void()> completion) override
    {
        {
            QMutexLocker lock(&mutex_);
            calls_ << "stopTranscoding:" + playSessionId;
        }
        answers_.send([completion] {
            if (completion)
                completion();
        });
    }

private:
    mutable QMutex mutex_;
    QStringList calls_;
    QList<std::pair<QString, ORVXEmbyPlaybackData>> reports_;
    AnswerThread answers_;
};

} // namespace orvane::test
