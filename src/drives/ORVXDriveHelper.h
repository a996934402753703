#pragma once

#include "drives/ORVXOneDriveApi.h"
#include "shell/DriveLinkHandler.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace orvane {

// Receives the drives' sign-in redirects, "orvane://drive/<kind>?…". A OneDrive redirect
// whose "state" is that of the pending sign-in has its "code" redeemed, and the reply goes
// to that sign-in's listener. Redirects are handled on the GUI thread; nothing of their
// query is logged.
class ORVXDriveHelper : public DriveLinkHandler
{
public:
    using Endpoints = std::function<OneDriveEndpoints()>;

    explicit ORVXDriveHelper(Endpoints endpoints = &OneDriveEndpoints::standard);

    // The process-wide helper, made on first use; replaceable.
    static std::shared_ptr<ORVXDriveHelper> shared();
    static void setShared(std::shared_ptr<ORVXDriveHelper> helper);

    QCoro::Task<> resolve(QUrl url);
    // resolve() with a completion, called once when it ends.
    void resolveWithUrl(const QUrl& url, std::function<void()> completion);

    void handle(const QString& link) override;

private:
    Endpoints endpoints_;
};

} // namespace orvane
