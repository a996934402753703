/*
 * Keeps the product's links and notices, filled from constants compiled into the program, and
 * opens addresses through the desktop. open() and opens() encode an address the same way, so a
 * page that asks first gets an answer about the very text that would be opened.
 */
#include "settings-pages/ProductInfo.h"

#include "core/platform/Application.h"
#include "core/platform/Log.h"
#include "orvane/ProductLinks.h"
#include "shell/QmlShared.h"

#include <QUrl>

namespace orvane {

ProductLinks ProductLinks::built()
{
    namespace values = productlinks;
    const auto text = [](const char* value) { return QString::fromUtf8(value); };
    // Filled by position, in the order the fields of ProductLinks are declared. They are all
    // QString, so two swapped entries would still compile.
    return {text(values::releaseNotes),   text(values::website),      text(values::repository),
            text(values::readme),         text(values::privacy),      text(values::review),
            text(values::filingRegister), text(values::feedbackMail), text(values::phone),
            text(values::rightsHolder),   text(values::rightsYears)};
}

ProductInfo& ProductInfo::shared()
{
    static ProductInfo instance(ProductLinks::built());
    return instance;
}

ProductInfo* ProductInfo::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

ProductInfo::ProductInfo(ProductLinks links, QObject* parent)
    : QObject(parent)
    , links_(std::move(links))
{}

void ProductInfo::setLinks(ProductLinks links)
{
    links_ = std::move(links);
    // One signal serves all the link properties, and it is sent even if the new links equal the
    // old.
    Q_EMIT linksChanged();
}

QString ProductInfo::rightsNotice() const
{
    if (links_.rightsHolder.isEmpty())
        return {};
    // The blank belongs to the years, so a holder "Example" gives "© 2020 Example" with years and
    // "© Example" without.
    const QString years = links_.rightsYears.isEmpty() ? QString() : links_.rightsYears + QLatin1Char(' ');
    return QStringLiteral("© ") + years + links_.rightsHolder;
}

bool ProductInfo::opens(const QString& address) const
{
    // As open() hands it on: encoded.
    const QString encoded = QUrl(address, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    // An address QUrl cannot parse encodes to an empty text; the raw address is then used instead.
    return Application::opens(encoded.isEmpty() ? address : encoded);
}

void ProductInfo::open(const QString& address) const
{
    if (address.isEmpty()) {
        ORV_LOG(QStringLiteral("open(_:)"), QStringLiteral("no address is set for this link in this build"));
        return;
    }
    // Mail subjects carry blanks and brackets; the desktop takes only an encoded address.
    const QString encoded = QUrl(address, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    Application::shared().open(encoded.isEmpty() ? address : encoded);
}

} // namespace orvane

#include "moc_ProductInfo.cpp"
