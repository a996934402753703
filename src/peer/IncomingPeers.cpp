#include "peer/IncomingPeers.h"

#include "peer/InstalledInstance.h"

namespace orvane {

IncomingPeers::IncomingPeers(UserDefaults& defaults, NetworkServerService* listener, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , listener_(listener)
{
    // Whoever changes it, and on whichever thread: the listener follows on this one.
    QObject::connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        if (key != preferenceKey)
            return;
        Q_EMIT acceptIncomingChanged();
        apply();
    });
    apply();
}

IncomingPeers::~IncomingPeers()
{
    if (listening_)
        listener_->withdraw();
}

IncomingPeers* IncomingPeers::shared()
{
    return installedInstance<IncomingPeers>().data();
}

void IncomingPeers::installShared(IncomingPeers* incoming)
{
    installedInstance<IncomingPeers>() = incoming;
}

IncomingPeers* IncomingPeers::create(QQmlEngine* engine, QJSEngine*)
{
    return installedOr<IncomingPeers>(engine,
                                      [] { return new IncomingPeers(UserDefaults::standard(), nullptr); });
}

bool IncomingPeers::acceptIncoming() const
{
    // A value of another type is no "yes".
    return defaults_.boolValue(preferenceKey).value_or(false);
}

void IncomingPeers::setAcceptIncoming(bool value)
{
    defaults_.setValue(preferenceKey, value);
}

void IncomingPeers::apply()
{
    const bool wanted = listener_ && acceptIncoming();
    if (wanted == listening_)
        return;
    if (!wanted) {
        listening_ = false;
        listener_->withdraw();
        return;
    }
    // A listener that could not start is tried again at the next switch on.
    listening_ = listener_->startService();
}

} // namespace orvane

#include "moc_IncomingPeers.cpp"
