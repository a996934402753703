#pragma once

#include "server/ServerReachability.h"
#include "shell/QmlShared.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// Whether the media server answers, as a QML singleton of Orvane.Shell: the root page tells
// the viewer when it stops answering and the account page marks the current site.
struct ServerReachabilityForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::ServerReachability)
    QML_NAMED_ELEMENT(ServerReachability)
    QML_SINGLETON

public:
    static ServerReachability* create(QQmlEngine*, QJSEngine*)
    {
        return qmlShared(ServerReachability::shared());
    }
};

} // namespace orvane
