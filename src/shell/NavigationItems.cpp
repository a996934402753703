/*
 * Builds a fresh list of maps from the navigation item table on each call, keeping the table's
 * order; the two keys are the names QML reads.
 */
#include "shell/NavigationItems.h"

#include "shell/NavigationItem.h"

namespace orvane {

QVariantList NavigationItems::allCases()
{
    QVariantList cases;
    for (NavigationItem item : navigationitem::allCases())
        cases.append(QVariantMap{{QStringLiteral("rawValue"), navigationitem::rawValue(item)},
                                 {QStringLiteral("icon"), navigationitem::icon(item)}});
    return cases;
}

} // namespace orvane

#include "moc_NavigationItems.cpp"
