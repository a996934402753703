#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QUuid>

#include <cstddef>

namespace orvane {

// The root page's argument: every value made is a new page, while a copy equals the value it
// was copied from.
class RootPageArgs
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)

public:
    RootPageArgs()
        : id_(QUuid::createUuid())
    {}

    const QUuid& id() const { return id_; }

    bool operator==(const RootPageArgs&) const = default;

private:
    QUuid id_;
};

inline size_t qHash(const RootPageArgs& args, size_t seed = 0) noexcept
{
    return qHash(args.id(), seed);
}

} // namespace orvane

Q_DECLARE_METATYPE(orvane::RootPageArgs)
