/*
 * Turns the dictionary of a finished sign-in or check into a drive, then adds it to the shared
 * DriveManager and selects it. Each kind has its own entry method that builds the drive object,
 * and all of them end in addAndSelect(). They differ in strictness: OneDrive and Alist data that
 * cannot be used is logged or dropped without adding a drive, while WebDAV fields that are absent
 * become empty strings.
 */
#include "drives/AddDriveViewModel.h"

#include "core/platform/Log.h"
#include "core/registry/JsonBridge.h"
#include "drives/DriveManager.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/OneDrive.h"
#include "drives/WebDAV.h"

namespace orvane {

namespace {

// Gives nothing for an absent key and for a value of another type, with no conversion: a number 5
// is not read as "5". An empty string counts as present.
std::optional<QString> textOf(const QVariantMap& dictionary, const QString& key)
{
    const auto it = dictionary.constFind(key);
    if (it == dictionary.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

// The dictionary as a log may show it: the secret values left out.
QString withoutSecrets(const QVariantMap& dictionary)
{
    QStringList shown;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it.key() == QLatin1String("password") || it.key() == QLatin1String("token"))
            continue;
        // An address may carry user information.
        const QString value =
            it.key() == QLatin1String("server") ? log::redactUrl(it->toString()) : it->toString();
        // The two-argument arg() fills both places in one pass, so a "%2" inside a key is not
        // replaced.
        shown.append(QStringLiteral("\"%1\": \"%2\"").arg(it.key(), value));
    }
    return QLatin1Char('[') + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// The member remark is used only when the dictionary has no text for it; an empty text in the
// dictionary wins.
QString AddDriveViewModel::remarkFrom(const QVariantMap& dictionary) const
{
    return textOf(dictionary, QStringLiteral("remark")).value_or(remark);
}

// The remark is set before the drive enters the list, so the list never receives it without one
// being assigned; selecting comes after adding.
void AddDriveViewModel::addAndSelect(const std::shared_ptr<Drive>& drive, const QVariantMap& dictionary) const
{
    drive->remark = remarkFrom(dictionary);
    DriveManager& list = DriveManager::shared();
    list.add(drive);
    list.select(drive);
}

void AddDriveViewModel::onedriveReadyUpdate(const QVariantMap& dictionary)
{
    onedriveCreated(dictionary);
}

void AddDriveViewModel::onedriveCreated(const QVariantMap& dictionary)
{
    const QString function = QStringLiteral("onedriveCreated(_:)");
    nlohmann::ordered_json json;
    jsonbridge::PlainError unused;
    if (!jsonbridge::variantToPlain(QVariant(dictionary), json, unused))
        return;
    OneDriveAuth auth;
    // get() throws when the JSON does not fit OneDriveAuth; the exception ends here and no drive
    // is added.
    try {
        auth = json.get<OneDriveAuth>();
    } catch (const std::exception&) {
        ORV_LOG(function, QStringLiteral("decode failed"));
        return;
    }
    ORV_LOG(function, QStringLiteral("onedriveCreated: adding the signed-in OneDrive drive"));
    addAndSelect(std::make_shared<OneDrive>(std::move(auth)), dictionary);
}

void AddDriveViewModel::webdavCreated(const QVariantMap& dictionary)
{
    const auto text = [&](const char* key) {
        return textOf(dictionary, QLatin1String(key)).value_or(QString());
    };
    addAndSelect(std::make_shared<WebDAV>(text("url"), text("username"), text("password")), dictionary);
}

void AddDriveViewModel::alistCreated(const QVariantMap& dictionary)
{
    const QString function = QStringLiteral("alistCreated(_:)");
    ORV_LOG(function, QStringLiteral("alistCreated: ") + withoutSecrets(dictionary));
    // Filled by the text() calls below, so it can be tested only after auth is built. Braced
    // initializers run in order, so the log names the keys as server, username, password, token.
    QStringList missing;
    const auto text = [&](const char* key) {
        const std::optional<QString> value = textOf(dictionary, QLatin1String(key));
        if (!value)
            missing.append(QLatin1String(key));
        return value.value_or(QString());
    };
    ORVXAlistDriveAuth auth{
        .server = text("server"),
        .username = text("username"),
        .password = text("password"),
        .token = text("token"),
    };
    if (!missing.isEmpty()) {
        ORV_LOG(function,
                QStringLiteral("no drive added; missing or not text: ") + missing.join(QStringLiteral(", ")));
        return;
    }
    addAndSelect(std::make_shared<ORVXAlistDrive>(std::move(auth)), dictionary);
}

} // namespace orvane
