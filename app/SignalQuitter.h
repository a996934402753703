#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace orvane {

// Turns SIGINT and SIGTERM into a clean QCoreApplication::quit(), so the app leaves
// with status 0 and its destructors (engines, the store) run.
class SignalQuitter : public QObject
{
    Q_OBJECT

public:
    explicit SignalQuitter(QObject* parent = nullptr);
    ~SignalQuitter() override;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orvane
