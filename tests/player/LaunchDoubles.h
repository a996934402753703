#pragma once

#include "player/INavigator.h"
#include "player/IPeerClient.h"
#include "player/PlayerPageArgs.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace orvane::test {

// A navigation stack that only writes down what it is asked to show.
class RecordingNavigator final : public INavigator
{
public:
    QVariantList routes;
    int backs = 0;

    void navigate(const QVariant& route) override { routes.append(route); }
    void back() override { ++backs; }

    QList<PlayerPageArgs> playerPages() const
    {
        QList<PlayerPageArgs> pages;
        for (const QVariant& route : routes) {
            // The arguments have no empty state, so they are read in place.
            if (route.metaType() == QMetaType::fromType<PlayerPageArgs>())
                pages.append(*static_cast<const PlayerPageArgs*>(route.constData()));
        }
        return pages;
    }
};

// A peer link whose readiness the test sets; it keeps every message it is given.
class FakePeer final : public IPeerClient
{
public:
    bool ready = true;
    QStringList sent;

    bool isReady() const override { return ready; }
    void sendMessage(const QString& text) override { sent.append(text); }
};

} // namespace orvane::test
