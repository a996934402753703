#pragma once

#include "drives/Drive.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The drive list as it is kept under "@store/drives": {"drives": [...], "drive": {...} or
// null}, compact UTF-8 JSON. The current drive is written as a full copy of its record.
//
// Reading keeps what it cannot understand: an element of "drives" that does not read (a kind
// it does not know, a member missing) stays as its JSON and is written back unchanged in its
// place. After reading, the current drive is the element with the same "id" (a list stored
// before records had ids: the element equal to it); a current drive found nowhere in the list
// is a record of its own, a plain Drive when its kind is unknown.
struct StoredDriveList
{
    struct Element
    {
        // The record, or nothing when the element could not be read.
        std::shared_ptr<Drive> drive;
        // The element as stored, when it could not be read.
        nlohmann::ordered_json raw;
    };

    std::vector<Element> elements;
    std::shared_ptr<Drive> current;

    // Nothing when the bytes are not a JSON object whose "drives" is an array; `problem` then
    // says why. Each element that does not read adds a line to `skipped`. No text carries
    // a stored value but a drive's kind.
    static std::optional<StoredDriveList> read(const QByteArray& bytes, QString* problem = nullptr,
                                               QStringList* skipped = nullptr);
    // Each record without its secrets, unless it still keeps them in the list. Nothing, with
    // the reason in `problem`, when the list cannot be written.
    std::optional<QByteArray> write(QString* problem = nullptr) const;
};

} // namespace orvane
