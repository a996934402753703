/*
 * Converts values both ways between Qt variants and libmpv node trees. Building recurses through
 * lists and maps and leaves raw pointers into deques that the object owns, so the tree must not be
 * used after the object is gone. Reading back recurses the same way, but copies everything into Qt
 * values and touches no member.
 */
#include "engine/MPVNode.h"

#include <QVariantList>
#include <QVariantMap>

namespace orvane {

MPVNode::MPVNode(const QVariant& value)
{
    // In the body: the storage members must exist before anything is built into them.
    root_ = build(value);
}

char* MPVNode::keep(const QByteArray& text)
{
    // Adding at the end of a deque does not move its existing elements, so pointers returned for
    // earlier texts stay valid.
    texts_.push_back(text);
    return texts_.back().data();
}

mpv_node MPVNode::build(const QVariant& value)
{
    mpv_node node{};
    switch (value.typeId()) {
    case QMetaType::Bool:
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        node.format = MPV_FORMAT_DOUBLE;
        node.u.double_ = value.toDouble();
        break;
    case QMetaType::QVariantList: {
        const QVariantList items = value.toList();
        std::vector<mpv_node> children;
        for (const QVariant& item : items)
            children.push_back(build(item));
        // Nested levels store themselves during the loop above, so this level is pushed last and
        // back() is its own vector. For [1, [2, 3]] the inner pair is stored first, then the outer
        // two nodes, whose second one already points to the inner list.
        values_.push_back(std::move(children));
        lists_.push_back(mpv_node_list{int(values_.back().size()), values_.back().data(), nullptr});
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = &lists_.back();
        break;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap items = value.toMap();
        std::vector<mpv_node> children;
        std::vector<char*> names;
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            names.push_back(keep(it.key().toUtf8()));
            children.push_back(build(it.value()));
        }
        values_.push_back(std::move(children));
        keys_.push_back(std::move(names));
        // Nothing recurses between these pushes, so both back() calls belong to this map, and
        // names and values match index by index.
        lists_.push_back(
            mpv_node_list{int(values_.back().size()), values_.back().data(), keys_.back().data()});
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = &lists_.back();
        break;
    }
    default:
        // An invalid variant becomes libmpv's "none"; a type without its own case goes through its
        // text form.
        if (!value.isValid()) {
            node.format = MPV_FORMAT_NONE;
            break;
        }
        node.format = MPV_FORMAT_STRING;
        node.u.string = keep(value.toString().toUtf8());
        break;
    }
    return node;
}

QVariant MPVNode::toVariant(const mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
    case MPV_FORMAT_OSD_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return qint64(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        // A null list reads as empty instead of being dereferenced.
        for (int i = 0; node.u.list && i < node.u.list->num; ++i)
            list.append(toVariant(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; node.u.list && i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), toVariant(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

} // namespace orvane
