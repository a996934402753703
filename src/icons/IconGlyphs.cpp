/*
 * Looks up glyphs for QML and builds the image addresses that the provider, installed when the
 * singleton is created, takes apart again.
 */
#include "icons/IconGlyphs.h"

#include "icons/IconImageProvider.h"
#include "icons/Icons.h"

#include <QQmlEngine>
#include <QUrl>

namespace orvane {

IconGlyphs::IconGlyphs(QObject* parent)
    : QObject(parent)
{}

IconGlyphs* IconGlyphs::create(QQmlEngine* engine, QJSEngine*)
{
    // Installing is repeatable: an engine that has the provider keeps it.
    if (engine)
        IconImageProvider::install(*engine);
    // One per engine, owned by it.
    return new IconGlyphs(nullptr);
}

QVariant IconGlyphs::glyph(const QString& name) const
{
    const std::optional<QString> found = Icons::named(name);
    return found ? QVariant(*found) : QVariant();
}

QString IconGlyphs::imageSource(const QString& glyph, qreal fontSize, const QString& color) const
{
    const auto segment = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // The segment order must match requestImage(). Encoding turns a "#" or "/" inside a segment
    // into an escape, so neither can start a fragment or add a segment, and the single arg() call
    // leaves those escapes alone.
    return QStringLiteral("image://%1/%2/%3/%4")
        .arg(QLatin1String(IconImageProvider::providerId), QString::number(fontSize),
             color.isEmpty() ? QStringLiteral("default") : segment(color), segment(glyph));
}

} // namespace orvane
