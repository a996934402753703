#pragma once

#include <QNetworkAccessManager>

#include <memory>

namespace orvane {

// The process-wide HTTP session that the server clients hand to their executors. Made on
// first use, on the GUI thread, with a 60-second transfer time-out; released when the
// application object goes.
std::shared_ptr<QNetworkAccessManager> defaultSession();

} // namespace orvane
