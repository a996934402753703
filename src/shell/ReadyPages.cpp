/*
 * Keeps one hidden instance per page address in a slot. A single-shot timer starts a round that
 * begins whatever is missing; each slot then compiles its component, incubates an instance and
 * stores it as its spare. Taking a page empties the slot and restarts the timer for the
 * replacement. A page that fails is logged or dropped and not tried again while its slot lives.
 */
#include "shell/ReadyPages.h"

#include "core/platform/Log.h"
#include "shell/RouteDestinations.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>

namespace orvane {

namespace {

void logErrors(const QUrl& page, const QList<QQmlError>& errors)
{
    for (const QQmlError& error : errors)
        ORV_LOG(QStringLiteral("ReadyPages"),
                QStringLiteral("%1 cannot be made ahead: %2").arg(page.toString(), error.toString()));
}

} // namespace

// One page address: its component, compiled once, and the incubation of its next instance.
class ReadyPages::Slot : public QQmlIncubator
{
public:
    explicit Slot(const RoutePage& page)
        : QQmlIncubator(Asynchronous)
        , url(page.component)
        , properties(page.properties)
    {}

    // Clearing first aborts an incubation still under way; a finished page is not deleted by that,
    // so the spare is deleted here.
    ~Slot() override
    {
        clear();
        delete spare.data();
    }

    // Begins the next instance under `holder` unless one waits, is being made, or the page
    // cannot be made; the component is compiled first, off the key's path.
    void begin(QQuickItem* holder)
    {
        if (failed || spare || isLoading())
            return;
        QQmlEngine* engine = qmlEngine(holder);
        if (!engine)
            return;
        if (!component) {
            component = std::make_unique<QQmlComponent>(engine, url, QQmlComponent::Asynchronous);
            // Compilation ends later, so begin runs again to incubate or to log the errors. The
            // component is the connection's context and belongs to the slot, so the slot outlives
            // the call.
            QObject::connect(component.get(), &QQmlComponent::statusChanged, component.get(),
                             [this, holder = QPointer<QQuickItem>(holder)] {
                                 if (holder)
                                     begin(holder);
                             });
        }
        if (component->isLoading())
            return;
        if (!component->isReady()) {
            logErrors(url, component->errors());
            failed = true;
            return;
        }
        // A finished incubation keeps its state until cleared; its page is already taken out.
        clear();
        holder_ = holder;
        setInitialProperties(properties);
        component->create(*this, qmlContext(holder));
    }

    const QUrl url;
    const QVariantMap properties;
    std::unique_ptr<QQmlComponent> component;
    // Reads null again if the holder takes the page down with it, which lets the next round make
    // another.
    QPointer<QQuickItem> spare;
    bool failed = false;

protected:
    void setInitialState(QObject* object) override
    {
        // Under the hidden holder from the start: never drawn, never laid out on the window.
        object->setParent(holder_);
        if (auto* item = qobject_cast<QQuickItem*>(object))
            item->setParentItem(holder_);
    }

    // Runs inside forceCompletion() too, which is how take() finds the spare set right after it.
    void statusChanged(Status status) override
    {
        if (status == Error) {
            logErrors(url, errors());
            failed = true;
        } else if (status == Ready) {
            QObject* made = object();
            // Handed to the router's script later: its life stays with the holder and with us.
            QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
            spare = qobject_cast<QQuickItem*>(made);
            // A page whose root is not a visual item cannot be shown, so it counts as failed.
            if (!spare) {
                delete made;
                failed = true;
            }
        }
    }

private:
    QPointer<QQuickItem> holder_;
};

ReadyPages::ReadyPages(QObject* parent)
    : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ReadyPages::makeMissing);
}

// Defined here because deleting the slots needs the complete Slot type.
ReadyPages::~ReadyPages() = default;

void ReadyPages::setHolder(QQuickItem* holder)
{
    if (holder_ == holder)
        return;
    holder_ = holder;
    // Waiting pages belong to the old holder and its context, so all are dropped; this also
    // forgets earlier failures.
    slots_.clear();
    schedule(firstDelay_);
    Q_EMIT holderChanged();
}

void ReadyPages::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    schedule(firstDelay_);
    Q_EMIT activeChanged();
}

// Applies from the next scheduling on; a timer already running keeps its time.
void ReadyPages::setFirstDelay(int delay)
{
    if (firstDelay_ == delay)
        return;
    firstDelay_ = delay;
    Q_EMIT firstDelayChanged();
}

void ReadyPages::setDelay(int delay)
{
    if (delay_ == delay)
        return;
    delay_ = delay;
    Q_EMIT delayChanged();
}

// Starting again replaces a pending wait: with a delay of 1000, pages taken at 0 and 600 ms lead
// to one round at 1600 ms. Stopping does not halt a compilation or incubation already begun.
void ReadyPages::schedule(int after)
{
    if (active_ && holder_)
        timer_.start(after);
    else
        timer_.stop();
}

void ReadyPages::makeMissing()
{
    // The holder can be destroyed without setHolder being called, leaving the timer running.
    if (!active_ || !holder_)
        return;
    for (const RoutePage& page : RouteDestinations::shared().keptReady()) {
        // Slots are matched by address alone, so entries with the same address share one slot and
        // the first one's initial properties.
        auto slot = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const auto& slot) { return slot->url == page.component; });
        if (slot == slots_.end())
            slot = slots_.insert(slots_.end(), std::make_unique<Slot>(page));
        (*slot)->begin(holder_);
    }
}

QQuickItem* ReadyPages::take(const QUrl& page, const QVariantMap& properties)
{
    const auto slot =
        std::find_if(slots_.begin(), slots_.end(), [&](const auto& slot) { return slot->url == page; });
    if (slot == slots_.end())
        return nullptr;
    // Blocks until the instance is complete. A page whose component is still compiling is not
    // loading yet, so it yields null below.
    if ((*slot)->isLoading())
        (*slot)->forceCompletion();
    // The slot lets go of the page before handing it over; otherwise its destructor would delete a
    // page in use, and begin would make no replacement.
    QQuickItem* taken = (*slot)->spare;
    if (!taken)
        return nullptr;
    (*slot)->spare = nullptr;
    for (auto property = properties.begin(); property != properties.end(); ++property)
        taken->setProperty(property.key().toUtf8().constData(), property.value());
    // Connected only now, so the parenting under the holder during incubation is not taken for a
    // return.
    connect(taken, &QQuickItem::parentChanged, this, [this, taken] { given(taken); });
    schedule(delay_);
    return taken;
}

bool ReadyPages::isReady(const QUrl& page) const
{
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const auto& slot) { return slot->url == page && slot->spare; });
}

// Runs at each change of parent and ignores moves to a place other than the holder. Deletion is
// deferred because the page is still emitting the signal.
void ReadyPages::given(QQuickItem* page)
{
    if (page->parentItem() == holder_) {
        disconnect(page, nullptr, this, nullptr);
        page->deleteLater();
    }
}

} // namespace orvane
