#pragma once

#include <QVariant>

#include <mpv/client.h>

#include <deque>
#include <vector>

namespace orvane {

// Builds libmpv nodes from Qt values: text, bool, integers, doubles, lists and maps.
// The nodes point into this object's storage and stay valid while it lives.
class MPVNode
{
public:
    MPVNode() = default;
    explicit MPVNode(const QVariant& value);
    MPVNode(const MPVNode&) = delete;
    MPVNode& operator=(const MPVNode&) = delete;

    mpv_node* node() { return &root_; }

    // The Qt value of a node libmpv handed out (maps keep their order in a list of pairs
    // only where it matters to the caller; here a QVariantMap is enough).
    static QVariant toVariant(const mpv_node& node);

private:
    mpv_node build(const QVariant& value);
    char* keep(const QByteArray& text);

    mpv_node root_{};
    std::deque<QByteArray> texts_;
    std::deque<std::vector<mpv_node>> values_;
    std::deque<std::vector<char*>> keys_;
    std::deque<mpv_node_list> lists_;
};

} // namespace orvane
