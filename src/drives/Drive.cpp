/*
 * Builds drive records from JSON, writes them back and keeps their secrets in step with the
 * credential store. decodeDrive() picks the record class from the "type" word, and the
 * constructors make sure a record has an id, which also names its credential item. Two pieces of
 * state steer the secrets: a promise that is unfinished only while a load is running, and the
 * texts storedSecrets and storingSecrets, which decide whether a write is needed. Between
 * beginLoadingSecrets() and finishLoadingSecrets(), storeSecrets() writes nothing.
 */
#include "drives/Drive.h"

#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "core/registry/Uuid.h"
#include "core/storage/CredentialStore.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/OneDrive.h"
#include "drives/WebDAV.h"
#include "model/ModelJson.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

namespace orvane {

namespace {

// A record starts with this promise, so secretsReady() is true and secretsLoaded() returns without
// waiting until a load begins.
std::shared_ptr<QPromise<void>> finishedPromise()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    promise->finish();
    return promise;
}

} // namespace

Drive::Drive(QString type)
    : type(std::move(type))
    , id(newUuidString())
    , secretsArrived_(finishedPromise())
{}

Drive::Drive(const Json& json)
    : secretsArrived_(finishedPromise())
{
    using namespace modeljson;
    expectObject(json, "Drive");
    type = requiredMember(json, "type", readText);
    remark = requiredMember(json, "remark", readText);
    id = optionalMember(json, "id", readText).value_or(QString());
    // An empty stored id counts as absent; kept as it is, it would give such records the same
    // credential item, "drive/".
    if (id.isEmpty())
        id = newUuidString();
}

Drive::~Drive()
{
    // A provider still waiting must not wait for ever.
    finishLoadingSecrets();
}

void Drive::encode(Json& json, Secrets /*secrets*/) const
{
    // Members already in an object are kept, so a record class can add its own first; any other
    // value, such as null, is replaced by an empty object.
    if (!json.is_object())
        json = Json::object();
    json["type"] = modeljson::text(type);
    json["remark"] = modeljson::text(remark);
    json["id"] = modeljson::text(id);
}

Drive::Json Drive::encoded(Secrets secrets) const
{
    Json json = Json::object();
    encode(json, secrets);
    return json;
}

bool Drive::secretsToStore() const
{
    // A record whose item is still on its way would overwrite it with empty values.
    if (!secretsReady())
        return false;
    // The dumped texts are compared, and ordered_json keeps insertion order, so secrets() has to
    // list its members in a steady order or unchanged secrets would be written again.
    const QString item = QString::fromStdString(dumpJson(secrets()));
    return item != storedSecrets && item != storingSecrets;
}

bool Drive::storeSecrets(std::function<void(bool)> stored)
{
    if (!secretsToStore())
        return false;
    const QString item = QString::fromStdString(dumpJson(secrets()));
    storingSecrets = item;
    // The pending write does not keep the record alive. The record has to be owned by a
    // shared_ptr, or the lock below fails and its state is not updated.
    const std::weak_ptr<Drive> weak = weak_from_this();
    CredentialStore::shared().putAsync(credentialKey(), item, [weak, item, stored](bool ok) {
        const std::shared_ptr<Drive> drive = weak.lock();
        if (!drive) {
            // Whoever waits for the write is told even when the record is gone.
            if (stored)
                stored(ok);
            return;
        }
        // Newer secrets may have been handed over meanwhile: if A finishes while B is being
        // written, the mark says B and has to stay.
        if (drive->storingSecrets == item)
            drive->storingSecrets.reset();
        // After a failure storedSecrets keeps its old value, so the next secretsToStore() still
        // sees a difference and the write can be tried again.
        if (ok)
            drive->storedSecrets = item;
        else
            ORV_LOG(
                QStringLiteral("save()"),
                QStringLiteral("the credential store did not take the secrets of drive %1").arg(drive->id));
        if (stored)
            stored(ok);
    });
    return true;
}

bool Drive::secretsReady() const
{
    return secretsArrived_->future().isFinished();
}

void Drive::beginLoadingSecrets()
{
    // A load already running keeps its promise; replacing it would leave those who wait on it
    // without a finish.
    if (!secretsReady())
        return;
    secretsArrived_ = std::make_shared<QPromise<void>>();
    secretsArrived_->start();
}

void Drive::finishLoadingSecrets()
{
    if (!secretsReady())
        secretsArrived_->finish();
}

QCoro::Task<> Drive::secretsLoaded() const
{
    // The promise is held here: the record may start another load while this one waits.
    const std::shared_ptr<QPromise<void>> arrived = secretsArrived_;
    QFuture<void> future = arrived->future();
    if (!future.isFinished())
        co_await future;
}

Drive::Json Drive::withSecretDefaults(const Json& object, std::initializer_list<const char*> keys)
{
    Json copy = object;
    if (!copy.is_object())
        return copy;
    for (const char* key : keys) {
        // With the keys "password" and "token", {"token": null} yields "" for both and leaves the
        // flag alone, while {"token": "x"} sets it. A present "" sets it too.
        const auto it = copy.find(key);
        if (it == copy.end() || it->is_null())
            copy[key] = "";
        else
            secretsKeptInList = true;
    }
    return copy;
}

// The result refers into `json`, which must outlive it. A null "auth" is treated as a missing one.
const Drive::Json& Drive::authObject(const Json& json)
{
    const auto stored = json.find("auth");
    if (stored == json.end() || stored->is_null())
        modeljson::missingKey("auth");
    modeljson::expectObject(*stored, "auth");
    return *stored;
}

Drive::Json Drive::without(Json object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        object.erase(key);
    return object;
}

void Drive::takeTexts(const Json& secrets, std::initializer_list<std::pair<const char*, QString*>> fields)
{
    for (const auto& [key, field] : fields) {
        if (const auto it = secrets.find(key); it != secrets.end() && it->is_string())
            *field = modeljson::readText(*it, key);
    }
}

std::shared_ptr<Drive> decodeDrive(const nlohmann::ordered_json& object, bool plainForOtherKinds)
{
    using namespace modeljson;
    expectObject(object, "Drive");
    const QString kind = requiredMember(object, "type", readText);
    if (kind == QLatin1String("onedrive"))
        return std::make_shared<OneDrive>(object);
    if (kind == QLatin1String("webdav"))
        return std::make_shared<WebDAV>(object);
    if (kind == QLatin1String("alist"))
        return std::make_shared<ORVXAlistDrive>(object);
    if (plainForOtherKinds)
        return std::make_shared<Drive>(object);
    throw nlohmann::ordered_json::other_error::create(501, "Unknown drive type: " + kind.toStdString(),
                                                      &object);
}

} // namespace orvane
