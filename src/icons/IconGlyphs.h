#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The icon glyph table for QML, as the singleton Icons of Orvane.Icons. Creating it for an
// engine also gives that engine the "image://icon/…" provider.
class IconGlyphs : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON

public:
    // No default: QML must make it through create(), which installs the provider.
    explicit IconGlyphs(QObject* parent);

    static IconGlyphs* create(QQmlEngine* engine, QJSEngine*);

    // The one-character string of the glyph of that name; undefined for a name the mapping
    // lacks.
    Q_INVOKABLE QVariant glyph(const QString& name) const;
    // The image source that draws `glyph` at `fontSize` pixels, in `color` when one is given.
    Q_INVOKABLE QString imageSource(const QString& glyph, qreal fontSize,
                                    const QString& color = QString()) const;
};

} // namespace orvane
