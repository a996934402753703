#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The colour and image of a page backdrop. The image is an image URL: the backdrop the app
// ships, or an http(s) artwork address. GUI thread only.
class PageBackground : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor NOTIFY bgColorChanged)
    Q_PROPERTY(QUrl bgImage READ bgImage WRITE setBgImage NOTIFY bgImageChanged)

public:
    // The backdrop shipped with the app ("common/background", among the interface's pictures).
    static QUrl defaultImage();

    explicit PageBackground(QObject* parent = nullptr);

    QColor bgColor() const { return bgColor_; }
    void setBgColor(const QColor& color);
    QUrl bgImage() const { return bgImage_; }
    void setBgImage(const QUrl& image);

Q_SIGNALS:
    void bgColorChanged();
    void bgImageChanged();

private:
    QColor bgColor_ = Qt::transparent;
    QUrl bgImage_ = defaultImage();
};

} // namespace orvane
