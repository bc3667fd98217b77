#pragma once

#include <typeindex>
#include <typeinfo>

#include "platform/services/Asset.h"

namespace platform {

// The kind of asset a load asks for, and the test whether a cached asset is of that kind.
class AssetKind {
  public:
    template <class T>
    static AssetKind Of() {
        return AssetKind(typeid(T), [](const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; });
    }

    std::type_index Type() const { return type_; }
    bool Matches(const Asset& asset) const { return matches_(asset); }

  private:
    using Matcher = bool (*)(const Asset&);
    AssetKind(std::type_index type, Matcher matches) : type_(type), matches_(matches) {}

    std::type_index type_;
    Matcher matches_;
};

}  // namespace platform
