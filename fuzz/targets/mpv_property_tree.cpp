// libmpv property trees: the node trees libmpv hands out for observed properties
// ("demuxer-cache-state" and the like), read into Qt values and seekable ranges.
//
// Input: a tree in prefix order. Each node starts with a byte naming its kind; texts end at
// a NUL; numbers take eight bytes; lists and maps a count byte. Only shapes libmpv itself
// produces are built: map keys and texts are never null, arrays have no keys.
// Properties: no crash; a tree read into Qt values, built back into nodes and read again
// gives the same values.

#include "FuzzTarget.h"

#include "engine/MPVNode.h"
#include "engine/ORVXMPVHelper.h"

#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace orvane {
namespace {

constexpr int maxDepth = 8;
constexpr int maxChildren = 8;

// Owns every node, text and list of the tree it builds.
class TreeBuilder
{
public:
    explicit TreeBuilder(fuzz::FuzzInput& input)
        : input_(input)
    {}

    mpv_node build(int depth = 0)
    {
        mpv_node node{};
        switch (input_.takeByte() % 8) {
        case 0:
            node.format = MPV_FORMAT_NONE;
            break;
        case 1:
            node.format = MPV_FORMAT_STRING;
            node.u.string = keep(input_.takeText(64));
            break;
        case 2:
            node.format = MPV_FORMAT_FLAG;
            node.u.flag = input_.takeByte() & 1;
            break;
        case 3:
            node.format = MPV_FORMAT_INT64;
            node.u.int64 = qint64(takeWord());
            break;
        case 4: {
            node.format = MPV_FORMAT_DOUBLE;
            const quint64 bits = takeWord();
            std::memcpy(&node.u.double_, &bits, sizeof bits);
            break;
        }
        case 5:
            if (depth < maxDepth)
                node = buildList(depth, /*isMap=*/false);
            break;
        case 6:
            if (depth < maxDepth)
                node = buildList(depth, /*isMap=*/true);
            break;
        case 7: {
            node.format = MPV_FORMAT_BYTE_ARRAY;
            texts_.push_back(input_.takeText(32));
            bytes_.push_back(mpv_byte_array{texts_.back().data(), std::size_t(texts_.back().size())});
            node.u.ba = &bytes_.back();
            break;
        }
        }
        return node;
    }

private:
    mpv_node buildList(int depth, bool isMap)
    {
        const int count = input_.takeByte() % (maxChildren + 1);
        std::vector<mpv_node> children;
        std::vector<char*> names;
        for (int i = 0; i < count; ++i) {
            if (isMap)
                names.push_back(keep(input_.takeText(32)));
            children.push_back(build(depth + 1));
        }
        values_.push_back(std::move(children));
        char** keys = nullptr;
        if (isMap) {
            keys_.push_back(std::move(names));
            keys = keys_.back().data();
        }
        lists_.push_back(mpv_node_list{count, values_.back().data(), keys});
        mpv_node node{};
        node.format = isMap ? MPV_FORMAT_NODE_MAP : MPV_FORMAT_NODE_ARRAY;
        node.u.list = &lists_.back();
        return node;
    }

    quint64 takeWord()
    {
        quint64 word = 0;
        for (int i = 0; i < 8; ++i)
            word = (word << 8) | input_.takeByte();
        return word;
    }

    char* keep(QByteArray text)
    {
        texts_.push_back(std::move(text));
        return texts_.back().data();
    }

    fuzz::FuzzInput& input_;
    std::deque<QByteArray> texts_;
    std::deque<mpv_byte_array> bytes_;
    std::deque<std::vector<mpv_node>> values_;
    std::deque<std::vector<char*>> keys_;
    std::deque<mpv_node_list> lists_;
};

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// QVariant's own comparison finds NaN unequal to itself; libmpv may hand out NaN.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    case QMetaType::QVariantList: {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!sameValue(left[i], right[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!sameValue(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(mpv_property_tree)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    TreeBuilder builder(input);
    mpv_node tree = builder.build();

    ORVXMPVHelper::getSeekableRanges(&tree);
    const QVariant value = MPVNode::toVariant(tree);
    MPVNode rebuilt(value);
    fuzz::check(sameValue(MPVNode::toVariant(*rebuilt.node()), value),
                "a property tree read, built back and read again gives the same values");
    ORVXMPVHelper::getSeekableRanges(rebuilt.node());
    return 0;
}
