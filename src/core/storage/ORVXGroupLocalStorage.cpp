/*
 * Reads and writes go through client(), which uses the preferences it was given or opens the
 * group's own file the first time one is needed. Types are checked on the way in only.
 */
#include "core/storage/ORVXGroupLocalStorage.h"

#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"

namespace orvane {

ORVXGroupLocalStorage::ORVXGroupLocalStorage(UserDefaults* client)
    : client_(client)
{}

ORVXGroupLocalStorage::~ORVXGroupLocalStorage() = default;

ORVXGroupLocalStorage& ORVXGroupLocalStorage::sharedInstance()
{
    static ORVXGroupLocalStorage instance;
    return instance;
}

UserDefaults& ORVXGroupLocalStorage::client()
{
    if (!client_) {
        // own_ keeps the object alive and client_ points at it, so later calls skip this branch.
        own_ = std::make_unique<UserDefaults>(paths::sharedDir() + QLatin1Char('/') + kSuiteName +
                                              QStringLiteral(".json"));
        client_ = own_.get();
    }
    return *client_;
}

void ORVXGroupLocalStorage::setObject(const QVariant& value, const QString& key)
{
    if (value.typeId() == QMetaType::QByteArray)
        client().setValue(key, value);
}

QVariant ORVXGroupLocalStorage::objectForKey(const QString& key)
{
    return client().object(key);
}

} // namespace orvane
