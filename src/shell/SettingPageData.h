#pragma once

#include <QObject>

namespace orvane {

// The settings page's data; it has no fields yet.
class SettingPageData : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};

} // namespace orvane
