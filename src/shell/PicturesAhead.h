#pragma once

#include <QList>
#include <QQmlComponent>
#include <QSize>
#include <QString>

#include <memory>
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
// The loader decodes on one thread, in the order it is asked, and an item hears that its
// picture is in only when the GUI thread next runs its events: a picture asked for while a
// page is made comes a frame after the page's first at best, behind everything the page asked
// for before it. Asked for ahead, it is decoded while the window starts, and an item that asks
// later for the same address at the same size takes it from the picture cache at once. Each
// picture is held for as long as this object lives.
class PicturesAhead final
{
public:
    explicit PicturesAhead(QQmlEngine& engine);
    ~PicturesAhead();

    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // Only http(s) addresses with a size are asked for, as the cards' pictures do.
    void ask(const AheadPicture& picture);
    qsizetype count() const { return qsizetype(pictures_.size()); }
    // Of those, the pictures in (decoded, or given up on).
    qsizetype arrived() const;

private:
    QQmlComponent component_;
    std::vector<std::unique_ptr<QObject>> pictures_;
};

} // namespace orvane
