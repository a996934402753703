#pragma once

namespace orvane {

// Gives ViewStore the one IPTV service. Its store facade loads on first use, not here.
void wireIptv();

} // namespace orvane
