#pragma once

#include "app/SceneUiBuilder.h"
#include "hazard_map_screen/MenuBoxBarController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the objects of one menu bar at the bottom of a canvas: a full-screen background that is hidden until a
// group unfolds, then the row in which the boxes are laid out, centred.
class MenuBarSceneBuilder {
  public:
    // The bar's height and each box's side, in canvas units.
    static constexpr float kBarHeight = 84.0f;
    static constexpr float kSpacing = 14.0f;
    // The row's distance from the bottom, in canvas units.
    static constexpr float kBottomMargin = 30.0f;
    // The row's top edge above the canvas's bottom, in canvas units.
    static constexpr float kTopHeight = kBottomMargin + kBarHeight;
    // The part of the reference height the bar and its margin take: what stands above the bar starts there.
    static constexpr float kHeightFraction = (kBottomMargin + kBarHeight + 8.0f) / SceneUiBuilder::kReferenceResolution.y;

    static MenuBoxBarController& Build(platform::Scene& scene, platform::Transform& canvas, int index);
    // Gives every box of a built bar the bar's height as its side, and each box and item a click sound.
    static void FinishBoxes(MenuBoxBarController& bar);
};

}  // namespace QUVO_Base
