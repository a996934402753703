#pragma once

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

namespace orvane {

// The process-wide HTTP session that the server clients hand to their executors. It lives on
// a thread of its own named "http", so that requests, their interceptors, decoding and what
// the server facades make of the answers never hold up the interface. Made on first use
// with a 60-second transfer time-out; the thread ends when the application object goes.
// Without an application object the session stays on the calling thread.
std::shared_ptr<QNetworkAccessManager> defaultSession();

// Queues `work` on the thread the session lives on, even when called there, so that the
// caller always returns before the work starts.
void runOnSessionThread(const std::shared_ptr<QNetworkAccessManager>& session, std::function<void()> work);

} // namespace orvane
