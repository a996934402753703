/*
 * Passes the shared UiLanguage on to QML without keeping a copy: chinese() asks it on each read,
 * and its forwarded change signal makes bindings read again.
 */
#include "shell/UiLanguageForQml.h"

#include "core/platform/UiLanguage.h"
#include "shell/QmlShared.h"

namespace orvane {

UiLanguageForQml::UiLanguageForQml()
{
    connect(&UiLanguage::shared(), &UiLanguage::changed, this, &UiLanguageForQml::changed);
}

UiLanguageForQml* UiLanguageForQml::create(QQmlEngine*, QJSEngine*)
{
    static UiLanguageForQml instance;
    return qmlShared(instance);
}

bool UiLanguageForQml::chinese() const
{
    return UiLanguage::shared().isChinese();
}

} // namespace orvane

#include "moc_UiLanguageForQml.cpp"
