#pragma once

#include "components/CarouselTicker.h"
#include "model/ORVXMediaModel.h"
#include "support/QuickItems.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QQuickItem>
#include <QVariant>

#include <cstdlib>
#include <memory>

namespace orvane::test {

// A carousel tick fired by hand, recording how often it was (re)started.
class ManualTicker final : public CarouselTicker
{
public:
    void start(std::chrono::milliseconds period) override
    {
        ++starts;
        lastPeriod = period;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire() { Q_EMIT ticked(); }

    int starts = 0;
    std::chrono::milliseconds lastPeriod{0};
    bool active = false;
};

// Installs a manual ticker on a carousel and keeps a pointer to it.
template <class Controller>
ManualTicker* useManualTicker(Controller& controller)
{
    auto ticker = std::make_unique<ManualTicker>();
    ManualTicker* raw = ticker.get();
    controller.setTicker(std::move(ticker));
    return raw;
}

// Stands in for a tab's navigator: keeps what it was asked to open.
class RecordingNavigator : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void navigate(const QVariant& route) { routes.append(route); }
    Q_INVOKABLE void back() {}

    QVariantList routes;
};

// Counts the requests made through it: the carousel's own backdrop fetches.
class CountingNetwork : public QNetworkAccessManager
{
public:
    int requests = 0;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override
    {
        ++requests;
        return QNetworkAccessManager::createRequest(operation, request, body);
    }
};

inline QByteArray solidJpeg(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// Within a JPEG's rounding of each other.
inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline ORVXMediaModel carouselMedia(const QString& id, const QString& backdrop = {}, const QString& type = {})
{
    ORVXMediaModel media;
    media.id = id;
    media.title = id;
    if (!type.isEmpty())
        media.type = type;
    media.image = std::make_shared<ORVXImageModel>();
    if (!backdrop.isEmpty())
        media.image->backdrop = backdrop;
    return media;
}

} // namespace orvane::test
