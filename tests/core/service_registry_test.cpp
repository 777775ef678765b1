#include "core/service_registry.h"
#include "core/wait_for_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

struct Counter {
    static inline int made = 0;
    int id = ++made;
};

struct Slow {
    int value = 7;
};

class ServiceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.reset();
        Counter::made = 0;
    }
    void TearDown() override { registry.reset(); }
    ServiceRegistry &registry = ServiceRegistry::instance();
};

TEST_F(ServiceRegistryTest, LazyEntryIsMadeOnceAtFirstLookup) {
    registry.registerLazy<Counter>([] { return std::make_unique<Counter>(); });
    EXPECT_EQ(Counter::made, 0);
    EXPECT_EQ(registry.get<Counter>().id, 1);
    EXPECT_EQ(&registry.get<Counter>(), &registry.get<Counter>());
    EXPECT_EQ(Counter::made, 1);
}

TEST_F(ServiceRegistryTest, EagerEntryIsTheInstanceGiven) {
    auto instance = std::make_unique<Counter>();
    Counter *raw = instance.get();
    registry.registerEager(std::move(instance));
    EXPECT_EQ(&registry.get<Counter>(), raw);
}

TEST_F(ServiceRegistryTest, LazyAsyncEntryRunsItsFactoryOnceForConcurrentWaiters) {
    int factoryRuns = 0;
    registry.registerLazyAsync<Slow>([&factoryRuns]() -> QCoro::Task<std::unique_ptr<Slow>> {
        ++factoryRuns;
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return std::make_unique<Slow>();
    });
    EXPECT_THROW(registry.get<Slow>(), ServiceRegistryError);

    auto first = registry.getAsync<Slow>();
    auto second = registry.getAsync<Slow>();
    Slow *a = waitForTask(std::move(first));
    Slow *b = waitForTask(std::move(second));

    EXPECT_EQ(factoryRuns, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(&registry.get<Slow>(), a);
    EXPECT_EQ(a->value, 7);
}

TEST_F(ServiceRegistryTest, MisuseIsAnError) {
    EXPECT_THROW(registry.get<Counter>(), ServiceRegistryError);
    registry.registerLazy<Counter>([] { return std::make_unique<Counter>(); });
    EXPECT_THROW(registry.registerLazy<Counter>([] { return std::make_unique<Counter>(); }),
                 ServiceRegistryError);
}

} // namespace
} // namespace qorvin
