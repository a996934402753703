#pragma once

#include "shell/MediaItem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class MediaListModel;

// What the favourites and history pages' QML asks of C++. Both follow data the shared store
// fills and ask it to load again; the history page also plays a row's item and finds where
// an item is in its list after a reload.
class ListPageSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Load the favourites or the history again through the shared store; return at once.
    Q_INVOKABLE static void reloadStars();
    Q_INVOKABLE static void reloadHistory();
    // Plays the item's record through the shared media launcher, which takes records only.
    Q_INVOKABLE static void play(const orvane::MediaItem& item);
    // The row of the first item with that id; -1 for an empty id or one not in the list.
    Q_INVOKABLE static int rowOf(orvane::MediaListModel* list, const QString& id);
};

} // namespace orvane
