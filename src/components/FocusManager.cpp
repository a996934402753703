/*
 * Holds the focus state in memory and announces its changes. Changes to the focused item go
 * through setCurrentFocusedItem(), which signals QML first and then posts the notification; the
 * context stack signals on its own, while the guides are a plain map without a signal. Nothing
 * here moves the focus itself.
 */
#include "components/FocusManager.h"

#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"

namespace orvane {

namespace {

// A list of texts as the log shows it: ["a", "b"].
QString listText(const QStringList& items)
{
    QStringList quoted;
    for (QString item : items) {
        // Backslashes are doubled first; the other way round, the ones added before quotes would
        // be doubled too. So a"b becomes a\"b.
        item.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
        quoted.append(u'"' + item + u'"');
    }
    return u'[' + quoted.join(QLatin1String(", ")) + u']';
}

} // namespace

FocusManager::FocusManager(QObject* parent)
    : QObject(parent)
{}

FocusManager& FocusManager::shared()
{
    static FocusManager instance(nullptr);
    return instance;
}

QVariant FocusManager::currentFocusedItemValue() const
{
    return currentFocusedItem_ ? QVariant(*currentFocusedItem_) : QVariant();
}

void FocusManager::setCurrentFocusedItem(const std::optional<QString>& identifier)
{
    // The value is stored before anything is emitted, so a handler that reads it back sees the new
    // item. The signal also comes when the value is unchanged.
    currentFocusedItem_ = identifier;
    Q_EMIT currentFocusedItemChanged();
    // Every assignment of an identifier is announced, the same one again included.
    if (identifier)
        NotificationCenter::defaultCenter().post(QStringLiteral("FocusDidChange"),
                                                 {{QStringLiteral("focusedItem"), *identifier}});
}

void FocusManager::updateFocus(const QString& identifier)
{
    ORV_LOG(QStringLiteral("updateFocus(to:)"), QStringLiteral("Focus updated to: ") + identifier);
    setCurrentFocusedItem(identifier);
}

void FocusManager::pushFocusContext(const QString& context)
{
    ORV_LOG(QStringLiteral("pushFocusContext(_:)"), QStringLiteral("Pushing focus context: ") + context);
    // The same context may be pushed twice; each push then needs its own pop.
    focusPath_.append(context);
    Q_EMIT focusPathChanged();
}

void FocusManager::popFocusContext()
{
    if (focusPath_.isEmpty())
        return;
    // Taken out before the signal, so handlers read the shortened path; the copy is kept for the
    // log line.
    const QString context = focusPath_.takeLast();
    Q_EMIT focusPathChanged();
    ORV_LOG(QStringLiteral("popFocusContext()"), QStringLiteral("Popped focus context: ") + context);
}

void FocusManager::clearFocusContext()
{
    ORV_LOG(QStringLiteral("clearFocusContext()"), QStringLiteral("Clearing focus context"));
    focusPath_.clear();
    Q_EMIT focusPathChanged();
    // Passing no identifier still signals QML but skips the notification. The registered guides
    // stay.
    setCurrentFocusedItem(std::nullopt);
}

void FocusManager::registerFocusGuide(const FocusGuideConfig& guide)
{
    ORV_LOG(QStringLiteral("registerFocusGuide(_:)"),
            QStringLiteral("Registering focus guide: ") + guide.identifier);
    // The key is the guide's `identifier`, not its `id`, so registering "menu" twice leaves just
    // the later guide.
    focusGuides_.insert_or_assign(guide.identifier, guide);
}

void FocusManager::removeFocusGuide(const QString& identifier)
{
    ORV_LOG(QStringLiteral("removeFocusGuide(identifier:)"),
            QStringLiteral("Removing focus guide: ") + identifier);
    // An identifier that was not registered is simply ignored.
    focusGuides_.erase(identifier);
}

QList<FocusGuideConfig> FocusManager::allFocusGuides() const
{
    QList<FocusGuideConfig> guides;
    // The map iterates in key order, which gives the list its order whatever the order of
    // registration.
    for (const auto& [identifier, guide] : focusGuides_)
        guides.append(guide);
    return guides;
}

void FocusManager::logFocusTree() const
{
    const QString function = QStringLiteral("logFocusTree()");
    QStringList identifiers;
    for (const auto& [identifier, guide] : focusGuides_)
        identifiers.append(identifier);
    ORV_LOG(function, QStringLiteral("=== Focus Tree ==="));
    // With no focused item the line ends in "none", unquoted like a real identifier, so an item
    // named "none" would look the same.
    ORV_LOG(function,
            QStringLiteral("Current focused item: ") + currentFocusedItem_.value_or(QStringLiteral("none")));
    ORV_LOG(function, QStringLiteral("Focus path: ") + listText(focusPath_));
    ORV_LOG(function, QStringLiteral("Registered focus guides: ") + listText(identifiers));
    ORV_LOG(function, QStringLiteral("=================="));
}

} // namespace orvane

#include "moc_FocusManager.cpp"

// Header-only UIFocusHeading, which FocusManager.h includes through FocusGuideConfig.h.
#include "moc_UIFocusHeading.cpp"
