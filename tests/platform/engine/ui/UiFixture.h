#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

namespace uitest {

// An 800 x 600 screen with an event system and an overlay canvas; pointer helpers drive whole frames.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        engine.screen().SetSize(800, 600);
        events = &scene.CreateObject("EventSystem").AddComponent<platform::EventSystem>();
        canvasRect = &platform::RectTransform::Create(scene, "Canvas");
        canvas = &canvasRect->sceneObject().AddComponent<platform::Canvas>();
    }

    // A child rectangle of the given size centred at a point of its parent (from the parent's lower left corner).
    platform::RectTransform& Box(const char* name, platform::Transform& parent, platform::Vector2 lowerLeft,
                                 platform::Vector2 size) {
        platform::RectTransform& box = platform::RectTransform::Create(scene, name, &parent);
        box.SetAnchorMin(platform::Vector2::zero());
        box.SetAnchorMax(platform::Vector2::zero());
        box.SetPivot(platform::Vector2::zero());
        box.SetSizeDelta(size);
        box.SetAnchoredPosition(lowerLeft);
        return box;
    }

    void Press(platform::Vector2 at, int button = 0) {
        engine.input().QueueButton(button, true, at);
        engine.RunFrame(0.02);
    }
    void Move(platform::Vector2 to) {
        engine.input().QueuePointerMove(to);
        engine.RunFrame(0.02);
    }
    void Release(platform::Vector2 at, int button = 0) {
        engine.input().QueueButton(button, false, at);
        engine.RunFrame(0.02);
    }
    void Click(platform::Vector2 at) {
        Press(at);
        Release(at);
    }

    platform::Engine engine;
    platform::Scene& scene = engine.scene();
    platform::EventSystem* events;
    platform::RectTransform* canvasRect;
    platform::Canvas* canvas;
};

}  // namespace uitest
