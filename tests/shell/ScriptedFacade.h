#pragma once

// A server facade that answers from a script, records what it was asked and answers on a
// thread of its own, as the real facades do. Answers marked held wait until the test
// releases them, so a test decides the order in which they arrive.

#include "support/AnswerThread.h"
#include "support/StubApiCompat.h"

#include <QMap>
#include <QMutex>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::test {

class ScriptedFacade final : public StubApiCompat
{
public:
    using MediaList = QList<ORVXMediaModel>;

    // What the facade answers; a key without an entry answers nothing. Keys: "albums",
    // "latest:<album id>", "resume", "recommendations", "medias:<type>",
    // "allMedias:<parent id>", "mark:<id>".
    std::optional<QList<ORVXAlbumModel>> albumsAnswer;
    QMap<QString, MediaList> lists;
    // How a paged list is not whole, by the same keys.
    QMap<QString, PagedMedias> gaps;

    void hold(const QString& key) { answers_.hold(key); }
    // Sends a held answer now (or as soon as it is asked for).
    void release(const QString& key) { answers_.release(key); }
    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    bool asked(const QString& key) const { return calls().contains(key); }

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
    // allMedias(), saying the list is not whole as `gaps` has it for the key (its items unread).
    void pagedMedias(const Dictionary& query, std::function<void(PagedMedias)> completion) override
    {
        const QString key = "allMedias:" + query.value("ParentId");
        const PagedMedias flags = gaps.value(key);
        send<MediaList>(
            key,
            [completion, flags](std::optional<MediaList> items) {
                PagedMedias listed = flags;
                listed.items = items.value_or(MediaList());
                completion(std::move(listed));
            },
            list(key));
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
        deliver(key, [completion, answer] { completion(answer); });
    }
    // What it does not script answers nothing, but as a scripted answer would: recorded,
    // on its thread, held when asked.
    void unscripted(const char* operation, std::function<void()> answer) override
    {
        deliver(QString::fromLatin1(operation), std::move(answer));
    }
    void deliver(const QString& key, std::function<void()> answer)
    {
        record(key);
        answers_.send(key, std::move(answer));
    }

    mutable QMutex mutex_;
    QStringList calls_;
    AnswerThread answers_;
};

} // namespace orvane::test
