#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Runs a function once after a delay, on the GUI thread, for transient views such as the
// heads-up display. Each call answers a ticket that cancels just that call. Tests give
// the views a clock of their own that they advance by hand.
class DismissalClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Calls `callback` after `seconds`; 0 when there is nothing to call.
    Q_INVOKABLE virtual int schedule(double seconds, const QJSValue& callback);
    Q_INVOKABLE virtual void cancel(int ticket);

protected:
    int nextTicket() { return ++lastTicket_; }

private:
    int lastTicket_ = 0;
    QHash<int, QObject*> pending_;
};

} // namespace orvane
