/*
 * Finds who is told when a change ends after its sheet has closed, by walking the presenters once
 * and keeping weak pointers to them.
 */
#include "iptv/DataSourceChangeReceiver.h"

#include <QList>
#include <QPointer>

namespace orvane {

std::function<void(IPTVErrorHandler::AlertInfo, bool)> lateOutcomeReceiver(QObject* presenter)
{
    QList<QPointer<QObject>> chain;
    // A presenter never presents itself; the bound only guards against a loop.
    for (QObject* at = presenter; at && chain.size() < 8;) {
        auto* receiver = dynamic_cast<DataSourceChangeReceiver*>(at);
        if (!receiver)
            break;
        chain.append(at);
        at = receiver->outcomePresenter();
    }
    if (chain.isEmpty())
        return {};
    // The first presenter still alive takes the outcome and the others hear nothing; with none
    // left it is dropped.
    return [chain](IPTVErrorHandler::AlertInfo outcome, bool changed) {
        for (const QPointer<QObject>& at : chain) {
            if (auto* receiver = dynamic_cast<DataSourceChangeReceiver*>(at.data())) {
                receiver->takeLateOutcome(outcome, changed);
                return;
            }
        }
    };
}

} // namespace orvane
