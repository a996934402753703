/*
 * Forwards the page's reload request to the shared store.
 */
#include "pages/StarPageSupport.h"

#include "shell/ViewStore.h"

namespace orvane {

void StarPageSupport::reload()
{
    ViewStore::shared().fetchStarPageData();
}

} // namespace orvane
