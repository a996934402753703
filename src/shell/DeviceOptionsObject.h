#pragma once

#include "shell/DeviceOptions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The device options for QML: the members' raw values, combined with `|`, and the test
// that device-dependent items use for `active` or `visible`.
class DeviceOptionsObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DeviceOptions)
    QML_SINGLETON
    Q_PROPERTY(qint64 phone READ phone CONSTANT)
    Q_PROPERTY(qint64 pad READ pad CONSTANT)
    Q_PROPERTY(qint64 mac READ mac CONSTANT)
    Q_PROPERTY(qint64 tv READ tv CONSTANT)
    Q_PROPERTY(qint64 current READ current CONSTANT)

public:
    using QObject::QObject;

    qint64 phone() const { return DeviceOptions::phone.rawValue(); }
    qint64 pad() const { return DeviceOptions::pad.rawValue(); }
    qint64 mac() const { return DeviceOptions::mac.rawValue(); }
    qint64 tv() const { return DeviceOptions::tv.rawValue(); }
    qint64 current() const { return DeviceOptions::current.rawValue(); }

    Q_INVOKABLE bool contains(qint64 set, qint64 member) const
    {
        return DeviceOptions(set).contains(DeviceOptions(member));
    }
    // Whether a modifier given `set` applies on this device.
    Q_INVOKABLE bool appliesOn(qint64 set) const
    {
        return DeviceOptions(set).contains(DeviceOptions::current);
    }
};

} // namespace orvane
