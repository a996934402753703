/*
 * Creates one picture item per usable address, which starts its loading, and keeps weak pointers
 * to the items. The engine is their parent, so whichever goes first, engine or this object,
 * deletes them.
 */
#include "shell/PicturesAhead.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

namespace {

bool remote(const QUrl& address)
{
    return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
}

} // namespace

PicturesAhead::PicturesAhead(QQmlEngine& engine, const QList<AheadPicture>& pictures)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Shell/PictureAhead.qml")));
    // Without the component nothing is held, and both counts stay 0.
    if (!component.isReady())
        return;
    for (const AheadPicture& picture : pictures) {
        const QUrl address(picture.address);
        // One positive side is enough: 300 by 0 is asked for, 0 by 0 is skipped.
        if (!remote(address) || (picture.decodeSize.width() <= 0 && picture.decodeSize.height() <= 0))
            continue;
        // Both are given before the image is complete, and it asks for its picture only then:
        // once, at that size.
        QObject* image = component.createWithInitialProperties(QVariantMap{
            {QStringLiteral("sourceSize"), picture.decodeSize}, {QStringLiteral("source"), address}});
        if (!image)
            continue;
        QQmlEngine::setObjectOwnership(image, QQmlEngine::CppOwnership);
        image->setParent(&engine);
        pictures_.emplace_back(image);
    }
}

PicturesAhead::~PicturesAhead()
{
    // Pictures that went with the engine read as null here, and deleting null does nothing.
    for (const QPointer<QObject>& image : pictures_)
        delete image.data();
}

qsizetype PicturesAhead::count() const
{
    return std::count_if(pictures_.cbegin(), pictures_.cend(),
                         [](const QPointer<QObject>& image) { return !image.isNull(); });
}

qsizetype PicturesAhead::arrived() const
{
    // Image.Ready and Image.Error.
    return std::count_if(pictures_.cbegin(), pictures_.cend(), [](const QPointer<QObject>& image) {
        // A picture already deleted counts as status 0, not arrived, so this never exceeds
        // count().
        const int status = image ? image->property("status").toInt() : 0;
        return status == 1 || status == 3;
    });
}

} // namespace orvane
