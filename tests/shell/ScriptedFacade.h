#pragma once

// A server facade that answers from a script, records what it was asked and answers on a
// thread of its own, as the real facades do. Answers marked held wait until the test
// releases them, so a test decides the order in which they arrive.

#include "model/IApiCompat.h"
#include "model/ORVXEmbyUserData.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::test {

class ScriptedFacade final : public IApiCompat
{
public:
    using MediaList = QList<ORVXMediaModel>;

    ScriptedFacade()
    {
        thread_.setObjectName(QStringLiteral("http"));
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~ScriptedFacade() override
    {
        thread_.quit();
        thread_.wait();
    }

    // What the facade answers; a key without an entry answers nothing. Keys: "albums",
    // "latest:<album id>", "resume", "recommendations", "medias:<type>",
    // "allMedias:<parent id>", "mark:<id>".
    std::optional<QList<ORVXAlbumModel>> albumsAnswer;
    QMap<QString, MediaList> lists;

    void hold(const QString& key)
    {
        QMutexLocker lock(&mutex_);
        held_.insert(key);
    }
    // Sends a held answer now (or as soon as it is asked for).
    void release(const QString& key)
    {
        std::function<void()> answer;
        {
            QMutexLocker lock(&mutex_);
            held_.remove(key);
            answer = pending_.take(key);
        }
        if (answer)
            QMetaObject::invokeMethod(&context_, answer);
    }
    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    bool asked(const QString& key) const { return calls().contains(key); }

    void login(const Dictionary&, Completion<ORVXSiteModel> completion) override
    {
        send("login", completion, {});
    }
    void resume(Completion<MediaList> completion) override { send("resume", completion, list("resume")); }
    void recommendations(Completion<MediaList> completion) override
    {
        send("recommendations", completion, list("recommendations"));
    }
    void albums(Completion<QList<ORVXAlbumModel>> completion) override
    {
        send("albums", completion, albumsAnswer);
    }
    void albumLatestMedias(const QString& albumId, Completion<MediaList> completion) override
    {
        send("latest:" + albumId, completion, list("latest:" + albumId));
    }
    void search(const QString& keyword, Completion<MediaList> completion) override
    {
        send("search:" + keyword, completion, list("search:" + keyword));
    }
    void medias(const Dictionary& query, Completion<MediaList> completion) override
    {
        const QString key = "medias:" + query.value("type");
        {
            QMutexLocker lock(&mutex_);
            queries.append(query);
        }
        send(key, completion, list(key));
    }
    void allMedias(const Dictionary& query, std::function<void(MediaList)> completion) override
    {
        const QString key = "allMedias:" + query.value("ParentId");
        send<MediaList>(
            key, [completion](std::optional<MediaList> items) { completion(items.value_or(MediaList())); },
            list(key));
    }
    void episodes(const QString&, const QString&, Completion<MediaList> completion) override
    {
        send("episodes", completion, {});
    }
    void seasons(const QString&, Completion<MediaList> completion) override
    {
        send("seasons", completion, {});
    }
    void similarMedias(const QString&, Completion<MediaList> completion) override
    {
        send("similarMedias", completion, {});
    }
    void playback(const QString&, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        send("playback", completion, {});
    }
    void tracePlay(const ORVXEmbyPlaybackData&, const QString&, std::function<void()> completion) override
    {
        record("tracePlay");
        completion();
    }
    void mark(const QString& id, bool favorite, Completion<ORVXEmbyUserData> completion) override
    {
        std::optional<ORVXEmbyUserData> answer;
        if (markAnswers)
            answer = ORVXEmbyUserData{.isFavorite = favorite};
        send("mark:" + id, completion, answer);
    }

    bool markAnswers = true;
    QList<Dictionary> queries;

private:
    std::optional<MediaList> list(const QString& key) const
    {
        return lists.contains(key) ? std::optional(lists.value(key)) : std::nullopt;
    }
    void record(const QString& key)
    {
        QMutexLocker lock(&mutex_);
        calls_.append(key);
    }
    template <class T>
    void send(const QString& key, Completion<T> completion, std::optional<T> answer)
    {
        std::function<void()> deliver = [completion, answer] { completion(answer); };
        QMutexLocker lock(&mutex_);
        calls_.append(key);
        if (held_.contains(key)) {
            pending_.insert(key, std::move(deliver));
            return;
        }
        QMetaObject::invokeMethod(&context_, std::move(deliver));
    }

    QThread thread_;
    QObject context_;
    mutable QMutex mutex_;
    QStringList calls_;
    QSet<QString> held_;
    QMap<QString, std::function<void()>> pending_;
};

} // namespace orvane::test
