#pragma once

#include "danmaku/DanDanAnime.h"
#include "danmaku/DanDanAnimeListModel.h"
#include "danmaku/DanDanEpisodeListModel.h"
#include "danmaku/ORVXDanDanPlayApi.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// The state behind the danmaku search sheet: the keyword as typed, the anime the last search
// found, the anime the viewer opened and its episodes. It loads no comments; the sheet hands
// the chosen episode to its opener. One lives per presentation of the sheet. GUI thread only.
class DanmakuSearchViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(orvane::DanDanAnimeListModel* searchResults READ searchResults CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The opened anime as a map (see DanDanVariant.h); undefined while the results show.
    Q_PROPERTY(QVariant selectedAnime READ selectedAnimeValue NOTIFY selectedAnimeChanged)
    Q_PROPERTY(orvane::DanDanEpisodeListModel* episodes READ episodes CONSTANT)
    // The service refused the last search (see DanDanReply); its message, empty when it sent
    // none.
    Q_PROPERTY(bool refused READ refused NOTIFY refusalChanged)
    Q_PROPERTY(QString refusalMessage READ refusalMessage NOTIFY refusalChanged)
    // Why the last search answered nothing, when it failed otherwise: "noService", "noAnswer",
    // "serviceFailed" (with the HTTP status in failureStatus) or "unreadable"; "" when it did
    // not fail.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(int failureStatus READ failureStatus NOTIFY failureChanged)

public:
    explicit DanmakuSearchViewModel(QObject* parent = nullptr);

    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    DanDanAnimeListModel* searchResults() const { return searchResults_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<DanDanAnime>& selectedAnime() const { return selectedAnime_; }
    DanDanEpisodeListModel* episodes() const { return episodes_; }
    bool refused() const { return refusal_.has_value(); }
    QString refusalMessage() const { return refusal_.value_or(QString()); }
    QString failure() const;
    int failureStatus() const { return failureStatus_; }

    // Searches for the keyword as typed, blanks included; a blank keyword does nothing. Only
    // the answer to the search started last is applied, and the model stays loading until it
    // arrives. An anime that is open stays open.
    QCoro::Task<void> search();
    // Starts search() without waiting for it.
    Q_INVOKABLE void startSearch();

    void selectAnime(const DanDanAnime& anime);
    // Opens the search result at `row`; nothing for a row that is not there.
    Q_INVOKABLE void selectAnimeAt(int row);
    // Closes the opened anime, showing the results as they were.
    Q_INVOKABLE void deselectAnime();
    // Empties everything but the loading state.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void searchTextChanged();
    void isLoadingChanged();
    void selectedAnimeChanged();
    void refusalChanged();
    void failureChanged();

private:
    QVariant selectedAnimeValue() const;
    void setIsLoading(bool loading);
    void setSelectedAnime(std::optional<DanDanAnime> anime);
    void setRefusal(std::optional<QString> refusal);
    void setFailure(DanDanFailure failure, int status);

    QString searchText_;
    DanDanAnimeListModel* searchResults_;
    bool isLoading_ = false;
    std::optional<DanDanAnime> selectedAnime_;
    DanDanEpisodeListModel* episodes_;
    std::optional<QString> refusal_;
    DanDanFailure failure_ = DanDanFailure::none;
    int failureStatus_ = 0;
    // The number of the search started last; only its answer is applied.
    quint64 lastSearch_ = 0;
    // Its requests end when the sheet closes.
    ORVXDanDanPlayApi api_;
};

} // namespace orvane
