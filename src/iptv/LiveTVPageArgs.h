#pragma once

#include <QMetaType>
#include <QUuid>

namespace orvane {

// The route value of the live-TV page: an identity only; the page takes nothing from it.
struct LiveTVPageArgs
{
    QUuid id = QUuid::createUuid();

    friend bool operator==(const LiveTVPageArgs& a, const LiveTVPageArgs& b) { return a.id == b.id; }
};

inline size_t qHash(const LiveTVPageArgs& args, size_t seed = 0)
{
    return qHash(args.id, seed);
}

} // namespace orvane

Q_DECLARE_METATYPE(orvane::LiveTVPageArgs)
