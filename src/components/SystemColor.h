#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The named colours the interface's components use (status, tints, badges), one value
// each, so a card and a message card mean the same green.
class SystemColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor yellow READ yellow CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor cyan READ cyan CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QColor brown READ brown CONSTANT)
    Q_PROPERTY(QColor gray READ gray CONSTANT)
    // What stands in for a translucent material: a fill of the interface's background
    // colour, not a blur (a full-screen blur costs every frame on boxes without a GPU).
    Q_PROPERTY(QColor material READ material CONSTANT)

public:
    using QObject::QObject;

    static QColor red() { return QColor(0xFF, 0x3B, 0x30); }
    static QColor orange() { return QColor(0xFF, 0x95, 0x00); }
    static QColor yellow() { return QColor(0xFF, 0xCC, 0x00); }
    static QColor green() { return QColor(0x34, 0xC7, 0x59); }
    static QColor cyan() { return QColor(0x32, 0xAD, 0xE6); }
    static QColor teal() { return QColor(0x30, 0xB0, 0xC7); }
    static QColor blue() { return QColor(0x00, 0x7A, 0xFF); }
    static QColor purple() { return QColor(0xAF, 0x52, 0xDE); }
    static QColor pink() { return QColor(0xFF, 0x2D, 0x55); }
    static QColor brown() { return QColor(0xA2, 0x84, 0x5E); }
    static QColor gray() { return QColor(0x8E, 0x8E, 0x93); }
    static QColor material() { return QColor(0x10, 0x14, 0x1C, 0x73); }

    // The colour with its alpha multiplied by `opacity`.
    Q_INVOKABLE static QColor withOpacity(QColor color, qreal opacity)
    {
        color.setAlphaF(float(color.alphaF() * opacity));
        return color;
    }
};

} // namespace orvane
