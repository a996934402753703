/*
 * Keeps the web page's lists and session, with each change going through a setter that stores the
 * value and then signals, so listeners read the new state.
 */
#include "shell/WebPageData.h"

namespace orvane {

void WebPageData::setBookmarks(QList<WebBookmark> bookmarks)
{
    bookmarks_ = std::move(bookmarks);
    Q_EMIT bookmarksChanged();
}

void WebPageData::setHistory(QList<WebHistoryItem> history)
{
    history_ = std::move(history);
    Q_EMIT historyChanged();
}

void WebPageData::setCurrentSession(std::optional<WebSession> session)
{
    currentSession_ = std::move(session);
    Q_EMIT currentSessionChanged();
}

void WebPageData::addBookmark(const WebBookmark& bookmark)
{
    QList<WebBookmark> bookmarks = bookmarks_;
    bookmarks.append(bookmark);
    setBookmarks(std::move(bookmarks));
}

void WebPageData::removeBookmark(const WebBookmark& bookmark)
{
    QList<WebBookmark> bookmarks = bookmarks_;
    // Matches by id alone, so an edited copy still removes its original; the signal follows even
    // when nothing matched.
    bookmarks.removeIf([&](const WebBookmark& kept) { return kept.id == bookmark.id; });
    setBookmarks(std::move(bookmarks));
}

void WebPageData::addHistoryItem(const WebHistoryItem& item)
{
    QList<WebHistoryItem> history = history_;
    history.prepend(item);
    setHistory(std::move(history));
    // With 100 items kept, the new one makes 101 and the oldest, now last, is dropped by a second
    // assignment with its own signal.
    if (history_.size() > historyLimit)
        setHistory(history_.first(historyLimit));
}

void WebPageData::clearHistory()
{
    setHistory({});
}

} // namespace orvane

#include "moc_WebPageData.cpp"
