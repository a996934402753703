#include "danmaku/DanmakuViewModel.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"
#include "danmaku/DanDanVariant.h"
#include "danmaku/ORVXDanDanPlayApi.h"
#include "settings/LanguageSettings.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace orvane {

// One episode's comments as the scheduler searches them: made on a worker thread, then
// only read.
struct DanmakuViewModel::Loaded
{
    QList<DanmakuComment> comments;
    // Per comment, the text in composed form: texts that differ only in how an accent is
    // encoded are the same comment.
    QList<QString> keys;
    // (time, index into comments), by time and, for equal times, in the service's order.
    // A comment without a time (NaN) can never be due and is left out.
    std::vector<std::pair<float, qsizetype>> byTime;

    static std::shared_ptr<const Loaded> make(const std::optional<DanDanCommentsResult>& answer)
    {
        auto loaded = std::make_shared<Loaded>();
        if (!answer || !answer->comments)
            return loaded;
        for (const DanDanComment& raw : *answer->comments) {
            std::optional<DanmakuComment> comment = DanmakuComment::parse(raw);
            if (!comment)
                continue;
            if (!std::isnan(comment->time))
                loaded->byTime.emplace_back(comment->time, loaded->comments.size());
            loaded->keys.append(comment->content.normalized(QString::NormalizationForm_C));
            loaded->comments.append(std::move(*comment));
        }
        std::stable_sort(loaded->byTime.begin(), loaded->byTime.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return loaded;
    }
};

DanmakuViewModel::DanmakuViewModel(QObject* parent)
    : DanmakuViewModel(LanguageSettings::shared(), parent)
{}

DanmakuViewModel::DanmakuViewModel(const LanguageSettings& language, QObject* parent)
    : DanmakuViewModel(language, DanmakuSchedulerClock::system(), parent)
{}

DanmakuViewModel::DanmakuViewModel(const LanguageSettings& language, DanmakuSchedulerClock clock,
                                   QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
    , font_(language.lastUseDanmakuFont())
    , activeItems_(new DanmakuItemModel(this))
{
    removalTimer_ = clock_.makeTimer([this] {
        expire(clock_.now(), true);
        armRemoval();
    });
    // The first pass runs at the starting time, as if the player had reported it.
    updateTime(currentTime_);
}

DanmakuViewModel::~DanmakuViewModel() = default;

void DanmakuViewModel::updateTime(float time)
{
    currentTime_ = time;
    Q_EMIT currentTimeChanged();
    // Queued, so a pass never runs inside the caller's event handling; dropped with this
    // object.
    QMetaObject::invokeMethod(
        this, [this, time] { update(time); }, Qt::QueuedConnection);
}

void DanmakuViewModel::setFont(const QString& font)
{
    font_ = font;
    Q_EMIT fontChanged();
}

void DanmakuViewModel::setIsVisible(bool visible)
{
    isVisible_ = visible;
    Q_EMIT isVisibleChanged();
}

void DanmakuViewModel::toggleVisibility()
{
    setIsVisible(!isVisible_);
}

const QList<DanmakuComment>& DanmakuViewModel::comments() const
{
    static const QList<DanmakuComment> none;
    return loaded_ ? loaded_->comments : none;
}

void DanmakuViewModel::update(float time)
{
    if (!isVisible_) {
        clearScreen();
        windowEnd_.reset();
        return;
    }
    // At most one pass per second of media time, whatever the rate of reports.
    const float step = time - lastUpdateTime_;
    if (std::fabs(step) < 1.0f)
        return;
    // In forward play the window starts where the last one ended: reports rarely come at
    // whole seconds, and starting at `time` would skip what lies between. A first pass, a
    // seek back or a jump starts afresh.
    const float start = windowEnd_ && step > 0.0f && step <= 2.0f ? *windowEnd_ : time;
    const float end = time + 1.0f;
    lastUpdateTime_ = time;
    windowEnd_ = end;

    const double now = clock_.now();
    expire(now, false);
    if (loaded_) {
        const auto& byTime = loaded_->byTime;
        const auto before = [](const std::pair<float, qsizetype>& entry, float value) {
            return entry.first < value;
        };
        const auto first = std::lower_bound(byTime.begin(), byTime.end(), start, before);
        const auto last = std::lower_bound(first, byTime.end(), end, before);
        std::vector<qsizetype> window;
        window.reserve(size_t(last - first));
        for (auto it = first; it != last; ++it)
            window.push_back(it->second);
        std::sort(window.begin(), window.end());
        // Checked against the screen as it was before this pass: two equal comments due
        // together both show.
        std::vector<qsizetype> taken;
        taken.reserve(window.size());
        for (const qsizetype index : window) {
            if (!repeatsOnScreen(loaded_->keys[index], loaded_->comments[index].time))
                taken.push_back(index);
        }
        place(taken, now);
    }
    armRemoval();
}

bool DanmakuViewModel::repeatsOnScreen(const QString& key, float time) const
{
    const auto it = timesOnScreen_.constFind(key);
    if (it == timesOnScreen_.cend())
        return false;
    return std::any_of(it->cbegin(), it->cend(),
                       [time](float shown) { return std::fabs(shown - time) < 2.0f; });
}

void DanmakuViewModel::place(const std::vector<qsizetype>& taken, double now)
{
    if (taken.empty())
        return;
    QList<DanmakuItem> batch;
    batch.reserve(qsizetype(taken.size()));
    for (const qsizetype index : taken) {
        const DanmakuComment& comment = loaded_->comments[index];
        const QString& key = loaded_->keys[index];
        bool marked = false;
        const int lane = assignLane(marked);
        batch.append(DanmakuItem{QUuid::createUuid(), comment, now, lane});
        onScreen_.append(OnScreen{marked, key});
        timesOnScreen_[key].append(comment.time);
    }
    activeItems_->append(std::move(batch));
}

int DanmakuViewModel::assignLane(bool& marked)
{
    for (int lane = 0; lane < maxLanes; ++lane) {
        if (!usedLanes_.test(size_t(lane))) {
            usedLanes_.set(size_t(lane));
            marked = true;
            return lane;
        }
    }
    // Every lane is busy: the comment shares one, and leaving it frees nothing.
    marked = false;
    return clock_.random(maxLanes);
}

void DanmakuViewModel::expire(double now, bool includeDue)
{
    const QList<DanmakuItem>& items = activeItems_->items();
    qsizetype count = 0;
    while (count < items.size()) {
        const double age = now - items[count].startTime;
        if (!(age > animationDuration || (includeDue && age >= animationDuration)))
            break;
        ++count;
    }
    removeFront(count);
}

void DanmakuViewModel::removeFront(qsizetype count)
{
    if (count <= 0)
        return;
    for (qsizetype row = 0; row < count; ++row) {
        const DanmakuItem& item = activeItems_->at(row);
        const OnScreen& entry = onScreen_[row];
        // Only the item that marked its lane frees it: an item that shares a lane with a
        // newer one must not leave that one's lane open to a third.
        if (entry.marksLane)
            usedLanes_.reset(size_t(item.lane));
        const auto times = timesOnScreen_.find(entry.key);
        if (times != timesOnScreen_.end()) {
            times->removeOne(item.comment.time);
            if (times->isEmpty())
                timesOnScreen_.erase(times);
        }
    }
    onScreen_.remove(0, count);
    activeItems_->removeFirst(count);
}

void DanmakuViewModel::clearScreen()
{
    usedLanes_.reset();
    onScreen_.clear();
    timesOnScreen_.clear();
    activeItems_->clear();
    removalTimer_->stop();
}

void DanmakuViewModel::armRemoval()
{
    if (activeItems_->count() == 0) {
        removalTimer_->stop();
        return;
    }
    // Every item lives equally long, so the oldest always leaves first.
    const double due = activeItems_->at(0).startTime + animationDuration;
    const double wait = std::max(0.0, std::ceil((due - clock_.now()) * 1000.0));
    removalTimer_->start(std::chrono::milliseconds(qint64(std::min(wait, 1.0e9))));
}

QCoro::Task<void> DanmakuViewModel::loadDanmaku(QString keyword, int episodeIndex)
{
    // Numbered as it starts: an episode the viewer picks while this search runs is the newer
    // load and wins.
    const quint64 load = ++lastLoad_;
    const auto self = LateOutcome<DanmakuViewModel>::drop(this);
    QCoro::Task<DanDanReply<DanDanSearchResult>> searching = api_.searchEpisodes(keyword);
    const DanDanReply<DanDanSearchResult> found = co_await std::move(searching);
    if (!self || !found.record || !found.record->animes)
        co_return;
    const QList<DanDanAnime>& animes = *found.record->animes;
    const auto series = std::find_if(animes.cbegin(), animes.cend(), [](const DanDanAnime& anime) {
        return anime.type == QLatin1String("tvseries");
    });
    if (series == animes.cend() || !series->episodes)
        co_return;
    if (episodeIndex < 0 || episodeIndex >= series->episodes->size())
        co_return;
    // A load started later is downloading already: this one would only be dropped.
    if (self->newestDownload_ > load)
        co_return;
    const qint64 episodeId = series->episodes->at(episodeIndex).episodeId;
    QCoro::Task<void> downloading =
        self->download(load, QString::number(episodeId), QStringLiteral("loadDanmaku(keyword:episodeIndex:)"),
                       QStringLiteral(" danmaku comments"));
    co_await std::move(downloading);
}

QCoro::Task<void> DanmakuViewModel::loadDanmaku(DanDanAnime anime, DanDanEpisode episode)
{
    const QString id = QString::number(episode.episodeId);
    return download(++lastLoad_, id, QStringLiteral("loadDanmaku(anime:episode:)"),
                    QStringLiteral(" danmaku comments for ") + anime.animeTitle.value_or(QString()) +
                        QStringLiteral(" - Episode ") + id);
}

void DanmakuViewModel::clearComments()
{
    // Counts as a load that began its download: every older answer is dropped.
    newestDownload_ = ++lastLoad_;
    downloadStop_.request_stop();
    downloadStop_ = std::stop_source();
    loaded_.reset();
    clearScreen();
    // The next episode's first pass starts afresh, wherever its time begins.
    windowEnd_.reset();
    lastUpdateTime_ = -1.0f;
}

void DanmakuViewModel::startLoadDanmaku(const QString& keyword, int episodeIndex)
{
    QCoro::connect(loadDanmaku(keyword, episodeIndex), this, [] {});
}

void DanmakuViewModel::startLoadDanmakuEpisode(const QVariantMap& anime, const QVariantMap& episode)
{
    QCoro::connect(loadDanmaku(animeFromVariantMap(anime), episodeFromVariantMap(episode)), this, [] {});
}

QCoro::Task<void> DanmakuViewModel::download(quint64 load, QString episodeId, QString function,
                                             QString logTail)
{
    // The newest download so far; one still under way for an older load is not wanted.
    newestDownload_ = load;
    downloadStop_.request_stop();
    downloadStop_ = std::stop_source();
    const auto self = LateOutcome<DanmakuViewModel>::drop(this);
    QCoro::Task<DanDanReply<DanDanCommentsResult>> fetching =
        api_.fetchComments(episodeId, downloadStop_.get_token());
    DanDanReply<DanDanCommentsResult> answer = co_await std::move(fetching);
    // A closed player, or a newer load under way: this answer no longer matters.
    if (!self || self->newestDownload_ != load)
        co_return;
    // Tens of thousands of comments: parsed and sorted away from the interface.
    QFuture<std::shared_ptr<const Loaded>> indexing =
        QtConcurrent::run([answer = std::move(answer.record)] { return Loaded::make(answer); });
    std::shared_ptr<const Loaded> loaded = co_await indexing;
    if (!self || self->newestDownload_ != load)
        co_return;
    self->loaded_ = loaded;
    ORV_LOG(function, QStringLiteral("Loaded ") + QString::number(loaded->comments.size()) + logTail);
}

} // namespace orvane

#include "moc_DanmakuViewModel.cpp"
