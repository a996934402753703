/*
 * Takes a snapshot of the build's identity and makes the display and mail texts from it.
 */
#include "settings-pages/VersionFacts.h"

#include "core/platform/ORVDeviceModule.h"

#include <QCoreApplication>

namespace orvane {

VersionFacts VersionFacts::current()
{
    // The order must match the fields version, build and sourceId: all are strings, so a swap
    // could go unnoticed.
    return {ORVDeviceModule::getAppVersion(), ORVDeviceModule::getBuildNumber(),
            ORVDeviceModule::getSourceShortId()};
}

QString VersionFacts::listLine() const
{
    return QStringLiteral("Orvane ") + version + QLatin1Char('(') + sourceId + QLatin1Char(')');
}

QString VersionFacts::aboutText() const
{
    // The arg() with several values replaces the markers in one pass, so a "%" sequence inside a
    // value is not expanded again.
    return QCoreApplication::translate("Orvane", "Version %1(%2)\n%3").arg(version, build, sourceId);
}

QString VersionFacts::mailVersion() const
{
    return QStringLiteral("Version ") + version + QLatin1Char('(') + build + QLatin1Char(')') + sourceId;
}

QString feedbackMailLink(const QString& address, const VersionFacts& facts)
{
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=Feedback[") + facts.mailVersion() +
           QLatin1Char(']');
}

} // namespace orvane
