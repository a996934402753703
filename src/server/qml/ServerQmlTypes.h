#pragma once

#include "server/LoginManager.h"

#include <QJSEngine>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The shared login manager, as the environment object the sign-in form is given.
struct LoginManagerForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::LoginManager)
    QML_NAMED_ELEMENT(LoginManager)
    QML_SINGLETON

public:
    static LoginManager* create(QQmlEngine*, QJSEngine*)
    {
        LoginManager& shared = LoginManager::shared();
        QJSEngine::setObjectOwnership(&shared, QJSEngine::CppOwnership);
        return &shared;
    }
};

// The server software a form chooses, as QML names it. The values are ServerType's, in its
// order, so they pass to LoginManager::startLogin() unchanged.
class ServerTypeForQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ServerType)
    QML_UNCREATABLE("ServerType only names the server software.")

public:
    enum Value
    {
        Emby = int(ServerType::emby),
        Jellyfin = int(ServerType::jellyfin),
    };
    Q_ENUM(Value)
};

} // namespace orvane
