#pragma once

#include "shell/MediaItem.h"
#include "shell/MediaListModel.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What the home page's QML asks of C++: how the recommendations split between the carousel
// and the side column, the column's width, the route values its cards push, and the reload
// of every page's data.
class HomePageSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The side column is 0.4 of the viewport less 100, and never narrower than 24.
    Q_INVOKABLE static double sideColumnWidth(double viewportWidth);
    // With fewer than three recommendations the large layout shows nothing; with exactly
    // three both the carousel and the column show all three; otherwise the column takes the
    // last three and the carousel the rest. Lists of MediaItem.
    Q_INVOKABLE static QVariantList carouselItems(orvane::MediaListModel* recommendations);
    Q_INVOKABLE static QVariantList columnItems(orvane::MediaListModel* recommendations);

    // A card of a library row: the item wrapped with its transition source "media-" + id
    // (nothing after the dash without an id) and the row's namespace.
    Q_INVOKABLE static QVariant mediaRoute(const orvane::MediaItem& item, const QString& ns);
    // The header button of a library row: the album page for the library (an
    // ORVXAlbumModel as a row's "album" role holds it).
    Q_INVOKABLE static QVariant albumRoute(const QVariant& album);
    // The header button held the remote a moment, or let it go: the library's stored list is
    // read ahead for its album page, or that read let go (the shared store's).
    Q_INVOKABLE static void readAlbumAhead(const QVariant& album);
    Q_INVOKABLE static void forgetAlbumReadAhead(const QVariant& album);

    // Loads home, favourites and history again; returns at once.
    Q_INVOKABLE static void refreshAllPageData();
};

} // namespace orvane
