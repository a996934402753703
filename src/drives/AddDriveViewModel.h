#pragma once

#include "drives/DriveActions.h"

#include <QString>

#include <memory>

namespace orvane {

class Drive;

// Turns a signed-in drive's dictionary into a drive record, adds it to the shared drive list
// and makes it current. The dialog sets `remark` before registering it. GUI thread.
class AddDriveViewModel : public ORVXOneDriveAction, public ORVXWebDavAction, public ORVXAlistAction
{
public:
    AddDriveViewModel() = default;

    QString remark;

    void onedriveReadyUpdate(const QVariantMap& dictionary) override;
    // The dictionary must read as a OneDriveAuth; otherwise "decode failed" and nothing added.
    void onedriveCreated(const QVariantMap& dictionary) override;
    // Missing values are empty texts.
    void webdavCreated(const QVariantMap& dictionary) override;
    // "server", "username", "password" and "token" must be texts; otherwise nothing is added
    // and the missing names are logged.
    void alistCreated(const QVariantMap& dictionary) override;

private:
    QString remarkFrom(const QVariantMap& dictionary) const;
    void addAndSelect(const std::shared_ptr<Drive>& drive, const QVariantMap& dictionary) const;
};

} // namespace orvane
