#pragma once

#include <QCoreApplication>

namespace orvane {

// A shown text of the live-TV screens, by its key in the app's string table.
inline QString iptvText(const char* key)
{
    return QCoreApplication::translate("Orvane", qUtf8Printable(QString::fromUtf8(key)));
}

// A category as shown: the grouping key of channels without a group ("未分类") in the
// interface's language, any other category as the playlist names it.
inline QString iptvCategoryTitle(const QString& category)
{
    return category == QStringLiteral("未分类") ? iptvText("未分类") : category;
}

} // namespace orvane
