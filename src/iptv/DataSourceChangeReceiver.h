#pragma once

#include "iptv/IPTVErrorHandler.h"

#include <QObject>

#include <functional>

namespace orvane {

// What presents a sheet that changes the playlist sources (the live page, the management
// sheet). A change outlives the sheet that started it when the viewer closes the sheet while
// a playlist downloads: its outcome then comes here, to be shown once.
class DataSourceChangeReceiver
{
public:
    // A change started by a sheet that has closed has ended: when `changed` the store has
    // changed and what is shown is read again; `outcome` is its alert.
    virtual void takeLateOutcome(const IPTVErrorHandler::AlertInfo& outcome, bool changed) = 0;
    // What presents this one in turn (a sheet presented by the live page), or nothing.
    virtual QObject* outcomePresenter() const { return nullptr; }

protected:
    ~DataSourceChangeReceiver() = default;
};

// Where a sheet's late outcome goes: the nearest receiver, starting at the sheet's presenter
// and going on to that one's presenter, that is still there when the outcome comes. The
// chain is taken now, while the sheet lives.
std::function<void(IPTVErrorHandler::AlertInfo, bool)> lateOutcomeReceiver(QObject* presenter);

} // namespace orvane
