#pragma once

#include "core/storage/UserDefaults.h"
#include "peer/NetworkServerService.h"

#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The viewer's choice to take videos from other installations, kept in the preferences. While
// it is on the listener runs and is advertised; off withdraws the advertisement and closes
// every connection. A change made through any path switches the listener. GUI thread only.
class IncomingPeers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool acceptIncoming READ acceptIncoming WRITE setAcceptIncoming NOTIFY acceptIncomingChanged)
    // What asks the viewer before a connection's first video plays; none where no listener
    // can run (a tool that loads a page alone).
    Q_PROPERTY(orvane::NetworkServerService* listener READ listener CONSTANT)

public:
    static inline const QString preferenceKey = QStringLiteral("app.peer.accept-incoming");

    // `listener`, when there is one, must outlive this; it is started at once when the
    // preference is on.
    IncomingPeers(UserDefaults& defaults, NetworkServerService* listener, QObject* parent = nullptr);
    ~IncomingPeers() override;

    // The one the app installed, or nothing.
    static IncomingPeers* shared();
    static void installShared(IncomingPeers* incoming);
    // The installed one; without one, the preference alone, over the standard preferences.
    static IncomingPeers* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool acceptIncoming() const;
    void setAcceptIncoming(bool value);
    NetworkServerService* listener() const { return listener_; }
    bool isListening() const { return listening_; }

Q_SIGNALS:
    void acceptIncomingChanged();

private:
    void apply();

    UserDefaults& defaults_;
    NetworkServerService* listener_;
    bool listening_ = false;
};

} // namespace orvane
