#pragma once

// The pieces every server image address is made of. The servers send only ids and image
// tags; the client composes the addresses itself, the same way for items, persons,
// libraries and user pictures.

#include "model/TextArena.h"
#include "settings/SettingsTypes.h"

#include <QString>
#include <QStringView>

namespace orvane::serverimage {

// The path prefix of a server kind: Emby serves everything below "emby", Jellyfin at the root.
inline const QString kEmbyPrefix = QStringLiteral("emby");

// The address every path of a server kind goes below, without a final "/": the server
// address less one final "/", then "/<prefix>" unless the address's path already ends with
// that segment (in any letter case). A viewer may type an Emby server with its "/emby" and
// a reverse proxy may put a server below a path of its own; both are kept as they are.
QString root(const QString& url, const QString& prefix);

// The size and quality query of artwork for the viewer's picture-quality choice.
QString qualityQuery(PictureQuality quality);
// The same for the choice stored now.
QString currentQualityQuery();

// What every item and person picture address below one server shares, worked out once for a
// page of records rather than for each picture: "<server>/<prefix>/Items/" and the artwork
// query of the picture-quality setting read when it is made. The addresses of the page are
// made in its `texts`, a few blocks for thousands of addresses.
struct ItemAddresses
{
    ItemAddresses(const QString& url, const QString& prefix);

    QString items;
    // What follows the index in the address of one of the backdrops: "?<query>&tag=".
    QString indexedBackdrop;
    // What follows an owner's id in the address of each picture kind, up to its tag:
    // "/Images/<kind>?<query>&tag=". Made once as UTF-16, an address is a few plain copies
    // instead of widening the same fixed parts for each of a page's many thousand pictures.
    QString primary;
    QString logo;
    QString thumb;
    QString backdrop;
    // The same as `primary` for people, at the size a cast card shows.
    QString personPrimary;
    TextArena texts;
};

// What follows a person's id in the address of its picture, up to the tag (see
// ItemAddresses::personPrimary).
QString personPicturePath();

// A server value (an id or an image tag) made safe to stand as one path segment or one
// query value. Server ids and tags never need escaping; a value that would add a path
// level, a query or a fragment is escaped instead of changing the address.
QString component(const QString& value);

// component() for an address built in one expression: a view of the value itself when it needs
// no escaping, as every server id and tag, so that a page's hundreds of thousands of them are not
// copied (and counted) once more on their way into an address. Lives no longer than `value`.
class Component
{
public:
    explicit Component(const QString& value);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    QStringView view() const { return view_; }

private:
    QString escaped_;
    QStringView view_;
};

} // namespace orvane::serverimage
