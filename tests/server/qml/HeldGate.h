#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

namespace orvane::test {

// Holds sign-in attempts at the login manager's pause until the test opens it, so the form
// can be seen mid-attempt.
class HeldGate : public QObject
{
    Q_OBJECT

public:
    bool held = false;

    QCoro::Task<> pass()
    {
        if (held)
            co_await qCoro(this, &HeldGate::opened);
    }

    void open()
    {
        held = false;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();
};

} // namespace orvane::test
