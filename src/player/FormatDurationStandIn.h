#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Stands in for the control layer's time text until that layer lands: "HH:MM:SS" of the
// whole seconds (hours not wrapped), "--:--:--" for a time that is not finite or does not
// fit 64 bits.
QString formatDuration(double seconds);

// formatDuration() for the bars.
class FormatDurationStandIn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString format(double seconds) { return formatDuration(seconds); }
};

} // namespace orvane
