/*
 * Runs keyword searches and holds their outcome for a view. search() wipes the previous outcome,
 * waits for the reply, then fills in the results, refusal and failure; selectAnime() copies one
 * result's episodes into the episode list. The setters signal only when a value really changes.
 * Since search() is suspended while it waits, it checks on resuming that its answer still counts.
 */
#include "danmaku/DanmakuSearchViewModel.h"

#include "core/platform/LateOutcome.h"
#include "danmaku/DanDanVariant.h"
#include "danmaku/ORVXDanDanPlayApi.h"

namespace orvane {

DanmakuSearchViewModel::DanmakuSearchViewModel(QObject* parent)
    : QObject(parent)
    , searchResults_(new DanDanAnimeListModel(this))
    , episodes_(new DanDanEpisodeListModel(this))
{}

void DanmakuSearchViewModel::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT searchTextChanged();
}

QCoro::Task<void> DanmakuSearchViewModel::search()
{
    // QString::trimmed() drops Unicode white space, line breaks included.
    if (searchText_.trimmed().isEmpty())
        co_return;
    // If search 1 is waiting when search 2 starts, lastSearch_ becomes 2, so answer 1 is dropped
    // and loading stays on until answer 2. A blank keyword returns before this line and leaves a
    // running search current.
    const quint64 number = ++lastSearch_;
    setIsLoading(true);
    setRefusal(std::nullopt);
    setFailure(DanDanFailure::none, 0);
    searchResults_->setAnimes({});
    // Taken before the wait: afterwards this object may be gone, so self has to be tested before
    // any member is read.
    const auto self = LateOutcome<DanmakuSearchViewModel>::drop(this);
    QCoro::Task<DanDanReply<DanDanSearchResult>> searching = api_.searchEpisodes(searchText_);
    DanDanReply<DanDanSearchResult> answer = co_await std::move(searching);
    // A closed sheet, or a newer keyword under way: this answer no longer matters. Applying
    // it would show an older keyword's results or end the newer search's spinner early.
    if (!self || lastSearch_ != number)
        co_return;
    setIsLoading(false);
    setRefusal(answer.refusal);
    setFailure(answer.failure, answer.status);
    const std::optional<DanDanSearchResult>& found = answer.record;
    // A reply without a record, or a record without a list, leaves the results empty.
    searchResults_->setAnimes(found && found->animes ? *found->animes : QList<DanDanAnime>{});
}

void DanmakuSearchViewModel::startSearch()
{
    // A QCoro task starts at once, so search() has run up to its first real wait when this
    // returns.
    QCoro::connect(search(), this, [] {});
}

void DanmakuSearchViewModel::selectAnime(const DanDanAnime& anime)
{
    // selectedAnimeChanged goes out before the episodes are replaced, so a directly connected
    // handler still sees the former list.
    setSelectedAnime(anime);
    episodes_->setEpisodes(anime.episodes.value_or(QList<DanDanEpisode>{}));
}

void DanmakuSearchViewModel::selectAnimeAt(int row)
{
    if (row < 0 || row >= searchResults_->count())
        return;
    selectAnime(searchResults_->animes().at(row));
}

void DanmakuSearchViewModel::deselectAnime()
{
    setSelectedAnime(std::nullopt);
    episodes_->setEpisodes({});
}

void DanmakuSearchViewModel::reset()
{
    deselectAnime();
    searchResults_->setAnimes({});
    setRefusal(std::nullopt);
    setFailure(DanDanFailure::none, 0);
    setSearchText({});
}

QVariant DanmakuSearchViewModel::selectedAnimeValue() const
{
    return selectedAnime_ ? QVariant(toVariantMap(*selectedAnime_)) : QVariant();
}

void DanmakuSearchViewModel::setIsLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void DanmakuSearchViewModel::setRefusal(std::optional<QString> refusal)
{
    // No refusal and a refusal with an empty message compare as different, so going from one to
    // the other does signal.
    if (refusal == refusal_)
        return;
    refusal_ = std::move(refusal);
    Q_EMIT refusalChanged();
}

QString DanmakuSearchViewModel::failure() const
{
    // With no default label, a compiler can warn when a new DanDanFailure value lacks a name here.
    switch (failure_) {
    case DanDanFailure::none:
        break;
    case DanDanFailure::noService:
        return QStringLiteral("noService");
    case DanDanFailure::noAnswer:
        return QStringLiteral("noAnswer");
    case DanDanFailure::serviceFailed:
        return QStringLiteral("serviceFailed");
    case DanDanFailure::unreadable:
        return QStringLiteral("unreadable");
    }
    return {};
}

void DanmakuSearchViewModel::setFailure(DanDanFailure failure, int status)
{
    // Without a failure the status carries no meaning: (none, 200) is stored as (none, 0), so
    // repeated successes do not signal.
    if (failure == DanDanFailure::none)
        status = 0;
    if (failure == failure_ && status == failureStatus_)
        return;
    failure_ = failure;
    failureStatus_ = status;
    Q_EMIT failureChanged();
}

void DanmakuSearchViewModel::setSelectedAnime(std::optional<DanDanAnime> anime)
{
    if (anime == selectedAnime_)
        return;
    selectedAnime_ = std::move(anime);
    Q_EMIT selectedAnimeChanged();
}

} // namespace orvane

#include "moc_DanmakuSearchViewModel.cpp"
