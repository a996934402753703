#pragma once

#include "model/ORVXMediaModel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::test {

using MediaList = QList<ORVXMediaModel>;

// The ids of a list's items in order, "?" for an item without one: what the list tests compare.
inline QStringList idsOf(const MediaList& list)
{
    QStringList ids;
    for (const ORVXMediaModel& item : list)
        ids.append(item.id.value_or(QStringLiteral("?")));
    return ids;
}

} // namespace orvane::test
