/*
 * Feeds the season page's episode list in two steps, first from the arguments and then from the
 * facade's answer. loadEpisodes() does the work; loadIfNeeded() guards it by the list's count, and
 * refresh() runs it unconditionally with isLoading set around it. The page must therefore set its
 * arguments before the first load.
 */
#include "pages/SeasonPageState.h"

#include "core/platform/LateOutcome.h"
#include "pages/DetailRequests.h"
#include "settings/AppearancesSettings.h"

#include <QCoro/QCoroFuture>

namespace orvane {

SeasonPageState::SeasonPageState(QObject* parent)
    : QObject(parent)
{}

void SeasonPageState::setArgs(const SeasonPageArgs& args)
{
    if (args == args_)
        return;
    args_ = args;
    Q_EMIT argsChanged();
}

QString SeasonPageState::title() const
{
    const ORVXMediaModel& season = args_.media();
    return season.seasonName.value_or(season.seriesName.value_or(QString()));
}

bool SeasonPageState::showsScrollBar() const
{
    return !AppearancesSettings::shared().hideListScrollBar();
}

QCoro::Task<> SeasonPageState::loadEpisodes()
{
    const auto self = LateOutcome<SeasonPageState>::drop(this);
    // Filled before the facade lookup and the wait, so these episodes stay on show when there is
    // no facade or no answer; the notice then keeps its value too.
    episodes_.setItems(args_.episodes());
    const std::shared_ptr<IApiCompat> facade = currentDetailFacade();
    if (!facade)
        co_return;
    const ORVXMediaModel& season = args_.media();
    const std::optional<PagedMedias> answer = co_await requestPagedEpisodes(
        facade, season.seriesId.value_or(QString()), season.id.value_or(QString()));
    if (!self || !answer)
        co_return;
    episodes_.setItems(answer->items);
    setListNotice(answer->notice());
}

QCoro::Task<> SeasonPageState::loadIfNeeded()
{
    // Returning to the page after playback keeps what it shows; an empty list loads again.
    if (episodes_.count() == 0)
        co_await loadEpisodes();
}

QCoro::Task<> SeasonPageState::refresh()
{
    const auto self = LateOutcome<SeasonPageState>::drop(this);
    setIsLoading(true);
    co_await loadEpisodes();
    // loadEpisodes() also ends when the page has gone during its wait, so the flag may be touched
    // only while `self` holds.
    if (self)
        setIsLoading(false);
}

void SeasonPageState::play(int row)
{
    const QList<ORVXMediaModel>& items = episodes_.items();
    // A row outside the list is ignored: with three items, -1 and 3 both do nothing.
    if (row < 0 || row >= items.size())
        return;
    launchVideo(launcher_, items[row]);
}

void SeasonPageState::setIsLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void SeasonPageState::setListNotice(const QString& notice)
{
    if (notice == listNotice_)
        return;
    listNotice_ = notice;
    Q_EMIT listNoticeChanged();
}

} // namespace orvane

#include "moc_SeasonPageState.cpp"
