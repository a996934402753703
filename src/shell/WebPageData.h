#pragma once

#include "shell/WebBookmark.h"
#include "shell/WebHistoryItem.h"
#include "shell/WebSession.h"

#include <QList>
#include <QObject>

#include <optional>

namespace orvane {

// Bookmarks, browsing history (newest first, at most 100) and the current session of a web
// page; kept in memory only. Every assignment announces a change. GUI thread only.
class WebPageData : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype historyLimit = 100;

    using QObject::QObject;

    const QList<WebBookmark>& bookmarks() const { return bookmarks_; }
    void setBookmarks(QList<WebBookmark> bookmarks);
    const QList<WebHistoryItem>& history() const { return history_; }
    void setHistory(QList<WebHistoryItem> history);
    const std::optional<WebSession>& currentSession() const { return currentSession_; }
    void setCurrentSession(std::optional<WebSession> session);

    // Appends without looking for an equal bookmark.
    void addBookmark(const WebBookmark& bookmark);
    // Removes every bookmark with the same id; the others keep their order.
    void removeBookmark(const WebBookmark& bookmark);
    // Puts the item first, then keeps the newest `historyLimit` items.
    void addHistoryItem(const WebHistoryItem& item);
    void clearHistory();

Q_SIGNALS:
    void bookmarksChanged();
    void historyChanged();
    void currentSessionChanged();

private:
    QList<WebBookmark> bookmarks_;
    QList<WebHistoryItem> history_;
    std::optional<WebSession> currentSession_;
};

} // namespace orvane
