/*
 * Serves assets to the tests from a map of addresses to bytes. A load is recorded, waits if loads
 * are held, looks up its bytes and builds the asset that the requested kind calls for; a missing
 * address or unsuitable bytes end in an exception.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/services/IAddressableAssets.h"
#include "platform/services/SpriteAsset.h"
#include "platform/services/TextAsset.h"

namespace l10ntest {

// A picture in the tests' loader: made from files whose text begins with "PNG".
class Picture final : public platform::Asset {
  public:
    explicit Picture(std::string address) : address(std::move(address)) {}
    std::string address;
};

// Addressable assets held in memory. Records every load and release; with holdLoads set, loads wait
// until the test calls ReleaseHeldLoads.
class MemoryAddressableAssets final : public platform::IAddressableAssets {
  public:
    std::map<std::string, std::string> files;
    std::vector<std::string> loads;
    std::vector<std::shared_ptr<platform::Asset>> released;
    int unloads = 0;
    bool holdLoads = false;

    platform::Task<> InitializeAsync() override { co_return; }

    std::vector<ResourceLocator> ResourceLocators() const override {
        // One locator lists all addresses in the map's sorted order, and the order of loads
        // expected from a preload follows from that.
        ResourceLocator locator;
        for (const auto& [address, bytes] : files) {
            locator.keys.push_back(address);
        }
        return {locator};
    }

    platform::Task<std::shared_ptr<platform::Asset>> LoadAssetAsync(std::string address,
                                                                    platform::AssetKind kind) override {
        // Recorded before the wait and the lookup, so held and failed loads count too.
        loads.push_back(address);
        if (holdLoads) {
            // A copy is awaited because ReleaseHeldLoads replaces gate_ while this load is
            // suspended.
            auto gate = gate_;
            co_await gate.GetTask();
        }
        const auto file = files.find(address);
        if (file == files.end()) {
            throw platform::KeyNotFoundException("No asset at the address: " + address);
        }
        if (kind.Type() == typeid(platform::TextAsset)) {
            co_return std::make_shared<platform::TextAsset>(
                std::vector<std::uint8_t>(file->second.begin(), file->second.end()));
        }
        if (kind.Type() == typeid(Picture) && file->second.starts_with("PNG")) {
            co_return std::make_shared<Picture>(address);
        }
        if (kind.Type() == typeid(platform::SpriteAsset)) {
            co_return platform::SpriteAsset::Decode(std::vector<std::uint8_t>(file->second.begin(), file->second.end()));
        }
        // Also reached by a Picture request whose bytes do not begin with "PNG", such as a string
        // table.
        throw platform::FormatException("Not a picture: " + address);
    }

    void Release(const std::shared_ptr<platform::Asset>& asset) override { released.push_back(asset); }
    void UnloadUnusedAssets() override { ++unloads; }

    void ReleaseHeldLoads() {
        // The new gate is in place before the old one is completed, since completing it may resume
        // loads at once; a load started from there then waits on the new gate. holdLoads stays as
        // it was.
        auto gate = gate_;
        gate_ = platform::TaskCompletionSource<>();
        gate.TrySetResult();
    }

  private:
    platform::TaskCompletionSource<> gate_;
};

}  // namespace l10ntest
