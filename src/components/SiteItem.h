#pragma once

#include "model/SiteModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// One configured site as a site card shows it: its texts, and the badge its type gets.
class SiteItem
{
    Q_GADGET
    QML_VALUE_TYPE(siteItem)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    // The name, or the address when the name is empty.
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    // A symbol-table name: a logo picture for Emby and Jellyfin, else a symbol.
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(bool iconIsAsset READ iconIsAsset CONSTANT)
    Q_PROPERTY(QColor tint READ tint CONSTANT)

public:
    SiteItem() = default;
    explicit SiteItem(const SiteModel& site);
    SiteItem(QString name, QString serverUrl, std::optional<SiteModel::SiteType> type);

    QString name() const { return name_; }
    QString serverUrl() const { return serverUrl_; }
    QString displayName() const;
    QString icon() const;
    bool iconIsAsset() const;
    QColor tint() const;

    bool operator==(const SiteItem&) const = default;

private:
    QString name_;
    QString serverUrl_;
    std::optional<SiteModel::SiteType> type_;
};

} // namespace orvane
