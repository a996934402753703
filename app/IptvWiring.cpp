/*
 * Makes the IPTVService and hands ViewStore a shared pointer to it.
 */
#include "IptvWiring.h"

#include "iptv/IPTVService.h"
#include "shell/ViewStore.h"

namespace orvane {

void wireIptv()
{
    ViewStore::shared().setIptvService(std::make_shared<IPTVService>());
}

} // namespace orvane
