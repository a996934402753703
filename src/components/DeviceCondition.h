#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// True when `set` holds every device class of `current`; an empty set never applies.
constexpr bool appliesOn(qint64 set, qint64 current)
{
    return set != 0 && (set & current) == current;
}

// The device classes for QML, with the predicate. Device sets are bit sets
// over the classes' raw values; this program always runs as the TV. A stand-in for the
// device options until the shell declares them.
class DeviceCondition : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qint64 phone READ phoneClass CONSTANT)
    Q_PROPERTY(qint64 pad READ padClass CONSTANT)
    Q_PROPERTY(qint64 mac READ macClass CONSTANT)
    Q_PROPERTY(qint64 tv READ tvClass CONSTANT)
    Q_PROPERTY(qint64 current READ currentClass CONSTANT)

public:
    using QObject::QObject;

    static constexpr qint64 phone = 2;
    static constexpr qint64 pad = 4;
    static constexpr qint64 mac = 8;
    static constexpr qint64 tv = 16;
    static constexpr qint64 current = tv;

    Q_INVOKABLE bool appliesOn(qint64 set, qint64 currentDevice) const
    {
        return orvane::appliesOn(set, currentDevice);
    }

    qint64 phoneClass() const { return phone; }
    qint64 padClass() const { return pad; }
    qint64 macClass() const { return mac; }
    qint64 tvClass() const { return tv; }
    qint64 currentClass() const { return current; }
};

} // namespace orvane
