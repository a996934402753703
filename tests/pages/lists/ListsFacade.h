#pragma once

// A server facade for the favourites, history and search pages. Item lists answer through
// the event loop, as the real facades' do; searches wait until the test answers them, in
// any order it likes. It records what it was asked.

#include "support/MediaIds.h"
#include "support/RegisteredApiCompat.h"
#include "support/StubApiCompat.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace orvane::test {

class ListsFacade final : public StubApiCompat
{
public:
    // Answers of `medias`, by the query's "type"; a type without an entry answers nothing.
    QMap<QString, MediaList> favourites;
    std::optional<MediaList> resumeAnswer;
    std::optional<MediaList> recommendationsAnswer;

    QList<Dictionary> mediaQueries;
    int resumeCalls = 0;
    int recommendationCalls = 0;
    // Keywords asked for and not answered yet, oldest first.
    QList<std::pair<QString, Completion<MediaList>>> pendingSearches;
    QStringList searches;
    QStringList playbackCalls;

    // Answers the oldest waiting search for `keyword`.
    bool answerSearch(const QString& keyword, std::optional<MediaList> answer)
    {
        for (qsizetype i = 0; i < pendingSearches.size(); ++i) {
            if (pendingSearches[i].first == keyword) {
                const Completion<MediaList> done = pendingSearches.takeAt(i).second;
                done(std::move(answer));
                return true;
            }
        }
        return false;
    }

    void search(const QString& keyword, Completion<MediaList> completion) override
    {
        searches.append(keyword);
        pendingSearches.append({keyword, std::move(completion)});
    }
    void recommendations(Completion<MediaList> completion) override
    {
        ++recommendationCalls;
        later([completion, answer = recommendationsAnswer] { completion(answer); });
    }
    void medias(const Dictionary& query, Completion<MediaList> completion) override
    {
        mediaQueries.append(query);
        const QString type = query.value(QStringLiteral("type"));
        const std::optional<MediaList> answer =
            favourites.contains(type) ? std::optional(favourites.value(type)) : std::nullopt;
        later([completion, answer] { completion(answer); });
    }
    void resume(Completion<MediaList> completion) override
    {
        ++resumeCalls;
        later([completion, answer = resumeAnswer] { completion(answer); });
    }

    // Answers nothing, as for an item the server cannot play.
    void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        playbackCalls.append(id);
        completion({});
    }

private:
    void later(std::function<void()> send)
    {
        QMetaObject::invokeMethod(&context_, std::move(send), Qt::QueuedConnection);
    }

    QObject context_;
};

using ListsRegisteredFacade = RegisteredApiCompat<ListsFacade>;

inline ORVXMediaModel listItem(std::optional<QString> id, const QString& type = QStringLiteral("Movie"))
{
    ORVXMediaModel item;
    item.title = QStringLiteral("Title ") + id.value_or(QStringLiteral("?"));
    item.id = std::move(id);
    item.type = type;
    return item;
}

inline MediaList listItems(const QStringList& ids, const QString& type = QStringLiteral("Movie"))
{
    MediaList list;
    for (const QString& id : ids)
        list.append(listItem(id, type));
    return list;
}

} // namespace orvane::test
