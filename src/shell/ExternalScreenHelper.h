#pragma once

#include "engine/ExternalScreenRegistry.h"

#include <QList>
#include <QPointer>

#include <memory>

class QQuickWindow;

namespace orvane {

// The windows opened on displays connected while the app runs, each with the screen it
// belongs to (its "scene"). The player's view host shows video in the first one. Installs
// itself as the shared ExternalScreenRegistry. GUI thread only.
class ExternalScreenHelper : public ExternalScreenRegistry
{
    Q_OBJECT

public:
    explicit ExternalScreenHelper(QObject* parent = nullptr);
    ~ExternalScreenHelper() override;

    // The one the app uses; made on first use and installed as the shared registry.
    static ExternalScreenHelper& shared();

    QList<QQuickWindow*> windows() const;
    QList<QObject*> scenes() const;

    // Keeps `window` until its scene is removed.
    void add(QObject* scene, std::unique_ptr<QQuickWindow> window);
    // Drops the first entry of `scene` with its window; nothing when there is none.
    void remove(const QObject* scene);

    // ExternalScreenRegistry
    QList<QQuickItem*> windowContentItems() const override;
    int sceneCount() const override;

private:
    struct Entry
    {
        QPointer<QObject> scene;
        std::unique_ptr<QQuickWindow> window;
    };

    std::vector<Entry> entries_;
};

} // namespace orvane
