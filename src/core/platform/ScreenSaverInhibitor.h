#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

// Keeps the desktop from blanking the screen through the org.freedesktop.ScreenSaver
// service. Calls are asynchronous, so a slow or missing service never stalls the caller;
// when the bus or the service is missing this is logged once and playback carries on.
// Lives on the GUI thread.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // Holds at most one inhibition: a second call while one is held or asked for does
    // nothing.
    void inhibit(const QString& application, const QString& reason);
    // Ends the held inhibition, or the one still being granted once it arrives.
    void uninhibit();

    // Whether an inhibition has been granted and is held.
    bool isHeld() const { return cookie_.has_value(); }

private:
    void reportUnavailable(const QString& why);

    QDBusConnection bus_;
    bool wanted_ = false;
    bool pending_ = false;
    bool reported_ = false;
    std::optional<uint> cookie_;
};

} // namespace orvane
