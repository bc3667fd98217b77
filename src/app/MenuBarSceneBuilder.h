#pragma once

#include "hazard_map_screen/MenuBoxBarController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectOffset.h"

namespace QUVO_Base {

// Builds the objects of one menu bar over a full-screen rectangle: a clear background that is hidden until a group
// unfolds (a tap on it folds the group), then the row along the bottom in which the boxes are laid out, centred.
// The bar sets the row's height when it builds its boxes; each box is as high as the row inside its padding, keeps
// its picture's shape, and plays the button sound when pressed.
class MenuBarSceneBuilder {
  public:
    static constexpr float kSpacing = 16.0f;
    // Around the boxes, in canvas units, in a bar a fifth of the canvas width high; a lower bar has it in
    // proportion, given as its share of that height.
    static constexpr int kPadding = 32;

    static platform::RectOffset PaddingFor(float share);

    static MenuBoxBarController& Build(platform::Scene& scene, platform::Transform& parent, int index);
};

}  // namespace QUVO_Base
