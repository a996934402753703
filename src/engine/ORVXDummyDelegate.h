#pragma once

#include "engine/ORVXVideoPlayerDelegate.h"

namespace orvane {

// Stands in for the real receiver until one is given: events go nowhere.
class ORVXDummyDelegate final : public ORVXVideoPlayerDelegate
{
public:
    void onPlayEvent(quint64, const QVariantMap&) override {}
};

} // namespace orvane
