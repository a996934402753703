#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <vector>

class QQmlEngine;

namespace orvane {

// A picture to ask for ahead: its address and the size it will be decoded at (device pixels;
// a side of 0 follows the picture's shape), as the item that shows it will ask for it.
struct AheadPicture
{
    QString address;
    QSize decodeSize;

    friend bool operator==(const AheadPicture&, const AheadPicture&) = default;
};

// Asks the window's picture loader for pictures before the items that show them are made.
// The loader decodes on one thread, and an item hears that its picture is in only when the GUI
// thread next runs its events: a picture asked for while a page is made comes a frame after
// the page's first at best. Asked for ahead, it is decoded while the window starts, and an
// item that asks later for the same address at the same size takes it from the picture cache
// at once. The pictures are held for as long as this object lives, or until the engine goes
// (they are its objects: they go with it).
class PicturesAhead final
{
public:
    // Only http(s) addresses with a size are asked for, as the cards' pictures do.
    PicturesAhead(QQmlEngine& engine, const QList<AheadPicture>& pictures);
    ~PicturesAhead();

    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // The pictures held.
    qsizetype count() const;
    // Of those, the pictures in (decoded, or given up on).
    qsizetype arrived() const;

private:
    std::vector<QPointer<QObject>> pictures_;
};

} // namespace orvane
