#include "SharedInstanceRelease.h"

#include "core/registry/BeanContainer.h"
#include "engine/AppLifecycleAction.h"
#include "engine/ORVXVideoPlayer.h"
#include "engine/ORVXVideoRender.h"
#include "model/IApiCompat.h"
#include "model/SiteManager.h"
#include "player/TouchAction.h"

namespace orvane {

SharedInstanceRelease::~SharedInstanceRelease()
{
    // The player's entries first: an engine still registered holds its view and its threads.
    BeanContainer& registry = BeanContainer::shared();
    registry.removeAllBeans<TouchAction>();
    registry.removeAllBeans<AppLifecycleAction>();
    registry.removeAllBeans<ORVXVideoRender>();
    registry.removeAllBeans<ORVXVideoPlayer>();
    // Then the site's facade, whose client lives on the network thread.
    SiteManager::shared().releaseFacade();
    registry.removeAllBeans<IApiCompat>();
}

} // namespace orvane
