#pragma once

#include "shell/Navigator.h"
#include "shell/RouteArg.h"
#include "shell/RouterHolder.h"

#include <QVariantList>

namespace orvane::test {

// A navigator that keeps what pages push instead of opening anything.
class RecordingNavigator : public Navigator
{
public:
    void navigate(const QVariant& route) override { pushed.append(route); }
    void back() override {}

    RouteArg last() const { return pushed.isEmpty() ? RouteArg() : pushed.last().value<RouteArg>(); }

    QVariantList pushed;
};

} // namespace orvane::test
