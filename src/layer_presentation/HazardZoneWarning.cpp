/*
 * Compares the zone each layer has at this fix with the one stored from the fix before, and warns
 * where the step counts as an entry. ZoneAt does the hit test, Enters judges the step and
 * WarnedRecently holds back repeats. previous_ is cut down to the layers passed in, while
 * warnedAt_ is kept, so hiding and reshowing a layer does not lift the repeat limit. State lives
 * in the instance, so one instance must see the successive fixes.
 */
#include "layer_presentation/HazardZoneWarning.h"

#include <unordered_set>

#include "hazard_data/HazardFloodDepthAreaModel.h"

namespace QUVO_Base {

namespace {

const HazardFloodDepthAreaModel* FloodDepthLayer(const HazardAreaModel& layer) {
    return layer.layerType == HazardLayerType::FloodDepthArea ? dynamic_cast<const HazardFloodDepthAreaModel*>(&layer)
                                                              : nullptr;
}

}  // namespace

std::vector<HazardZoneWarning::Warning> HazardZoneWarning::Check(
    platform::Vector2 location, double time, const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls) {
    std::vector<Warning> warnings;
    std::unordered_set<int> shown;
    for (const auto& layer : areaMdls) {
        if (!layer) continue;
        const int layerId = layer->layerId.value();
        shown.insert(layerId);
        std::shared_ptr<HazardPolygonModel> polygon;
        const std::optional<Zone> now = ZoneAt(*layer, location, polygon);
        // For a layer not seen before, the lookup creates an empty entry, which Enters takes as
        // coming from outside.
        std::optional<Zone>& previous = previous_[layerId];
        if (now && Enters(*layer, previous, *now)) {
            const bool byClass = FloodDepthLayer(*layer) != nullptr;
            // Flood layers are keyed by category, so two polygons of one class share a repeat
            // limit; other layers are limited polygon by polygon.
            const ZoneKey key{layerId, byClass, byClass ? now->category : now->polygon};
            if (!WarnedRecently(key, time)) {
                warnedAt_[key] = time;
                warnings.push_back({layer, polygon});
            }
        }
        // Stored whether or not a warning went out, and emptied when the fix lies in no polygon. A
        // held-back entry is therefore not raised later while the user stays in that zone.
        previous = now;
    }
    std::erase_if(previous_, [&shown](const auto& entry) { return !shown.contains(entry.first); });
    return warnings;
}

std::optional<HazardZoneWarning::Zone> HazardZoneWarning::ZoneAt(const HazardAreaModel& layer,
                                                                 platform::Vector2 location,
                                                                 std::shared_ptr<HazardPolygonModel>& polygon) {
    if (!layer.PolygonInPoint(location, polygon)) {
        return std::nullopt;
    }
    Zone zone{polygon->id.value(), polygon->categoryId.value(), std::nullopt};
    if (const auto* flood = FloodDepthLayer(layer)) {
        if (const auto depth = flood->floodDepthModel(polygon->categoryId)) {
            zone.depth = depth->depth;
        }
    }
    return zone;
}

// Within a flood-depth layer only deeper water counts; a class without a depth is never deeper.
bool HazardZoneWarning::Enters(const HazardAreaModel& layer, const std::optional<Zone>& previous, const Zone& now) {
    if (!previous) {
        return true;
    }
    if (FloodDepthLayer(layer) != nullptr) {
        // From 0.5 to 3.0 is an entry, from 3.0 to 0.5 is not.
        return now.depth && previous->depth && *now.depth > *previous->depth;
    }
    return now.category != previous->category;
}

bool HazardZoneWarning::WarnedRecently(const ZoneKey& key, double time) const {
    const auto warned = warnedAt_.find(key);
    // A zone warned at 100 s is held back at 699 s and may warn again at 700 s.
    return warned != warnedAt_.end() && time - warned->second < kRepeatSeconds;
}

}  // namespace QUVO_Base
