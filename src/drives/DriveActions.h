#pragma once

#include "core/registry/BeanProxy.h"

#include <QVariantMap>

namespace orvane {

// What the add-drive dialog hands on once a drive is signed in to: the new drive's values as
// a dictionary. Registry interfaces: the dialog registers its view model under the one of
// the chosen kind. Every operation is optional.

class ORVXOneDriveAction
{
public:
    virtual ~ORVXOneDriveAction() = default;
    // The token reply of a finished sign-in.
    virtual void onedriveReadyUpdate(const QVariantMap& /*dictionary*/) {}
    virtual void onedriveCreated(const QVariantMap& /*dictionary*/) {}
};

class ORVXWebDavAction
{
public:
    virtual ~ORVXWebDavAction() = default;
    virtual void webdavCreated(const QVariantMap& /*dictionary*/) {}
};

class ORVXAlistAction
{
public:
    virtual ~ORVXAlistAction() = default;
    virtual void alistCreated(const QVariantMap& /*dictionary*/) {}
};

class ORVXOneDriveActionProxy final : public BeanProxyOf<ORVXOneDriveAction>
{
public:
    void onedriveReadyUpdate(const QVariantMap& dictionary) override
    {
        forward(&ORVXOneDriveAction::onedriveReadyUpdate, dictionary);
    }
    void onedriveCreated(const QVariantMap& dictionary) override
    {
        forward(&ORVXOneDriveAction::onedriveCreated, dictionary);
    }
};
ORV_BEAN_PROXY(ORVXOneDriveAction, ORVXOneDriveActionProxy)

class ORVXWebDavActionProxy final : public BeanProxyOf<ORVXWebDavAction>
{
public:
    void webdavCreated(const QVariantMap& dictionary) override
    {
        forward(&ORVXWebDavAction::webdavCreated, dictionary);
    }
};
ORV_BEAN_PROXY(ORVXWebDavAction, ORVXWebDavActionProxy)

class ORVXAlistActionProxy final : public BeanProxyOf<ORVXAlistAction>
{
public:
    void alistCreated(const QVariantMap& dictionary) override
    {
        forward(&ORVXAlistAction::alistCreated, dictionary);
    }
};
ORV_BEAN_PROXY(ORVXAlistAction, ORVXAlistActionProxy)

} // namespace orvane
