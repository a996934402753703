#include "peer/IncomingPeers.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane {

namespace {

QPointer<IncomingPeers>& installed()
{
    static QPointer<IncomingPeers> incoming;
    return incoming;
}

} // namespace

IncomingPeers::IncomingPeers(UserDefaults& defaults, NetworkServerService* listener, QObject* parent)
    : SettingsStore(defaults, parent)
    , listener_(listener)
{
    watch(preferenceKey, &IncomingPeers::acceptIncomingChanged);
    QObject::connect(this, &IncomingPeers::acceptIncomingChanged, this, &IncomingPeers::apply);
    apply();
}

IncomingPeers::~IncomingPeers()
{
    if (listening_)
        listener_->withdraw();
}

IncomingPeers* IncomingPeers::shared()
{
    return installed().data();
}

void IncomingPeers::installShared(IncomingPeers* incoming)
{
    installed() = incoming;
}

IncomingPeers* IncomingPeers::create(QQmlEngine* engine, QJSEngine*)
{
    if (IncomingPeers* incoming = shared()) {
        QQmlEngine::setObjectOwnership(incoming, QQmlEngine::CppOwnership);
        return incoming;
    }
    return new IncomingPeers(UserDefaults::standard(), nullptr, engine);
}

bool IncomingPeers::acceptIncoming() const
{
    return readBool(preferenceKey, false);
}

void IncomingPeers::setAcceptIncoming(bool value)
{
    write(preferenceKey, value);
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
