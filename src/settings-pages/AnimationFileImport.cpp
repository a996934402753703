/*
 * Hands a picked file to the appearance settings for import, then stores the path that comes back,
 * and turns an import failure into text that QML can show.
 */
#include "settings-pages/AnimationFileImport.h"

#include "core/platform/Log.h"
#include "settings/AnimationImportError.h"
#include "settings/AppearancesSettings.h"
#include "shell/QmlShared.h"

namespace orvane {

AnimationFileImport::AnimationFileImport(AppearancesSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{}

AnimationFileImport& AnimationFileImport::shared()
{
    static AnimationFileImport instance(AppearancesSettings::shared());
    return instance;
}

AnimationFileImport* AnimationFileImport::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

QString AnimationFileImport::importFile(const QUrl& source)
{
    // Only AnimationImportError becomes an answer; another exception type would leave through the
    // caller.
    try {
        // The import is the setter's argument, so it runs first: when it throws, the setter is not
        // reached and the old path stays.
        settings_.setAnimationFilePath(settings_.importAnimation(source));
        return {};
    } catch (const AnimationImportError& error) {
        const QString reason = QString::fromStdString(error.what());
        ORV_LOG(QStringLiteral("importAnimation(from:)"), reason);
        return reason;
    }
}

} // namespace orvane

#include "moc_AnimationFileImport.cpp"
