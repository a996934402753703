#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The size a server's picture is decoded at: the size it is shown at, in device pixels,
// shrunk (keeping its shape) to fit the box its address asked the server to keep the picture
// within (`maxWidth` and `maxHeight` in the query). The server sends nothing larger, so
// decoding beyond that box only enlarges the picture on the CPU into a copy and a texture
// several times its size, which the scene graph enlarges just as well when drawing it.
// A side of 0 (follow the picture's own shape) stays 0.
QSize pictureDecodeSize(const QString& address, qreal width, qreal height, qreal devicePixelRatio);

class PictureSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QSize decodeSize(const QString& address, qreal width, qreal height,
                                 qreal devicePixelRatio) const
    {
        return pictureDecodeSize(address, width, height, devicePixelRatio);
    }
};

} // namespace orvane
