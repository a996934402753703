/*
 * Holds a page's backdrop colour and image for QML bindings. Each setter stores the value before
 * it signals, so handlers read the new one; writing an equal value signals too.
 */
#include "shell/PageBackground.h"

namespace orvane {

QUrl PageBackground::defaultImage()
{
    return QUrl(QStringLiteral("qrc:/assets/common/background.svg"));
}

PageBackground::PageBackground(QObject* parent)
    : QObject(parent)
{}

void PageBackground::setBgColor(const QColor& color)
{
    bgColor_ = color;
    Q_EMIT bgColorChanged();
}

void PageBackground::setBgImage(const QUrl& image)
{
    bgImage_ = image;
    Q_EMIT bgImageChanged();
}

} // namespace orvane

#include "moc_PageBackground.cpp"
