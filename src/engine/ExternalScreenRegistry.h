#pragma once

#include <QList>
#include <QObject>

class QQuickItem;

namespace orvane {

// The windows and scenes open on external displays, as the player's view host sees them.
// The shell keeps the real one and installs it; with none installed no external display
// is in use.
class ExternalScreenRegistry : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The item that hosts content in each window on an external display, first window first.
    virtual QList<QQuickItem*> windowContentItems() const = 0;
    // Scenes connected on external displays, whether or not they have a window yet.
    virtual int sceneCount() const = 0;

    bool isEmpty() const { return windowContentItems().isEmpty() && sceneCount() == 0; }

    // The installed registry, or null. The registry is not owned: it is forgotten when it
    // is destroyed.
    static ExternalScreenRegistry* shared();
    static void installShared(ExternalScreenRegistry* registry);

Q_SIGNALS:
    // A window or scene came or went.
    void changed();
};

} // namespace orvane
