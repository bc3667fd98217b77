#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Task.h"
#include "platform/services/Asset.h"
#include "platform/services/AssetKind.h"

namespace platform {

// Assets found by address ("Japanese/strings.json"), loaded asynchronously and released by their owner.
class IAddressableAssets {
  public:
    // One catalogue of addresses.
    struct ResourceLocator {
        std::vector<std::string> keys;
    };

    virtual ~IAddressableAssets() = default;

    virtual Task<> InitializeAsync() = 0;
    virtual std::vector<ResourceLocator> ResourceLocators() const = 0;

    // Fails with KeyNotFoundException when nothing is at the address, and with the decoder's error
    // when the file cannot be made into an asset of that kind.
    virtual Task<std::shared_ptr<Asset>> LoadAssetAsync(std::string address, AssetKind kind) = 0;
    virtual void Release(const std::shared_ptr<Asset>& asset) = 0;
    // Frees what was loaded and is referenced by nobody any more.
    virtual void UnloadUnusedAssets() = 0;

    template <class T>
    Task<std::shared_ptr<T>> Load(std::string address) {
        co_return std::dynamic_pointer_cast<T>(co_await LoadAssetAsync(std::move(address), AssetKind::Of<T>()));
    }
};

}  // namespace platform
