#include "shell/PicturesAhead.h"

#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

PicturesAhead::PicturesAhead(QQmlEngine& engine)
    : component_(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Shell/PictureAhead.qml")))
{}

PicturesAhead::~PicturesAhead() = default;

void PicturesAhead::ask(const AheadPicture& picture)
{
    const QUrl address(picture.address);
    const bool remote =
        address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
    if (!remote || (picture.decodeSize.width() <= 0 && picture.decodeSize.height() <= 0) ||
        !component_.isReady())
        return;
    // Both are given before the image is complete, and it asks for its picture only then:
    // once, at that size.
    std::unique_ptr<QObject> image(component_.createWithInitialProperties(QVariantMap{
        {QStringLiteral("sourceSize"), picture.decodeSize}, {QStringLiteral("source"), address}}));
    if (!image)
        return;
    QQmlEngine::setObjectOwnership(image.get(), QQmlEngine::CppOwnership);
    pictures_.push_back(std::move(image));
}

qsizetype PicturesAhead::arrived() const
{
    // Image.Ready and Image.Error.
    return std::count_if(pictures_.cbegin(), pictures_.cend(), [](const std::unique_ptr<QObject>& image) {
        const int status = image->property("status").toInt();
        return status == 1 || status == 3;
    });
}

} // namespace orvane
