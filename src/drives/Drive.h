#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QPromise;

namespace orvane {

// A drive record: its kind, the viewer's label and what its client needs. Records are
// shared by reference; the drive list compares them by identity.
//
// A record's secret members (passwords, tokens) live in the credential store, one item per
// drive under "drive/" + id. A record read from the stored list gets them back
// asynchronously: providers await secretsLoaded() before their first request. Records are
// used on the GUI thread.
class Drive : public std::enable_shared_from_this<Drive>
{
public:
    using Json = nlohmann::ordered_json;

    // Whether encode() writes the secret members.
    enum class Secrets
    {
        included,
        omitted,
    };

    // A record of the kind with an empty remark and a new id.
    explicit Drive(QString type);
    // Reads "type" and "remark" (required) and "id" (a new one when absent). Throws the JSON
    // library's exceptions when a member is missing or of the wrong type.
    explicit Drive(const Json& json);
    virtual ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // "webdav", "alist", "onedrive", or the word a stored record of another kind carried.
    QString type;
    QString remark;
    // A UUID naming the record in the stored list and its credential item.
    QString id;

    // The record's own members, then "type", "remark" and "id".
    virtual void encode(Json& json, Secrets secrets) const;
    Json encoded(Secrets secrets) const;

    // The secret members as one JSON object ({} for a kind without secrets).
    virtual Json secrets() const { return Json::object(); }
    // Takes the members of such an object that are texts; others stay as they are.
    virtual void setSecrets(const Json& /*secrets*/) {}

    // The credential item of the record.
    QString credentialKey() const { return QStringLiteral("drive/") + id; }

    // Whether the stored list still holds this record's secrets itself (the earlier form),
    // because the credential store has not taken them yet.
    bool secretsKeptInList = false;
    // The item last written to (or read from) the credential store, and the one being written.
    std::optional<QString> storedSecrets;
    std::optional<QString> storingSecrets;

    // Hands the credential store this record's secrets when they differ from its item and
    // answers true; `stored` then runs with whether the store took them. False, and `stored`
    // never runs, when nothing is to be written, the same item is on its way already, or the
    // secrets are still arriving.
    bool storeSecrets(std::function<void(bool stored)> stored = {});
    // Whether storeSecrets() would write an item now.
    bool secretsToStore() const;

    bool secretsReady() const;
    // Marks the secrets as on their way from the credential store, then as arrived.
    void beginLoadingSecrets();
    void finishLoadingSecrets();
    // Completes once the secrets are in the record (at once for a record made in this run).
    QCoro::Task<> secretsLoaded() const;

protected:
    // For the record classes' JSON readers: copies `object` with every absent or null member
    // of `keys` set to "", and notes whether any of them was there.
    Json withSecretDefaults(const Json& object, std::initializer_list<const char*> keys);
    // The required object member "auth" of a record's JSON.
    static const Json& authObject(const Json& json);
    // The object without the members named.
    static Json without(Json object, std::initializer_list<const char*> keys);
    // Copies each named member of `secrets` that is a text into its field.
    static void takeTexts(const Json& secrets,
                          std::initializer_list<std::pair<const char*, QString*>> fields);

private:
    std::shared_ptr<QPromise<void>> secretsArrived_;
};

// Reads a stored drive object as the record class its "type" names ("onedrive", "webdav",
// "alist"). Another word throws a data-corrupted error "Unknown drive type: <word>", or
// gives a plain Drive when `plainForOtherKinds` is set. Secret members may be absent.
std::shared_ptr<Drive> decodeDrive(const nlohmann::ordered_json& object, bool plainForOtherKinds);

} // namespace orvane
