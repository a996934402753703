#pragma once

#include "model/ORVXMediaModel.h"
#include "pages/SortKeys.h"
#include "pages/SortType.h"
#include "shell/AlbumPageArgs.h"
#include "shell/MediaListModel.h"
#include "shell/Navigator.h"
#include "shell/RouterHolder.h"
#include "shell/ViewStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

// The state and the actions of the album page: the items of a library or collection through
// the store's per-site album cache, or the films and series of a person through a query, in
// the order the viewer chose. GUI thread only; keys and sorting run on the thread pool.
//
// A cached album shows at once and is then brought up to date in the background; an empty or
// failed answer to that (or to Refresh) keeps what is shown, as the server answers an empty
// list when its request fails.
class AlbumPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::AlbumPageArgs args READ args WRITE setArgs NOTIFY argsChanged)
    Q_PROPERTY(orvane::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    // Nothing means the shared store.
    Q_PROPERTY(orvane::ViewStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(orvane::MediaListModel* items READ items CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(QString currentSortType READ currentSortTypeText NOTIFY currentSortTypeChanged)
    // The three menu rows: "symbol", "labelKey" and "arrow" (empty off the current row).
    Q_PROPERTY(QVariantList sortRows READ sortRows NOTIFY currentSortTypeChanged)
    Q_PROPERTY(bool showsScrollBar READ showsScrollBar CONSTANT)
    Q_PROPERTY(QString listNotice READ listNotice NOTIFY listNoticeChanged)

public:
    explicit AlbumPageState(QObject* parent = nullptr);
    ~AlbumPageState() override;

    const AlbumPageArgs& args() const { return args_; }
    void setArgs(const AlbumPageArgs& args);
    Navigator* navigator() const { return navigator_.data(); }
    void setNavigator(Navigator* navigator);
    ViewStore* store() const { return store_.data(); }
    void setStore(ViewStore* store);

    MediaListModel* items() { return &items_; }
    // The list as loaded, before sorting.
    const QList<ORVXMediaModel>& allItems() const { return allItems_; }
    bool isLoading() const { return isLoading_; }
    // The album's title, else the person's name, else "Trending Today"; never translated.
    QString title() const;
    SortType currentSortType() const { return sortType_; }
    QString currentSortTypeText() const { return sorttype::rawValue(sortType_); }
    QVariantList sortRows() const;
    bool showsScrollBar() const;
    // Why the server's list of the album is not whole (cut at the client's cap, or a page
    // missing); empty when it is.
    const QString& listNotice() const { return listNotice_; }

    // Loads the list and shows it sorted. `refresh` bypasses the album cache.
    QCoro::Task<> loadItems(bool refresh);
    // The appearance task: loads while nothing is loaded, so coming back keeps the grid.
    QCoro::Task<> loadIfEmpty();
    // The order switch of a menu row, then the grid in the new order.
    QCoro::Task<> selectSort(SortType primary, SortType reverse);

    Q_INVOKABLE void appeared() { loadIfEmpty(); }
    Q_INVOKABLE void refreshPressed() { loadItems(true); }
    Q_INVOKABLE void chooseSortRow(int row);
    // Pushes the item's media page with the transition source "media-" + its id.
    Q_INVOKABLE void open(int row);
    // Where the item with that id sits in the grid now; -1 when it is gone.
    Q_INVOKABLE int rowOf(const QString& id) const;
    // The notice has been shown long enough.
    Q_INVOKABLE void clearListNotice() { setListNotice(QString()); }

Q_SIGNALS:
    void argsChanged();
    void navigatorChanged();
    void storeChanged();
    void isLoadingChanged();
    void currentSortTypeChanged();
    void listNoticeChanged();

private:
    ViewStore& viewStore() const;
    void setIsLoading(bool loading);
    void setListNotice(const QString& notice);
    void setAllItems(QList<ORVXMediaModel> items);
    // Sorts the loaded list on the pool and shows it; of several runs the newest wins.
    QCoro::Task<> applySort();

    AlbumPageArgs args_;
    QPointer<Navigator> navigator_;
    QPointer<ViewStore> store_;
    MediaListModel items_;
    QList<ORVXMediaModel> allItems_;
    // The keys of allItems_, once a sort computed them; null after a new list.
    std::shared_ptr<const SortKeys> keys_;
    quint64 listGeneration_ = 0;
    quint64 sortGeneration_ = 0;
    SortType sortType_ = SortType::name;
    bool isLoading_ = true;
    bool appearanceLoadOut_ = false;
    QString listNotice_;
    // The namespace of this page's card transitions.
    const QString ns_;
};

} // namespace orvane
