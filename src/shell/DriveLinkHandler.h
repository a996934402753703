#pragma once

#include <QString>

#include <memory>

namespace orvane {

// Takes the application's "drive" links: the sign-in answers of the cloud drives. The drive
// code implements it and start-up installs it; with none installed such a link is dropped.
// GUI thread.
class DriveLinkHandler
{
public:
    virtual ~DriveLinkHandler() = default;

    // A link with the host "drive". It is never played.
    virtual void handle(const QString& link) = 0;

    // The installed handler, or null. It is held weakly: a handler that is gone is forgotten.
    static std::shared_ptr<DriveLinkHandler> shared();
    static void installShared(std::weak_ptr<DriveLinkHandler> handler);
};

} // namespace orvane
