#include "core/platform/Application.h"

#include "core/platform/Log.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvane {

Application& Application::shared()
{
    static Application instance;
    return instance;
}

void Application::open(const QString& url) const
{
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid())
        return;
    const QString scheme = target.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"mailto") {
        ORV_LOG(QStringLiteral("open(_:)"),
                QStringLiteral("refused to open a URL with the scheme \"%1\"").arg(scheme));
        return;
    }
    QDesktopServices::openUrl(target);
}

} // namespace orvane
