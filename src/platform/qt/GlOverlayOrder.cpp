/*
 * Ranks overlay meshes by a counter that moves on for a new id or a changed version, and drops
 * entries left unseen too long.
 */
#include "platform/qt/GlOverlayOrder.h"

namespace platform {

std::uint64_t GlOverlayOrder::RankOf(const RenderFrame::Mesh& mesh, std::int64_t frame) {
    auto [it, added] = entries_.try_emplace(mesh.id);
    Entry& entry = it->second;
    if (added || entry.version != mesh.version) {
        entry.version = mesh.version;
        // Ranks start at 1, so 0 can mark items without one.
        entry.rank = ++nextRank_;
    }
    entry.lastSeenFrame = frame;
    return entry.rank;
}

void GlOverlayOrder::ReleaseIdle(std::int64_t frame, std::int64_t idleFrames) {
    std::erase_if(entries_, [&](const auto& entry) { return frame - entry.second.lastSeenFrame > idleFrames; });
}

}  // namespace platform
