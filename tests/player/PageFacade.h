#pragma once

// A server facade for the player page: it answers playback information and episodes from
// a script on a thread of its own named "http", as the real facades do, and records every
// call and playback report. A held playback answer waits until the test releases it, so a
// test decides the order in which answers arrive.

#include "model/IApiCompat.h"
#include "model/ORVXEmbyUserData.h"
#include "model/ORVXSiteModel.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <functional>
#include <optional>

namespace orvane::test {

class PageFacade final : public IApiCompat
{
public:
    using MediaList = QList<ORVXMediaModel>;

    PageFacade()
    {
        thread_.setObjectName(QStringLiteral("http"));
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~PageFacade() override
    {
        thread_.quit();
        thread_.wait();
    }

    // By item id; an id without an entry answers nothing.
    QMap<QString, ORVXEmbyPlaybackModel> playbackAnswers;
    std::optional<MediaList> episodesAnswer;

    void hold(const QString& id)
    {
        QMutexLocker lock(&mutex_);
        held_.insert(id);
    }
    void release(const QString& id)
    {
        std::function<void()> answer;
        {
            QMutexLocker lock(&mutex_);
            held_.remove(id);
            answer = pending_.take(id);
        }
        if (answer)
            QMetaObject::invokeMethod(&context_, answer);
    }
    // Runs `work` on the facade's thread after every answer sent so far.
    void afterAnswers(std::function<void()> work) { QMetaObject::invokeMethod(&context_, std::move(work)); }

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
            if (held_.contains(id)) {
                pending_.insert(id, [completion, answer] { completion(answer); });
                return;
            }
        }
        QMetaObject::invokeMethod(&context_, [completion, answer] { completion(answer); });
    }
    void episodes(const QString& seriesId, const QString& seasonId, Completion<MediaList> completion) override
    {
        {
            QMutexLocker lock(&mutex_);
            calls_ << "episodes:" + seriesId + "/" + seasonId;
        }
        QMetaObject::invokeMethod(&context_, [completion, answer = episodesAnswer] { completion(answer); });
    }
    void tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                   std::function<void()> completion) override
    {
        {
            QMutexLocker lock(&mutex_);
            reports_.append({state, data});
        }
        QMetaObject::invokeMethod(&context_, [completion] { completion(); });
    }

    void login(const Dictionary&, Completion<ORVXSiteModel> completion) override { completion({}); }
    void resume(Completion<MediaList> completion) override { completion({}); }
    void recommendations(Completion<MediaList> completion) override { completion({}); }
    void albums(Completion<QList<ORVXAlbumModel>> completion) override { completion({}); }
    void albumLatestMedias(const QString&, Completion<MediaList> completion) override { completion({}); }
    void search(const QString&, Completion<MediaList> completion) override { completion({}); }
    void medias(const Dictionary&, Completion<MediaList> completion) override { completion({}); }
    void allMedias(const Dictionary&, std::function<void(MediaList)> completion) override { completion({}); }
    void seasons(const QString&, Completion<MediaList> completion) override { completion({}); }
    void similarMedias(const QString&, Completion<MediaList> completion) override { completion({}); }
    void mark(const QString&, bool, Completion<ORVXEmbyUserData> completion) override { completion({}); }

private:
    QThread thread_;
    QObject context_;
    mutable QMutex mutex_;
    QSet<QString> held_;
    QMap<QString, std::function<void()>> pending_;
    QStringList calls_;
    QList<std::pair<QString, ORVXEmbyPlaybackData>> reports_;
};

} // namespace orvane::test
