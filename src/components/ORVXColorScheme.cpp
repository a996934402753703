/*
 * Decodes a colour table from JSON into a map of named sets and a list of gradient pairs, and
 * encodes it back. The constructor already runs the load from the Qt resource, so a new instance
 * is normally filled before its first reader sees it. Loading builds both collections aside and
 * moves them in together.
 */
#include "components/ORVXColorScheme.h"

#include "core/registry/JsonText.h"

#include <QFile>
#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(colorLog, "orvane.colors")

constexpr auto builtinPath = ":/colors/scheme.json";

} // namespace

ORVXColorScheme::ORVXColorScheme(QObject* parent)
    : QObject(parent)
{
    loadBuiltinScheme();
}

ORVXColorScheme& ORVXColorScheme::sharedInstance()
{
    static ORVXColorScheme instance(nullptr);
    return instance;
}

void ORVXColorScheme::loadBuiltinScheme()
{
    QFile file(QString::fromLatin1(builtinPath));
    // load() runs only once the file is open; a failure of either step is logged and not passed on
    // to the caller.
    if (!file.open(QIODevice::ReadOnly) || !load(file.readAll()))
        qCWarning(colorLog) << "the built-in colour table did not load";
}

bool ORVXColorScheme::load(const QByteArray& json)
{
    try {
        const auto document = parseJson<nlohmann::ordered_json>(json);
        QMap<QString, ORVXColorModel> scheme;
        // at() throws when the key is missing, which the catch below turns into false.
        for (const auto& [name, set] : document.at("scheme").items())
            scheme.insert(QString::fromStdString(name), ORVXColorModel::fromJson(set));
        QList<ORVXColorGradient> gradient;
        for (const auto& pair : document.at("gradient"))
            gradient.append(ORVXColorGradient::fromJson(pair));
        // Both parts have decoded by now; until here the members were untouched, which is what
        // keeps the old table on failure.
        scheme_ = std::move(scheme);
        gradient_ = std::move(gradient);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

nlohmann::ordered_json ORVXColorScheme::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // ordered_json stores an object's members in a vector, so adding "gradient" below can
    // invalidate this reference. Finish filling the sets before that.
    nlohmann::ordered_json& sets = json["scheme"] = nlohmann::ordered_json::object();
    // QMap iterates by key, so sets are written sorted by name, whatever their order in the loaded
    // text.
    for (auto it = scheme_.cbegin(); it != scheme_.cend(); ++it)
        sets[it.key().toStdString()] = it.value().toJson();
    nlohmann::ordered_json& pairs = json["gradient"] = nlohmann::ordered_json::array();
    for (const ORVXColorGradient& pair : gradient_)
        pairs.push_back(pair.toJson());
    return json;
}

QVariantMap ORVXColorScheme::colorSet(const QString& name) const
{
    const auto it = scheme_.find(name);
    if (it == scheme_.end())
        return {};
    return {{QStringLiteral("color"), it->color()},
            {QStringLiteral("border"), it->border()},
            {QStringLiteral("background"), it->background()}};
}

} // namespace orvane

#include "moc_ORVXColorScheme.cpp"
