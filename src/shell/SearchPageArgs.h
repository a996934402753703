#pragma once

#include <QMetaType>
#include <QUuid>

#include <cstddef>
#include <functional>

namespace orvane {

// The route value of a search page. It carries nothing but its identity: each value built
// opens a fresh page, while a copy equals the value it was copied from.
class SearchPageArgs
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)

public:
    SearchPageArgs();

    const QUuid& id() const { return id_; }

    friend bool operator==(const SearchPageArgs& a, const SearchPageArgs& b) { return a.id_ == b.id_; }

private:
    QUuid id_;
};

size_t qHash(const SearchPageArgs& args, size_t seed = 0) noexcept;

} // namespace orvane

Q_DECLARE_METATYPE(orvane::SearchPageArgs)

template <>
struct std::hash<orvane::SearchPageArgs>
{
    std::size_t operator()(const orvane::SearchPageArgs& args) const noexcept { return orvane::qHash(args); }
};
