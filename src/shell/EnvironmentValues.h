#pragma once

#include "shell/ORVXDeviceType.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The layout facts handed down to every page: the kind of device laid out for and the
// height of the title bar, which the main window sets and pages read for their top
// margins. GUI thread only.
class EnvironmentValues : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Never below 40: a lower height reads as 40.
    Q_PROPERTY(qreal titleBarHeight READ titleBarHeight WRITE setTitleBarHeight NOTIFY titleBarHeightChanged)

public:
    static constexpr qreal minimumTitleBarHeight = 40;

    static EnvironmentValues& shared();
    static EnvironmentValues* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Takes a parent (null for none) so that QML asks create() for the shared instance.
    explicit EnvironmentValues(QObject* parent);

    // Nothing sets another kind, so every reader gets the TV.
    ORVXDeviceType deviceType() const { return deviceType_; }
    void setDeviceType(ORVXDeviceType type) { deviceType_ = type; }

    qreal titleBarHeight() const;
    void setTitleBarHeight(qreal height);

Q_SIGNALS:
    void titleBarHeightChanged();

private:
    ORVXDeviceType deviceType_ = ORVXDeviceType::tv;
    qreal titleBarHeight_ = 0;
};

} // namespace orvane
