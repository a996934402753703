// Writes the icon glyph table from the icon font's name-to-code-point mapping:
//
//   orvane_icons_generator <mapping.json> <Icons.h.in> <Icons.h> <IconRows.cpp>
//
// Icons.h gets one constant per entry, IconRows.cpp the rows sorted by name. A mapping that
// is not what the table expects (a name that is no "ic_fluent_…_filled" identifier, a code
// point outside the private use areas, a repeated name or code point) fails the build.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row
{
    std::string name;
    std::uint32_t codePoint;
};

bool isPrivateUse(std::uint32_t codePoint)
{
    return (codePoint >= 0xE000 && codePoint <= 0xF8FF) || (codePoint >= 0xF0000 && codePoint <= 0xFFFFD) ||
           (codePoint >= 0x100000 && codePoint <= 0x10FFFD);
}

// The scalar as a C++ UTF-16 literal: \u for one unit, \U for a surrogate pair.
std::string literal(std::uint32_t codePoint)
{
    char text[16];
    if (codePoint <= 0xFFFF)
        std::snprintf(text, sizeof text, "u\"\\u%04X\"", unsigned(codePoint));
    else
        std::snprintf(text, sizeof text, "u\"\\U%08X\"", unsigned(codePoint));
    return text;
}

int fail(const std::string& message)
{
    std::cerr << "orvane_icons_generator: " << message << '\n';
    return 1;
}

bool writeIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream existing(path, std::ios::binary);
        std::stringstream old;
        old << existing.rdbuf();
        if (existing && old.str() == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return fail("usage: orvane_icons_generator mapping.json Icons.h.in Icons.h IconRows.cpp");
    std::ifstream mappingFile(argv[1], std::ios::binary);
    std::ifstream templateFile(argv[2], std::ios::binary);
    if (!mappingFile || !templateFile)
        return fail("cannot read the mapping or the template");

    nlohmann::ordered_json mapping;
    try {
        mapping = nlohmann::ordered_json::parse(mappingFile);
    } catch (const std::exception& error) {
        return fail(std::string("the mapping is not JSON: ") + error.what());
    }
    if (!mapping.is_object())
        return fail("the mapping is not an object");

    static const std::regex namePattern("ic_fluent_[a-z0-9]+(_[a-z0-9]+)*_(10|12|16|20|24|28|32|48)_filled");
    std::vector<Row> rows;
    std::set<std::uint32_t> codePoints;
    for (const auto& [name, value] : mapping.items()) {
        if (!std::regex_match(name, namePattern))
            return fail("not a glyph name: " + name);
        if (!value.is_number_unsigned() || !isPrivateUse(value.get<std::uint32_t>()))
            return fail("not a private-use code point: " + name);
        const auto codePoint = value.get<std::uint32_t>();
        if (!codePoints.insert(codePoint).second)
            return fail("code point used twice: " + name);
        rows.push_back({name, codePoint});
    }

    std::string constants;
    for (const Row& row : rows)
        constants += "    static constexpr char16_t " + row.name + "[] = " + literal(row.codePoint) + ";\n";

    std::stringstream header;
    header << templateFile.rdbuf();
    std::string headerText = header.str();
    const std::string marker = "@ICON_CONSTANTS@\n";
    const auto at = headerText.find(marker);
    if (at == std::string::npos)
        return fail("the template has no @ICON_CONSTANTS@ line");
    headerText.replace(at, marker.size(), constants);

    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].name == rows[i].name)
            return fail("name used twice: " + rows[i].name);
    }
    std::string source = "// Generated from the icon font's mapping by orvane_icons_generator; do not edit.\n"
                         "#include \"icons/IconRows.h\"\n\n"
                         "namespace orvane {\n\n"
                         "namespace {\n\n"
                         "constexpr IconRow rows[] = {\n";
    for (const Row& row : rows) {
        char codePoint[16];
        std::snprintf(codePoint, sizeof codePoint, "0x%X", unsigned(row.codePoint));
        source += "    {\"" + row.name + "\", " + codePoint + "},\n";
    }
    source += "};\n\n"
              "} // namespace\n\n"
              "const std::span<const IconRow> iconRows(rows);\n\n"
              "} // namespace orvane\n";

    if (!writeIfChanged(argv[3], headerText) || !writeIfChanged(argv[4], source))
        return fail("cannot write the generated files");
    return 0;
}
