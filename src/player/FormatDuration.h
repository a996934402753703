#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The control bars' time text: "HH:MM:SS" of the whole seconds cut toward zero, hours not
// wrapped, each number keeping the sign of a negative time; "--:--:--" for a time that is
// not finite or does not fit 64 bits.
QString formatDuration(double seconds);

// The television transport panel's time text: "M:SS" below an hour, "H:MM:SS" from one
// hour on; "--:--:--" for a time that is not finite or does not fit 64 bits.
QString formatTVTime(double seconds);

// Both texts for QML.
class DurationText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString format(double seconds) { return formatDuration(seconds); }
    Q_INVOKABLE static QString tv(double seconds) { return formatTVTime(seconds); }
};

} // namespace orvane
