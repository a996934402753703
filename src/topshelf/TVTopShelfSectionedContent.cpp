/*
 * Nests the rows' JSON under one "sections" key, then turns that tree into the text that gets
 * printed.
 */
#include "topshelf/TVTopShelfSectionedContent.h"

#include "core/registry/JsonText.h"

namespace orvane {

nlohmann::ordered_json TVTopShelfSectionedContent::toJson() const
{
    // Without rows this stays an empty array, so the key is still written.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TVTopShelfItemCollection& section : sections)
        list.push_back(section.toJson());
    return {{"sections", std::move(list)}};
}

QByteArray TVTopShelfSectionedContent::toJsonText() const
{
    return QByteArray::fromStdString(dumpJson(toJson()));
}

} // namespace orvane
