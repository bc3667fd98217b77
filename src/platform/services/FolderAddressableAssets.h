#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>

#include "platform/services/FolderPackagedAssets.h"
#include "platform/services/IAddressableAssets.h"

namespace platform {

// Addressable assets as files of the packaged-assets folder: the address "<Language>/<name>" is the file
// at that relative path, and the catalogue lists every file below the folder. Text assets and pictures
// (SpriteAsset) are known from the start; other kinds are taught with RegisterKind.
class FolderAddressableAssets final : public IAddressableAssets {
  public:
    using Decoder = std::function<std::shared_ptr<Asset>(std::vector<std::uint8_t> bytes)>;

    explicit FolderAddressableAssets(std::string rootPath);

    template <class T>
    void RegisterKind(Decoder decoder) {
        decoders_[typeid(T)] = std::move(decoder);
    }

    // Throws IOException when the folder does not exist.
    Task<> InitializeAsync() override;
    std::vector<ResourceLocator> ResourceLocators() const override;
    Task<std::shared_ptr<Asset>> LoadAssetAsync(std::string address, AssetKind kind) override;
    // Loaded assets are owned by their holders alone, so there is nothing to hold back or free here.
    void Release(const std::shared_ptr<Asset>& asset) override;
    void UnloadUnusedAssets() override;

  private:
    FolderPackagedAssets files_;
    std::vector<std::string> keys_;
    std::unordered_map<std::type_index, Decoder> decoders_;
};

}  // namespace platform
