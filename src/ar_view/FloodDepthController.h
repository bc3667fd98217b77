#pragma once

#include <optional>

#include "ar_view/FloodDepthInfo.h"
#include "ar_view/FloodDepthInfoPanel.h"
#include "ar_view/WaterLevelBar.h"
#include "pelmolib/DragControllerBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

// The flood-depth display of the camera view: the water surface at the category's level above the ground, the
// graduated bar, a human figure for scale, the ground line and the texts. A vertical drag moves the ground (with
// the water and the bar) up or down; the in-water overlay shows while the camera is at or below the surface.
// Its objects sit under the camera view's yaw-only parent with the ground at local height 0.
class FloodDepthController : public PelmoLib::Views::DragControllerBase {
  public:
    platform::Ref<platform::SceneObject> humanSilhouette;
    platform::Ref<WaterLevelBar> waterLevelBar;
    platform::Ref<platform::SceneObject> floodDepthWater;
    platform::Ref<platform::SceneObject> inWaterPlate;
    platform::Ref<platform::SceneObject> groundLine;
    platform::Ref<FloodDepthInfoPanel> floodDepthInfoPanel;
    // Centimetres.
    float adultHumanHeight = 170.0f;
    float dragSpeed = 1.0f;

    float waterLevel() const { return waterLevel_; }
    void SetWaterLevel(float value);
    float heightFromGround() const { return heightFromGround_; }
    void SetHeightFromGround(float value);
    // None clears the display: no water, no depth text.
    void SetFloodDepthInfo(const std::optional<FloodDepthInfo>& info);
    bool Visibility() const { return visibility_; }
    // Hiding also clears the information.
    void SetVisibility(bool value);

  protected:
    void DragStep(platform::Vector2 d, float dt) override;

  private:
    void ShowHeightFromGround();
    void UpdateFloodDepth();

    float waterLevel_ = 0.0f;
    float heightFromGround_ = 0.0f;
    bool visibility_ = false;
};

}  // namespace QUVO_Base
