#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <typeinfo>

// The typed dependency container of the interface layer: objects registered under a key,
// usually the name of the type they are registered as, inside named contexts. Like the
// service registry it never owns what it holds. C++ type names are not portable, so each
// type used without an explicit name declares its key with ORV_DI_KEY.
namespace orvane::DI {

// The key of a type registered without a name; see ORV_DI_KEY.
template <class T>
struct TypeKey;

// Which context a registration or lookup goes to.
class Scope
{
public:
    static Scope global() { return Scope(Kind::Global, {}); }
    // The current QThread's object name; a thread without a name counts as global.
    static Scope thread() { return Scope(Kind::Thread, {}); }
    static Scope custom(const QString& contextKey) { return Scope(Kind::Custom, contextKey); }

    // Evaluated on the calling thread.
    QString contextKey() const;

private:
    enum class Kind
    {
        Custom,
        Global,
        Thread
    };

    Scope(Kind kind, QString key)
        : kind_(kind)
        , key_(std::move(key))
    {}

    Kind kind_;
    QString key_;
};

inline QString globalContextKey()
{
    return QStringLiteral("@global");
}

// One object, held weakly.
template <class T>
struct WeakRef
{
    explicit WeakRef(const std::shared_ptr<T>& target = {})
        : target(target)
    {}

    std::weak_ptr<T> target;
};

// Entries of one context. An entry remembers the type it was registered as; resolving it
// as another type answers nothing.
class Context
{
public:
    // Without an id the context gets a new UUID string.
    explicit Context(std::optional<QString> id = std::nullopt);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const QString& id() const { return id_; }

    // Nothing happens without an instance: an earlier entry under the key stays.
    template <class T>
    void registerBean(const std::shared_ptr<T>& instance, const std::optional<QString>& name = std::nullopt)
    {
        if (instance)
            store(entryKey<T>(name), Entry{std::type_index(typeid(T)), instance});
    }

    template <class T>
    std::shared_ptr<T> resolve(const std::optional<QString>& name = std::nullopt) const
    {
        return std::static_pointer_cast<T>(load(entryKey<T>(name), std::type_index(typeid(T))));
    }

    // Drops the entry only while it holds `instance` (or an object that is gone): a newer
    // registration under the same key stays.
    template <class T>
    void unregisterBean(const T* instance, const std::optional<QString>& name = std::nullopt)
    {
        if (instance)
            erase(entryKey<T>(name), static_cast<const void*>(instance));
    }

    // Entries stay after their objects are gone, until a registration replaces them.
    bool contains(const QString& key) const;
    qsizetype count() const;

private:
    struct Entry
    {
        std::type_index type;
        std::weak_ptr<void> target;
    };

    template <class T>
    static QString entryKey(const std::optional<QString>& name)
    {
        return name ? *name : QString::fromUtf8(TypeKey<T>::value);
    }

    void store(const QString& key, Entry entry);
    std::shared_ptr<void> load(const QString& key, std::type_index type) const;
    void erase(const QString& key, const void* instance);

    const QString id_;
    mutable std::mutex mutex_;
    QHash<QString, Entry> beans_;
};

// The container. It has exactly one context, "@global"; registrations and lookups that
// name any other context do nothing.
class Bean
{
public:
    static Bean& shared();

    template <class T>
    void registerBean(const std::shared_ptr<T>& instance, const std::optional<QString>& name,
                      const Scope& scope)
    {
        registerBean(instance, name, std::optional<QString>(scope.contextKey()));
    }

    template <class T>
    std::shared_ptr<T> resolve(const std::optional<QString>& name, const Scope& scope) const
    {
        return resolve<T>(name, std::optional<QString>(scope.contextKey()));
    }

    template <class T>
    void unregisterBean(const T* instance, const std::optional<QString>& name, const Scope& scope)
    {
        if (Context* found = find(std::optional<QString>(scope.contextKey())))
            found->unregisterBean(instance, name);
    }

    // No context key means "@global".
    template <class T>
    void registerBean(const std::shared_ptr<T>& instance, const std::optional<QString>& name = std::nullopt,
                      const std::optional<QString>& context = std::nullopt)
    {
        if (Context* found = find(context))
            found->registerBean(instance, name);
    }

    template <class T>
    std::shared_ptr<T> resolve(const std::optional<QString>& name = std::nullopt,
                               const std::optional<QString>& context = std::nullopt) const
    {
        const Context* found = find(context);
        return found ? found->resolve<T>(name) : nullptr;
    }

    Bean();
    Bean(const Bean&) = delete;
    Bean& operator=(const Bean&) = delete;

private:
    Context* find(const std::optional<QString>& context) const;

    // Fixed when the container is made; no operation adds or removes contexts.
    const std::map<QString, std::unique_ptr<Context>> contexts_;
};

// A hand-written multicast proxy of one receiver interface `T`. Targets are typed so that a
// proxy only ever forwards to real receivers.
template <class T>
class StaticProxy
{
public:
    virtual ~StaticProxy() = default;
    virtual void addTarget(const std::shared_ptr<T>& target) = 0;
    // Removes every entry that holds `target` itself.
    virtual void removeTarget(const T* target) = 0;
};

} // namespace orvane::DI

// Declares the key under which `Type` is registered when no name is given. Use it at
// global scope, after the type.
#define ORV_DI_KEY(Type, Key)                                                                                \
    template <>                                                                                              \
    struct orvane::DI::TypeKey<Type>                                                                         \
    {                                                                                                        \
        static constexpr const char* value = Key;                                                            \
    };
