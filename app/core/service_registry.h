#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace qorvin {

class ServiceRegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The process-wide registry of shared services, looked up by type. Entries are lazy (made at
// first lookup), lazy-asynchronous (made by a coroutine; callers can wait until ready) or eager
// (an instance made before registration). Entries are never replaced or removed.
class ServiceRegistry {
public:
    static ServiceRegistry &instance();

    template <typename T> void registerLazy(std::function<std::unique_ptr<T>()> factory) {
        auto entry = makeEntry<T>();
        entry->factory = [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory());
        };
        add<T>(std::move(entry));
    }

    template <typename T>
    void registerLazyAsync(std::function<QCoro::Task<std::unique_ptr<T>>()> factory) {
        auto entry = makeEntry<T>();
        entry->asyncFactory = [factory =
                                   std::move(factory)]() -> QCoro::Task<std::shared_ptr<void>> {
            std::shared_ptr<void> made = std::shared_ptr<T>(co_await factory());
            co_return made;
        };
        add<T>(std::move(entry));
    }

    template <typename T> T &registerEager(std::unique_ptr<T> instance) {
        T &ref = *instance;
        auto entry = makeEntry<T>();
        entry->instance = std::shared_ptr<T>(std::move(instance));
        add<T>(std::move(entry));
        return ref;
    }

    template <typename T> bool isRegistered() const { return entries_.contains(typeid(T)); }

    // Synchronous lookup. A lazy-asynchronous entry must have been made ready first.
    template <typename T> T &get() { return *static_cast<T *>(resolve(typeid(T)).get()); }

    // Waits until the entry exists; for lazy-asynchronous entries this runs the factory once,
    // however many callers wait at the same time.
    template <typename T> QCoro::Task<T *> getAsync() {
        std::shared_ptr<void> made = co_await resolveAsync(typeid(T));
        co_return static_cast<T *>(made.get());
    }

    // Drops every entry, last registered first. Only for tests and process end.
    void reset();

    ~ServiceRegistry();

private:
    struct Entry {
        std::string typeName;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> factory;
        std::function<QCoro::Task<std::shared_ptr<void>>()> asyncFactory;
        // Set while a lazy-asynchronous factory runs, so later callers wait for the same result.
        std::shared_ptr<QPromise<void>> building;
        QFuture<void> built;
    };

    template <typename T> static std::unique_ptr<Entry> makeEntry() {
        auto entry = std::make_unique<Entry>();
        entry->typeName = typeid(T).name();
        return entry;
    }
    template <typename T> void add(std::unique_ptr<Entry> entry) {
        addEntry(typeid(T), std::move(entry));
    }

    void addEntry(std::type_index type, std::unique_ptr<Entry> entry);
    Entry &entryFor(std::type_index type);
    std::shared_ptr<void> resolve(std::type_index type);
    QCoro::Task<std::shared_ptr<void>> resolveAsync(std::type_index type);

    std::unordered_map<std::type_index, std::unique_ptr<Entry>> entries_;
    std::vector<std::type_index> order_;
};

} // namespace qorvin
