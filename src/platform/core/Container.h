#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Container;

// A type the container can build: constructed from the container, or default-constructed and then injected.
template <typename T>
concept ContainerConstructible = std::constructible_from<T, Container&>;
template <typename T>
concept ContainerInjectable = std::default_initializable<T> && requires(T& object, Container& container) {
    object.Inject(container);
};
template <typename T>
concept ContainerCreatable = ContainerConstructible<T> || ContainerInjectable<T>;

// The dependency-injection container: project-wide single instances by type, and creation of objects with their
// dependencies filled in. Main thread only. Instances it created are released in reverse order of creation.
class Container {
  public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    // Binds T to an existing instance. A second binding of the same type replaces the first.
    template <typename T>
    void RegisterInstance(std::shared_ptr<T> instance) {
        Bind(typeid(T), Binding{std::shared_ptr<void>(instance, instance.get()), nullptr});
    }

    // Binds T to one instance of TImpl, created with its dependencies on first Resolve.
    template <typename T, ContainerCreatable TImpl = T>
    requires std::derived_from<TImpl, T>
    void RegisterSingleton() {
        Bind(typeid(T), Binding{nullptr, [](Container& container) -> std::shared_ptr<void> {
                                    std::shared_ptr<T> instance = container.Create<TImpl>();
                                    return std::shared_ptr<void>(instance, instance.get());
                                }});
    }

    template <typename T>
    bool IsRegistered() const {
        return bindings_.contains(typeid(T));
    }

    // The single instance bound to T; throws KeyNotFoundException when T is not bound.
    template <typename T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveBinding(typeid(T)));
    }

    // A new T with its dependencies filled in.
    template <ContainerCreatable T>
    std::unique_ptr<T> Create() {
        if constexpr (ContainerConstructible<T>) {
            return std::make_unique<T>(*this);
        } else {
            auto object = std::make_unique<T>();
            object->Inject(*this);
            return object;
        }
    }

    // Fills in the dependencies of an object made elsewhere (a scene component).
    template <ContainerInjectable T>
    void InjectInto(T& object) {
        object.Inject(*this);
    }

  private:
    struct Binding {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(Container&)> factory;
        bool resolving = false;
    };

    void Bind(std::type_index type, Binding binding);
    std::shared_ptr<void> ResolveBinding(std::type_index type);
    static std::string TypeName(std::type_index type);

    std::unordered_map<std::type_index, Binding> bindings_;
    std::vector<std::shared_ptr<void>> created_;
};

}  // namespace platform
