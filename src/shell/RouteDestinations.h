#pragma once

#include <QMetaType>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <unordered_map>

namespace orvane {

// The page a route value opens: a QML component, its initial properties, whether it is
// drawn over the translucent material background, and whether it plays.
struct RoutePage
{
    QUrl component;
    QVariantMap properties;
    bool material = false;
    // A page that plays is never covered: a page routed while it is on top takes its place,
    // once its play has ended (see RouterHolder::navigate).
    bool plays = false;
};

// Which page each type of route value opens. Each page module registers its rows at start-up
// and the app wires them, so the shell never links the pages. A RouteArg opens the page of
// the value it wraps.
class RouteDestinations
{
public:
    using Builder = std::function<RoutePage(const QVariant& value)>;

    static RouteDestinations& shared();

    // A second row for a type replaces the first.
    void add(QMetaType type, Builder builder);
    // A page opened often enough to be made before it is asked for (see ReadyPages), with
    // the properties it is made with until a route gives it its own.
    void keepReady(const RoutePage& page);
    QList<RoutePage> keptReady() const { return keptReady_; }
    void clear();

    // Nothing for a type without a row.
    std::optional<RoutePage> page(const QVariant& value) const;

private:
    std::unordered_map<int, Builder> rows_;
    QList<RoutePage> keptReady_;
};

} // namespace orvane
