#include "components/CarouselController.h"

#include "components/BackdropColor.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"
#include "shell/MediaListModel.h"
#include "shell/PageBackground.h"

#include <QFutureWatcher>
#include <QJSValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

std::optional<ORVXMediaModel> recordOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<MediaItem>()) {
        const auto item = value.value<MediaItem>();
        return item.isValid() ? std::optional(item.record()) : std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<ORVXMediaModel>())
        return value.value<ORVXMediaModel>();
    return std::nullopt;
}

// Backdrops are outside addresses: only http(s) is fetched.
bool isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

CarouselController::CarouselController(QObject* parent)
    : QObject(parent)
    , ticker_(CarouselTicker::makeTimer())
{
    connect(ticker_.get(), &CarouselTicker::ticked, this, &CarouselController::advancePage);
}

CarouselController::~CarouselController() = default;

void CarouselController::setMedias(const QVariant& medias)
{
    if (auto* old = qobject_cast<MediaListModel*>(mediasValue_.value<QObject*>()))
        disconnect(old, nullptr, this, nullptr);
    mediasValue_ = medias;

    if (auto* model = qobject_cast<MediaListModel*>(medias.value<QObject*>())) {
        const auto reread = [this, model] { setMediaList(model->items()); };
        connect(model, &QAbstractItemModel::modelReset, this, reread);
        connect(model, &QAbstractItemModel::dataChanged, this, reread);
        setMediaList(model->items());
        return;
    }
    QVariantList list = medias.metaType() == QMetaType::fromType<QJSValue>()
                            ? medias.value<QJSValue>().toVariant().toList()
                            : medias.toList();
    QList<ORVXMediaModel> records;
    for (const QVariant& value : list) {
        if (std::optional<ORVXMediaModel> record = recordOf(value))
            records.append(std::move(*record));
    }
    setMediaList(std::move(records));
}

void CarouselController::setMediaList(QList<ORVXMediaModel> medias)
{
    // The same records again (the home load bringing back what the stored rows showed, or the
    // host's list made anew): the pages, their backdrops and the page shown stay. A new list
    // would make every page again while the first frames are drawn.
    const auto shows = [](const ORVXMediaModel& media, const CarouselItem& item) {
        const std::optional<ORVXMediaModel> shown = item.media();
        return shown && sameRecord(media, *shown);
    };
    if (std::equal(medias.cbegin(), medias.cend(), items_.cbegin(), items_.cend(), shows))
        return;
    items_.clear();
    for (const ORVXMediaModel& media : medias)
        items_.append(CarouselItem(media));
    ++generation_;
    backgroundCache_.clear();
    fetching_.clear();
    advanceTarget_.reset();
    Q_EMIT mediasChanged();
}

QVariantList CarouselController::items() const
{
    QVariantList list;
    for (const CarouselItem& item : items_)
        list.append(QVariant::fromValue(item));
    return list;
}

void CarouselController::setSelectedIndex(int index)
{
    if (index == selectedIndex_)
        return;
    selectedIndex_ = index;
    Q_EMIT selectedIndexChanged();
    restoreCachedBackground(index);
}

void CarouselController::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    Q_EMIT shownChanged();
    updateTicking(true);
}

void CarouselController::setTheme(AppTheme* theme)
{
    if (theme == theme_)
        return;
    if (theme_)
        disconnect(theme_, nullptr, this, nullptr);
    theme_ = theme;
    if (theme_)
        connect(theme_, &AppTheme::allowUpdateBackgroundChanged, this, [this] { updateTicking(true); });
    Q_EMIT themeChanged();
    updateTicking(false);
}

void CarouselController::setNavigator(QObject* navigator)
{
    if (navigator == navigator_)
        return;
    navigator_ = navigator;
    Q_EMIT navigatorChanged();
}

void CarouselController::setTicker(std::unique_ptr<CarouselTicker> ticker)
{
    const bool was = ticking();
    ticker_ = std::move(ticker);
    connect(ticker_.get(), &CarouselTicker::ticked, this, &CarouselController::advancePage);
    if (shown_ && allowsUpdates())
        ticker_->start(advancePeriod);
    if (ticking() != was)
        Q_EMIT tickingChanged();
}

void CarouselController::setNetworkAccessManager(QNetworkAccessManager* manager)
{
    network_ = manager;
}

bool CarouselController::allowsUpdates() const
{
    return !theme_ || theme_->allowUpdateBackground();
}

// Every start is a full period: coming back to the carousel never advances it at once.
void CarouselController::updateTicking(bool restart)
{
    const bool was = ticking();
    const bool run = shown_ && allowsUpdates();
    if (!run)
        ticker_->stop();
    else if (restart || !was)
        ticker_->start(advancePeriod);
    if (ticking() != was)
        Q_EMIT tickingChanged();
}

