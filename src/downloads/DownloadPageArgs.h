#pragma once

#include <QMetaType>
#include <QUuid>

#include <cstddef>
#include <functional>

namespace orvane {

// The route value of the download page. It carries nothing but its identity: each value built
// opens a fresh page, while a copy equals the value it was copied from.
class DownloadPageArgs
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)

public:
    DownloadPageArgs();

    const QUuid& id() const { return id_; }

    friend bool operator==(const DownloadPageArgs& a, const DownloadPageArgs& b) { return a.id_ == b.id_; }

private:
    QUuid id_;
};

size_t qHash(const DownloadPageArgs& args, size_t seed = 0) noexcept;

} // namespace orvane

Q_DECLARE_METATYPE(orvane::DownloadPageArgs)

template <>
struct std::hash<orvane::DownloadPageArgs>
{
    std::size_t operator()(const orvane::DownloadPageArgs& args) const noexcept
    {
        return orvane::qHash(args);
    }
};
