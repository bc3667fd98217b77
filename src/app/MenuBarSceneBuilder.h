#pragma once

#include "hazard_map_screen/MenuBoxBarController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the objects of one menu bar over a full-screen rectangle: a clear background that is hidden until a group
// unfolds (a tap on it folds the group), then the row along the bottom in which the boxes are laid out, centred.
// The bar sets the row's height when it builds its boxes; each box is as high as the row inside its padding and as
// wide as its picture, and plays the button sound when pressed.
class MenuBarSceneBuilder {
  public:
    static constexpr float kSpacing = 16.0f;
    // Above and below the boxes, in canvas units.
    static constexpr int kPadding = 32;

    static MenuBoxBarController& Build(platform::Scene& scene, platform::Transform& parent, int index);
};

}  // namespace QUVO_Base
