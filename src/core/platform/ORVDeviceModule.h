#pragma once

#include <QString>

#include <optional>

namespace orvane {

class UserDefaults;

// Facts about the program and the machine it runs on. Safe to call from any thread.
class ORVDeviceModule
{
public:
    // The application's display name, else its name; nothing when neither is set.
    static std::optional<QString> getAppName();
    // The desktop application id; nothing when none is set.
    static std::optional<QString> getBundleId();
    static QString getAppVersion();
    static QString getBuildNumber();
    static QString getBuildId();
    // Always 2: the program runs with the TV layout on every machine.
    static qint64 getDeviceType();
    static QString getSystemName();
    static QString getSystemVersion();
    // The machine's host name.
    static QString getDeviceName();
    // The hardware model ("x86_64", "aarch64"), the same on every machine of one kind.
    static QString getDeviceModel();
    // A random id made on first use and kept in the preferences, so that servers tell
    // installations apart and see one installation as the same device across restarts.
    static QString getDeviceId();
    static QString getDeviceId(UserDefaults& preferences);
    // The full source revision of the build (40 hexadecimal digits) and its first seven.
    static QString getSourceId();
    static QString getSourceShortId();

    // Where getDeviceId() keeps the id.
    static constexpr char deviceIdKey[] = "app.device.id";
};

} // namespace orvane
