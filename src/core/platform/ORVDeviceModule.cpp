/*
 * Gathers facts about the program from Qt's application object and the build constants, and facts
 * about the machine from QSysInfo and uname. A fact that can't be found comes back as nullopt or
 * as a fallback value, not as an error. The device id is the one value with state: the first
 * request stores it in the preferences, and later requests read it back.
 */
#include "core/platform/ORVDeviceModule.h"

#include "core/storage/UserDefaults.h"
#include "orvane/BuildInfo.h"

#include <QGuiApplication>
#include <QMutex>
#include <QSysInfo>
#include <QUuid>

#include <sys/utsname.h>

namespace orvane {

std::optional<QString> ORVDeviceModule::getAppName()
{
    QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> ORVDeviceModule::getBundleId()
{
    const QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QString ORVDeviceModule::getAppVersion()
{
    return QString::fromLatin1(buildinfo::version);
}

QString ORVDeviceModule::getBuildNumber()
{
    return QString::fromLatin1(buildinfo::buildNumber);
}

QString ORVDeviceModule::getBuildId()
{
    return QStringLiteral("unknown");
}

qint64 ORVDeviceModule::getDeviceType()
{
    return 2;
}

QString ORVDeviceModule::getSystemName()
{
    const QString product = QSysInfo::productType();
    // QSysInfo answers "unknown" when it can't identify the distribution; the kernel type, such as
    // "linux", then stands in.
    return product == u"unknown" ? QSysInfo::kernelType() : product;
}

QString ORVDeviceModule::getSystemVersion()
{
    const QString version = QSysInfo::productVersion();
    // Tested separately from the name, so a distribution without a version is paired with the
    // kernel's version.
    return version == u"unknown" ? QSysInfo::kernelVersion() : version;
}

QString ORVDeviceModule::getDeviceName()
{
    return QSysInfo::machineHostName();
}

QString ORVDeviceModule::getDeviceModel()
{
    utsname system{};
    if (uname(&system) != 0)
        return QSysInfo::currentCpuArchitecture();
    return QString::fromUtf8(system.machine);
}

QString ORVDeviceModule::getDeviceId()
{
    return getDeviceId(UserDefaults::standard());
}

QString ORVDeviceModule::getDeviceId(UserDefaults& preferences)
{
    // Two first calls at once must not make two ids.
    static QMutex mutex;
    // Held from the lookup through the write, so a waiting second caller finds the first caller's
    // id.
    QMutexLocker lock(&mutex);
    const QString key = QString::fromLatin1(deviceIdKey);
    // A stored but empty id counts as missing and is replaced.
    if (const std::optional<QString> stored = preferences.string(key); stored && !stored->isEmpty())
        return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    preferences.setValue(key, id);
    return id;
}

QString ORVDeviceModule::getSourceId()
{
    return QString::fromLatin1(buildinfo::revision);
}

QString ORVDeviceModule::getSourceShortId()
{
    return getSourceId().left(7);
}

} // namespace orvane
