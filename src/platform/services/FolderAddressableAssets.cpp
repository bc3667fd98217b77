/*
 * Serves assets from a folder: files_ checks and reads the paths, and decoders_ turns the bytes
 * into an asset by the requested type. InitializeAsync takes a snapshot of the folder for
 * ResourceLocators. Loading asks the disk instead of that snapshot, so a file added later can be
 * loaded although it is not listed.
 */
#include "platform/services/FolderAddressableAssets.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/services/SpriteAsset.h"
#include "platform/services/TextAsset.h"

namespace platform {

FolderAddressableAssets::FolderAddressableAssets(std::string rootPath) : files_(std::move(rootPath)) {
    RegisterKind<TextAsset>(
        [](std::vector<std::uint8_t> bytes) { return std::make_shared<TextAsset>(std::move(bytes)); });
    RegisterKind<SpriteAsset>([](std::vector<std::uint8_t> bytes) { return SpriteAsset::Decode(bytes); });
}

Task<> FolderAddressableAssets::InitializeAsync() {
    files_.Initialize();
    const std::filesystem::path root(files_.RootPath());
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // Keys are relative with forward slashes on every system, the form LoadAssetAsync
            // accepts: root "data" and file "data/Japanese/a.json" give "Japanese/a.json".
            keys.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    // Directory order differs between systems; sorted keys make preloading repeatable.
    std::sort(keys.begin(), keys.end());
    // Replaced only after the whole walk succeeded, so an exception on the way leaves the earlier
    // catalogue intact.
    keys_ = std::move(keys);
    co_return;
}

std::vector<IAddressableAssets::ResourceLocator> FolderAddressableAssets::ResourceLocators() const {
    return {ResourceLocator{keys_}};
}

Task<std::shared_ptr<Asset>> FolderAddressableAssets::LoadAssetAsync(std::string address, AssetKind kind) {
    if (!files_.FileExists(address)) {
        throw KeyNotFoundException("No asset at the address: " + address);
    }
    // The lookup needs the exact registered type; asking for a base class of one finds no decoder.
    const auto decoder = decoders_.find(kind.Type());
    if (decoder == decoders_.end()) {
        throw InvalidOperationException("No decoder for the kind of asset asked at: " + address);
    }
    auto asset = decoder->second(files_.ReadAllBytes(address));
    // A picture is named after its address, so that scene dumps tell the languages' pictures apart.
    if (auto* picture = dynamic_cast<SpriteAsset*>(asset.get()); picture && picture->sprite->texture) {
        picture->sprite->texture->name = address;
    }
    co_return asset;
}

void FolderAddressableAssets::Release(const std::shared_ptr<Asset>&) {}

void FolderAddressableAssets::UnloadUnusedAssets() {}

}  // namespace platform
