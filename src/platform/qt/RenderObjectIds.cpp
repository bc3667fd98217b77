#include "platform/qt/RenderObjectIds.h"

namespace platform {

std::uint64_t RenderObjectIds::Of(const std::shared_ptr<const void>& object) {
    Entry& entry = entries_[object.get()];
    // A live entry at this address is this object: two live objects never share an address.
    if (entry.id == 0 || entry.object.expired()) {
        entry = {object, ++last_};
    }
    return entry.id;
}

void RenderObjectIds::Prune() {
    std::erase_if(entries_, [](const auto& pair) { return pair.second.object.expired(); });
}

}  // namespace platform
