#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The shared text sizes, in pixels of the 1920×1080 stage.
class FontSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int largeTitle READ largeTitleSize CONSTANT)
    Q_PROPERTY(int title READ titleSize CONSTANT)
    Q_PROPERTY(int headline READ headlineSize CONSTANT)
    Q_PROPERTY(int body READ bodySize CONSTANT)
    Q_PROPERTY(int callout READ calloutSize CONSTANT)
    Q_PROPERTY(int caption READ captionSize CONSTANT)

public:
    using QObject::QObject;

    static constexpr int largeTitle = 56; // the hero carousel's title
    static constexpr int title = 28;      // cards, rows, sections, settings entries
    static constexpr int headline = 26;   // the theme font's default size
    static constexpr int body = 22;
    static constexpr int callout = 20;
    static constexpr int caption = 18;

    int largeTitleSize() const { return largeTitle; }
    int titleSize() const { return title; }
    int headlineSize() const { return headline; }
    int bodySize() const { return body; }
    int calloutSize() const { return callout; }
    int captionSize() const { return caption; }
};

} // namespace orvane
