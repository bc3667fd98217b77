#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/qt/RenderFrame.h"

namespace platform {

// The order overlay meshes of one queue and sorting order draw in: the order their data first showed in. A mesh
// that appears, or whose data change, draws over those already shown and never reorders them, so a layer that
// builds mesh by mesh only ever adds on top of what it shows.
class GlOverlayOrder {
  public:
    std::uint64_t RankOf(const RenderFrame::Mesh& mesh, std::int64_t frame);
    // Forgets meshes not drawn for this many frames.
    void ReleaseIdle(std::int64_t frame, std::int64_t idleFrames);

  private:
    struct Entry {
        std::uint64_t version = 0;
        std::uint64_t rank = 0;
        std::int64_t lastSeenFrame = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t nextRank_ = 0;
};

}  // namespace platform
