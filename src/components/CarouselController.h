#pragma once

#include "components/CarouselItem.h"
#include "components/CarouselTicker.h"
#include "shell/AppTheme.h"
#include "shell/MediaItem.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvane {

// What the home carousel does besides drawing: the pages from the recommended items, the
// advance every 5 s (only while the carousel is shown and the theme allows background
// updates), the page under the scroll, opening a page's item, and tinting the theme's
// background with the average colour of the selected page's backdrop. GUI thread only.
class CarouselController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The recommended items: a list of media items or a media list model.
    Q_PROPERTY(QVariant medias READ medias WRITE setMedias NOTIFY mediasChanged)
    // One CarouselItem per page, replaced as a whole when the items change.
    Q_PROPERTY(QVariantList items READ items NOTIFY mediasChanged)
    Q_PROPERTY(int count READ count NOTIFY mediasChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    // The scroll position in pages: 1.5 is halfway between the second and third page.
    Q_PROPERTY(qreal pageOffset READ pageOffset NOTIFY pageOffsetChanged)
    // Whether the carousel is on screen: visible, in a window that is neither hidden nor
    // minimised.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // Where prepared backgrounds go; its allowUpdateBackground gates the advance.
    Q_PROPERTY(orvane::AppTheme* theme READ theme WRITE setTheme NOTIFY themeChanged)
    // Takes `navigate(route)`: the tab's navigator.
    Q_PROPERTY(QObject* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    static constexpr std::chrono::milliseconds advancePeriod{5000};

    explicit CarouselController(QObject* parent = nullptr);
    ~CarouselController() override;

    QVariant medias() const { return mediasValue_; }
    void setMedias(const QVariant& medias);
    // The same from C++.
    void setMediaList(QList<ORVXMediaModel> medias);
    QVariantList items() const;
    int count() const { return int(items_.size()); }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    qreal pageOffset() const { return pageOffset_; }
    bool shown() const { return shown_; }
    void setShown(bool shown);
    AppTheme* theme() const { return theme_; }
    void setTheme(AppTheme* theme);
    QObject* navigator() const { return navigator_; }
    void setNavigator(QObject* navigator);
    bool ticking() const { return ticker_->isActive(); }

    // Replaces the ticker (tests fire theirs by hand); it starts as the current state says.
    void setTicker(std::unique_ptr<CarouselTicker> ticker);
    // The manager backdrops are fetched with; by default the QML engine's (the app's image
    // loader), else one made by the shared image loader factory.
    void setNetworkAccessManager(QNetworkAccessManager* manager);

    // The page's item; an empty one outside the pages.
    Q_INVOKABLE orvane::CarouselItem itemAt(int index) const;
    // The page's media record, or an invalid item.
    Q_INVOKABLE orvane::MediaItem mediaAt(int index) const;

    // One tick: the next page, or the first after the last (or when nothing is selected).
    Q_INVOKABLE void advancePage();
    // The view's scroll position: `contentX` points into content pages `width` wide.
    // `dragging` tells a viewer's move from the carousel's own animated advance.
    Q_INVOKABLE void reportScroll(qreal contentX, qreal width, bool dragging = false);
    // Fetches the page's backdrop and prepares its background (the page came on screen).
    Q_INVOKABLE void loadBackground(int index);
    // Opens the page's item through the navigator; nothing for a page that is no media item.
    Q_INVOKABLE void open(int index);

Q_SIGNALS:
    void mediasChanged();
    void selectedIndexChanged();
    void pageOffsetChanged();
    void shownChanged();
    void themeChanged();
    void navigatorChanged();
    void tickingChanged();
    // The view moves, animated, to the page.
    void scrollRequested(int index);

private:
    struct Background
    {
        QUrl image;
        QColor color;
    };

    void updateTicking(bool restart);
    bool allowsUpdates() const;
    void fetchColor(const QUrl& url);
    void colorReady(const QUrl& url, quint64 generation, std::optional<QColor> color);
    void prepareBackground(int index, const QUrl& url, const QColor& color);
    void applyBackground(const Background& background);
    void restoreCachedBackground(int index);
    QNetworkAccessManager* network();

    QVariant mediasValue_;
    QList<CarouselItem> items_;
    // Bumped when the items are replaced: a backdrop fetched for the old pages is not theirs.
    quint64 generation_ = 0;
    int selectedIndex_ = 0;
    qreal pageOffset_ = 0;
    // The page an advance is moving to: until the scroll gets there it keeps its index.
    std::optional<int> advanceTarget_;
    bool shown_ = false;
    QPointer<AppTheme> theme_;
    QPointer<QObject> navigator_;
    std::unique_ptr<CarouselTicker> ticker_;
    QPointer<QNetworkAccessManager> network_;
    QNetworkAccessManager* ownNetwork_ = nullptr;

    // The prepared background of each page, emptied when the items change, so returning to a
    // page restores its tint at once.
    QHash<int, Background> backgroundCache_;
    // Average colours by backdrop address: a page seen again costs no fetch and no pixels.
    QHash<QUrl, QColor> colorCache_;
    // Fetches under way, with the pages that wait for each.
    QHash<QUrl, QSet<int>> fetching_;
};

} // namespace orvane
