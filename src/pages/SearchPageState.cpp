/*
 * Turns what is typed or picked on the search page into playback, a notice or a list of results.
 * submit() sorts the text into one of these, while selectChip() goes straight to search(). Both
 * requests are coroutines that suspend on the facade, so after the wait they first check that the
 * object still exists. The text and the result list together decide whether the chips show, and a
 * change to either ends in updateShowsChips().
 */
#include "pages/SearchPageState.h"

#include "core/platform/LateOutcome.h"
#include "core/registry/BeanContainer.h"
#include "engine/NetworkStreamURL.h"
#include "model/IApiCompat.h"
#include "player/MobileVideoPlayerHelper.h"
#include "shell/DeepLinkResolver.h"
#include "shell/FacadeAnswer.h"

#include <QCoreApplication>

namespace orvane {

namespace {

using SearchMediaList = QList<ORVXMediaModel>;

} // namespace

SearchPageState::SearchPageState(QObject* parent)
    : QObject(parent)
{
    // Covers the result half of the chip condition; setSearchText() calls updateShowsChips()
    // itself for the text half.
    connect(&medias_, &MediaListModel::countChanged, this, &SearchPageState::updateShowsChips);
}

bool SearchPageState::isOwnLink(const QString& text)
{
    return text.startsWith(QLatin1String("orvane"));
}

bool SearchPageState::isUrlText(const QString& text)
{
    if (isOwnLink(text))
        return DeepLinkResolver::plays(text);
    return text.startsWith(QLatin1String("http")) && NetworkStreamURL::parse(text);
}

void SearchPageState::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT searchTextChanged();
    const bool url = isUrlText(text);
    if (url != isUrl_) {
        isUrl_ = url;
        Q_EMIT isUrlChanged();
    }
    updateShowsChips();
}

void SearchPageState::updateShowsChips()
{
    // showsChips() is computed afresh, while showsChips_ holds the value last announced, so the
    // signal goes out only on a real change.
    if (showsChips() == showsChips_)
        return;
    showsChips_ = showsChips();
    Q_EMIT showsChipsChanged();
}

void SearchPageState::submit()
{
    UrlLauncher play = urlLauncher_ ? urlLauncher_ : [](const QString& url) {
        MobileVideoPlayerHelper::shared().openVideoURL(url);
    };
    // Tested before isUrlText(), which also accepts a playable own link and would hand it to the
    // launcher unresolved.
    if (isOwnLink(searchText_)) {
        if (!DeepLinkResolver::plays(searchText_)) {
            setNotice(QCoreApplication::translate("Orvane", "link_cannot_be_opened"));
            return;
        }
        DeepLinkResolver::Services services = DeepLinkResolver::sharedServices();
        services.play = std::move(play);
        DeepLinkResolver(std::move(services)).resolve(searchText_);
        return;
    }
    if (isUrlText(searchText_)) {
        play(searchText_);
        return;
    }
    search(searchText_);
}

void SearchPageState::clearNotice()
{
    setNotice({});
}

void SearchPageState::setNotice(const QString& notice)
{
    if (notice == notice_)
        return;
    notice_ = notice;
    Q_EMIT noticeChanged();
}

void SearchPageState::selectChip(const QString& title)
{
    setSearchText(title);
    search(title);
}

QCoro::Task<> SearchPageState::search(QString keyword)
{
    // Counted before the facade lookup, so even a search that finds no facade outdates the earlier
    // ones. If "a" takes 1 and "b" takes 2, the late answer to "a" finds 1 != 2 and is dropped.
    const quint64 generation = ++searchGeneration_;
    const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade)
        co_return;
    const auto self = LateOutcome<SearchPageState>::drop(this);
    const std::optional<SearchMediaList> answer = co_await facadeAnswer<SearchMediaList>(
        [&](IApiCompat::Completion<SearchMediaList> done) { facade->search(keyword, std::move(done)); });
    // `self` must be tested first: searchGeneration_ is a member, and the object may have gone
    // during the wait.
    if (!self || !answer || generation != searchGeneration_)
        co_return;
    medias_.setItems(*answer);
}

QCoro::Task<> SearchPageState::loadRecommendations()
{
    if (!recommendations_.isEmpty() || recommendationsAsked_)
        co_return;
    const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade)
        co_return;
    const auto self = LateOutcome<SearchPageState>::drop(this);
    // Set before the wait, so a second appeared() in the meantime returns at the check above.
    recommendationsAsked_ = true;
    const std::optional<SearchMediaList> answer = co_await facadeAnswer<SearchMediaList>(
        [&](IApiCompat::Completion<SearchMediaList> done) { facade->recommendations(std::move(done)); });
    if (!self)
        co_return;
    // Cleared before the answer is examined, so that a request which brought nothing can be made
    // again at the next appearance.
    recommendationsAsked_ = false;
    if (!answer)
        co_return;
    QStringList titles;
    titles.reserve(answer->size());
    for (const ORVXMediaModel& item : *answer)
        titles.append(item.title.value_or(QString()));
    recommendations_ = std::move(titles);
    Q_EMIT recommendationsChanged();
}

} // namespace orvane

#include "moc_SearchPageState.cpp"
