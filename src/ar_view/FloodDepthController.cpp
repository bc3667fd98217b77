/*
 * Places the flood-depth objects from two numbers, the water level above the ground and the
 * ground's offset from local height 0, and keeps the panel's texts in step. The setters store a
 * value and then run UpdateFloodDepth, which moves the bar and the water. SetVisibility switches
 * the display and the dragging together, and hiding runs SetFloodDepthInfo without a value, which
 * sets both numbers back to 0. A drag changes the offset alone.
 */
#include "ar_view/FloodDepthController.h"

#include <cmath>

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {
namespace {

using PelmoLib::Localize::LocalizeResourceRepository;

void SetLocalY(platform::SceneObject* object, float y) {
    if (object == nullptr) {
        return;
    }
    platform::Vector3 position = object->transform().localPosition();
    position.y = y;
    object->transform().SetLocalPosition(position);
}

void SetActive(const platform::Ref<platform::SceneObject>& object, bool value) {
    if (platform::SceneObject* target = object.Get()) {
        target->SetActive(value);
    }
}

}  // namespace

void FloodDepthController::UpdateFloodDepth() {
    SetLocalY(waterLevelBar ? &waterLevelBar->sceneObject() : nullptr, heightFromGround_);
    platform::SceneObject* water = floodDepthWater.Get();
    // With a water level of 3 and an offset of -0.5, the bar goes to -0.5 and the surface to 2.5.
    SetLocalY(water, waterLevel_ + heightFromGround_);
    if (platform::SceneObject* plate = inWaterPlate.Get()) {
        // Compares world heights after the water has been moved, so the overlay is judged against
        // the new surface. A missing camera, or water that is missing or inactive, counts as not
        // under.
        const bool under = targetCamera && water != nullptr && water->activeSelf() &&
                           targetCamera->transform().position().y <= water->transform().position().y;
        plate->SetActive(under);
    }
}

void FloodDepthController::SetHeightFromGround(float value) {
    heightFromGround_ = value;
    // An offset of 0.5 is shown as "-" and 0.5, one of -0.5 as "+" and 0.5; zero takes the "+".
    ShowHeightFromGround();
    UpdateFloodDepth();
}

// Only the shown panel is written: the application hides the display before its string tables are loaded, and
// showing writes the height again.
void FloodDepthController::ShowHeightFromGround() {
    if (!floodDepthInfoPanel || !visibility_) {
        return;
    }
    // Raising the ground lowers the viewer relative to it.
    floodDepthInfoPanel->SetHeightFromGround(
        platform::CompositeFormat(LocalizeResourceRepository::Instance().GetString("Cap_FdInfo_HeightGround"),
                                  {heightFromGround_ > 0.0f ? "-" : "+", std::fabs(heightFromGround_)}));
}

void FloodDepthController::SetWaterLevel(float value) {
    waterLevel_ = value;
    UpdateFloodDepth();
}

void FloodDepthController::SetFloodDepthInfo(const std::optional<FloodDepthInfo>& info) {
    SetHeightFromGround(0.0f);
    if (info) {
        // Activated before the level is set, because UpdateFloodDepth reads activeSelf and would
        // otherwise keep the overlay off even with the camera below the surface.
        SetActive(floodDepthWater, true);
        SetWaterLevel(info->waterLevel);
        if (floodDepthInfoPanel) {
            floodDepthInfoPanel->SetDepthRange(platform::CompositeFormat(
                "{0}{1}{2}", {LocalizeResourceRepository::Instance().GetString("Cap_Fd"), "\n", info->depthRange}));
        }
        return;
    }
    SetWaterLevel(0.0f);
    if (floodDepthInfoPanel) {
        floodDepthInfoPanel->SetDepthRange("");
    }
    SetActive(floodDepthWater, false);
}

void FloodDepthController::SetVisibility(bool value) {
    // Stored first: when hiding, SetFloodDepthInfo below reaches ShowHeightFromGround, which must
    // already see the display as hidden.
    visibility_ = value;
    SetActive(humanSilhouette, value);
    if (waterLevelBar) {
        waterLevelBar->sceneObject().SetActive(value);
    }
    if (floodDepthInfoPanel) {
        floodDepthInfoPanel->sceneObject().SetActive(value);
    }
    SetActive(groundLine, value);
    if (platform::SceneObject* silhouette = humanSilhouette.Get()) {
        // The figure's mesh is one unit tall and centred on its origin.
        const float h = adultHumanHeight / 100.0f;
        // A height of 170 gives h = 1.7, so the figure is raised by 0.85 and its feet stand at
        // local height 0.
        silhouette->transform().SetLocalPosition({0.0f, h * 0.5f, 0.0f});
        silhouette->transform().SetLocalScale({h, h, h});
    }
    SetCanControl(value);
    if (!value) {
        SetFloodDepthInfo(std::nullopt);
    }
    ShowHeightFromGround();
}

// Dragging upwards moves the ground, the water and the bar down.
void FloodDepthController::DragStep(platform::Vector2 d, float dt) {
    const auto height = static_cast<float>(engine().screen().height());
    // On a screen 1000 pixels high, 100 pixels upwards in a 0.02 s frame at dragSpeed 1 change the
    // offset by 0.02 * 0.1 * -10 = -0.02.
    SetHeightFromGround(heightFromGround_ + dragSpeed * (dt * (d.y / height)) * -10.0f);
}

}  // namespace QUVO_Base
