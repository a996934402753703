#pragma once

#include "shell/MediaItem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class MediaListModel;

// What the history page's QML asks of C++: the store's history load, playing a row's item,
// and where an item is in the list after a reload.
class HistoryPageSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Loads the history again through the shared store; returns at once.
    Q_INVOKABLE static void reload();
    // Plays the item's record through the shared media launcher, which takes records only.
    Q_INVOKABLE static void play(const orvane::MediaItem& item);
    // The row of the first item with that id; -1 for an empty id or one not in the list.
    Q_INVOKABLE static int rowOf(orvane::MediaListModel* list, const QString& id);
};

} // namespace orvane
