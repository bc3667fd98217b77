/*
 * Turns the mouse state polled each frame into moves and zooms of the TileMap on the same object.
 * A press on the map stores an anchor, and while the button is held the centre is worked out from
 * it. The derived control's ScreenToMapPixel decides whether a press, drag or wheel step counts.
 */
#include "platform/tilemap/TileMapControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/tilemap/TileMap.h"

namespace platform {

TileMap* TileMapControl::map() const { return sceneObject().GetComponent<TileMap>(); }

void TileMapControl::Update() {
    const Input& input = engine().input();
    const Vector2 screen = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        HandlePress(screen);
    } else if (pressed_ && input.GetMouseButton(0)) {
        HandleDrag(screen);
    }
    if (pressed_ && input.GetMouseButtonUp(0)) {
        pressed_ = false;
        dragging_ = false;
        OnMapRelease.Raise();
    }
    if (input.mouseScrollDelta().y != 0.0f) {
        HandleWheel(screen, input.mouseScrollDelta().y);
    }
}

void TileMapControl::HandlePress(Vector2 screen) {
    const auto pixel = ScreenToMapPixel(screen);
    if (!pixel || map() == nullptr) {
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressScreen_ = screen;
    pressPixel_ = *pixel;
    pressCentre_ = map()->position();
}

void TileMapControl::HandleDrag(Vector2 screen) {
    if (!dragging_ && Vector2::Distance(screen, pressScreen_) < dragThreshold) {
        return;
    }
    dragging_ = true;
    const auto pixel = ScreenToMapPixel(screen);
    TileMap* tileMap = map();
    if (!pixel || tileMap == nullptr) {
        return;
    }
    const glm::dvec2 before = tileMap->position();
    // Measured from the centre at the press, not from the last frame, so rounding doesn't add up.
    // Pressed at x 500 and now at 530, the offset is -30: the centre goes 30 pixels west and the
    // ground stays under the pointer.
    tileMap->SetPosition(tileMap->OffsetByPixels(pressCentre_, pressPixel_ - *pixel));
    // A clamped centre may not move at all; then no drag is reported.
    if (tileMap->position() != before) {
        OnMapDrag.Raise();
    }
}

void TileMapControl::HandleWheel(Vector2 screen, float steps) {
    TileMap* tileMap = map();
    if (tileMap == nullptr || !ScreenToMapPixel(screen)) {
        return;
    }
    tileMap->SetFloatZoom(tileMap->floatZoom() + steps);
    OnMapZoom.Raise();
}

}  // namespace platform
