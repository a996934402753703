#pragma once

// A server facade for the detail and season pages: answers from a script, keyed by the
// request and its ids, and records what it was asked. Answers arrive later, through the
// event loop, as the real facades' do; it counts how many requests wait at once.

#include "support/MediaIds.h"
#include "support/RegisteredApiCompat.h"
#include "support/StubApiCompat.h"

#include <QMap>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane::test {

class DetailFacade final : public StubApiCompat
{
public:
    // Keys: "seasons:<series>", "episodes:<series>/<season>", "similar:<id>"; a key without
    // an entry answers nothing.
    QMap<QString, MediaList> lists;
    // "mark:<id>" answers the flag asked for unless it is listed here.
    QStringList failingMarks;

    // How an episode list is not whole, by the same keys; its items come from `lists`.
    QMap<QString, PagedMedias> gaps;

    QStringList calls;
    int waiting = 0;
    int mostWaiting = 0;

    void episodes(const QString& seriesId, const QString& seasonId, Completion<MediaList> completion) override
    {
        answer("episodes:" + seriesId + "/" + seasonId, std::move(completion));
    }
    void pagedEpisodes(const QString& seriesId, const QString& seasonId,
                       Completion<PagedMedias> completion) override
    {
        const QString key = "episodes:" + seriesId + "/" + seasonId;
        const PagedMedias flags = gaps.value(key);
        answer(key, [completion, flags](std::optional<MediaList> items) {
            if (!items)
                return completion(std::nullopt);
            PagedMedias listed = flags;
            listed.items = std::move(*items);
            completion(std::move(listed));
        });
    }
    void seasons(const QString& seriesId, Completion<MediaList> completion) override
    {
        answer("seasons:" + seriesId, std::move(completion));
    }
    void similarMedias(const QString& id, Completion<MediaList> completion) override
    {
        answer("similar:" + id, std::move(completion));
    }
    void mark(const QString& id, bool favorite, Completion<ORVXEmbyUserData> completion) override
    {
        const QString key = "mark:" + id + (favorite ? "=true" : "=false");
        std::optional<ORVXEmbyUserData> userData;
        if (!failingMarks.contains(id))
            userData = ORVXEmbyUserData{.isFavorite = favorite};
        deliver(key, [completion, userData] { completion(userData); });
    }

    void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        deliver("playback:" + id, [completion] { completion({}); });
    }

private:
    void answer(const QString& key, Completion<MediaList> completion)
    {
        const std::optional<MediaList> list =
            lists.contains(key) ? std::optional(lists.value(key)) : std::nullopt;
        deliver(key, [completion, list] { completion(list); });
    }
    void deliver(const QString& key, std::function<void()> send)
    {
        calls.append(key);
        mostWaiting = std::max(mostWaiting, ++waiting);
        QMetaObject::invokeMethod(
            &context_,
            [this, send = std::move(send)] {
                --waiting;
                send();
            },
            Qt::QueuedConnection);
    }

    QObject context_;
};

using RegisteredFacade = RegisteredApiCompat<DetailFacade>;

inline ORVXMediaModel detailItem(std::optional<QString> id, const QString& type = QStringLiteral("Movie"))
{
    ORVXMediaModel item;
    item.id = std::move(id);
    item.title = QStringLiteral("Title ") + item.id.value_or(QStringLiteral("?"));
    item.type = type;
    return item;
}

inline MediaList detailItems(const QStringList& ids, const QString& type = QStringLiteral("Episode"))
{
    MediaList list;
    for (const QString& id : ids)
        list.append(detailItem(id, type));
    return list;
}

} // namespace orvane::test
