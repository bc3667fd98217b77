/*
 * Exercises Container with small types that depend on one another: Service needs Repository, which
 * needs Settings. Objects get the container either in their constructor or, after default
 * construction, through Inject. Constructors and destructors of Repository and Service write to a
 * log shared through gLifecycle, which shows the order of creation and release. Two further
 * fixtures form a dependency cycle and a constructor that fails once.
 */
#include "platform/core/Container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

using platform::Container;

namespace {

// Null except while a test points it at its own vector. It must be reset before that vector dies,
// because the fixtures write through it.
std::vector<std::string>* gLifecycle = nullptr;

struct Settings {
    std::string host = "tiles.example";
};

// Built from the container: takes its dependencies in the constructor.
struct Repository {
    explicit Repository(Container& container) : settings(container.Resolve<Settings>()) {
        if (gLifecycle) gLifecycle->push_back("Repository created");
    }
    ~Repository() {
        if (gLifecycle) gLifecycle->push_back("Repository destroyed");
    }
    std::shared_ptr<Settings> settings;
};

// Repository is resolved in the initialiser list, before the body logs. "Repository created"
// therefore precedes "Service created" even when only Service is asked for.
struct Service {
    explicit Service(Container& container) : repository(container.Resolve<Repository>()) {
        if (gLifecycle) gLifecycle->push_back("Service created");
    }
    ~Service() {
        if (gLifecycle) gLifecycle->push_back("Service destroyed");
    }
    std::shared_ptr<Repository> repository;
};

// Default-constructed, then injected, as scene components are.
struct Presenter {
    void Inject(Container& container) {
        repository = container.Resolve<Repository>();
        self = &container;
    }
    std::shared_ptr<Repository> repository;
    Container* self = nullptr;
};

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
// Has no dependencies, so Inject is empty; it gives the type the same shape as the other
// default-constructed ones.
struct FixedClock : IClock {
    FixedClock() = default;
    void Inject(Container&) {}
    int Now() const override { return 42; }
};

// Each constructor resolves the other type. Egg's is defined after Chicken so that both types are
// complete there.
struct Chicken;
struct Egg {
    explicit Egg(Container& c);
};
struct Chicken {
    explicit Chicken(Container& c) { c.Resolve<Egg>(); }
};
Egg::Egg(Container& c) { c.Resolve<Chicken>(); }

struct Failing {
    explicit Failing(Container&) {
        if (++attempts == 1) throw std::runtime_error("first attempt fails");
    }
    // Static, since an object whose constructor throws is gone and could not keep the count.
    static inline int attempts = 0;
};

}  // namespace

TEST(Container, ResolvesSingletonsOnceWithTheirDependencies) {
    Container container;
    auto settings = std::make_shared<Settings>();
    container.RegisterInstance(settings);
    container.RegisterSingleton<Repository>();
    const auto first = container.Resolve<Repository>();
    EXPECT_EQ(first, container.Resolve<Repository>());
    // The registered instance itself is handed on, not a copy.
    EXPECT_EQ(first->settings, settings);
    EXPECT_TRUE(container.IsRegistered<Repository>());
    EXPECT_FALSE(container.IsRegistered<Service>());
}

TEST(Container, CreatesSingletonsLazily) {
    std::vector<std::string> lifecycle;
    gLifecycle = &lifecycle;
    {
        // The inner scope ends the container while the log is still alive, so the releases can be
        // recorded.
        Container container;
        container.RegisterInstance(std::make_shared<Settings>());
        // Registered before its dependency on purpose of the check below: creation follows the
        // dependencies, not the order of registration.
        container.RegisterSingleton<Service>();
        container.RegisterSingleton<Repository>();
        EXPECT_TRUE(lifecycle.empty());
        // The returned pointer is dropped at once, yet nothing is destroyed until the scope ends:
        // the container keeps the singleton alive.
        container.Resolve<Service>();
        EXPECT_EQ(lifecycle, (std::vector<std::string>{"Repository created", "Service created"}));
    }
    // The container releases them after their dependents.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"Repository created", "Service created", "Service destroyed",
                                                   "Repository destroyed"}));
    gLifecycle = nullptr;
}

TEST(Container, CreateInjectsBothKindsOfObjects) {
    Container container;
    container.RegisterInstance(std::make_shared<Settings>());
    container.RegisterSingleton<Repository>();
    const std::unique_ptr<Presenter> presenter = container.Create<Presenter>();
    EXPECT_EQ(presenter->repository, container.Resolve<Repository>());
    EXPECT_EQ(presenter->self, &container);
    const std::unique_ptr<Service> service = container.Create<Service>();
    EXPECT_EQ(service->repository, container.Resolve<Repository>());
    // The first service is still alive, so a different address proves that Create builds a new
    // object at each call.
    EXPECT_NE(service, container.Create<Service>());

    // An object the caller owns, here on the stack, is injected in place.
    Presenter component;
    container.InjectInto(component);
    EXPECT_EQ(component.repository, presenter->repository);
}

TEST(Container, BindsAnInterfaceToAnImplementation) {
    Container container;
    container.RegisterSingleton<IClock, FixedClock>();
    EXPECT_EQ(container.Resolve<IClock>()->Now(), 42);
    // The binding is stored under the interface alone.
    EXPECT_FALSE(container.IsRegistered<FixedClock>());
}

TEST(Container, MissingBindingThrowsKeyNotFound) {
    Container container;
    // Caught by hand because the message has to name the missing type.
    try {
        container.Resolve<Settings>();
        FAIL() << "no error";
    } catch (const platform::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("Settings"), std::string::npos) << e.what();
    }
    // Repository is registered now; the error comes from the Settings its constructor asks for.
    container.RegisterSingleton<Repository>();
    EXPECT_THROW(container.Resolve<Repository>(), platform::KeyNotFoundException);
    EXPECT_THROW(container.RegisterInstance(std::shared_ptr<Settings>()), platform::ArgumentException);
}

TEST(Container, CircularDependencyIsAnErrorNotARecursion) {
    Container container;
    container.RegisterSingleton<Chicken>();
    container.RegisterSingleton<Egg>();
    // Chicken asks for Egg, which asks for Chicken again. Without detection this would recurse
    // until the stack overflows.
    EXPECT_THROW(container.Resolve<Chicken>(), platform::InvalidOperationException);
}

TEST(Container, FailedCreationIsRetriedOnTheNextResolve) {
    Container container;
    container.RegisterSingleton<Failing>();
    EXPECT_THROW(container.Resolve<Failing>(), std::runtime_error);
    EXPECT_NE(container.Resolve<Failing>(), nullptr);
    // One failed and one successful construction: the error was not remembered as the result.
    EXPECT_EQ(Failing::attempts, 2);
}
