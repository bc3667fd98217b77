/*
 * Draws a line and its outline from the centre of the view towards the selected icon, no longer
 * than lengthMax. UpdatePosition stores the target and switches both renderers on or off; the
 * points themselves move only when UpdateCoordinates receives a converter.
 */
#include "layer_presentation/LineSegmentToSelectedIcon.h"

namespace QUVO_Base {

namespace {

platform::Vector3 OnGround(const ICoordinateConverter& converter, platform::Vector2 lonLat) {
    platform::Vector2 pos;
    converter.Convert(lonLat.x, lonLat.y, pos);
    // The converter's second axis becomes z, which keeps the line flat at height 0.
    return {pos.x, 0.0f, pos.y};
}

void Prepare(platform::LineRenderer& renderer) {
    renderer.loop = true;
    renderer.useWorldSpace = false;
    renderer.SetEnabled(false);
    renderer.positions.assign(2, platform::Vector3::zero());
}

}  // namespace

void LineSegmentToSelectedIcon::Awake() {
    for (auto* renderer : {line.Get(), outLine.Get()}) {
        if (renderer != nullptr) {
            Prepare(*renderer);
        }
    }
}

void LineSegmentToSelectedIcon::UpdatePosition(std::optional<platform::Vector3> endLonLat) {
    line->SetEnabled(endLonLat.has_value());
    outLine->SetEnabled(endLonLat.has_value());
    if (endLonLat) {
        // Without a target the last position is kept, and the renderers are merely disabled.
        selectedIcononLat = {endLonLat->x, endLonLat->y};
    }
}

void LineSegmentToSelectedIcon::UpdateCoordinates(const ICoordinateConverter& converter) {
    line->SetWidth(lineWidth);
    outLine->SetWidth(outlineWidth);
    const platform::Vector3 start = OnGround(converter, converter.rect().center());
    platform::Vector3 end = OnGround(converter, selectedIcononLat);
    if (platform::Vector3::Distance(start, end) > lengthMax) {
        // With lengthMax 10 and an icon 25 away, the end lies 10 from the start in the same
        // direction.
        end = start + (end - start).Normalized() * lengthMax;
    }
    for (auto* renderer : {line.Get(), outLine.Get()}) {
        renderer->positions = {start, end};
    }
}

}  // namespace QUVO_Base
