/*
 * Turns the stored drive list into live records and back. read() decodes the elements one by one,
 * then settles the current drive in three steps: by id, by equal content, and last as a record of
 * its own. A bad element costs just itself, while a broken outer shape fails the whole read.
 * write() encodes the same structure and gives either the complete text or nothing.
 */
#include "drives/StoredDriveList.h"

#include "core/registry/JsonText.h"
#include "model/ModelJson.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// Only the library's own message: its text names members and kinds, never stored values.
QString reason(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Works on its own copy, so the stored element keeps its id. A value that is not an object comes
// back as it is, since erasing by key would throw on it.
Json withoutId(Json object)
{
    if (object.is_object())
        object.erase("id");
    return object;
}

// A missing, empty or non-text id counts as none; so does a value that is not an object, because
// find() then gives end().
bool storedWithId(const Json& object)
{
    const auto it = object.find("id");
    return it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

} // namespace

std::optional<StoredDriveList> StoredDriveList::read(const QByteArray& bytes, QString* problem,
                                                     QStringList* skipped)
{
    const auto fail = [&](const QString& why) -> std::optional<StoredDriveList> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const Json json = parseJsonOrDiscarded<Json>(bytes);
    if (json.is_discarded())
        return fail(QStringLiteral("not JSON"));
    if (!json.is_object())
        return fail(QStringLiteral("not a JSON object"));
    const auto drives = json.find("drives");
    if (drives == json.end() || !drives->is_array())
        return fail(QStringLiteral("\"drives\" is not an array"));

    StoredDriveList list;
    list.elements.reserve(drives->size());
    // Elements stored without an id, for finding the current drive of an older list.
    std::vector<std::pair<Json, std::shared_ptr<Drive>>> withoutIds;
    for (const Json& element : *drives) {
        try {
            std::shared_ptr<Drive> drive = decodeDrive(element, /*plainForOtherKinds=*/false);
            // This takes a second reference before the drive moves into the list, so a match
            // further down yields the very object the list holds.
            if (!storedWithId(element))
                withoutIds.emplace_back(element, drive);
            list.elements.push_back(Element{.drive = std::move(drive)});
        } catch (const std::exception& error) {
            // The size before the push is the element's zero-based place, as unread elements are
            // counted too: after two stored elements, a failing third is reported as "element 2".
            if (skipped)
                skipped->append(
                    QStringLiteral("element %1: %2").arg(list.elements.size()).arg(reason(error)));
            list.elements.push_back(Element{.raw = element});
        }
    }

    const auto current = json.find("drive");
    if (current == json.end() || current->is_null())
        return list;
    // A match shares the list's object instead of decoding a second copy, so a change to the
    // current drive is also a change to its list element. Unread elements have no drive and are
    // passed over.
    if (storedWithId(*current)) {
        const QString id = QString::fromStdString(current->at("id").get<std::string>());
        for (const Element& element : list.elements) {
            if (element.drive && element.drive->id == id) {
                list.current = element.drive;
                return list;
            }
        }
    } else {
        // Ids are dropped on both sides, so an empty or non-text id cannot spoil the comparison.
        // The first equal element wins.
        const Json copy = withoutId(*current);
        for (const auto& [stored, drive] : withoutIds) {
            if (withoutId(stored) == copy) {
                list.current = drive;
                return list;
            }
        }
    }
    // Reached when no element matched. A failure here leaves `current` null and still returns the
    // elements.
    try {
        list.current = decodeDrive(*current, /*plainForOtherKinds=*/true);
    } catch (const std::exception& error) {
        if (skipped)
            skipped->append(QStringLiteral("current drive: ") + reason(error));
    }
    return list;
}

std::optional<QByteArray> StoredDriveList::write(QString* problem) const
{
    // Decided per drive, so one list can hold records with their secrets beside records without.
    const auto stored = [](const Drive& drive) {
        return drive.encoded(drive.secretsKeptInList ? Drive::Secrets::included : Drive::Secrets::omitted);
    };
    try {
        Json json = Json::object();
        Json drives = Json::array();
        for (const Element& element : elements)
            drives.push_back(element.drive ? stored(*element.drive) : element.raw);
        json["drives"] = std::move(drives);
        json["drive"] = current ? stored(*current) : Json(nullptr);
        // Encoding and dumping share one try block, so a single failing record gives no bytes at
        // all rather than a partial list.
        return QByteArray::fromStdString(dumpJson(json));
    } catch (const std::exception& error) {
        if (problem)
            *problem = reason(error);
        return std::nullopt;
    }
}

} // namespace orvane
