#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace orvane {

// Header fields in the order they go out. Names compare without regard to letter case.
class HttpHeaders
{
public:
    struct Field
    {
        QString name;
        QString value;
        bool operator==(const Field&) const = default;
    };

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces the field of an equal name, name included, keeping its place; otherwise
    // appends the field.
    void set(const QString& name, const QString& value);
    // Appends the value to a field of an equal name, joined with a comma; otherwise
    // appends the field.
    void add(const QString& name, const QString& value);
    void remove(const QString& name);

    bool contains(const QString& name) const;
    std::optional<QString> value(const QString& name) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool isEmpty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    bool operator==(const HttpHeaders&) const = default;

private:
    std::vector<Field>::iterator find(const QString& name);
    std::vector<Field>::const_iterator find(const QString& name) const;

    std::vector<Field> fields_;
};

} // namespace orvane