CarouselItem CarouselController::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[index] : CarouselItem();
}

MediaItem CarouselController::mediaAt(int index) const
{
    std::optional<ORVXMediaModel> media = itemAt(index).media();
    return media ? MediaItem(std::move(*media)) : MediaItem();
}

void CarouselController::advancePage()
{
    const int next = selectedIndex_ < count() - 1 ? selectedIndex_ + 1 : 0;
    advanceTarget_ = next;
    setSelectedIndex(next);
    Q_EMIT scrollRequested(next);
}

void CarouselController::reportScroll(qreal contentX, qreal width, bool dragging)
{
    const qreal offset = contentX / std::max<qreal>(width, 1);
    if (!std::isfinite(offset))
        return;
    if (offset != pageOffset_) {
        pageOffset_ = offset;
        Q_EMIT pageOffsetChanged();
    }
    // A page counts once the scroll has reached it (0.99 is still page 0).
    const int page = int(std::trunc(offset));
    if (dragging || page == advanceTarget_)
        advanceTarget_.reset();
    // An advance has already chosen its page; the pages it passes on the way do not count.
    if (advanceTarget_)
        return;
    setSelectedIndex(page);
}

void CarouselController::loadBackground(int index)
{
    // The items may have been replaced while the page was on its way.
    if (index < 0 || index >= count())
        return;
    const QUrl url(items_[index].backdrop);
    if (!isFetchable(url))
        return;
    if (auto cached = colorCache_.constFind(url); cached != colorCache_.constEnd()) {
        prepareBackground(index, url, *cached);
        return;
    }
    auto waiting = fetching_.find(url);
    if (waiting != fetching_.end()) {
        waiting->insert(index);
        return;
    }
    fetching_.insert(url, {index});
    fetchColor(url);
}

void CarouselController::fetchColor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setPriority(QNetworkRequest::HighPriority);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = network()->get(request);
    const quint64 generation = generation_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, generation] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            colorReady(url, generation, std::nullopt);
            return;
        }
        // Decoding and averaging stay off the GUI thread. The answer comes through a watcher,
        // not QFuture::then(): Qt 6.4 runs a continuation twice when the task finishes while it
        // is being attached, and the second run, its promise already spent, crashes.
        auto* watcher = new QFutureWatcher<std::optional<QColor>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url, generation] {
            watcher->deleteLater();
            colorReady(url, generation, watcher->result());
        });
        watcher->setFuture(QtConcurrent::run([bytes = reply->readAll()] { return backdropColor(bytes); }));
    });
}

void CarouselController::colorReady(const QUrl& url, quint64 generation, std::optional<QColor> color)
{
    if (generation != generation_) {
        if (color)
            colorCache_.insert(url, *color);
        return;
    }
    const QSet<int> pages = fetching_.take(url);
    if (!color)
        return;
    colorCache_.insert(url, *color);
    for (int index : pages) {
        if (index < count() && QUrl(items_[index].backdrop) == url)
            prepareBackground(index, url, *color);
    }
}

void CarouselController::prepareBackground(int index, const QUrl& url, const QColor& color)
{
    const Background background{url, color};
    backgroundCache_.insert(index, background);
    // A page that is no longer selected keeps its background for later but does not show it.
    if (index == selectedIndex_)
        applyBackground(background);
}

void CarouselController::applyBackground(const Background& background)
{
    if (!theme_)
        return;
    // The theme owns its background and drops the old one, so each assignment is a new
    // object (and every view observing the theme redraws).
    auto* style = new PageBackground;
    style->setBgImage(background.image);
    style->setBgColor(background.color);
    theme_->setStyle(style);
}

void CarouselController::restoreCachedBackground(int index)
{
    if (auto cached = backgroundCache_.constFind(index); cached != backgroundCache_.constEnd())
        applyBackground(*cached);
}

void CarouselController::open(int index)
{
    const std::optional<ORVXMediaModel> media = itemAt(index).media();
    if (!media || !navigator_)
        return;
    QMetaObject::invokeMethod(navigator_.data(), "navigate", Q_ARG(QVariant, QVariant::fromValue(*media)));
}

QNetworkAccessManager* CarouselController::network()
{
    if (network_)
        return network_;
    if (QQmlEngine* engine = qmlEngine(this))
        return engine->networkAccessManager();
    if (!ownNetwork_)
        ownNetwork_ = ImageNetworkFactory::shared().create(this);
    return ownNetwork_;
}

} // namespace orvane

#include "moc_CarouselController.cpp"
