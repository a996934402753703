#pragma once

#include <QString>
#include <QUuid>

namespace orvane {

// One row of the settings category list: its icon image name, its title and the detail
// page it opens. Identified by its id alone; rows are never compared.
struct SettingSidebarItem
{
    SettingSidebarItem(QString icon, QString title, QString path)
        : icon(std::move(icon))
        , title(std::move(title))
        , path(std::move(path))
    {}

    QUuid id = QUuid::createUuid();
    QString icon;
    QString title;
    QString path;
};

} // namespace orvane
