#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

// Numbers the shared objects (meshes, textures, components' anchors) that the renderer's caches key on. An object
// keeps its number while it lives; one made later at a freed object's address gets a new number, so the caches
// never mistake it for the old one. Main thread only.
class RenderObjectIds {
  public:
    // Never 0, which means "nothing".
    std::uint64_t Of(const std::shared_ptr<const void>& object);
    // Forgets the objects that are gone.
    void Prune();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const void> object;
        std::uint64_t id = 0;
    };
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t last_ = 0;
};

}  // namespace platform
