/*
 * Turns scopes into context keys and keeps the weak entries of a context under that context's
 * mutex. Bean picks the context by key. The header's templates erase the type on the way in and
 * cast it back on the way out.
 */
#include "core/registry/DI.h"

#include <QThread>
#include <QUuid>

namespace orvane::DI {

QString Scope::contextKey() const
{
    switch (kind_) {
    case Kind::Custom:
        return key_;
    case Kind::Global:
        return globalContextKey();
    case Kind::Thread: {
        // A thread named "net" gives the key "net", which Bean does not hold, so Bean ignores the
        // call.
        const QString name = QThread::currentThread()->objectName();
        return name.isEmpty() ? globalContextKey() : name;
    }
    }
    return globalContextKey();
}

Context::Context(std::optional<QString> id)
    : id_(id ? std::move(*id) : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{}

bool Context::contains(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return beans_.contains(key);
}

qsizetype Context::count() const
{
    std::lock_guard lock(mutex_);
    return beans_.size();
}

void Context::store(const QString& key, Entry entry)
{
    std::lock_guard lock(mutex_);
    beans_.insert(key, std::move(entry));
}

void Context::erase(const QString& key, const void* instance)
{
    // Declared before the lock so that it is destroyed after it: if this becomes the last
    // reference, the object's destructor can call back into this context without deadlocking.
    std::shared_ptr<void> released;
    std::lock_guard lock(mutex_);
    const auto found = beans_.find(key);
    if (found == beans_.end())
        return;
    released = found->target.lock();
    if (!released || released.get() == instance)
        beans_.erase(found);
}

std::shared_ptr<void> Context::load(const QString& key, std::type_index type) const
{
    std::shared_ptr<void> target;
    std::lock_guard lock(mutex_);
    const auto found = beans_.constFind(key);
    // resolve() casts the void pointer back to T unchecked; this comparison is what makes that
    // cast valid.
    if (found != beans_.constEnd() && found->type == type)
        target = found->target.lock();
    return target;
}

namespace {

std::map<QString, std::unique_ptr<Context>> initialContexts()
{
    std::map<QString, std::unique_ptr<Context>> contexts;
    contexts.emplace(globalContextKey(), std::make_unique<Context>(globalContextKey()));
    return contexts;
}

} // namespace

Bean::Bean()
    : contexts_(initialContexts())
{}

Bean& Bean::shared()
{
    static Bean instance;
    return instance;
}

Context* Bean::find(const std::optional<QString>& context) const
{
    // No lock is needed, as the map is const once constructed.
    const auto found = contexts_.find(context.value_or(globalContextKey()));
    return found == contexts_.end() ? nullptr : found->second.get();
}

} // namespace orvane::DI
